#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "common/Variables.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/DesktopDialogs.h"
#include "platform/Registry.h"
#include "platform/RegistryWrites.h"
#include "platform/SessionSignals.h"
#include "presentation/CodeLabels.h"
#include "questions/NewQuestionList.h"
#include "service/ServiceConfig.h"
#include "service/StartUpArchives.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

QString StartUpComplete() {
    return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                   "StartUpComplete");
}

bool WelcomeShown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "WelcomeScreen" && window->isVisible())
            return true;
    return false;
}

// The desktop dialogs as the start-up and the version check meet them.
struct RecordingDialogs : DesktopDialogs {
    bool libraryExists = true;
    int installShown = 0;
    QString completeWhileInstalling;
    QStringList offers;

    bool WordAddinLibraryExists() const override { return libraryExists; }
    void ShowInstallAddins() override {
        ++installShown;
        completeWhileInstalling = StartUpComplete();
    }
    void ShowUpdateOffer(const QDomElement& newVersion, bool showVersionInfo) override {
        offers << DOM_XML_parser::GetXMLValue(newVersion, "no") + (showVersionInfo ? " asked" : " offered");
    }
};

class StartUp : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // An offer already made, unless a test asks for one.
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    }

    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    TrevaMain& Start(double welcomeSeconds = 0.05) {
        // One window at a time: the add-ins find it by its receiver's name.
        main.reset();
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = welcomeSeconds;
        main->SetDesktopDialogs(&dialogs);
        main->SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                   &SearchEngines::UpdateSearchEnginesDefaults);
        return *main;
    }

    static QString DatabasePath(const QString& fileName) { return Directories::GetDatabasePath(fileName); }

    // An archive whose body holds a marker naming the file.
    static void WriteMarkedArchive(const QString& fileName, const QString& marker) {
        writeFile(DatabasePath(fileName), ("<?xml version=\"1.0\"?><treva><header><type>t</type><version>0.92"
                                           "</version></header><body><marker>" +
                                           marker + "</marker></body></treva>")
                                              .toUtf8());
    }

    // The one copy beside the settings that keeps a damaged settings file, holding `damaged`, and
    // the one box that told the member where it lies; `copy` is its path.
    static void ExpectKeptAndTold(const QByteArray& damaged, const MessageBoxRecorder& boxes, QString& copy) {
        const QStringList kept =
            QDir(Registry::Folder()).entryList({"HKEY_CURRENT_USER.reg.damaged-2*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        copy = QDir(Registry::Folder()).filePath(kept.first());
        EXPECT_EQ(readFile(copy), damaged);
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(boxes.texts[0],
                  ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "SettingsSetAside")
                                           .replace("{v1}", QDir::toNativeSeparators(copy))));
    }

    std::unique_ptr<TrevaMain> main;
    RecordingDialogs dialogs;
};

TEST_F(StartUp, AnEmptyFolderGetsTheSevenArchivesInOrderAndTheCataloguesTheirEngines) {
    TrevaMain& window = Start();
    QStringList loaded;
    QStringList flagWhileLoading;
    window.TestHooks.BeforeArchiveLoad = [&](const QString& fileName) {
        loaded << fileName;
        flagWhileLoading << StartUpComplete();
    };
    window.UserForm_Initialize();

    EXPECT_EQ(loaded,
              QStringList({"TrevaGroups.xml", "TranslationEngines.xml", "InternetSearchEngines.xml",
                           "NewQuestions.xml", "MyQuestions.xml", "QuestionsToAnswer.xml", "MyAnswers.xml"}));
    EXPECT_EQ(flagWhileLoading, QStringList(7, "0"));
    for (const auto& archive : StartUpArchives::LoadOrder()) {
        EXPECT_TRUE(QFile::exists(DatabasePath(archive.fileName))) << archive.fileName.toStdString();
        EXPECT_EQ(Variables::GetSetting(8, "General", archive.marker, "x").toString(), "x")
            << "marker cleared";
    }
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(window.DOMQuestionsToAnswer.documentElement(), "header/type"),
              "Treva questions database");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(window.DOMTranslationEngines.documentElement(), "header/version"),
              "1.84");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(window.DOMSearchEngines.documentElement(), "header/version"),
              "0.92");
    for (const char* path : {"eng/deu/LEO", "deu/eng/BMW", "eng/eng/acronymfinder"}) {
        const QDomElement entry = DOM_XML_parser::GetXMLNode(window.TranslationEnginesNode, path);
        ASSERT_FALSE(entry.isNull()) << path;
        EXPECT_FALSE(entry.hasAttribute("selected")) << path;
    }
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(window.SearchEnginesNode, "metacrawler").isNull());
    EXPECT_FALSE(window.NewQuestionsNode.isNull());
    EXPECT_FALSE(window.MyAnswersNode.isNull());

    // The welcome window is gone; the first resize completes the start.
    EXPECT_FALSE(WelcomeShown());
    EXPECT_EQ(StartUpComplete(), "0");
    window.show();
    EXPECT_EQ(StartUpComplete(), "1");
    EXPECT_EQ(window.windowTitle(), "Treva.NET");
    EXPECT_EQ(dialogs.installShown, 0);
}

// The permission bits of what lies at `path` itself (a link is not followed).
unsigned ModeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 01000;
    return status.st_mode & 07777;
}

// Drafts, question passwords and the old login lie in these folders: whatever an earlier version,
// an installer or a script left readable by every user is the member's alone after the start, and
// what the start writes is so from its making on, under the loosest mask.
TEST_F(StartUp, TheSettingsAndArchivesAreTheUsersAloneAfterTheStart) {
    struct LoosestMask {
        mode_t before = ::umask(0);
        ~LoosestMask() { ::umask(before); }
    } mask;
    const QString settings = Registry::Folder();
    const QString databases = QFileInfo(DatabasePath(QString())).path();
    WriteMarkedArchive("MyQuestions.xml", "mine");
    writeFile(settings + "/HKEY_CURRENT_USER.damaged-20250101000000000", "old login");
    // What an earlier run made with the usual mode.
    for (const QString& folder : {settings, databases}) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            ASSERT_EQ(::chmod(QFile::encodeName(folder + '/' + name).constData(), 0644), 0)
                << name.toStdString();
    }
    // A file elsewhere that a link in the folder points to is not the program's: it stays as it is.
    const QString outside = programDir() + "/outside.txt";
    writeFile(outside, "not the program's");
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(outside, databases + "/link.xml"));

    Start().UserForm_Initialize();

    EXPECT_EQ(ModeOf(settings), 0700u);
    EXPECT_EQ(ModeOf(databases), 0700u);
    int files = 0;
    for (const QString& folder : {settings, databases})
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!file.isSymLink()) {
                ++files;
                EXPECT_EQ(ModeOf(file.filePath()), 0600u) << file.filePath().toStdString();
            }
    // The seven archives (six made new by the start), the settings, their lock and the kept copy.
    EXPECT_GE(files, 10);
    EXPECT_EQ(ModeOf(outside), 0644u);
}

