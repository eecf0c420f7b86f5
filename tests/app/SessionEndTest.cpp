// The program as the desktop runs it, ended by the session: started as a process of its own over
// the test's settings and program folders, it is sent the signal that a logout or a shut-down
// sends, saves what it holds in memory and ends by itself. Asked by the session manager to commit
// its data, it saves and runs on.
#include "app/Program.h"
#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Unattended.h"
#include "common/Variables.h"
#include "desktop/AddinFiles.h"
#include "lookup/EngineCatalogues.h"
#include "service/ServiceConfig.h"
#include "tests/app/ProgramProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QSessionManager>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString Setting(const QString& name) {
    return Variables::GetSetting(Variables::SettingText, "General", name, QString()).toString();
}

class SessionEnd : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        // An engine catalogue of an older version: the start completes it with the built-in
        // engines, in memory; only closing saves it.
        writeFile(Directories::GetDatabasePath("TranslationEngines.xml"),
                  "<?xml version=\"1.0\"?><treva><header><type>Search engines</type><version>0</version>"
                  "</header><body/></treva>");
    }

    void Start() { program = &StartProgram(); }

    // The signal a logout sends; the program ends by itself, and well.
    void EndTheSession() {
        program->terminate();
        EXPECT_TRUE(program->waitForFinished(60000)) << Output();
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << Output();
        EXPECT_EQ(program->exitCode(), 0) << Output();
    }

    std::string Output() { return ProgramProcessTest::Output(*program); }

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

    QProcess* program = nullptr;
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

// An archive nested 100,000 deep took the start a minute and crashed the program as it saved at
// the session's end, losing every other archive: it is set aside at once, and the session's end
// saves the others and ends the program well.
TEST_F(SessionEnd, AnArchiveNestedAbsurdlyDeepIsSetAsideAtOnceAndTheOthersAreSavedAtTheEnd) {
    EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
    EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    const QByteArray deep = "<?xml version=\"1.0\"?><treva><header><type>t</type></header><body>" +
                            QByteArray("<question>").repeated(100000) +
                            QByteArray("</question>").repeated(100000) + "</body></treva>";
    const QString path = Directories::GetDatabasePath("MyQuestions.xml");
    writeFile(path, deep);
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path + " OLD"); }, 15000)) << Output();
    // The start is past its last archive (made new, as the folder lacks it), and tells the one set
    // aside: the session's end comes to a program that started.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return QFileInfo::exists(Directories::GetDatabasePath("MyAnswers.xml")) &&
                   Setting("StartUpSuccess_MyAnswers").isEmpty();
        },
        15000))
        << Output();

    EndTheSession();
    ExpectSaved();
    EXPECT_EQ(readFile(path + " OLD"), deep);
    const QDomDocument fresh = ArchiveOnDisk("MyQuestions.xml");
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(fresh.documentElement(), "body").isNull());
}

// Two archives of 80,000 questions each, as the archives of a long membership are.
QByteArray LargeArchive() {
    QByteArray questions;
    for (int i = 1; i <= 80000; ++i)
        questions += "<question search_id=\"" + QByteArray::number(i) + "\"><term>Kupplungsscheibe " +
                     QByteArray::number(i) +
                     "</term><context>Die Scheibe wird beim Anfahren getrennt</context><source_lang>deu"
                     "</source_lang><target_lang>eng</target_lang><answers><answer><answer_term>clutch disc"
                     "</answer_term></answer></answers></question>";
    return "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>" +
           questions + "</body></treva>";
}

// The session's end while the start reads a large archive ends the program within five seconds,
// not once the start has run to its end: the archives are left as they are, and no marker sets
// one aside at the next start.
TEST_F(SessionEnd, TheSessionsEndDuringASlowStartEndsTheProgramSoonAndSetsNothingAside) {
    EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
    EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    const QByteArray large = LargeArchive();
    for (const char* name : {"MyQuestions.xml", "MyAnswers.xml"})
        writeFile(Directories::GetDatabasePath(name), large);
    Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return Setting("StartUpSuccess_MyQuestions") == "NO"; }, 20000))
        << Output();

    program->terminate();
    EXPECT_TRUE(program->waitForFinished(60000)) << Output();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << Output();
    EXPECT_EQ(program->exitCode(), 0) << Output();
    for (const char* name : {"MyQuestions.xml", "MyAnswers.xml"}) {
        const QString path = Directories::GetDatabasePath(name);
        EXPECT_EQ(readFile(path), large) << name;
        EXPECT_FALSE(QFileInfo::exists(path + " OLD")) << name;
    }
    for (const char* marker : {"StartUpSuccess_MyQuestions", "StartUpSuccess_MyAnswers"})
        EXPECT_EQ(Setting(marker), "") << marker;
    EXPECT_NE(StartUpComplete(), "1");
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

// The session manager asks for the data at a checkpoint that saves the session, and before a
// logout that may still be cancelled: the program saves what closing saves and runs on; the
// session's end, when it comes, ends it.
TEST_F(SessionEnd, OnTheRequestToCommitTheDataTheProgramSavesWhatItHoldsAndRunsOn) {
    EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
    EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    auto program = std::make_unique<Program>();
    TrevaMain& window = program->Window;
    window.TestHooks.WelcomeSeconds = 0;
    window.UserForm_Initialize();
    window.show();
    ASSERT_EQ(StartUpComplete(), "1");
    // The session manager Qt keeps for the application, which the request hands on.
    auto* manager = qGuiApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr);

    emit qGuiApp->commitDataRequest(*manager);

    const QDomDocument engines = ArchiveOnDisk("TranslationEngines.xml");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(engines.documentElement(), "header/version"),
              TranslationEngines::DefaultsVersion);
    EXPECT_GT(QLocale().toDouble(Setting("TrevaDialogHeight")), 0.0);
    EXPECT_FALSE(Unattended::Active());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.DOMTranslationEngines.isNull());
    EXPECT_EQ(StartUpComplete(), "1");

    window.EndSession();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_EQ(StartUpComplete(), "0");
}

} // namespace
