// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace radio::gui {

// The user manual's first page for a program started from programDir: the build tree's copy
// (build/manual beside build/bin) when there is one, otherwise the copy installed with the
// package, found from where the program is installed.
QUrl manualUrl(const QString& programDir);

// What F1 says when no web browser opens the manual: where the manual's file is.
QString manualNotOpenedText(const QUrl& manual, int lang);

} // namespace radio::gui
