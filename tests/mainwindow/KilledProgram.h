#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <utility>

// A process of the program, over the test's folders, driven as `scenario` of the kill program.
// `inChild`, when given, runs in the new process before the program does: between the fork and
// the program's start only calls that are safe there (system calls) may be made.
class KilledProgram {
public:
    KilledProgram(const QString& runtimeDir, const QStringList& scenario,
                  std::function<void()> inChild = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No keyring of whoever runs the tests is asked.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir + "/no-bus");
        m_process.setProcessEnvironment(environment);
        if (inChild)
            m_process.setChildProcessModifier(std::move(inChild));
        m_process.start(TREVA_ARCHIVE_KILL, scenario);
    }
    ~KilledProgram() { kill(); }

    // Whether it printed `line` within a minute, or before it ended: a start of the program under
    // the sanitizers on a busy machine may take many seconds.
    bool printed(const QByteArray& line) {
        if (!m_process.waitForStarted(60000))
            return false;
        return QTest::qWaitFor(
                   [&] {
                       m_output += m_process.readAllStandardOutput();
                       return m_output.contains(line) || m_process.state() == QProcess::NotRunning;
                   },
                   60000) &&
               m_output.contains(line);
    }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // Gives it a line on its standard input; whether it took it within ten seconds.
    bool say(const QByteArray& line) {
        m_process.write(line + '\n');
        return m_process.waitForBytesWritten(10000);
    }
    qint64 processId() const { return m_process.processId(); }

    void kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Whether the session's end (SIGTERM) ended it, by itself, within ten seconds.
    bool terminated() {
        m_process.terminate();
        return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};
