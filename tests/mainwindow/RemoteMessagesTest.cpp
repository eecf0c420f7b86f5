#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/DialogBase.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "localize/LocalizeEdit.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"
#include "platform/Registry.h"
#include "presentation/SearchResultActions.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

const QString Receiver = QStringLiteral("DS Treva.NET");

// The bytes of a literal, embedded and final NULs included.
template <qsizetype N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

QString SearchMessage(const QString& term, const QString& source, const QString& target,
                      const QString& tag = "2") {
    return term + QChar(2) + source + QChar(2) + target + QChar(1) + tag;
}

// ---- Reading a frame ----

struct FrameCase {
    const char* name;
    QByteArray frame;
    int tag;
    QString message;
    QStringList fields;
};

class RemoteMessageParse : public ::testing::TestWithParam<FrameCase> {};

TEST_P(RemoteMessageParse, TagMessageAndFields) {
    const FrameCase& c = GetParam();
    const auto parsed = RemoteMessage::Parse(c.frame);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Tag, c.tag);
    EXPECT_EQ(parsed->Message, c.message);
    EXPECT_EQ(parsed->Fields, c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RemoteMessageParse,
    ::testing::Values(FrameCase{"ShowText",
                                Bytes("Hallo!\x01"
                                      "0\0"),
                                0,
                                "Hallo!",
                                {}},
                      FrameCase{"EmptyBringToFront",
                                Bytes("\x01"
                                      "1\0"),
                                1,
                                "",
                                {}},
                      FrameCase{"Search",
                                Bytes("house\x02"
                                      "eng\x02"
                                      "deu\x01"
                                      "2\0"),
                                2,
                                "house\x02"
                                "eng\x02"
                                "deu",
                                {"house", "eng", "deu"}},
                      FrameCase{"SearchWithoutLanguages",
                                Bytes("Haus\x01"
                                      "2\0"),
                                2,
                                "Haus",
                                {"Haus", "", ""}},
                      // The tag follows the last character 1, the message precedes the first.
                      FrameCase{"SeveralSeparators",
                                Bytes("a\x01"
                                      "0\x01"
                                      "2\0"),
                                2,
                                "a",
                                {"a", "", ""}},
                      // Any other number is a tag too: it only brings the program to the front.
                      FrameCase{"OtherTag",
                                Bytes("house\x01"
                                      "7\0"),
                                7,
                                "house",
                                {}},
                      FrameCase{"NegativeTag", Bytes("house\x01-1\0"), -1, "house", {}},
                      // Without a tag text, or with one that is no number, the receiver's own tag decides.
                      FrameCase{"NoTag", Bytes("just text\0"), RemoteMessage::ReceiverTag, "just text", {}},
                      FrameCase{"TagNotANumber", Bytes("t\x01x\0"), RemoteMessage::ReceiverTag, "t", {}},
                      FrameCase{"Utf8Term",
                                Bytes("\xD0\xB4\xD0\xBE\xD0\xBC\x02rus\x02"
                                      "eng\x01"
                                      "2\0"),
                                2,
                                QString::fromUtf8("дом") + QChar(2) + "rus" + QChar(2) + "eng",
                                {QString::fromUtf8("дом"), "rus", "eng"}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(RemoteMessageParseRefused, FramesThatAreDropped) {
    const struct {
        const char* why;
        QByteArray frame;
    } refused[] = {
        {"empty", QByteArray()},
        {"no closing NUL", Bytes("Hallo\x01"
                                 "0")},
        {"NUL inside", Bytes("Hal\0lo\x01"
                             "0\0")},
        {"not UTF-8", Bytes("\xFF\xFE\x01"
                            "0\0")},
        {"line feed in the message", Bytes("a\nb\x01"
                                           "0\0")},
        {"tab in the term", Bytes("ho\tuse\x02"
                                  "eng\x02"
                                  "deu\x01"
                                  "2\0")},
        {"escape in a language code", Bytes("house\x02\x1b"
                                            "eng\x02"
                                            "deu\x01"
                                            "2\0")},
        {"longer than a frame", QByteArray(RemoteMessage::MaxFrameBytes, 'a') + QByteArray(1, '\0')},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(RemoteMessage::Parse(c.frame).has_value()) << c.why;
    // The longest frame still counts.
    EXPECT_TRUE(
        RemoteMessage::Parse(QByteArray(RemoteMessage::MaxFrameBytes - 1, 'a') + QByteArray(1, '\0')));
}

// ---- The window receiving messages ----

class RemoteMessages : public TrevaTest {
protected:
    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    // The window as the program starts it. The message is seen to press the search button; what
    // the search then does is its own, and runs only when `searching` (its options dialog opens).
    TrevaMain& Start(bool searching = false) {
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->UserForm_Initialize();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        if (!searching)
            QObject::disconnect(main->CommandButton_SearchSingle, &QPushButton::clicked, nullptr, nullptr);
        searches = std::make_unique<QSignalSpy>(main->CommandButton_SearchSingle, &QPushButton::clicked);
        return *main;
    }

    // Sends `message` and waits until the search it asks for has started.
    bool SendAndWaitForSearch(const QString& message, int searchesBefore = 0) {
        if (!CopyData::Send(Receiver, message))
            return false;
        return QTest::qWaitFor([&] { return searches->count() > searchesBefore; }, 20000);
    }

    QString Entered(const char* field) const {
        return DOM_XML_parser::GetXMLValue(main->NewQuestionEnteredNode, field);
    }

    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<QSignalSpy> searches;
};

TEST_F(RemoteMessages, ReceiverListensUnderItsTitleForThisUserOnly) {
    Start();
    EXPECT_TRUE(CopyData::WindowExists(Receiver));
    const QFileInfo socket(CopyData::ServerName(Receiver));
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.ownerId(), ::getuid());
    // Nobody but the owner may connect: the socket file grants the group and others nothing.
    EXPECT_FALSE(socket.permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// A program whose receiver cannot be opened (here another window holds its name) says so once its
// start is complete: the terms the add-ins send would not arrive.
TEST_F(RemoteMessages, AProgramThatCannotReceiveTheAddinsSaysSo) {
    const CopyData::Receiver holder(Receiver);
    ASSERT_TRUE(holder.IsListening());
    MessageBoxRecorder boxes;
    main = std::make_unique<TrevaMain>();
    main->TestHooks.WelcomeSeconds = 0;
    main->UserForm_Initialize();
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 20000));
    EXPECT_EQ(boxes.texts,
              QStringList({ModalAnswer::asShown(
                  TextElements::GetText(0, "Miscellaneous", "ReceiverNotOpened")
                      .replace("{v1}", QDir::toNativeSeparators(CopyData::ServerName(Receiver))))}));
}

// A runtime folder that others may enter stays so through any restart: the program names the
// folder and what makes it the user's, in his language, instead of advising a restart alone.
TEST_F(RemoteMessages, AProgramWhoseRuntimeFolderIsRefusedSaysWhichAndWhatHelps) {
    ASSERT_TRUE(QFile::setPermissions(runtimeDir(), QFileDevice::Permissions(0x7777)));
    for (const int language : {0, 1}) {
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        MessageBoxRecorder boxes;
        boxes.grabAs = "receiver-folder-refused";
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->UserForm_Initialize();
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 20000));
        EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(
                                   TextElements::GetText(language, "Miscellaneous", "ReceiverFolderRefused")
                                       .replace("{v1}", QDir::toNativeSeparators(runtimeDir())))}));
        main.reset();
    }
    ASSERT_TRUE(QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST_F(RemoteMessages, SearchMessageFillsAFreshEntryOnTheAskingPageAndPressesSearch) {
    TrevaMain& m = Start();
    m.TextBox_TermAsked->setFocus();
    QTest::keyClicks(m.TextBox_TermAsked, "old term");
    m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The term typed before, not listed, is not dropped unasked.
    ModalAnswer discard(TextElements::GetText(0, "Dialog_MorvTreva", "Button_Discard"));

    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "eng", "deu")));
    EXPECT_TRUE(discard.answered());
    EXPECT_EQ(discard.text(),
              ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "DiscardEnteredQuestion")));

    EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
    EXPECT_EQ(m.MultiPage1->currentIndex(), 0);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    EXPECT_EQ(m.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByCode("eng", 0));
    EXPECT_EQ(m.ComboBox_TargetLang->currentText(), Language::GetLanguageNameByCode("deu", 0));
    EXPECT_TRUE(m.TextBox_SelectSourceLang->isHidden());
    EXPECT_TRUE(m.TextBox_SelectTargetLang->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), m.CommandButton_SearchSingle);
    EXPECT_EQ(Entered("term"), "house");
    EXPECT_EQ(Entered("source_lang"), "eng");
    EXPECT_EQ(Entered("target_lang"), "deu");
    EXPECT_EQ(searches->count(), 1);
}

