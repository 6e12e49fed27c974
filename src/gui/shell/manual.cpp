// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/manual.h"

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

} // namespace radio::gui
