// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qtlink/clone_link.h"

#include <QObject>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace radio::gui {

// Find: looks at the system's ports while the user plugs a cable in, and names the port that
// appeared. A new port counts once it is still there at the next look; one that comes and goes
// at once has been taken by another service, which the message names where it is installed.
class PortFinder : public QObject {
    Q_OBJECT
public:
    using Lister = std::function<std::vector<PortEntry>()>;

    PortFinder(Lister lister, QObject* parent = nullptr);

    // Starts looking (the ports listed now are the ones before the cable); lang: the language
    // of the messages.
    void start(int waitMs, int pollMs, int lang);
    bool active() const;

    // "Plug the cable in now..."
    static std::string plugInText(int lang);

    // The look is over: found is the port that appeared (empty when none did), message what
    // to tell the user.
    std::function<void(const std::string& found, const std::string& message)> ended;

private:
    void tick();
    void end(const std::string& found, const std::string& message);

    Lister lister_;
    QTimer* timer_ = nullptr;
    std::vector<PortEntry> before_;
    std::string candidate_;          // appeared at the last look
    std::set<std::string> vanished_; // appeared during Find and went away again
    int elapsedMs_ = 0;
    int waitMs_ = 0;
    int pollMs_ = 0;
    int lang_ = 0;
};

} // namespace radio::gui