// A search message fills the entry as the user would, and its lists store their choices as the
// user's would; the search options then store theirs. A store that refuses them all is told once
// for the message: the options dialog tells it, and stays open.
TEST_F(RemoteMessages, ASearchMessageTheStoreRefusesIsToldOnce) {
    Start(true);
    MessageBoxRecorder boxes;
    bool optionsStayedOpen = false;
    ModalAnswer options([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "SearchParams");
        modal->findChild<QPushButton*>("CommandButton_OK")->click();
        optionsStayedOpen = modal->isVisible();
        modal->findChild<QPushButton*>("CommandButton_Cancel")->click();
    });
    // The add-in of the program's settings folder sends; the folder refuses every write from then
    // on, before the program has read the message.
    ASSERT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu")));
    refuseSettingsWrites();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searches->count() > 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return options.answered(); }, 20000));
    QTest::qWait(300);
    EXPECT_TRUE(optionsStayedOpen);
    EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(refusedSettingsText())}));
}

TEST_F(RemoteMessages, UnknownLanguageCodeLeavesTheListEmptyWithItsHint) {
    TrevaMain& m = Start();
    ModalAnswer closeAny([](QWidget* modal) { modal->close(); });
    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "xyz", "deu")));
    EXPECT_EQ(m.ComboBox_SourceLang->currentIndex(), -1);
    EXPECT_FALSE(m.TextBox_SelectSourceLang->isHidden());
    EXPECT_EQ(m.ComboBox_TargetLang->currentText(), Language::GetLanguageNameByCode("deu", 0));
}