// Twice the loads of "MyQuestions.xml" were cut off twice in a row: each time the archive is set
// aside under a name of its own, so that no copy kept before is lost, and the start tells once,
// after the welcome window, which archive starts empty and where its content lies.
TEST_F(StartUp, TwoArchivesSetAsideKeepEveryCopyAndAreToldEachOnceAfterTheWelcome) {
    for (const auto& archive : StartUpArchives::LoadOrder())
        WriteMarkedArchive(archive.fileName, archive.fileName);
    writeFile(DatabasePath("MyQuestions.xml OLD"), "an older copy");
    EXPECT_TRUE(Variables::SaveSetting("General", "StartUpSuccess_MyQuestions", "NO AGAIN"));

    QStringList told;
    QList<bool> welcomeWhenTold;
    const ArrangedAnswer arranged;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            welcomeWhenTold << WelcomeShown();
            box->done(QMessageBox::Ok);
        }
    });
    boxes.start(10);
    const auto markerOf = [](const QString& path) {
        QDomDocument kept;
        EXPECT_EQ(DOM_XML_parser::LoadXMLFile(path, kept), "") << path.toStdString();
        return DOM_XML_parser::GetXMLValue(kept.documentElement(), "body/marker");
    };
    const auto toldOf = [](const QString& copy) {
        return "MyQuestions.xml: " + QDir::toNativeSeparators(DatabasePath(copy));
    };

    Start().UserForm_Initialize();

    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml OLD")), "an older copy");
    EXPECT_EQ(markerOf(DatabasePath("MyQuestions.xml OLD 2")), "MyQuestions.xml");
    EXPECT_FALSE(main->MyQuestionsNode.isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->MyQuestionsNode, "marker"), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->NewQuestionsNode, "marker"), "NewQuestions.xml");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->MyAnswersNode, "marker"), "MyAnswers.xml");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->TrevaGroupsNode, "marker"), "TrevaGroups.xml");
    EXPECT_EQ(Variables::GetSetting(8, "General", "StartUpSuccess_MyQuestions", "x").toString(), "x");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(toldOf("MyQuestions.xml OLD 2"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].startsWith(
        ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "ArchivesSetAside"))
            .section("{v1}", 0, 0)))
        << told[0].toStdString();
    EXPECT_FALSE(told[0].contains("NewQuestions.xml"));
    EXPECT_EQ(welcomeWhenTold, QList<bool>{false});

    // Later the loads die there twice again, after the member had filed a question.
    main.reset();
    WriteMarkedArchive("MyQuestions.xml", "filed since");
    EXPECT_TRUE(Variables::SaveSetting("General", "StartUpSuccess_MyQuestions", "NO AGAIN"));
    Start().UserForm_Initialize();

    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml OLD")), "an older copy");
    EXPECT_EQ(markerOf(DatabasePath("MyQuestions.xml OLD 2")), "MyQuestions.xml");
    EXPECT_EQ(markerOf(DatabasePath("MyQuestions.xml OLD 3")), "filed since");
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].contains(toldOf("MyQuestions.xml OLD 3"))) << told[1].toStdString();
    EXPECT_FALSE(told[1].contains(toldOf("MyQuestions.xml OLD 2"))) << "told once";

    // A start that ends normally has nothing to tell.
    main.reset();
    Start().UserForm_Initialize();
    EXPECT_EQ(told.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath("MyQuestions.xml OLD 4")));
}

// A start killed once while it loads an archive says nothing about the file: it loads whole, and
// nothing is set aside or told. Only loads cut off twice in a row set it aside; a start killed
// right after it set the archive aside still has it told, by the next start.
TEST_F(StartUp, OneKilledStartSetsNothingAsideTwoInARowDoAndAKilledStartStillHasItTold) {
    for (const auto& archive : StartUpArchives::LoadOrder())
        WriteMarkedArchive(archive.fileName, archive.fileName);
    const QByteArray whole = readFile(DatabasePath("MyQuestions.xml"));
    const auto killWhileLoading = [this] {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir() + "/no-bus");
        program.setProcessEnvironment(environment);
        program.start(TREVA_ARCHIVE_KILL, {"hold-at", "MyQuestions.xml"});
        QByteArray output;
        const bool loading =
            program.waitForStarted(60000) && QTest::qWaitFor(
                                                 [&] {
                                                     output += program.readAllStandardOutput();
                                                     return output.contains("loading") ||
                                                            program.state() == QProcess::NotRunning;
                                                 },
                                                 60000);
        program.kill();
        program.waitForFinished(10000);
        return loading && output.contains("loading");
    };

    ASSERT_TRUE(killWhileLoading());
    {
        MessageBoxRecorder boxes;
        Start().UserForm_Initialize();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->MyQuestionsNode, "marker"), "MyQuestions.xml");
        EXPECT_FALSE(QFileInfo::exists(DatabasePath("MyQuestions.xml OLD")));
        main.reset();
    }

    // Cut off twice in a row; the third start sets it aside and is killed before it tells.
    for (int kill = 0; kill < 3; ++kill)
        ASSERT_TRUE(killWhileLoading()) << kill;
    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml OLD")), whole);
    MessageBoxRecorder boxes;
    Start().UserForm_Initialize();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(" | ").toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("MyQuestions.xml: " +
                                        QDir::toNativeSeparators(DatabasePath("MyQuestions.xml OLD"))))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->NewQuestionsNode, "marker"), "NewQuestions.xml");
    EXPECT_FALSE(QFileInfo::exists(DatabasePath("MyQuestions.xml OLD 2")));
    main.reset();
    // Told once.
    Start().UserForm_Initialize();
    EXPECT_EQ(boxes.texts.size(), 1);
}

