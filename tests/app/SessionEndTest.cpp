// The program as the desktop runs it, ended by the session: started as a process of its own over
// the test's settings and program folders, it is sent the signal that a logout or a shut-down
// sends, saves what it holds in memory and ends by itself.
#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Variables.h"
#include "desktop/AddinFiles.h"
#include "lookup/EngineCatalogues.h"
#include "service/ServiceConfig.h"
#include "tests/support/ArchiveTest.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The flag by which the add-ins learn that the program runs.
QString StartUpComplete() {
    return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                   "StartUpComplete");
}

QString Setting(const QString& name) {
    return Variables::GetSetting(Variables::SettingText, "General", name, QString()).toString();
}

class SessionEnd : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // An engine catalogue of an older version: the start completes it with the built-in
        // engines, in memory; only closing saves it.
        writeFile(Directories::GetDatabasePath("TranslationEngines.xml"),
                  "<?xml version=\"1.0\"?><treva><header><type>Search engines</type><version>0</version>"
                  "</header><body/></treva>");
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        ArchiveTest::TearDown();
    }

    // Starts the program with the test's folders (the test's environment names them).
    void Start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No keyring of whoever runs the tests is asked.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir() + "/no-bus");
        program.setProcessEnvironment(environment);
        program.start(TREVANET_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // The signal a logout sends; the program ends by itself, and well.
    void EndTheSession() {
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(10000)) << Output();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << Output();
        EXPECT_EQ(program.exitCode(), 0) << Output();
    }

    std::string Output() { return program.readAllStandardError().toStdString(); }

    // What start-up and closing kept in memory until the end is on the disk now.
    void ExpectSaved() {
        const QDomDocument engines = ArchiveOnDisk("TranslationEngines.xml");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(engines.documentElement(), "header/version"),
                  TranslationEngines::DefaultsVersion);
        EXPECT_FALSE(
            DOM_XML_parser::GetXMLNode(engines.documentElement(), "body").firstChildElement().isNull());
        EXPECT_GT(QLocale().toDouble(Setting("TrevaDialogHeight")), 0.0);
        // The add-ins start the program again instead of sending to one that is gone.
        EXPECT_EQ(StartUpComplete(), "0");
    }

    QProcess program;
};

TEST_F(SessionEnd, TheRunningProgramSavesWhatItHoldsAndEnds) {
    // What the first start asks once is behind the member.
    EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
    EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return StartUpComplete() == "1"; }, 20000)) << Output();

    EndTheSession();
    ExpectSaved();
}

// The first start offers to install the add-ins in a dialog, which holds the start until it
// closes: the session's end closes it.
TEST_F(SessionEnd, ADialogOpenWhenTheSessionEndsDoesNotHoldTheEnd) {
    const QString wordLibrary = AddinFiles::InProgramDir(AddinFiles::WordLibrary2000);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(wordLibrary).path()));
    writeFile(wordLibrary, "a library");
    Start();
    // The offer is noted as made as the dialog opens.
    ASSERT_TRUE(QTest::qWaitFor([] { return Setting("AddinQuestion") == "1"; }, 20000)) << Output();
    EXPECT_NE(StartUpComplete(), "1");

    EndTheSession();
    ExpectSaved();
}

} // namespace