// The add-ins' language boxes start empty: a message without a language searches in the one the
// entry holds; a language the message names is set. A term the add-in sent is not the user's
// typing: the next message replaces it without asking.
TEST_F(RemoteMessages, AMessageWithoutLanguagesKeepsThoseOfTheEntry) {
    TrevaMain& m = Start();
    m.ComboBox_SourceLang->setCurrentIndex(Language::SelectListLanguageByCode("fra", m.ComboBox_SourceLang));
    m.ComboBox_TargetLang->setCurrentIndex(Language::SelectListLanguageByCode("ita", m.ComboBox_TargetLang));
    ModalAnswer none([](QWidget* modal) { modal->close(); });

    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "", "")));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    EXPECT_EQ(Entered("source_lang"), "fra");
    EXPECT_EQ(Entered("target_lang"), "ita");
    EXPECT_TRUE(m.TextBox_SelectSourceLang->isHidden());
    EXPECT_TRUE(m.TextBox_SelectTargetLang->isHidden());
    EXPECT_TRUE(m.CommandButton_SearchSingle->isEnabled());

    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("garden", "eng", ""), 1));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "garden");
    EXPECT_EQ(Entered("source_lang"), "eng");
    EXPECT_EQ(Entered("target_lang"), "ita");
    EXPECT_FALSE(none.answered()) << none.text().toStdString();
}

TEST_F(RemoteMessages, ShowTextMessageShowsThePlainTextAndLeavesTheOutcome) {
    Start();
    ModalAnswer ok(QMessageBox::Ok);
    ASSERT_TRUE(CopyData::Send(Receiver, "Hallo <b>!</b>" + QString(QChar(1)) + "0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.answered(); }, 20000));
    EXPECT_EQ(ok.text(), "Message by another program: \n\nHallo <b>!</b>");
    EXPECT_EQ(ok.textFormat(), Qt::PlainText);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return TextElements::MessageText() == "Success: The message was displayed by Treva.NET."; },
        3000));
}

TEST_F(RemoteMessages, RefusedMessagesChangeNothing) {
    TrevaMain& m = Start();
    m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    ModalAnswer closeAny([](QWidget* modal) { modal->close(); });
    // A control character in a field and a message too long for a frame.
    EXPECT_TRUE(CopyData::Send(Receiver, SearchMessage("ho\x1buse", "eng", "deu")));
    EXPECT_FALSE(CopyData::Send(Receiver, SearchMessage(QString(300, 'a'), "eng", "deu")));
    // A frame without its NUL, sent by hand.
    QLocalSocket raw;
    raw.connectToServer(CopyData::ServerName(Receiver));
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write(SearchMessage("house", "eng", "deu").toUtf8());
    raw.flush();
    raw.disconnectFromServer();
    QTest::qWait(300);
    EXPECT_EQ(searches->count(), 0);
    EXPECT_EQ(m.MultiPage1->currentIndex(), TrevaMain::SettingsPage);
    EXPECT_NE(m.TextBox_TermAsked->text(), "house");
    EXPECT_FALSE(closeAny.answered());
}

TEST_F(RemoteMessages, MessageDuringATransportRunIsDropped) {
    TrevaMain& m = Start();
    // The transport dialog writes the empty name; no message may close it.
    QDialog connecting(&m);
    connecting.setObjectName("Connecting");
    bool stillOpen = false;
    QTimer::singleShot(0, &connecting, [&] {
        m.SetCurrentDialogName(QString());
        CopyData::Send(Receiver, SearchMessage("house", "eng", "deu"));
        QTimer::singleShot(400, &connecting, [&] {
            stillOpen = connecting.isVisible();
            connecting.reject();
        });
    });
    connecting.exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(searches->count(), 0);
    EXPECT_NE(m.TextBox_TermAsked->text(), "house");
}