// A local number is given once: the highest of each question archive, met as the start lists it, is
// below every number given afterwards, also to a question of that archive that the listing gives one.
// The highest stands between lower ones, neither first nor last.
TEST_F(StartUp, TheNumbersGivenAreAboveTheHighestOfEachQuestionArchive) {
    const struct {
        const char* fileName;
        qint32 highest;
        bool givesMissing; // the listing gives a question without identifier a number
    } archives[] = {{"NewQuestions.xml", 1000, false},
                    {"MyQuestions.xml", 2000, true},
                    {"QuestionsToAnswer.xml", 3000, false},
                    {"MyAnswers.xml", 4000, true}};
    for (const auto& archive : archives) {
        SCOPED_TRACE(archive.fileName);
        main.reset();
        for (const auto& each : StartUpArchives::LoadOrder())
            QFile::remove(DatabasePath(each.fileName));
        writeFile(
            DatabasePath(archive.fileName),
            ("<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>"
             "<question><term>without</term><source_lang>eng</source_lang><target_lang>deu</target_lang>"
             "</question><question search_id=\"7\"><term>low</term></question><question search_id=\"" +
             QString::number(archive.highest) +
             "\"><term>high</term></question><question search_id=\"5\"><term>lower</term></question>"
             "</body></treva>")
                .toUtf8());
        EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "3"));
        Start().UserForm_Initialize();
        if (archive.givesMissing) {
            const QDomElement body =
                QString(archive.fileName) == "MyQuestions.xml" ? main->MyQuestionsNode : main->MyAnswersNode;
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(body.firstChildElement("question"), "search_id"),
                      QString::number(archive.highest + 1));
        }
        EXPECT_EQ(NewQuestionList::NextSearchID(), archive.highest + (archive.givesMissing ? 2 : 1));
    }
}

// A start holds back the forcing of its settings to the disk, never their writing: while an archive
// loads, its marker reads "NO" from the file, as the next start reads it after a crash there.
TEST_F(StartUp, AnArchivesMarkerIsInTheFileWhileItLoads) {
    const Registry::WriteBatch startUp;
    for (const auto& archive : StartUpArchives::LoadOrder()) {
        StartUpArchives::BeginLoad(archive);
        EXPECT_EQ(Variables::GetSetting(8, "General", archive.marker, "x").toString(), "NO")
            << archive.fileName.toStdString();
        StartUpArchives::EndLoad(archive);
        EXPECT_EQ(Variables::GetSetting(8, "General", archive.marker, "x").toString(), "x");
    }
}

// A well-formed archive whose body is gone (edited by hand, written by another program): its
// records below the root move into a new body, so that they stay and new ones can be filed.
TEST_F(StartUp, AnArchiveWithoutBodyGetsOneThatKeepsItsRecords) {
    for (const auto& archive : StartUpArchives::LoadOrder())
        writeFile(DatabasePath(archive.fileName),
                  ("<?xml version=\"1.0\"?><treva><header><type>t</type><version>0.92</version></header>"
                   "<!-- kept --><marker>" +
                   archive.fileName + "</marker><question><term>q</term></question></treva>")
                      .toUtf8());

    TrevaMain& window = Start();
    window.UserForm_Initialize();

    const QList<QPair<QString, QDomElement>> bodies = {
        {"TrevaGroups.xml", window.TrevaGroupsNode},
        {"TranslationEngines.xml", window.TranslationEnginesNode},
        {"InternetSearchEngines.xml", window.SearchEnginesNode},
        {"NewQuestions.xml", window.NewQuestionsNode},
        {"MyQuestions.xml", window.MyQuestionsNode},
        {"QuestionsToAnswer.xml", window.QuestionsToAnswerNode},
        {"MyAnswers.xml", window.MyAnswersNode},
    };
    for (const auto& [fileName, body] : bodies) {
        ASSERT_FALSE(body.isNull()) << fileName.toStdString();
        EXPECT_EQ(body.tagName(), "body");
        EXPECT_EQ(body.parentNode(), body.ownerDocument().documentElement());
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(body, "marker"), fileName);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(body.ownerDocument().documentElement(), "header/type"), "t");
    }
    EXPECT_EQ(window.ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(window.ListBox_MyQuestions->topLevelItemCount(), 1);
}

TEST_F(StartUp, AnArchiveThatIsNoXmlIsSetAsideWithItsBytesAndStartsEmpty) {
    const QByteArray garbage("\x01\x02not xml at all <treva", 22);
    writeFile(DatabasePath("NewQuestions.xml"), garbage);
    MessageBoxRecorder boxes;

    Start().UserForm_Initialize();

    EXPECT_EQ(readFile(DatabasePath("NewQuestions.xml OLD")), garbage);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("NewQuestions.xml: " +
                                        QDir::toNativeSeparators(DatabasePath("NewQuestions.xml OLD"))))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.icons[0], QMessageBox::Warning);
    ASSERT_FALSE(main->NewQuestionsNode.isNull());
    EXPECT_FALSE(main->NewQuestionsNode.hasChildNodes());
    QDomDocument fresh;
    EXPECT_EQ(DOM_XML_parser::LoadXMLFile(DatabasePath("NewQuestions.xml"), fresh), "");
}

// Nested 100,000 deep, an archive would take the DOM a minute to parse and crash the program as it
// saves: it is refused before it is parsed, set aside and told like any archive that does not load.
TEST_F(StartUp, AnArchiveNestedAbsurdlyDeepIsSetAsideAtOnceAndTold) {
    const QByteArray deep = "<?xml version=\"1.0\"?><treva><header><type>t</type></header><body>" +
                            QByteArray("<question>").repeated(100000) +
                            QByteArray("</question>").repeated(100000) + "</body></treva>";
    writeFile(DatabasePath("MyQuestions.xml"), deep);
    MessageBoxRecorder boxes;

    Start().UserForm_Initialize();

    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml OLD")), deep);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("MyQuestions.xml: " +
                                        QDir::toNativeSeparators(DatabasePath("MyQuestions.xml OLD"))))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(main->ListBox_MyQuestions->topLevelItemCount(), 0);
    EXPECT_TRUE(main->CloseDialog(true));
    QDomDocument saved;
    EXPECT_EQ(DOM_XML_parser::LoadXMLFile(DatabasePath("MyQuestions.xml"), saved), "");
}

