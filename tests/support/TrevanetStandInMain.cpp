// Plays the main program for the add-ins' tests: as the program does at its start, it
// takes the program's lock in the settings folder (and ends when another program holds it),
// writes "0" to the start-up flag, opens its receiver window and writes "1" when it is
// ready; a receiver that cannot be opened leaves it running unreached, as the program runs. It
// appends "start" and then every message it receives (in hex) as lines to the
// file $TREVA_STANDIN_LOG, and ends after $TREVA_STANDIN_MESSAGES messages (1 unless
// set) or 15 seconds. $TREVA_STANDIN_DELAY_MS holds the ready flag back that long;
// $TREVA_STANDIN_START_MS holds back everything after the "start" line, as a slow start
// of the program does before its window exists.

#include "platform/CopyData.h"
#include "platform/Registry.h"
#include "platform/RunningProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <QTimer>

namespace {

void log(const QByteArray& line) {
    QFile file(qEnvironmentVariable("TREVA_STANDIN_LOG"));
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

void setStartUpFlag(const QString& value) {
    if (const auto key = Registry::Key::Create(Registry::Root::CurrentUser,
                                               QStringLiteral("Software\\Treva.NET\\General")))
        key->SetValue(QStringLiteral("StartUpComplete"), Registry::Value::String(value));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    log("start");
    QThread::msleep(qEnvironmentVariableIntValue("TREVA_STANDIN_START_MS"));
    QLockFile lock(RunningProgram::LockFilePath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 1;
    setStartUpFlag(QStringLiteral("0"));
    CopyData::Receiver receiver(QStringLiteral("DS Treva.NET"));
    const int expected = qEnvironmentVariableIsSet("TREVA_STANDIN_MESSAGES")
                             ? qEnvironmentVariableIntValue("TREVA_STANDIN_MESSAGES")
                             : 1;
    int count = 0;
    QObject::connect(&receiver, &CopyData::Receiver::Received, &app, [&](const QByteArray& data) {
        log("message " + data.toHex());
        if (++count >= expected)
            app.quit();
    });
    QTimer::singleShot(qEnvironmentVariableIntValue("TREVA_STANDIN_DELAY_MS"), &app,
                       [] { setStartUpFlag(QStringLiteral("1")); });
    QTimer::singleShot(15000, &app, &QCoreApplication::quit);
    return app.exec();
}