TEST_F(RemoteMessages, OpenDialogsAreClosedMostRecentFirstBeforeTheSearch) {
    TrevaMain& m = Start();
    auto* details = new DialogBase("QuestionDetails", QString(), &m, &m);
    auto* history = new DialogBase("History", QString(), &m, &m);
    bool historyClosedByMessage = false;
    QTimer::singleShot(0, details, [&] {
        QTimer::singleShot(0, history, [&] {
            ASSERT_EQ(m.CurrentDialogName, "History");
            CopyData::Send(Receiver, SearchMessage("house", "eng", "deu"));
        });
        historyClosedByMessage = history->exec() == QDialog::Rejected;
    });
    ModalAnswer closeSearchDialog([](QWidget* modal) {
        if (modal->objectName() != "QuestionDetails" && modal->objectName() != "History")
            modal->close();
    });
    // Should the message not reach the window, the test ends all the same.
    QTimer::singleShot(5000, details, [&] {
        history->reject();
        details->reject();
    });
    details->exec();
    EXPECT_TRUE(historyClosedByMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return searches->count() == 1; }, 20000));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    delete history;
    delete details;
}

// The history dialog names itself when resized, not when it becomes active again: after a question
// opened from it closed, the name reported last is that of a closed dialog. A search from an add-in
// closes the history all the same, found as the dialog open on top.
TEST_F(RemoteMessages, TheDialogOpenOnTopIsClosedWhateverNameWasReportedLast) {
    class QuietWhenActivated : public DialogBase {
    public:
        using DialogBase::DialogBase;

    protected:
        void changeEvent(QEvent* event) override { QDialog::changeEvent(event); }
    };
    TrevaMain& m = Start();
    auto* history = new QuietWhenActivated("History", QString(), &m, &m);
    bool historyClosedByMessage = false;
    QTimer::singleShot(0, history, [&] {
        auto* question = new DialogBase("HistoryQuestionDetails", QString(), &m, history);
        QTimer::singleShot(0, question, [question] { question->reject(); });
        question->exec();
        delete question;
        QTimer::singleShot(0, history, [&] {
            ASSERT_EQ(m.CurrentDialogName, "HistoryQuestionDetails");
            CopyData::Send(Receiver, SearchMessage("house", "eng", "deu"));
        });
    });
    ModalAnswer closeSearchDialog([](QWidget* modal) {
        if (modal->objectName() != "History")
            modal->close();
    });
    // Should the message not reach the window, the test ends all the same.
    QTimer::singleShot(3000, history, [&] { history->reject(); });
    historyClosedByMessage = history->exec() == QDialog::Rejected && searches->count() > 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return searches->count() == 1; }, 20000));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    EXPECT_TRUE(historyClosedByMessage);
    delete history;
}

// The translation result viewer names itself as the other dialogs do, and a search from an add-in
// closes it as it closes them, on its way to the window.
TEST_F(RemoteMessages, TheTranslationResultViewerIsClosedBeforeTheSearch) {
    TrevaMain& m = Start();
    DialogFactory factory(m);
    QDomDocument results;
    ASSERT_TRUE(results.setContent(QString("<internet><leo url=\"http://leo.example/a\"><hit><source>house"
                                           "</source></hit></leo></internet>")));
    Miscelleanous::DictionaryHits() = Miscelleanous::BuildDictionaryHits(results.documentElement());
    QPointer<QWidget> viewer;
    bool searched = false;
    QTimer::singleShot(0, &m, [&] {
        viewer = QApplication::activeModalWidget();
        ASSERT_EQ(m.CurrentDialogName, "ShowTranslationResults");
        searched = SendAndWaitForSearch(SearchMessage("house", "eng", "deu"));
        // Left open by the message, it is closed here: the test goes on.
        if (viewer != nullptr && viewer->isVisible())
            viewer->close();
    });
    factory.ShowTranslationResults({0});
    Miscelleanous::DictionaryHits() = {Miscelleanous::DictionaryHit{}};
    EXPECT_TRUE(searched);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
}

// A language file with one translation, in the folder of the language files.
QString WriteFrenchLanguageFile() {
    EXPECT_TRUE(TextElements::EnsureLanguageFilesDir());
    const QString path = TextElements::GetLanguageFilesDir() + "/French.lng";
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : QString("Treva.net language file\r\n<<Dialogs>>\r\nButton_Help=Aide\r\n")) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
}

