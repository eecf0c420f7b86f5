/*
 * Runs a test that writes two question archives, one declared ISO-8859-1 and one UTF-16, into the
 * database folder. It then starts and closes the main window twice. Each round checks that the
 * window's question nodes and the files written back on close hold the same terms. At the end it
 * checks that no " OLD" file was left in the folder and that no message box appeared. The fixture
 * gives each start stub desktop dialogs and catalogue defaults, and destroys the previous window
 * first.
 */
#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/DesktopDialogs.h"
#include "service/ServiceConfig.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reports no Word add-in library and does nothing when asked to offer add-ins or updates, so a
// start opens none of those dialogs.
struct NoDialogs : DesktopDialogs {
    bool WordAddinLibraryExists() const override { return false; }
    void ShowInstallAddins() override {}
    void ShowUpdateOffer(const QDomElement&, bool) override {}
};

// Returns each question's term text in document order; a question without a term child contributes
// an empty string.
QStringList Terms(const QDomElement& body) {
    QStringList terms;
    for (QDomElement question = body.firstChildElement("question"); !question.isNull();
         question = question.nextSiblingElement("question"))
        terms << question.firstChildElement("term").text();
    return terms;
}

class ArchiveEncodings : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
    }

    // The window is destroyed before the base teardown runs, while the environment it used still
    // exists.
    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    // Any earlier window is destroyed first, so a second round reads only what the first round
    // left on disk.
    TrevaMain& Start() {
        main.reset();
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0.05;
        main->SetDesktopDialogs(&dialogs);
        main->SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                   &SearchEngines::UpdateSearchEnginesDefaults);
        main->UserForm_Initialize();
        return *main;
    }

    // Terms are pasted in without escaping, so callers pass markup-safe text. The declaration only
    // names the encoding, so the caller must encode the bytes to match it.
    static QString Archive(const QStringList& terms, const QString& declaration) {
        QString text = "<?xml version=\"1.0\" encoding=\"" + declaration +
                       "\"?>\n<treva><header><type>Treva questions database</type><version>0.92</version>"
                       "</header><body>";
        for (const QString& term : terms)
            text += "<question><term>" + term + "</term><source_lang>deu</source_lang></question>";
        return text + "</body></treva>";
    }

    std::unique_ptr<TrevaMain> main;
    NoDialogs dialogs;
};

// Files from older programs and editors declare their encoding. What the program writes back
// must read the same at every later start, however often it is started and closed.
TEST_F(ArchiveEncodings, ArchivesDeclaredInOtherEncodingsReadTheSameAfterStartsAndCloses) {
    const QStringList western = {QString::fromUtf8("Grüße"), QString::fromUtf8("naïve Café"), "<&>"};
    const QStringList wide = {QString::fromUtf8("Grüße"), QString::fromUtf8("日本語 €"),
                              QString::fromUtf8("😀 Straße")};
    const QString myQuestions = Directories::GetDatabasePath("MyQuestions.xml");
    const QString newQuestions = Directories::GetDatabasePath("NewQuestions.xml");
    QStringList escaped = western;
    // The raw "<&>" would break the XML, so it goes in as entities; the expected list keeps "<&>"
    // because the parser decodes them.
    escaped[2] = "&lt;&amp;&gt;";
    // Every western term fits in Latin-1, so toLatin1 yields bytes that match the ISO-8859-1
    // declaration.
    writeFile(myQuestions, QString(Archive(escaped, "ISO-8859-1")).toLatin1());
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // Little-endian UTF-16 with a byte-order mark, matching the "UTF-16" declaration.
    writeFile(newQuestions, utf16.encode(Archive(wide, "UTF-16")));
    MessageBoxRecorder boxes;

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        TrevaMain& window = Start();
        EXPECT_EQ(Terms(window.MyQuestionsNode), western);
        EXPECT_EQ(Terms(window.NewQuestionsNode), wide);
        EXPECT_TRUE(window.close());
        EXPECT_FALSE(window.isVisible());
        // The files are read after close, so this checks what the program wrote back, not what the
        // test wrote.
        for (const auto& [path, terms] : {std::pair{myQuestions, western}, std::pair{newQuestions, wide}}) {
            QDomDocument saved;
            ASSERT_EQ(DOM_XML_parser::LoadXMLFile(path, saved), "") << path.toStdString();
            EXPECT_EQ(Terms(saved.documentElement().firstChildElement("body")), terms);
        }
    }
    const QStringList setAside = QDir(Directories::GetDatabasePath(QString())).entryList({"* OLD*"});
    EXPECT_TRUE(setAside.isEmpty()) << setAside.join(", ").toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
}

} // namespace
