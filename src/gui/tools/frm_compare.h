// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/config_diff.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace radio::gui {

// The differences between the image and a data file, one line each as `radioprog-cli diff`
// prints them: the image's value first, the file's after the arrow.
class FrmCompare : public QDialog {
    Q_OBJECT
public:
    FrmCompare(const QString& fileName, const std::vector<DiffEntry>& entries, int lang,
               QWidget* parent = nullptr);

    QListWidget& list() const { return *list_; }

private:
    QListWidget* list_ = nullptr;
};

} // namespace radio::gui