// The session's end during the start stops it where it stands: no further archive is read, no file
// is written over, no marker is left that would set an archive aside at the next start, nothing
// is asked, and the window closes by itself.
TEST_F(StartUp, TheSessionsEndDuringTheStartStopsItAndWritesNoArchive) {
    for (const char* name : {"NewQuestions.xml", "MyQuestions.xml", "MyAnswers.xml"})
        WriteMarkedArchive(name, name);
    QHash<QString, QByteArray> files;
    for (const char* name : {"NewQuestions.xml", "MyQuestions.xml", "MyAnswers.xml"})
        files.insert(name, readFile(DatabasePath(name)));
    const SessionSignals endSignals;
    TrevaMain& window = Start();
    QStringList loaded;
    window.TestHooks.BeforeArchiveLoad = [&loaded](const QString& fileName) {
        loaded << fileName;
        if (fileName == "MyQuestions.xml")
            ::raise(SIGTERM);
    };
    MessageBoxRecorder boxes;

    window.UserForm_Initialize();

    EXPECT_EQ(loaded.last(), "MyQuestions.xml");
    EXPECT_TRUE(window.DOMMyQuestions.isNull());
    EXPECT_TRUE(window.DOMMyAnswers.isNull());
    EXPECT_TRUE(window.DOMNewQuestions.isNull());
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        EXPECT_EQ(readFile(DatabasePath(file.key())), file.value()) << file.key().toStdString();
    EXPECT_FALSE(QFileInfo::exists(DatabasePath("QuestionsToAnswer.xml")));
    for (const StartUpArchives::Archive& archive : StartUpArchives::LoadOrder())
        EXPECT_EQ(
            Variables::GetSetting(Variables::SettingText, "General", archive.marker, QString()).toString(),
            "")
            << archive.marker.toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty());
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_NE(StartUpComplete(), "1");
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        EXPECT_EQ(readFile(DatabasePath(file.key())), file.value()) << file.key().toStdString();
}

// The session's end before an archive's load, whichever archive it is: the start ends there. No
// further archive is read, the one due is not even begun (its loads were cut twice before: begun,
// it would be set aside), nothing is kept of what was read, the welcome window goes, and the window
// closes by itself without a word and without writing its size.
TEST_F(StartUp, TheSessionsEndBeforeAnyArchiveLoadsEndsTheStartThereAndTouchesNothing) {
    // The warning of a start that did not finish, as far as its first line.
    const QString problems = TextElements::GetText(0, "Dialog_MorvTreva", "StartupProblems")
                                 .split(QRegularExpression("\\{p\\}|\r"))
                                 .first();
    for (const StartUpArchives::Archive& ending : StartUpArchives::LoadOrder()) {
        SCOPED_TRACE(ending.fileName.toStdString());
        main.reset();
        Unattended::Reset();
        QHash<QString, QByteArray> files;
        for (const StartUpArchives::Archive& archive : StartUpArchives::LoadOrder()) {
            WriteMarkedArchive(archive.fileName, archive.fileName);
            files.insert(archive.fileName, readFile(DatabasePath(archive.fileName)));
            EXPECT_TRUE(Variables::SaveSetting("General", archive.marker, ""));
        }
        EXPECT_TRUE(Variables::SaveSetting("General", ending.marker, "NO AGAIN"));
        EXPECT_TRUE(Variables::SaveSetting("General", "TrevaDialogHeight", "as it was"));
        const SessionSignals endSignals;
        TrevaMain& window = Start();
        QStringList loaded;
        window.TestHooks.BeforeArchiveLoad = [&loaded, &ending](const QString& fileName) {
            loaded << fileName;
            if (fileName == ending.fileName)
                ::raise(SIGTERM);
        };
        StderrCapture log;
        MessageBoxRecorder boxes;

        window.UserForm_Initialize();

        EXPECT_EQ(loaded.last(), ending.fileName);
        EXPECT_FALSE(WelcomeShown());
        for (QDomDocument* document :
             {&window.DOMTrevaGroups, &window.DOMTranslationEngines, &window.DOMSearchEngines,
              &window.DOMNewQuestions, &window.DOMMyQuestions, &window.DOMQuestionsToAnswer,
              &window.DOMMyAnswers})
            EXPECT_TRUE(document->isNull());
        for (const QDomElement* body :
             {&window.TrevaGroupsNode, &window.TranslationEnginesNode, &window.SearchEnginesNode,
              &window.NewQuestionsNode, &window.MyQuestionsNode, &window.QuestionsToAnswerNode,
              &window.MyAnswersNode})
            EXPECT_TRUE(body->isNull());
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        EXPECT_FALSE(log.text().contains(problems)) << log.text().toStdString();
        EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "TrevaDialogHeight", QString())
                      .toString(),
                  "as it was");
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            EXPECT_EQ(readFile(DatabasePath(file.key())), file.value()) << file.key().toStdString();
        EXPECT_FALSE(QFileInfo::exists(DatabasePath(ending.fileName + " OLD")));
    }
}

// The session's end while an archive is read: the read stops, the archive is listed nowhere, its
// marker goes and so does what was read of it; the file stays as it is.
TEST_F(StartUp, TheSessionsEndWhileAnArchiveIsReadStopsTheReadAndKeepsNothingOfIt) {
    QByteArray questions;
    for (int i = 1; i <= 80000; ++i)
        questions += "<question search_id=\"" + QByteArray::number(i) +
                     "\"><term>Kupplungsscheibe</term>"
                     "<context>Die Scheibe wird beim Anfahren getrennt</context></question>";
    const QByteArray large = "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type>"
                             "</header><body>" +
                             questions + "</body></treva>";
    writeFile(DatabasePath("MyQuestions.xml"), large);
    const SessionSignals endSignals;
    TrevaMain& window = Start();
    std::atomic<bool> reading{false};
    QStringList listed;
    window.TestHooks.BeforeArchiveLoad = [&reading](const QString& fileName) {
        if (fileName == "MyQuestions.xml")
            reading = true;
    };
    window.TestHooks.BeforeArchiveListed = [&listed](const QString& fileName) { listed << fileName; };
    // The end comes a moment after the read began, from another thread, as a signal does.
    std::unique_ptr<QThread> session(QThread::create([&reading] {
        QDeadlineTimer bound(10000);
        while (!reading && !bound.hasExpired())
            QThread::msleep(1);
        QThread::msleep(20);
        ::raise(SIGTERM);
    }));
    session->start();
    MessageBoxRecorder boxes;

    window.UserForm_Initialize();
    session->wait();

    EXPECT_EQ(listed, QStringList({"TrevaGroups.xml", "TranslationEngines.xml", "InternetSearchEngines.xml",
                                   "NewQuestions.xml"}));
    EXPECT_TRUE(window.DOMMyQuestions.isNull());
    EXPECT_EQ(window.ListBox_MyQuestions->topLevelItemCount(), 0);
    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml")), large);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath("MyQuestions.xml OLD")));
    EXPECT_EQ(
        Variables::GetSetting(Variables::SettingText, "General", "StartUpSuccess_MyQuestions", QString())
            .toString(),
        "");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
}

