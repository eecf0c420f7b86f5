#include "tests/support/PrivateKeyring.h"

#include "platform/Keyring.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace PrivateKeyring {

// The daemons and their folder live as long as the process. Held here they stay reachable,
// so that the sanitizer build's leak check does not count them at exit (a variable the
// compiler sees only written in this file could be dropped, hence not in the unnamed space).
struct Kept {
    QTemporaryDir* folder = nullptr;
    QProcess* bus = nullptr;
    QProcess* keyring = nullptr;
} kept;

namespace {

// A bus that starts nothing on demand: the keyring the test starts is the only service.
const char BusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The daemons die with the process that started them, however it ends.
QProcess* Daemon() {
    auto* process = new QProcess;
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return process;
}

struct Started {
    bool ok = false;
    QString reason;
};

Started StartOnce() {
    const QString dbus = QStandardPaths::findExecutable("dbus-daemon");
    const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (dbus.isEmpty() || keyring.isEmpty())
        return {false, "dbus-daemon or gnome-keyring-daemon is not installed (scripts/deps installs both)"};

    // Lives as long as the daemons that keep their files in it.
    auto* folder = kept.folder = new QTemporaryDir;
    if (!folder->isValid())
        return {false, "no temporary folder"};
    const QString config = folder->filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QString::fromLatin1(BusConfig).arg(folder->path()).toUtf8()) < 0)
        return {false, "cannot write the bus configuration"};
    file.close();

    QProcess* bus = kept.bus = Daemon();
    bus->start(dbus, {"--config-file=" + config, "--nofork", "--print-address=1"});
    QByteArray address;
    const QDeadlineTimer busDeadline(5000);
    while (!address.contains('\n') && !busDeadline.hasExpired() && bus->state() != QProcess::NotRunning) {
        bus->waitForReadyRead(100);
        address += bus->readAllStandardOutput();
    }
    address = address.trimmed();
    if (address.isEmpty())
        return {false,
                "the session bus did not start: " + QString::fromLocal8Bit(bus->readAllStandardError())};
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // The keychain library prefers the desktop's own wallet on some desktops; here it must
    // take the secret service.
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
        qunsetenv(name);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = folder->filePath("home");
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, home + '/' + name);
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        QDir().mkpath(home + '/' + name);
    QFile::setPermissions(home + "/XDG_RUNTIME_DIR", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLocal8Bit(address));
    QProcess* daemon = kept.keyring = Daemon();
    daemon->setProcessEnvironment(environment);
    // With the password on its input the daemon creates the login keyring unlocked, so that
    // nothing asks the (absent) user.
    daemon->start(keyring, {"--unlock", "--components=secrets", "--foreground"});
    if (!daemon->waitForStarted(5000))
        return {false, "the keyring daemon did not start"};
    daemon->write("test-keyring-password");
    daemon->closeWriteChannel();

    const QDeadlineTimer keyringDeadline(10000);
    while (!keyringDeadline.hasExpired()) {
        Keyring::SetEnabled(true);
        if (Keyring::Available())
            return {true, {}};
        if (daemon->state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    return {false,
            "the keyring daemon does not answer: " + QString::fromLocal8Bit(daemon->readAllStandardError())};
}

} // namespace

bool Start(QString& reason) {
    static const Started started = StartOnce();
    reason = started.reason;
    return started.ok;
}

} // namespace PrivateKeyring