// Types `text` as the translation of "Button_OK" once the editor has loaded its file.
void TypeTranslationOfOK(LocalizeEdit* editor, const QString& text) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ListBox_Elements->currentRow() >= 0; }, 20000));
    editor->ListBox_Modules->setCurrentItem(
        editor->ListBox_Modules->findItems("Dialogs", Qt::MatchExactly)[0]);
    editor->ListBox_Elements->setCurrentItem(
        editor->ListBox_Elements->findItems("Button_OK", Qt::MatchExactly)[0]);
    QTest::keyClicks(editor->TextBox_Translation, text);
}

// The text of a language file as the editor writes it.
QString LanguageFileText(const QByteArray& bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// The message closes the open dialogs to reach the window; the language file editor holding
// unsaved translations asks first. Cancel keeps the editor and its text (the message is
// dropped, as while any other box blocks the window); Save writes them and the search runs.
TEST_F(RemoteMessages, TheEditorHoldingUnsavedTextsLetsTheUserChooseBeforeTheMessageClosesIt) {
    TrevaMain& m = Start();
    const QString path = WriteFrenchLanguageFile();
    const QByteArray before = readFile(path);

    auto* editor = new LocalizeEdit(&m, {}, &m);
    editor->FilePath = path;
    bool keptWithItsText = false;
    bool searchedWhileKept = true;
    QTimer::singleShot(0, editor, [&] {
        TypeTranslationOfOK(editor, "Oui");
        {
            ModalAnswer cancel(QString("Cancel"));
            ASSERT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.answered(); }, 20000));
            EXPECT_EQ(ModalAnswer::asShown(cancel.text()),
                      ModalAnswer::asShown(TextElements::GetText(0, "Dialog_LocalizeEdit", "SaveChanges")));
        }
        QTest::qWait(100);
        keptWithItsText = editor->isVisible() && editor->TextBox_Translation->toPlainText() == "Oui";
        searchedWhileKept = searches->count() > 0;
        ModalAnswer save(QString("Save"));
        ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "eng", "deu")));
        EXPECT_TRUE(save.answered());
    });
    // Should the message never close it, the test ends all the same.
    QTimer::singleShot(10000, editor, [&] { editor->done(QDialog::Rejected); });
    editor->exec();
    EXPECT_TRUE(keptWithItsText);
    EXPECT_FALSE(searchedWhileKept);
    const QByteArray after = readFile(path);
    EXPECT_NE(after, before);
    EXPECT_TRUE(LanguageFileText(after).contains("\r\nButton_OK=Oui\r\n"));
    EXPECT_EQ(searches->count(), 1);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    delete editor;
}

// At the session's end nobody can choose: the editor keeps the translations typed, as its
// automatic saving does, without a question, and the window closes after it.
TEST_F(RemoteMessages, AtTheSessionsEndTheEditorKeepsItsUnsavedTranslations) {
    TrevaMain& m = Start();
    const QString path = WriteFrenchLanguageFile();
    auto* editor = new LocalizeEdit(&m, {}, &m);
    editor->FilePath = path;
    StderrCapture log;
    QTimer::singleShot(0, editor, [&] {
        TypeTranslationOfOK(editor, "Oui");
        m.EndSession();
    });
    // Should the session's end never close it, the test ends all the same.
    QTimer::singleShot(10000, editor, [&] { editor->done(QDialog::Rejected); });
    editor->exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));

    EXPECT_TRUE(LanguageFileText(readFile(path)).contains("\r\nButton_OK=Oui\r\n"));
    EXPECT_FALSE(log.text().contains(
        ModalAnswer::asShown(TextElements::GetText(0, "Dialog_LocalizeEdit", "SaveChanges"))))
        << log.text().toStdString();
    delete editor;
}

// ---- Held until start-up is complete, and one after the other ----

QString StartUpComplete() {
    return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                   "StartUpComplete");
}

