// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/manual.h"

#include "gui/qt_text.h"

#include <QDir>
#include <QFileInfo>

namespace radio::gui {

QUrl manualUrl(const QString& programDir) {
    const QDir dir(programDir);
    const QString built = dir.absoluteFilePath(QStringLiteral("../manual/index.html"));
    if (QFileInfo::exists(built)) {
        return QUrl::fromLocalFile(QDir::cleanPath(built));
    }
    // RADIOPROG_MANUAL_FROM_PROGRAM: the installed manual's folder, relative to the folder the
    // programs are installed in (lib/radioprog -> ../../share/doc/radioprog/manual).
    const QString installed =
        dir.absoluteFilePath(QStringLiteral(RADIOPROG_MANUAL_FROM_PROGRAM "/index.html"));
    return QUrl::fromLocalFile(QDir::cleanPath(installed));
}

QString manualNotOpenedText(const QUrl& manual, int lang) {
    return qpick(lang, "No web browser could be started to show the user manual.",
                 "无法启动网页浏览器显示用户手册。") +
           "\n" + qpick(lang, "It is here:", "用户手册位于：") + "\n" +
           QDir::toNativeSeparators(manual.toLocalFile());
}

} // namespace radio::gui
