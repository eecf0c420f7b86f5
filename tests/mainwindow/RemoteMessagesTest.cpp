#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/DialogBase.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "localize/LocalizeEdit.h"
#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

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
        {"unknown tag", Bytes("house\x01"
                              "7\0")},
        {"negative tag", Bytes("house\x01-1\0")},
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

    TrevaMain& Start() {
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->UserForm_Initialize();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        // The message is seen to press the search button; what the search then does is its own.
        QObject::disconnect(main->CommandButton_SearchSingle, &QPushButton::clicked, nullptr, nullptr);
        searches = std::make_unique<QSignalSpy>(main->CommandButton_SearchSingle, &QPushButton::clicked);
        return *main;
    }

    // Sends `message` and waits until the search it asks for has started.
    bool SendAndWaitForSearch(const QString& message, int searchesBefore = 0) {
        if (!CopyData::Send(Receiver, message))
            return false;
        return QTest::qWaitFor([&] { return searches->count() > searchesBefore; }, 3000);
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

TEST_F(RemoteMessages, SearchMessageFillsAFreshEntryOnTheAskingPageAndPressesSearch) {
    TrevaMain& m = Start();
    m.TextBox_TermAsked->setFocus();
    QTest::keyClicks(m.TextBox_TermAsked, "old term");
    m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Whatever the search button opens is closed again.
    ModalAnswer closeAny([](QWidget* modal) { modal->close(); });

    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "eng", "deu")));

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

TEST_F(RemoteMessages, UnknownLanguageCodeLeavesTheListEmptyWithItsHint) {
    TrevaMain& m = Start();
    ModalAnswer closeAny([](QWidget* modal) { modal->close(); });
    ASSERT_TRUE(SendAndWaitForSearch(SearchMessage("house", "xyz", "deu")));
    EXPECT_EQ(m.ComboBox_SourceLang->currentIndex(), -1);
    EXPECT_FALSE(m.TextBox_SelectSourceLang->isHidden());
    EXPECT_EQ(m.ComboBox_TargetLang->currentText(), Language::GetLanguageNameByCode("deu", 0));
}

TEST_F(RemoteMessages, ShowTextMessageShowsThePlainTextAndLeavesTheOutcome) {
    Start();
    ModalAnswer ok(QMessageBox::Ok);
    ASSERT_TRUE(CopyData::Send(Receiver, "Hallo <b>!</b>" + QString(QChar(1)) + "0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.answered(); }, 3000));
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
    // An unknown tag, a control character in a field and a message too long for a frame.
    EXPECT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu", "7")));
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return searches->count() == 1; }, 3000));
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    delete history;
    delete details;
}

// The message closes the open dialogs to reach the window; the language file editor holding
// unsaved translations asks first. Cancel keeps the editor and its text (the message is
// dropped, as while any other box blocks the window); Save writes them and the search runs.
TEST_F(RemoteMessages, TheEditorHoldingUnsavedTextsLetsTheUserChooseBeforeTheMessageClosesIt) {
    TrevaMain& m = Start();
    ASSERT_TRUE(TextElements::EnsureLanguageFilesDir());
    const QString path = TextElements::GetLanguageFilesDir() + "/French.lng";
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : QString("Treva.net language file\r\n<<Dialogs>>\r\nButton_Help=Aide\r\n")) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    writeFile(path, bytes);
    const QByteArray before = readFile(path);

    auto* editor = new LocalizeEdit(&m, {}, &m);
    editor->FilePath = path;
    bool keptWithItsText = false;
    bool searchedWhileKept = true;
    QTimer::singleShot(0, editor, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->ListBox_Elements->currentRow() >= 0; }, 3000));
        editor->ListBox_Modules->setCurrentItem(
            editor->ListBox_Modules->findItems("Dialogs", Qt::MatchExactly)[0]);
        editor->ListBox_Elements->setCurrentItem(
            editor->ListBox_Elements->findItems("Button_OK", Qt::MatchExactly)[0]);
        QTest::keyClicks(editor->TextBox_Translation, "Oui");
        {
            ModalAnswer cancel(QString("Cancel"));
            ASSERT_TRUE(CopyData::Send(Receiver, SearchMessage("house", "eng", "deu")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.answered(); }, 3000));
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
    EXPECT_TRUE(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(after.constData() + 2), (after.size() - 2) / 2)
            .contains("\r\nButton_OK=Oui\r\n"));
    EXPECT_EQ(searches->count(), 1);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    delete editor;
}

} // namespace