// A load asked for once the session has ended reads nothing of the file, takes the file for no fault
// of its own and sets nothing aside.
TEST_F(StartUp, ALoadAfterTheSessionsEndReadsNothingAndSetsNothingAside) {
    WriteMarkedArchive("MyQuestions.xml", "kept");
    const QByteArray whole = readFile(DatabasePath("MyQuestions.xml"));
    const SessionSignals endSignals;
    ::raise(SIGTERM);
    ASSERT_TRUE(SessionSignals::EndSignalled());
    QString saveError;
    const QDomDocument doc =
        StartUpArchives::LoadOrCreateNewDatabase("MyQuestions.xml", "Treva questions database", &saveError);
    EXPECT_TRUE(doc.isNull());
    EXPECT_EQ(saveError, "");
    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml")), whole);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath("MyQuestions.xml OLD")));
}

// The session's end while a question archive is listed: its list is filled no further. Before the
// last archive the start then ends at the next load; at the last, which the start holds whole, the
// start runs to its end, so that closing saves what it holds.
TEST_F(StartUp, TheSessionsEndWhileAnArchiveIsListedListsNoMoreAndTheLastStillCompletesTheStart) {
    const struct {
        const char* fileName;
        bool completes;
    } cases[] = {{"MyQuestions.xml", false}, {"MyAnswers.xml", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        main.reset();
        Unattended::Reset();
        QString questions;
        for (int i = 1; i <= 5; ++i)
            questions +=
                "<question><treva_id>" + QString::number(900 + i) + "</treva_id><term>t</term></question>";
        for (const char* name : {"MyQuestions.xml", "MyAnswers.xml"})
            writeFile(DatabasePath(name),
                      ("<?xml version=\"1.0\"?><treva><header><type>Treva questions database"
                       "</type></header><body>" +
                       questions + "</body></treva>")
                          .toUtf8());
        const SessionSignals endSignals;
        TrevaMain& window = Start();
        window.TestHooks.BeforeArchiveListed = [&c](const QString& fileName) {
            if (fileName == c.fileName)
                ::raise(SIGTERM);
        };
        MessageBoxRecorder boxes;

        window.UserForm_Initialize();

        QTreeWidget* list =
            QString(c.fileName) == "MyQuestions.xml" ? window.ListBox_MyQuestions : window.ListBox_MyAnswers;
        EXPECT_EQ(list->topLevelItemCount(), 0);
        EXPECT_EQ(!window.DOMNewQuestions.isNull(), c.completes);
        EXPECT_EQ(!window.DOMMyAnswers.isNull(), c.completes);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    }
}

// What the start would tell once it is done, it cannot tell at the session's end: the archives that
// could not be created and the settings the store refused go to the log, and nothing is asked.
TEST_F(StartUp, AtTheSessionsEndDuringTheStartWhatItWouldTellIsLogged) {
    writeFile(programDir() + "/Databases", "a file where the folder should be");
    refuseSettingsWrites();
    const SessionSignals endSignals;
    TrevaMain& window = Start();
    window.TestHooks.BeforeArchiveLoad = [](const QString& fileName) {
        if (fileName == "MyQuestions.xml")
            ::raise(SIGTERM);
    };
    StderrCapture log;
    MessageBoxRecorder boxes;

    window.UserForm_Initialize();

    const QString logged = log.text();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_TRUE(logged.contains(
        TextElements::GetText(0, "Dialog_MorvTreva", "DatabaseNotWritable").section("{v1}", 0, 0).trimmed()))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains("NewQuestions.xml: ")) << logged.toStdString();
    EXPECT_TRUE(logged.contains(
        TextElements::GetText(0, "Miscellaneous", "SettingsNotSaved").section("{v1}", 0, 0).trimmed()))
        << logged.toStdString();
}

// A settings file that does not read whole is replaced by the start's first write, which resets
// what could not be read: the user is told, with the copy that keeps the damaged file.
TEST_F(StartUp, ADamagedSettingsFileIsToldWithTheCopyThatKeepsIt) {
    const QString settings = QDir(Registry::Folder()).filePath("HKEY_CURRENT_USER.reg");
    const QByteArray damaged = readFile(settings) + "\n\x01\xff damaged\n";
    writeFile(settings, damaged);
    {
        MessageBoxRecorder boxes;
        Start().UserForm_Initialize();

        QString copy;
        ASSERT_NO_FATAL_FAILURE(ExpectKeptAndTold(damaged, boxes, copy));
        EXPECT_EQ(boxes.icons[0], QMessageBox::Warning);
        main->CloseDialog(true);
    }

    // Told once: the next start, its boxes watched alone, tells nothing.
    MessageBoxRecorder again;
    Start().UserForm_Initialize();
    EXPECT_TRUE(again.texts.isEmpty()) << again.texts.join(" | ").toStdString();
    main->CloseDialog(true);
}

