// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/editor_dialog.h"
#include "qtlink/clone_link.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace radio::gui {

class PortFinder;
class TypedPortRow;

// The choice of the cable's port among the ports this computer has, the virtual radios running
// now and the port named in the settings. Every opening opens and closes each port once; a
// port that cannot be opened is greyed with the reason under it, and the current port stays
// selected even then. Find selects the port that appears while the user plugs the cable in;
// a port typed by name is added to the list and selected (on OK too, when it was not added).
// OK stores the choice in the settings, Cancel keeps the old one.
class FrmPort : public EditorDialog {
    Q_OBJECT
public:
    using Lister = std::function<std::vector<PortEntry>()>;

    explicit FrmPort(EditorContext& context, Lister lister = availablePorts);

    const std::vector<ProbedPort>& ports() const { return ports_; }
    QRadioButton& option(int index) const { return *options_[static_cast<std::size_t>(index)]; }
    // The port whose option is selected; empty when none is.
    std::string selectedPort() const;
    QLabel& findStatus() const { return *findStatus_; }
    QPushButton& findButton() const { return *find_; }
    TypedPortRow& typedPort() const { return *typed_; }

    // How long Find waits for a port to appear, and how often it looks.
    int findWaitMs = 20000;
    int findPollMs = 250;

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;
    bool okToSave() override;

private:
    // Probes every port and rebuilds the options; selected: the port to select.
    void probe(const std::string& selected);
    void startFind();
    void endFind(const std::string& found, const std::string& message);
    void addTyped(const std::string& port);

    Lister lister_;
    std::vector<ProbedPort> ports_;
    std::vector<std::string> typedPorts_; // typed in this opening: listed on every probe
    std::vector<QRadioButton*> options_;
    std::vector<QWidget*> rows_;
    QGroupBox* frame1_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QLabel* findHint_ = nullptr;
    QLabel* findStatus_ = nullptr;
    QPushButton* find_ = nullptr;
    PortFinder* finder_ = nullptr;
    TypedPortRow* typed_ = nullptr;
};

} // namespace radio::gui
