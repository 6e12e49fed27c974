// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <QDate>
#include <QString>

class QPrinter;

namespace radio::gui {

class Grid;

// What heads every printed page.
struct PrintHeading {
    QString softName;
    QString fileName; // file part only
    QDate date;
    int lang = 0;
};

// Prints the channel list as the grid shows it: the VFOs and every channel in use, one line
// each, with the grid's visible columns and headers, honouring the printer's page range.
Status printChannelList(QPrinter& printer, const Grid& grid, const PrintHeading& heading);

} // namespace radio::gui
