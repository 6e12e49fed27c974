// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/channels/channel_print.h"

#include "channels/channel_rows.h"
#include "core/texts.h"
#include "gui/grid/grid.h"
#include "gui/qt_text.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace radio::gui {
// Works in three passes: picks the columns and rows to print, measures one page in printer pixels,
// then draws each page of the printer's range. Column widths share the page width in proportion to
// the grid's twip widths; for example, columns of 1000 and 3000 twips on a 4000-pixel line get
// 1000 and 3000 pixels.
Status printChannelList(QPrinter& printer, const Grid& grid, const PrintHeading& heading) {
    std::vector<int> columns;
    int totalTwips = 0;
    for (int c = 0; c < grid.cols(); ++c) {
        // A zero-width column is left off the page, and its twips stay out of the total that the
        // widths are shared from.
        if (grid.colWidth(c) > 0) {
            columns.push_back(c);
            totalTwips += grid.colWidth(c);
        }
    }
    // The two VFO rows, then the channels in use; an empty row is a channel not in use.
    std::vector<int> rows;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        // Grid rows up to 2 are kept whatever they hold; any later row is kept only when its RX
        // cell has text.
        if (r <= 2 || !grid.textMatrix(r, ColumnRx).isEmpty()) {
            rows.push_back(r);
        }
    }
    // Checked before the painter begins, so no print job is opened for a list that has nothing to
    // show.
    if (columns.empty() || totalTwips <= 0) {
        return Status::failure("The channel list has no columns to print.");
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        // The message names the output file when printing to a file, else the printer.
        const QString target =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        return Status::failure("Cannot print to \"" + target.toStdString() +
                               "\": the printer or file cannot be opened.");
    }
    QFont font("Arial");
    font.setPointSizeF(8.5);
    painter.setFont(font);
    QFont bold = font;
    bold.setBold(true);

    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Only the size of the paint rectangle is kept; all drawing is placed from 0,0.
    const QRectF area(0, 0, page.width(), page.height());
    const QFontMetricsF metrics(font, &printer);
    const qreal line = metrics.height() * 1.5;
    const qreal headingHeight = line * 2;
    const qreal footerHeight = line * 1.5;
    // Rows per page leave room for the heading, the footer and the header row. For example, with
    // an area 1000 high and a line of 20, the sum is (1000 - 40 - 30 - 20) / 20 = 45.5, so 45
    // rows; a tiny page still gets 1.
    const int perPage =
        std::max(1, static_cast<int>((area.height() - headingHeight - footerHeight - line) / line));
    // Ceiling division: 46 rows at 45 per page give 2 pages, and no rows still give 1 page with
    // the header row only.
    const int pageCount = std::max(1, static_cast<int>((rows.size() + perPage - 1) / perPage));

    std::vector<qreal> widths;
    for (int c : columns) {
        widths.push_back(area.width() * grid.colWidth(c) / totalTwips);
    }

    int first = printer.fromPage();
    int last = printer.toPage();
    // The printer reports 0 for both ends when no range was chosen, and then every page is
    // printed; a chosen range is clamped to 1..pageCount.
    if (first <= 0 || last <= 0) {
        first = 1;
        last = pageCount;
    }
    first = std::max(first, 1);
    last = std::min(last, pageCount);

    const QString fileText =
        QString::fromStdString(text(1106, heading.lang)) + ": " + heading.fileName;
    const QString dateText = heading.date.toString(Qt::ISODate);
    const QPen gridPen(QColor(150, 150, 150), 0);
    bool firstPrinted = true;
    for (int p = first; p <= last; ++p) {
        // A new sheet is started before each page but the first; if the printer cannot start one,
        // printing stops there.
        if (!firstPrinted && !printer.newPage()) {
            break;
        }
        firstPrinted = false;

        painter.setFont(bold);
        painter.setPen(Qt::black);
        const QRectF headingRect(0, 0, area.width(), line);
        painter.drawText(headingRect, Qt::AlignLeft | Qt::AlignVCenter, heading.softName);
        painter.setFont(font);
        painter.drawText(headingRect, Qt::AlignHCenter | Qt::AlignVCenter, fileText);
        painter.drawText(headingRect, Qt::AlignRight | Qt::AlignVCenter, dateText);
        painter.drawLine(QPointF(0, line * 1.25), QPointF(area.width(), line * 1.25));

        auto drawRow = [&](qreal y, int gridRow, bool header) {
            qreal x = 0;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const QRectF cell(x, y, widths[i], line);
                if (header) {
                    painter.fillRect(cell, QColor(225, 225, 225));
                }
                painter.setPen(gridPen);
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                painter.drawText(cell, Qt::AlignCenter, grid.textMatrix(gridRow, columns[i]));
                x += widths[i];
            }
        };
        qreal y = headingHeight;
        painter.setFont(bold);
        // Grid row 0, the column headers, is repeated at the top of every page.
        drawRow(y, 0, true);
        painter.setFont(font);
        y += line;
        // Page p shows rows[(p-1)*perPage] onwards; with 45 per page, page 2 shows entries 45 to
        // 89, cut short at the end of the list.
        const std::size_t begin = static_cast<std::size_t>((p - 1) * perPage);
        const std::size_t end = std::min(rows.size(), begin + static_cast<std::size_t>(perPage));
        for (std::size_t i = begin; i < end; ++i) {
            drawRow(y, rows[i], false);
            y += line;
        }

        const QString pageText =
            qpick(heading.lang, "Page %1 of %2", "第 %1 页，共 %2 页").arg(p).arg(pageCount);
        // The page number sits on the last line of the area.
        painter.drawText(QRectF(0, area.height() - line, area.width(), line),
                         Qt::AlignHCenter | Qt::AlignVCenter, pageText);
    }
    painter.end();
    return Status::success();
}

} // namespace radio::gui
