// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/serial_port.h"

#include <QTimer>

namespace radio {

// A one-shot QTimer. Precise: the send delay and the poll interval are part of every
// exchange's cost.
class QtOneShotTimer : public OneShotTimer {
public:
    QtOneShotTimer() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (timeout) {
                timeout();
            }
        });
    }
    void arm(int milliseconds) override { timer_.start(milliseconds); }
    void disarm() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace radio
