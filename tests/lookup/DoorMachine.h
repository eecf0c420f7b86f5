#pragma once

#include "platform/EngineDoor.h"

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// The machine as the program's door sees it in a test: names the test gives (and re-points), an
// address it adds to the machine's interfaces, and stand-in public addresses (198.51.100.x, on which
// no test can listen) whose connections reach a server on loopback, and the time the door waits for
// a request head. Names the test does not give are the machine's own. The door is the process's; it is handed
// back the machine's own when this goes.
class DoorMachine {
public:
    // `headWait`: how long the door waits for a request head, `tunnelWait` for a tunnel through the
    // member's proxy to open, in milliseconds (0: its own wait).
    explicit DoorMachine(int headWait = 0, int tunnelWait = 0) : m_data(std::make_shared<Data>()) {
        EngineDoor::Machine machine;
        machine.lookup = [data = m_data](const QString& name, QObject* context,
                                         EngineDoor::Machine::Found found) {
            QList<QHostAddress> addresses;
            bool given = false;
            {
                const QMutexLocker lock(&data->mutex);
                data->asked << name;
                given = data->names.contains(name.toLower());
                addresses = data->names.value(name.toLower());
            }
            if (!given) {
                QHostInfo::lookupHost(name, context, [found](const QHostInfo& info) {
                    found(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
                });
                return;
            }
            // Told later, as a name server tells it.
            QMetaObject::invokeMethod(
                context, [found, addresses] { found(addresses); }, Qt::QueuedConnection);
        };
        machine.addresses = [data = m_data] {
            const QMutexLocker lock(&data->mutex);
            return QNetworkInterface::allAddresses() + data->interfaces;
        };
        machine.dial = [data = m_data](const QHostAddress& address, quint16 port) {
            const QMutexLocker lock(&data->mutex);
            const auto served = data->served.constFind(address.toString());
            return served == data->served.constEnd()
                       ? qMakePair(address, port)
                       : qMakePair(QHostAddress(QHostAddress::LocalHost), *served);
        };
        machine.headWait = headWait;
        machine.tunnelWait = tunnelWait;
        EngineDoor::Open()->SetMachine(std::move(machine));
    }
    ~DoorMachine() { EngineDoor::Open()->SetMachine({}); }
    DoorMachine(const DoorMachine&) = delete;
    DoorMachine& operator=(const DoorMachine&) = delete;

    // `name` has these addresses from now on (none: it is not found).
    void Name(const QString& name, const QList<QHostAddress>& addresses) {
        const QMutexLocker lock(&m_data->mutex);
        m_data->names.insert(name.toLower(), addresses);
    }
    void AddInterface(const QHostAddress& address) {
        const QMutexLocker lock(&m_data->mutex);
        m_data->interfaces << address;
    }
    // A connection to `address`, at any port, reaches `port` on 127.0.0.1.
    void Serve(const QHostAddress& address, quint16 port) {
        const QMutexLocker lock(&m_data->mutex);
        m_data->served.insert(address.toString(), port);
    }
    // The names the door asked for, in order.
    QStringList Asked() const {
        const QMutexLocker lock(&m_data->mutex);
        return m_data->asked;
    }

private:
    struct Data {
        QMutex mutex;
        QHash<QString, QList<QHostAddress>> names;
        QList<QHostAddress> interfaces;
        QHash<QString, quint16> served;
        QStringList asked;
    };
    std::shared_ptr<Data> m_data;
};
