#pragma once

// The built program as the desktop runs it: a process of its own over the test's settings and
// program folders, which the test's environment names.
#include "common/Variables.h"
#include "tests/support/ArchiveTest.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class ProgramProcessTest : public ArchiveTest {
protected:
    void TearDown() override {
        for (const std::unique_ptr<QProcess>& program : m_programs)
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished();
            }
        m_programs.clear();
        ArchiveTest::TearDown();
    }

    // Starts one more program; the test ends whatever still runs.
    QProcess& StartProgram() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No keyring of whoever runs the tests is asked.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir() + "/no-bus");
        QProcess& program = *m_programs.emplace_back(std::make_unique<QProcess>());
        program.setProcessEnvironment(environment);
        program.start(TREVANET_PROGRAM, {});
        EXPECT_TRUE(program.waitForStarted(10000));
        return program;
    }

    static std::string Output(QProcess& program) { return program.readAllStandardError().toStdString(); }

    // The flag by which the add-ins learn that the program runs.
    static QString StartUpComplete() {
        return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                       "StartUpComplete");
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_programs;
};