// Messages that come while the archives load and the welcome window waits change nothing then:
// once start-up is complete the window comes to the front and acts on each in the order sent.
TEST_F(RemoteMessages, MessagesDuringStartUpAreHeldUntilItIsCompleteThenActedOnInOrder) {
    main = std::make_unique<TrevaMain>();
    main->TestHooks.WelcomeSeconds = 0.3;
    QObject::disconnect(main->CommandButton_SearchSingle, &QPushButton::clicked, nullptr, nullptr);
    searches = std::make_unique<QSignalSpy>(main->CommandButton_SearchSingle, &QPushButton::clicked);
    main->TestHooks.BeforeArchiveLoad = [](const QString& fileName) {
        if (fileName == "TrevaGroups.xml") {
            EXPECT_TRUE(CopyData::Send(Receiver, "Hallo" + QString(QChar(1)) + "0"));
            EXPECT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu")));
        }
    };
    QString completeAtBox;
    qsizetype searchesBeforeBox = -1;
    ModalAnswer ok([&](QWidget* modal) {
        completeAtBox = StartUpComplete();
        searchesBeforeBox = searches->count();
        ModalAnswer::clickButton(modal, QMessageBox::Ok);
    });

    main->UserForm_Initialize();
    // The welcome wait has passed: nothing was acted on.
    EXPECT_FALSE(ok.answered());
    EXPECT_EQ(searches->count(), 0);
    EXPECT_FALSE(main->isVisible());

    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searches->count() == 1; }, 20000));
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(completeAtBox, "1");
    EXPECT_EQ(searchesBeforeBox, 0);
    EXPECT_EQ(ok.text(), "Message by another program: \n\nHallo");
    EXPECT_EQ(main->TextBox_TermAsked->text(), "house");
    EXPECT_EQ(Entered("term"), "house");
}

// A second search while the options dialog of the first is open closes that dialog and opens it
// again for the new term, as if the user had searched it.
TEST_F(RemoteMessages, ASecondSearchClosesTheOptionsOfTheFirstAndSearchesTheNewTerm) {
    TrevaMain& m = Start(true);
    QList<QPointer<QWidget>> options;
    QStringList terms;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != "SearchParams" || options.contains(modal))
            return;
        options << modal;
        terms << m.TextBox_TermAsked->text();
        if (options.size() == 1)
            CopyData::Send(Receiver, SearchMessage("garden", "eng", "deu"));
        else
            modal->close();
    });
    watch.start(10);
    // Should the second message never reach the window, the test ends all the same.
    QTimer::singleShot(4000, &m, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });

    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "eng", "deu")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return options.size() == 2 && QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(terms, QStringList({"house", "garden"}));
    EXPECT_EQ(searches->count(), 2);
    EXPECT_TRUE(options[0].isNull() || !options[0]->isVisible());
    EXPECT_EQ(m.TextBox_TermAsked->text(), "garden");
}

// A tag the program does not know only brings the window to the front.
TEST_F(RemoteMessages, AMessageOfAnotherTagBringsTheWindowToTheFront) {
    TrevaMain& m = Start();
    m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    for (const char* tag : {"7", "-3"}) {
        SCOPED_TRACE(tag);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ModalAnswer closeAny([](QWidget* modal) { modal->close(); });
        ASSERT_TRUE(CopyData::Send(Receiver, "house" + QString(QChar(1)) + tag));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m, 3000));
        EXPECT_FALSE(closeAny.answered());
    }
    EXPECT_EQ(searches->count(), 0);
    EXPECT_EQ(m.MultiPage1->currentIndex(), TrevaMain::SettingsPage);
    EXPECT_NE(m.TextBox_TermAsked->text(), "house");
}

// Once the session ends, a message from an add-in is not acted on: a search would replace the
// question being entered, which closing keeps as it stands.
TEST_F(RemoteMessages, AMessageThatComesAtTheSessionsEndIsNotActedOn) {
    TrevaMain& m = Start();
    m.TextBox_TermAsked->setFocus();
    QTest::keyClicks(m.TextBox_TermAsked, "typed term");
    // A handler of the program waits in a loop of its own (an exchange), which closing waits for.
    QEventLoop programLoop;
    QTimer::singleShot(0, &m, [&] {
        m.EndSession();
        EXPECT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu")));
        QEventLoop exchange;
        QTimer::singleShot(500, &exchange, &QEventLoop::quit);
        exchange.exec();
        programLoop.quit();
    });
    programLoop.exec();

    EXPECT_EQ(searches->count(), 0);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "typed term");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));
}

// ---- A dialog holding typed text ----

// What a follow-up dialog (or the answer dialog) holds when a message comes to close it.
struct HeldTextCase {
    const char* name;
    const char* box;       // the box typed into
    const char* question;  // the key of the question asked before the text would go
    const char* keepGoing; // the key of the button that lets the dialog close
    std::function<void(DialogFactory&, TrevaMain&)> open;
};

