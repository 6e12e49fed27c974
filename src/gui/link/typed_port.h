// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace radio::gui {

// A port typed by its name, for one the list does not offer (a device the system does not
// list, a link to one): "Other port: [name] [Add]". The name is taken as the command line
// takes --port: "ttyUSB0" is /dev/ttyUSB0, "pts/3" is /dev/pts/3, a name in the current folder
// is that file.
class TypedPortRow : public QWidget {
public:
    explicit TypedPortRow(QWidget* parent);

    void retranslate(int lang);
    // The port typed, as the settings keep it; empty when nothing is typed. The field is
    // emptied.
    std::string take();

    QLineEdit& field() const { return *field_; }
    QPushButton& addButton() const { return *add_; }

    // Add was pressed with a name typed: the port, as take() gives it.
    std::function<void(const std::string& port)> added;

private:
    QLabel* label_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace radio::gui