// In the interface language, as the member sees it.
TEST_F(StartUp, TheDamagedSettingsAreToldInTheInterfaceLanguage) {
    const QString settings = QDir(Registry::Folder()).filePath("HKEY_CURRENT_USER.reg");
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        writeFile(settings, readFile(settings) + "\n\x01\xff damaged\n");
        ModalAnswer told([](QWidget* modal) {
            Grab(modal, "SettingsSetAside");
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        Start().UserForm_Initialize();
        EXPECT_TRUE(told.answered());
        EXPECT_TRUE(told.text().startsWith(ModalAnswer::asShown(
            TextElements::GetText(language, "Dialog_MorvTreva", "SettingsSetAside").section("{v1}", 0, 0))))
            << told.text().toStdString();
        main->CloseDialog(true);
    }
}

// A settings file that is there but holds nothing (a crash of its system left it so, or a tool
// emptied it) lost every setting: it is a damaged one, kept aside and told, never a first start.
TEST_F(StartUp, AnEmptySettingsFileIsKeptAsideAndToldAsADamagedOne) {
    const QString settings = QDir(Registry::Folder()).filePath("HKEY_CURRENT_USER.reg");
    for (const QByteArray& empty : {QByteArray(), QByteArray("\n\r\n \n")}) {
        SCOPED_TRACE(empty.size());
        writeFile(settings, empty);
        MessageBoxRecorder boxes;
        Start().UserForm_Initialize();

        QString copy;
        ASSERT_NO_FATAL_FAILURE(ExpectKeptAndTold(empty, boxes, copy));
        main->CloseDialog(true);
        ASSERT_TRUE(QFile::remove(copy));
    }
}

// A save killed before its new file took the archive's place left that file beside it, as large as
// the archive: the start that loads the archive removes it, and keeps the archive as it is.
TEST_F(StartUp, TheStartRemovesWhatKilledSavesOfAnArchiveLeft) {
    WriteMarkedArchive("MyQuestions.xml", "kept");
    const QByteArray archive = readFile(DatabasePath("MyQuestions.xml"));
    const QString leftover = DatabasePath("MyQuestions.xml.new-3kq9x1vz0a");
    writeFile(leftover, archive.left(archive.size() / 2));

    Start().UserForm_Initialize();

    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(readFile(DatabasePath("MyQuestions.xml")), archive);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->MyQuestionsNode, "marker"), "kept");
}

// A "Databases" that cannot be written (here a file in its place, which refuses the superuser
// too) must not be learned only at closing, after a session of work that cannot be saved.
TEST_F(StartUp, NewArchivesThatCannotBeWrittenAreToldOnceNamingTheFolderAndTheStartGoesOn) {
    const QString folder = programDir() + "/Databases";
    writeFile(folder, "a file where the folder should be");
    TrevaMain& window = Start();
    MessageBoxRecorder boxes;
    // One message for all, once the archives are loaded: none while they load.
    int boxesWhileLoading = 0;
    window.TestHooks.BeforeArchiveLoad = [&](const QString&) {
        boxesWhileLoading += int(boxes.texts.size());
    };
    window.UserForm_Initialize();

    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(" | ").toStdString();
    const QString told = boxes.texts.first();
    EXPECT_TRUE(told.startsWith(
        ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "DatabaseNotWritable"))
            .section("{v1}", 0, 0) +
        folder + "\""))
        << told.toStdString();
    for (const auto& archive : StartUpArchives::LoadOrder())
        EXPECT_TRUE(told.contains("\n" + archive.fileName + ": ")) << archive.fileName.toStdString();
    EXPECT_EQ(boxes.titles.first(), "Error");
    EXPECT_EQ(boxes.icons.first(), QMessageBox::Critical);
    EXPECT_EQ(boxesWhileLoading, 0);

    // The start goes on with empty archives in memory and completes.
    EXPECT_FALSE(window.NewQuestionsNode.isNull());
    EXPECT_FALSE(window.MyAnswersNode.isNull());
    EXPECT_FALSE(WelcomeShown());
    window.show();
    EXPECT_EQ(StartUpComplete(), "1");
    EXPECT_EQ(boxes.texts.size(), 1);
}

// A store that refuses from the start is told once, when the welcome window is gone, however many
// values the start writes; showing the window, which completes the start, tells nothing more.
TEST_F(StartUp, AStoreThatRefusesIsToldOnceAfterTheWelcomeWindow) {
    refuseSettingsWrites();
    TrevaMain& window = Start();
    QStringList told;
    QList<bool> welcomeWhileTold;
    const ArrangedAnswer arranged;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            welcomeWhileTold << WelcomeShown();
            box->done(QMessageBox::Ok);
        }
    });
    answering.start(10);

    window.UserForm_Initialize();
    const QString settingsNotSaved = ModalAnswer::asShown(refusedSettingsText());
    EXPECT_EQ(told, QStringList({settingsNotSaved}));
    EXPECT_EQ(welcomeWhileTold, QList<bool>({false}));

    window.show();
    QApplication::processEvents();
    EXPECT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(dialogs.installShown, 1);
}

// The welcome window's time is counted on the window's clock, which the test moves on by each
// archive's load and by a short step at each reading, as time passes while the start waits.
TEST_F(StartUp, AQuickLoadKeepsTheWelcomeWindowForItsTimeAndASlowOneDoesNotWait) {
    // Scaled down from 2.0 seconds.
    const double welcome = 0.6;
    const struct {
        const char* what;
        qint64 loadMs; // each archive's
        bool waits;
    } cases[] = {{"quick loads", 10, true}, {"a load longer than the welcome time", 700, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrevaMain& window = Start(welcome);
        qint64 clock = 0;
        window.TestHooks.WelcomeClock = [&clock] { return clock += 20; };
        bool shownWhileLoading = true;
        qint64 loaded = 0;
        window.TestHooks.BeforeArchiveLoad = [&](const QString&) {
            clock += c.loadMs;
            loaded = clock;
            shownWhileLoading = shownWhileLoading && WelcomeShown();
        };
        window.UserForm_Initialize();
        EXPECT_TRUE(shownWhileLoading);
        EXPECT_FALSE(WelcomeShown());
        EXPECT_GT(loaded, 0);
        if (c.waits) {
            EXPECT_GE(clock, qint64(welcome * 1000));
        } else {
            // Loading took longer than the welcome time: the rest of the start does not wait for it.
            EXPECT_LT(clock - loaded, qint64(welcome * 1000) / 2);
        }
        main.reset();
    }
}

TEST_F(StartUp, AResizeBeforeTheWelcomeWaitShowsTheStartUpWarningOnceAndStillCompletes) {
    TrevaMain& window = Start();
    window.TestHooks.BeforeArchiveLoad = [&](const QString& fileName) {
        if (fileName != "TrevaGroups.xml")
            return;
        ModalAnswer answer(QMessageBox::Ok);
        window.show();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.text(),
                  ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "StartupProblems")));
    };
    window.UserForm_Initialize();
    EXPECT_EQ(StartUpComplete(), "1");
    EXPECT_FALSE(WelcomeShown());
    // Later resizes rescale without a message.
    window.resize(window.width() + 40, window.height() + 30);
    EXPECT_EQ(StartUpComplete(), "1");
}