void PrintTo(const HeldTextCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteMessagesOverTypedText : public RemoteMessages,
                                    public ::testing::WithParamInterface<HeldTextCase> {
protected:
    void TearDown() override {
        factory.reset();
        RemoteMessages::TearDown();
    }

    // The window over a downloaded question with an answer and a review of it, for the dialogs to
    // open over, with the program's dialogs.
    TrevaMain& StartOverAReviewedAnswer() {
        writeFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"),
                  "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>"
                  "<question><treva_id>9</treva_id><term>Haus</term><source_lang>deu</source_lang>"
                  "<target_lang>eng</target_lang><asker_id>900</asker_id><answers><answer><answerer_id>901"
                  "</answerer_id><reply_id>55</reply_id><answer_term>house</answer_term><votes><vote>"
                  "<voter_id>902</voter_id><comment>fine</comment></vote></votes></answer></answers>"
                  "</question></body></treva>");
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", "4711"));
        TrevaMain& m = Start();
        factory = std::make_unique<DialogFactory>(m);
        m.SetDialogOpener(factory.get());
        return m;
    }

    // Types `text` into the case's box of the dialog open now.
    void TypeIntoTheDialog(const QString& text) {
        // The dialog's first activation has run.
        QTest::qWait(50);
        dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        box = dialog->findChild<QWidget*>(GetParam().box);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    // Should the dialog never close, the test ends all the same.
    void EndTheDialogLater() {
        QTimer::singleShot(10000, main.get(), [this] {
            if (auto* open = qobject_cast<QDialog*>(dialog.data()))
                open->done(QDialog::Rejected);
        });
    }

    std::unique_ptr<DialogFactory> factory;
    QPointer<QWidget> dialog;
    QPointer<QWidget> box;
};

// The message closes the dialogs blocking the window; one that holds typed text asks first, as the
// language file editor does. Cancel keeps the dialog with its text and the message is dropped;
// the other choice lets it close (the answer dialog keeps the text as its draft) and the search
// runs.
TEST_P(RemoteMessagesOverTypedText, TheDialogAsksBeforeTheTextGoes) {
    const HeldTextCase& c = GetParam();
    TrevaMain& m = StartOverAReviewedAnswer();
    const QString group = "Dialog_MorvTreva";
    const QString typed = "typed by hand";

    QString asked;
    bool keptWithItsText = false;
    bool searchedWhileKept = true;
    QTimer::singleShot(0, &m, [&] {
        TypeIntoTheDialog(typed);
        ASSERT_NE(box, nullptr);
        const auto text = [box = box.data()] {
            if (auto* line = qobject_cast<QLineEdit*>(box))
                return line->text();
            return static_cast<QPlainTextEdit*>(box)->toPlainText();
        };
        {
            ModalAnswer cancel(TextElements::GetText(0, "Dialogs", "Button_Cancel"));
            ASSERT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.answered(); }, 20000));
            asked = cancel.text();
        }
        QTest::qWait(100);
        keptWithItsText = dialog != nullptr && dialog->isVisible() && text() == typed;
        searchedWhileKept = searches->count() > 0;
        ModalAnswer close(TextElements::GetText(0, group, c.keepGoing));
        ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "eng", "deu")));
        EXPECT_TRUE(close.answered());
    });
    EndTheDialogLater();
    c.open(*factory, m);

    EXPECT_EQ(ModalAnswer::asShown(asked), ModalAnswer::asShown(TextElements::GetText(0, group, c.question)));
    EXPECT_TRUE(keptWithItsText);
    EXPECT_FALSE(searchedWhileKept);
    EXPECT_EQ(searches->count(), 1);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    if (QString(c.box) == "TextBox_Answer") {
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.QuestionsToAnswerNode, "question/my_answer/answer_term"),
                  typed);
    }
}

// At the session's end nobody can answer: the dialog closes without a question (the answer
// dialog keeps the text as its draft, as Save keeps it), and the window closes after it, saving
// the draft with everything else.
TEST_P(RemoteMessagesOverTypedText, AtTheSessionsEndTheDialogClosesWithoutAQuestion) {
    const HeldTextCase& c = GetParam();
    TrevaMain& m = StartOverAReviewedAnswer();
    const QString typed = "typed by hand";
    StderrCapture log;
    QTimer::singleShot(0, &m, [&] {
        TypeIntoTheDialog(typed);
        m.EndSession();
    });
    EndTheDialogLater();
    c.open(*factory, m);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));

    const QString question = TextElements::GetText(0, "Dialog_MorvTreva", c.question);
    EXPECT_FALSE(log.text().contains(ModalAnswer::asShown(question))) << log.text().toStdString();
    EXPECT_EQ(StartUpComplete(), "0");
    if (QString(c.box) == "TextBox_Answer") {
        QDomDocument saved;
        ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"), saved),
                  "");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/question/my_answer/answer_term"),
                  typed);
    }
}

