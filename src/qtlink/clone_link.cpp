#include "qtlink/clone_link.h"

#include <QSerialPortInfo>

namespace radio {

std::vector<PortEntry> availablePorts() {
    std::vector<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef _WIN32
        const QString name = info.portName();
#else
        const QString name = info.systemLocation();
#endif
        ports.push_back({name.toStdString(), info.description().toStdString(),
                         info.manufacturer().toStdString()});
    }
    return ports;
}

} // namespace radio