TEST_F(StartUp, TheFirstStartOfAVersionOffersTheAddinsBeforeTheProgramIsReady) {
    EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", "1.1"));
    TrevaMain& window = Start();
    window.UserForm_Initialize();
    window.show();
    EXPECT_EQ(dialogs.installShown, 1);
    EXPECT_EQ(dialogs.completeWhileInstalling, "0");
    EXPECT_EQ(StartUpComplete(), "1");
    EXPECT_EQ(Variables::GetSetting(8, "General", "LastVersioNo", "").toString(), "1.2");
    EXPECT_EQ(Variables::GetSetting(8, "General", "AddinQuestion", "").toString(), "1");

    // The next start offers nothing.
    main.reset();
    Start().UserForm_Initialize();
    main->show();
    EXPECT_EQ(dialogs.installShown, 1);
}

TEST_F(StartUp, WithoutTheWordLibraryNothingIsOfferedButTheOfferCountsAsMade) {
    EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", ""));
    dialogs.libraryExists = false;
    Start().UserForm_Initialize();
    main->show();
    EXPECT_EQ(dialogs.installShown, 0);
    EXPECT_EQ(Variables::GetSetting(8, "General", "AddinQuestion", "").toString(), "1");

    // The settings button opens the dialog all the same.
    main->CommandButton_InstallAddins->click();
    EXPECT_EQ(dialogs.installShown, 1);
}

TEST_F(StartUp, TheStoredPasswordIsShownUnchangedInAMaskedBox) {
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "2", StringsFunctions::ScrambleText(1, "pa?ss?", 0, ServiceConfig::CredentialKey)));
    Start().UserForm_Initialize();
    EXPECT_EQ(main->TextBox_MorvLoginID->text(), "anna");
    EXPECT_EQ(main->TextBox_Password->text(), "pa?ss?");
    EXPECT_EQ(main->TextBox_RepeatPassword->text(), "pa?ss?");
    EXPECT_EQ(main->TextBox_Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(main->PasswordText(), "pa?ss?");
}