QDomElement Question(TrevaMain& m) {
    return m.QuestionsToAnswerNode.firstChildElement("question");
}
QDomElement Answer(TrevaMain& m) {
    return DOM_XML_parser::GetXMLNode(Question(m), "answers/answer");
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, RemoteMessagesOverTypedText,
    ::testing::Values(
        HeldTextCase{"Answer", "TextBox_Answer", "AnswerNotSaved", "Button_Save",
                     [](DialogFactory& factory, TrevaMain& m) {
                         m.MultiPage1->setCurrentIndex(1);
                         m.ListBox_DownloadedQuestions->setCurrentItem(
                             m.ListBox_DownloadedQuestions->topLevelItem(0));
                         factory.ShowAnswerQuestion();
                     }},
        HeldTextCase{"Review", "TextBox_Comment", "TextNotSent", "Button_Discard",
                     [](DialogFactory& factory, TrevaMain& m) {
                         factory.ShowSendPeerReview({nullptr, Answer(m), m.DOMQuestionsToAnswer});
                     }},
        HeldTextCase{"Rebuttal", "TextBox_Rebuttal", "TextNotSent", "Button_Discard",
                     [](DialogFactory& factory, TrevaMain& m) {
                         factory.ShowSendRebuttal({QString(), nullptr, Question(m), Answer(m),
                                                   DOM_XML_parser::GetXMLNode(Answer(m), "votes/vote"),
                                                   m.DOMQuestionsToAnswer});
                     }},
        HeldTextCase{"Grade", "TextBox_Comment", "TextNotSent", "Button_Discard",
                     [](DialogFactory& factory, TrevaMain& m) {
                         factory.ShowGradeAnswer({nullptr, Question(m), Answer(m), m.DOMQuestionsToAnswer});
                     }},
        HeldTextCase{"Addendum", "TextBox_Addendum", "TextNotSent", "Button_Discard",
                     [](DialogFactory& factory, TrevaMain& m) {
                         factory.ShowSendAddendum({nullptr, Answer(m), Question(m), m.DOMQuestionsToAnswer});
                     }},
        HeldTextCase{"Information", "TextBox_InfoText", "TextNotSent", "Button_Discard",
                     [](DialogFactory& factory, TrevaMain& m) {
                         factory.ShowMoreInfo({"Request", nullptr, Question(m), m.DOMQuestionsToAnswer});
                     }}),
    [](const ::testing::TestParamInfo<HeldTextCase>& info) { return std::string(info.param.name); });

// A dialog whose text is only what it was opened with, or blanks, closes without a word.
TEST_F(RemoteMessages, ADialogWithoutTypedTextClosesWithoutAsking) {
    writeFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"),
              "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>"
              "<question><treva_id>9</treva_id><term>Haus</term><source_lang>deu</source_lang>"
              "<target_lang>eng</target_lang><answers><answer><answer_term>house</answer_term><votes><vote>"
              "<comment>fine</comment></vote></votes></answer></answers><my_answer><answer_term>Haus"
              "</answer_term></my_answer></question></body></treva>");
    TrevaMain& m = Start();
    DialogFactory factory(m);
    const std::function<void()> opens[] = {
        [&] {
            m.MultiPage1->setCurrentIndex(1);
            m.ListBox_DownloadedQuestions->setCurrentItem(m.ListBox_DownloadedQuestions->topLevelItem(0));
            factory.ShowAnswerQuestion();
        },
        [&] {
            factory.ShowSendRebuttal({"my earlier rebuttal", nullptr, Question(m), Answer(m),
                                      DOM_XML_parser::GetXMLNode(Answer(m), "votes/vote"),
                                      m.DOMQuestionsToAnswer});
        },
        [&] {
            factory.ShowSendAddendum({nullptr, Answer(m), Question(m), m.DOMQuestionsToAnswer});
        },
    };
    int searched = 0;
    for (const auto& open : opens) {
        QPointer<QWidget> dialog;
        QTimer::singleShot(0, &m, [&] {
            QTest::qWait(50);
            dialog = QApplication::activeModalWidget();
            if (auto* addendum = dialog->findChild<QPlainTextEdit*>("TextBox_Addendum")) {
                addendum->setFocus();
                QTest::keyClicks(addendum, "   ");
            }
            ModalAnswer none([](QWidget* modal) { modal->close(); });
            EXPECT_TRUE(SendAndWaitForSearch(SearchMessage("house", "eng", "deu"), searched));
            EXPECT_FALSE(none.answered()) << none.text().toStdString();
        });
        QTimer::singleShot(10000, &m, [&] {
            if (auto* open = qobject_cast<QDialog*>(dialog.data()))
                open->done(QDialog::Rejected);
        });
        open();
        EXPECT_EQ(searches->count(), ++searched);
    }
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.QuestionsToAnswerNode, "question/my_answer/answer_term"), "Haus");
}

} // namespace