TEST_F(StartUp, ControlsShowTheStoredSettings) {
    EXPECT_TRUE(Variables::SaveSetting("General", "LanguageIDOriginal", "-1"));
    EXPECT_TRUE(Variables::SaveSetting("General", "LanguageIDTranslation", "7"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", "6053"));
    EXPECT_TRUE(Variables::SaveSetting("General", "Server", "Remote Control"));
    EXPECT_TRUE(Variables::SaveSetting("General", "FontSizeListBoxes", "2"));
    EXPECT_TRUE(Variables::SaveSetting("Connection", "UseIE", "True"));
    Start().UserForm_Initialize();

    EXPECT_EQ(main->ComboBox_SourceLang->currentIndex(), -1);
    // The fresh entry shows its question's empty explanation language as "[Any]".
    EXPECT_EQ(main->ComboBox_ExplanationLang->currentIndex(), 0);
    EXPECT_EQ(main->ComboBox_ExplanationLang->itemText(0), "[Any]");
    EXPECT_EQ(main->ComboBox_TargetLang->currentText(), "German");
    EXPECT_EQ(main->ComboBox_Level->currentText(), "Pro");
    // No time-out stored: the one the transport waits.
    EXPECT_EQ(main->TextBox_TimeOut->text(), "60");
    EXPECT_TRUE(main->OptionButton_InternetExplorer->isChecked());
    EXPECT_EQ(main->Combo_InterfaceLang->itemText(0), "English  (built-in)");
    EXPECT_EQ(main->ComboBox_FontSizeListBoxes->currentText(), "10");
    EXPECT_EQ(main->ListBox_Questions->font().pointSize(), 10);
    // A privileged member gets the server selector.
    EXPECT_TRUE(main->DevMode);
    EXPECT_FALSE(main->ComboBox_Server->isHidden());
    EXPECT_EQ(main->ComboBox_Server->currentText(), "remote control");
    EXPECT_TRUE(main->CommandButton_MakeControlEventCode->isHidden());
}

TEST_F(StartUp, TheWindowComesBackAtItsStoredSizeAndKeepsItOverRestarts) {
    Start().UserForm_Initialize();
    main->show();
    main->resize(1000, 700);
    ASSERT_TRUE(main->CloseDialog(true));

    for (int run = 0; run < 2; ++run) {
        Start().UserForm_Initialize();
        EXPECT_EQ(main->size(), QSize(1000, 700)) << "start " << run;
        main->show();
        ASSERT_TRUE(main->CloseDialog(true));
    }
}

TEST_F(StartUp, TheControlsFillTheWindowAtTheStoredSize) {
    // At the design size: where the pages and the close button stand in the window.
    Start().UserForm_Initialize();
    main->show();
    const QSize designed = main->size();
    const auto share = [&](QWidget* control) {
        const QRect r = control->geometry();
        return QRectF(double(r.left()) / main->width(), double(r.top()) / main->height(),
                      double(r.width()) / main->width(), double(r.height()) / main->height());
    };
    const QRectF pages = share(main->MultiPage1);
    const QRectF close = share(main->CommandButton_Close);
    ASSERT_TRUE(main->CloseDialog(true));

    for (const QSize stored : {designed * 1.5, QSize(designed.width() + 300, designed.height())}) {
        EXPECT_TRUE(
            Variables::SaveSetting("General", "TrevaDialogWidth",
                                   QString::number(stored.width() * 72.0 * 20.0 / main->logicalDpiX())));
        EXPECT_TRUE(
            Variables::SaveSetting("General", "TrevaDialogHeight",
                                   QString::number(stored.height() * 72.0 * 20.0 / main->logicalDpiY())));
        Start().UserForm_Initialize();
        EXPECT_EQ(StartUpComplete(), "1") << "complete before the window is shown";
        main->show();
        QApplication::processEvents();
        ASSERT_EQ(main->size(), stored);
        for (const auto& [control, designShare] :
             {std::pair{static_cast<QWidget*>(main->MultiPage1), pages},
              std::pair{static_cast<QWidget*>(main->CommandButton_Close), close}}) {
            const QRectF now = share(control);
            const std::string name = control->objectName().toStdString();
            EXPECT_NEAR(now.left(), designShare.left(), 0.01) << name;
            EXPECT_NEAR(now.width(), designShare.width(), 0.01) << name;
            EXPECT_NEAR(now.top(), designShare.top(), 0.01) << name;
            EXPECT_NEAR(now.height(), designShare.height(), 0.01) << name;
        }
        ASSERT_TRUE(main->CloseDialog(true));
    }
}

TEST_F(StartUp, ClosingByButtonOrCloseBoxSavesTheArchivesAndEndsTheWindow) {
    for (const bool button : {true, false}) {
        Start().UserForm_Initialize();
        main->show();
        for (QDomDocument* doc : {&main->DOMTrevaGroups, &main->DOMTranslationEngines,
                                  &main->DOMSearchEngines, &main->DOMNewQuestions, &main->DOMMyQuestions,
                                  &main->DOMQuestionsToAnswer, &main->DOMMyAnswers})
            DOM_XML_parser::SetXMLValue(*doc, doc->documentElement(), "body/closing",
                                        DOM_XML_parser::WriteElement, button ? "button" : "box");
        ASSERT_EQ(StartUpComplete(), "1");
        if (button)
            main->CommandButton_Close->click();
        else
            main->close();
        EXPECT_FALSE(main->isVisible());
        // The add-ins start a program that has ended instead of sending to it.
        EXPECT_EQ(StartUpComplete(), "0");
        EXPECT_TRUE(main->DOMNewQuestions.isNull());
        for (const auto& archive : StartUpArchives::LoadOrder()) {
            const QString& fileName = archive.fileName;
            QDomDocument saved;
            ASSERT_EQ(DOM_XML_parser::LoadXMLFile(DatabasePath(fileName), saved), "");
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/closing"),
                      button ? "button" : "box")
                << fileName.toStdString();
        }
        // The catalogues got their engines written at closing.
        QDomDocument catalogue;
        ASSERT_EQ(DOM_XML_parser::LoadXMLFile(DatabasePath("TranslationEngines.xml"), catalogue), "");
        EXPECT_FALSE(DOM_XML_parser::GetXMLNode(catalogue.documentElement(), "body/eng/deu/LEO").isNull());
    }
}

// The identity of the file at `path`: a save writes a new file in its place.
ino_t FileIdentity(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Closing writes the archives that changed and no other: the asking list, which took a question
// filed from the entry, and the member's answers, changed by a road that reported nothing. The five
// others keep their files as they were.
TEST_F(StartUp, ClosingWritesTheArchivesThatChangedAndNoOther) {
    // The first start completes the catalogues, which its closing writes.
    Start().UserForm_Initialize();
    main->show();
    ASSERT_TRUE(main->CloseDialog(true));
    QHash<QString, ino_t> files;
    for (const auto& archive : StartUpArchives::LoadOrder())
        files.insert(archive.fileName, FileIdentity(DatabasePath(archive.fileName)));

    TrevaMain& window = Start();
    window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    window.UserForm_Initialize();
    window.show();
    QStringList written;
    window.Archives.AfterWrite = [&written](const QString& fileName) { written << fileName; };
    window.TextBox_TermAsked->setFocus();
    QTest::keyClicks(window.TextBox_TermAsked, "barn");
    window.ComboBox_SourceLang->setCurrentIndex(
        Language::SelectListLanguageByCode("eng", window.ComboBox_SourceLang));
    window.ComboBox_TargetLang->setCurrentIndex(
        Language::SelectListLanguageByCode("deu", window.ComboBox_TargetLang));
    window.CommandButton_AddToList->click();
    ASSERT_EQ(window.ListBox_Questions->topLevelItemCount(), 1);
    DOM_XML_parser::SetXMLValue(window.DOMMyAnswers, window.MyAnswersNode, "unreported",
                                DOM_XML_parser::WriteElement, "kept");
    ASSERT_TRUE(window.CloseDialog(true));

    EXPECT_EQ(written, QStringList({"NewQuestions.xml", "MyAnswers.xml"}));
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        EXPECT_EQ(FileIdentity(DatabasePath(file.key())) == file.value(), !written.contains(file.key()))
            << file.key().toStdString();
    QDomDocument saved;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(DatabasePath("NewQuestions.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/question/term"), "barn");
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(DatabasePath("MyAnswers.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/unreported"), "kept");
}

} // namespace

namespace {

TEST_F(StartUp, AWindowThatFailsToSaveStaysReadyAndOneThatClosesIsNoLongerReady) {
    Start().UserForm_Initialize();
    main->show();
    ASSERT_EQ(StartUpComplete(), "1");
    // An archive that cannot be saved keeps the window open, and the program goes on receiving.
    const QString groups = DatabasePath("TrevaGroups.xml");
    QFile::remove(groups);
    ASSERT_TRUE(QDir().mkpath(groups + "/blocked"));
    ModalAnswer told(QMessageBox::Ok);
    EXPECT_FALSE(main->CloseDialog(true));
    EXPECT_TRUE(told.answered());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(StartUpComplete(), "1");
    main->resize(main->width() + 20, main->height());
    EXPECT_EQ(StartUpComplete(), "1");
    // Closing again with the same failure asks first; Yes ends the program.
    ModalAnswer yes(QMessageBox::Yes);
    EXPECT_TRUE(main->CloseDialog(true));
    EXPECT_TRUE(yes.answered());
    EXPECT_EQ(StartUpComplete(), "0");
}

// A window that has saved for closing but is still on the screen (the close request of the
// desktop, a session's end) may still be resized on its way out: it must not report itself ready
// again, or the add-ins would send to a program that is ending instead of starting it.
TEST_F(StartUp, AClosingWindowThatIsResizedStaysNotReady) {
    Start().UserForm_Initialize();
    main->show();
    ASSERT_EQ(StartUpComplete(), "1");
    ASSERT_TRUE(main->CloseDialog(false));
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(StartUpComplete(), "0");
    main->resize(main->width() + 30, main->height() + 20);
    QApplication::processEvents();
    EXPECT_EQ(StartUpComplete(), "0");
}

} // namespace
