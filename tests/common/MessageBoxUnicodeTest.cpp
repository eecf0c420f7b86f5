#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "platform/UnbrokenRuns.h"
#include "tests/support/Grab.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TrevaTest.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <thread>

using MessageBoxUnicode::MsgBoxW;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

class MessageBoxUnicodeTest : public TrevaTest {
protected:
    // Whether the test runs on a screen of 800 by 600. The platform takes its screens when the
    // process starts: elsewhere the test runs in a process of its own that has that screen, and fails
    // where that one fails.
    bool onASmallScreen() {
        const QSize small(800, 600);
        if (QGuiApplication::primaryScreen()->size() == small)
            return true;
        const QString config = programDir() + "/screen.json";
        writeFile(config, QString(R"({"screens": [{"name": "small", "width": %1, "height": %2}]})")
                              .arg(small.width())
                              .arg(small.height())
                              .toUtf8());
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=" + QString(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
             "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()});
        EXPECT_TRUE(run.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return false;
    }
};

// What a box showed, taken when it is found.
struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

Shown inspect(QWidget* modal) {
    Shown shown;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box)
        return shown;
    shown.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        shown.buttons.append(button->text());
    if (QPushButton* defaultButton = box->defaultButton())
        shown.defaultButton = defaultButton->text();
    return shown;
}

TEST_F(MessageBoxUnicodeTest, StylesShowTheirButtonsIconAndDefault) {
    const struct {
        int style;
        QMessageBox::Icon icon;
        QStringList buttons;
        int answerOnEnter; // the default button's answer
    } cases[] = {
        {0, QMessageBox::NoIcon, {"OK"}, 1},
        {16, QMessageBox::Critical, {"OK"}, 1},
        {35, QMessageBox::Question, {"&Yes", "&No", "Cancel"}, 6},
        {48, QMessageBox::Warning, {"OK"}, 1},
        {64, QMessageBox::Information, {"OK"}, 1},
        {291, QMessageBox::Question, {"&Yes", "&No", "Cancel"}, 7},
        {292, QMessageBox::Question, {"&Yes", "&No"}, 7},
    };
    for (const auto& c : cases) {
        Shown shown;
        const QString title = q("Title of style ") + QString::number(c.style);
        ModalAnswer answer([&](QWidget* modal) {
            shown = inspect(modal);
            ModalAnswer::pressKey(modal, Qt::Key_Return);
        });
        const int result = MsgBoxW(q("Message"), c.style, title);
        ASSERT_TRUE(answer.answered()) << c.style;
        EXPECT_EQ(answer.title(), title) << c.style;
        EXPECT_EQ(shown.icon, c.icon) << c.style;
        QStringList sortedShown = shown.buttons;
        QStringList sortedExpected = c.buttons;
        sortedShown.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedShown, sortedExpected) << c.style;
        EXPECT_EQ(result, c.answerOnEnter) << c.style;
    }
}

TEST_F(MessageBoxUnicodeTest, ReturnsTheIdentifierOfThePressedButton) {
    const struct {
        int style;
        QMessageBox::StandardButton button;
        int expected;
    } cases[] = {
        {35, QMessageBox::Yes, 6},   {35, QMessageBox::No, 7},   {35, QMessageBox::Cancel, 2},
        {291, QMessageBox::Yes, 6},  {292, QMessageBox::No, 7},  {16, QMessageBox::Ok, 1},
        {1, QMessageBox::Cancel, 2}, {2, QMessageBox::Retry, 4}, {5, QMessageBox::Cancel, 2},
    };
    for (const auto& c : cases) {
        ModalAnswer answer(c.button);
        EXPECT_EQ(MsgBoxW(q("Question?"), c.style, q("Question")), c.expected) << c.style << " " << c.button;
        EXPECT_TRUE(answer.answered());
    }
}

TEST_F(MessageBoxUnicodeTest, EscapeCancelsAQuestion) {
    ModalAnswer answer([](QWidget* modal) { ModalAnswer::pressKey(modal, Qt::Key_Escape); });
    MessageBoxUnicode::SetMessageAnswer(MsgBoxW(q("Delete the selected answers?"), 35, q("Question")));
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), 2);
}

TEST_F(MessageBoxUnicodeTest, EmptyTitleBecomesProductTitle) {
    ModalAnswer answer(QMessageBox::Ok);
    EXPECT_EQ(MsgBoxW(q("Hello"), 64, QString()), 1);
    EXPECT_EQ(answer.title(), q("Treva.NET"));
}

TEST_F(MessageBoxUnicodeTest, ShowsTextLiterally) {
    const struct {
        QVariant prompt;
        QString shown;
    } cases[] = {
        {q("<b>bold</b> &amp; <a href=\"http://127.0.0.1:9/\">link</a>"),
         q("<b>bold</b> &amp; <a href=\"http://127.0.0.1:9/\">link</a>")},
        {q("<html><body>Answer</body></html>"), q("<html><body>Answer</body></html>")},
        {42, q("42")},
        // Paragraph breaks of the text table arrive as CR; the label breaks lines only at LF.
        {q("Ερώτηση 日本語\rline two"), q("Ερώτηση 日本語\nline two")},
        {q("one\r\rtwo\r\nthree"), q("one\n\ntwo\nthree")},
    };
    for (const auto& c : cases) {
        Qt::TextFormat labelFormat = Qt::AutoText;
        QString labelText;
        ModalAnswer answer([&](QWidget* modal) {
            if (auto* label = modal->findChild<QLabel*>(q("qt_msgbox_label"))) {
                labelFormat = label->textFormat();
                labelText = label->text();
            }
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        MsgBoxW(c.prompt, 0, q("Ελληνικά"));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), q("Ελληνικά"));
        EXPECT_EQ(answer.text(), c.shown);
        EXPECT_EQ(answer.textFormat(), Qt::PlainText);
        EXPECT_EQ(labelFormat, Qt::PlainText);
        EXPECT_EQ(labelText, c.shown);
    }
}

// A letter carrying thousands of accents is one cluster that Qt shapes in time that grows with it
// (40,000 held a box for seconds): a message names an address or a text from outside, so the box
// shows the first few characters of such a cluster, in its label as in its scrolling text.
TEST_F(MessageBoxUnicodeTest, ALetterWithThousandsOfAccentsShowsAFewOfThem) {
    const QString accents = QString(QChar(0x301)).repeated(2000);
    const QString shownCluster = "Ha" + accents.left(UnbrokenRuns::MaxClusterCharacters - 1) + "us";
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "taller than the screen" : "a line");
        const QString more = tall ? QString("\rline").repeated(200) : QString();
        QString shown;
        ModalAnswer answer([&](QWidget* modal) {
            if (const auto* text = modal->findChild<QPlainTextEdit*>(q("TextBox_Message")))
                shown = text->toPlainText();
            else if (const auto* label = modal->findChild<QLabel*>(q("qt_msgbox_label")))
                shown = label->text();
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        MsgBoxW("Ha" + accents + "us" + more, 0, q("Information"));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(shown.section(u'\n', 0, 0), shownCluster);
    }
}

// Widgets live on the user-interface thread only; a call from elsewhere shows nothing and counts as
// no answer, which question sites take as a refusal.
TEST_F(MessageBoxUnicodeTest, CallOffTheUserInterfaceThreadShowsNothing) {
    int result = -1;
    std::thread worker([&] { result = MsgBoxW(q("Delete?"), 35, q("Question")); });
    worker.join();
    EXPECT_EQ(result, 0);
}

// A message raised while a dialog is open belongs to that dialog, not to the main window.
TEST_F(MessageBoxUnicodeTest, BoxIsOwnedByTheOpenModalDialog) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog dialog(&mainWindow);
    QWidget* boxParent = nullptr;
    int innerResult = -1;
    ModalAnswer openDialog([&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        ModalAnswer inner([&](QWidget* box) {
            boxParent = box->parentWidget();
            ModalAnswer::clickButton(box, q("&No"));
        });
        innerResult = MsgBoxW(q("Overwrite?"), 291, q("Question"));
        EXPECT_TRUE(inner.answered());
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(openDialog.answered());
    EXPECT_EQ(boxParent, &dialog);
    EXPECT_EQ(innerResult, 7);
}

// A dialog just closed may still be the active window while its deletion is pending: a box that
// follows it must not be owned by it, or the dialog's deletion frees the box under its caller.
TEST_F(MessageBoxUnicodeTest, BoxIsNotOwnedByADialogJustClosed) {
    QWidget mainWindow;
    mainWindow.show();
    auto* closed = new QDialog(&mainWindow);
    ModalAnswer closeIt([&](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    closed->exec();
    ASSERT_TRUE(closeIt.answered());
    QApplication::setActiveWindow(closed);
    closed->deleteLater();
    QPointer<QDialog> watch(closed);

    QWidget* boxParent = nullptr;
    ModalAnswer answer([&](QWidget* box) {
        boxParent = box->parentWidget();
        ModalAnswer::clickButton(box, QMessageBox::Ok);
    });
    EXPECT_EQ(MsgBoxW(q("Done."), 64, q("Info")), 1);
    EXPECT_TRUE(answer.answered());
    EXPECT_NE(boxParent, closed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// The report of a search whose 23 dictionaries and search engines all failed, as the search
// shows it: a headline and a failure per source, every line break doubled.
QString FailedSearchReport(int language) {
    const QString morv = QStringLiteral("Dialog_MorvTreva");
    QString report = TextElements::GetText(language, morv, "TermSearched") + ": \"Haus\"\r" +
                     TextElements::GetText(language, morv, "SearchWebUnreachable") + "\r";
    const QString error = TextElements::GetText(language, "Dialog_Connect", "ConnError")
                              .replace("{v1}", "11001")
                              .replace("{v2}", "Host not found")
                              .simplified();
    for (int source = 1; source <= 23; ++source)
        report += TextElements::GetText(language, morv, "EngineFailed")
                      .replace("{v1}", QString("Dictionary %1").arg(source)) +
                  " - " + error + "\r";
    return report.replace("\r", "\r\r");
}

// What a user of `modal`, showing `text`, can reach on its screen.
void ExpectWithinTheScreenAndWhole(QWidget* modal, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    const QRect screen = box->screen()->availableGeometry();
    // On a screen of 800 by 600 the text would be twice as tall.
    ASSERT_EQ(screen.size(), QSize(800, 600));
    EXPECT_TRUE(screen.contains(box->frameGeometry()));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));

    // The whole text, every line of it within the box it scrolls in, and its last line scrolled
    // into view.
    EXPECT_EQ(box->text(), text);
    auto* shown = box->findChild<QPlainTextEdit*>("TextBox_Message");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->toPlainText(), text);
    const int width = shown->viewport()->width();
    EXPECT_GT(width, 200);
    QAbstractTextDocumentLayout* layout = shown->document()->documentLayout();
    for (QTextBlock block = shown->document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        for (int line = 0; line < block.layout()->lineCount(); ++line)
            ASSERT_LE(block.layout()->lineAt(line).naturalTextWidth(), width)
                << "line " << line << " of " << block.text().left(80).toStdString();
    }
    QScrollBar* down = shown->verticalScrollBar();
    down->setValue(down->maximum());
    QTextCursor end(shown->document());
    end.movePosition(QTextCursor::End);
    EXPECT_LE(shown->cursorRect(end).bottom(), shown->viewport()->height());
}

// A message taller than the screen keeps to the screen: its text scrolls inside the box, whose
// buttons stay in reach, and every line of the text can be scrolled to.
TEST_F(MessageBoxUnicodeTest, ATextTallerThanTheScreenScrollsInsideABoxThatFitsIt) {
    if (!onASmallScreen())
        return;
    QWidget owner;
    owner.setGeometry(100, 80, 500, 300);
    owner.show();
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        const QString report = FailedSearchReport(language);
        ModalAnswer answer([&](QWidget* modal) {
            Grab(modal, "message-taller-than-the-screen");
            ExpectWithinTheScreenAndWhole(modal, ModalAnswer::asShown(report));
            Grab(modal, "message-taller-than-the-screen-end");
            ModalAnswer::pressKey(modal, Qt::Key_Return);
        });
        EXPECT_EQ(MsgBoxW(report, 64, q("Information")), MessageBoxUnicode::IdOK);
        EXPECT_TRUE(answer.answered());
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// A message that holds a word wider than the box, an address or a path of a few hundred letters or
// a word of absurd length, shows it whole: the word breaks where its line is full, and every other
// line stays within the box too. A message that fits the screen is shown whole without scrolling.
TEST_F(MessageBoxUnicodeTest, AWordWiderThanTheBoxBreaksWhereItsLineIsFull) {
    if (!onASmallScreen())
        return;
    QWidget owner;
    owner.setGeometry(100, 80, 500, 300);
    owner.show();
    const struct {
        const char* name;
        QString word;
        bool fitsOnTheScreen; // broken into lines, in a message of a few lines
    } words[] = {
        {"an address", "https://example.org/" + QString(280, u'x'), true},
        {"a word of absurd length", QString(UnbrokenRuns::Bound + 1, u'a'), false},
    };
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const auto& word : words) {
            for (const bool tall : {true, false}) {
                SCOPED_TRACE(QString("%1 in language %2, %3")
                                 .arg(word.name)
                                 .arg(language)
                                 .arg(tall ? "taller than the screen" : "a few lines")
                                 .toStdString());
                const QString report =
                    tall ? word.word + "\r" + FailedSearchReport(language)
                         : FailedSearchReport(language).section(u'\r', 0, 0) + "\r" + word.word + "/end";
                ModalAnswer answer([&](QWidget* modal) {
                    Grab(modal,
                         QString("message-with-%1-%2").arg(word.word.size()).arg(tall ? "tall" : "short"));
                    ExpectWithinTheScreenAndWhole(modal, ModalAnswer::asShown(report));
                    // Shown whole without scrolling; the box is answered whatever it shows.
                    if (const auto* shown = modal->findChild<QPlainTextEdit*>("TextBox_Message");
                        shown != nullptr && !tall && word.fitsOnTheScreen) {
                        EXPECT_EQ(shown->verticalScrollBar()->maximum(), 0);
                    }
                    ModalAnswer::pressKey(modal, Qt::Key_Return);
                });
                EXPECT_EQ(MsgBoxW(report, 64, q("Information")), MessageBoxUnicode::IdOK);
                EXPECT_TRUE(answer.answered());
            }
        }
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// A message of megabytes on one line (a service's text, a page) shows its first part and a note of
// how much is left out, in the interface language; with nobody at the screen, the log takes the
// same part.
TEST_F(MessageBoxUnicodeTest, AMessageOfMegabytesShowsItsFirstPartAndSaysTheRestIsLeftOut) {
    QString text;
    // Twice the bound first: a box that shows it whole fails here, before it would lay out megabytes.
    for (const qsizetype size :
         {2 * MessageBoxUnicode::MaxShownPrompt, qsizetype(2) * 1024 * 1024, qsizetype(64) * 1024 * 1024}) {
        text = q("Wartung f\u00fcr alle Server. ").repeated(size / 25 + 1);
        text.truncate(size);
        for (const int language : {0, 1}) {
            SCOPED_TRACE(QString("%1 characters in language %2").arg(size).arg(language).toStdString());
            TextElements::SetCurrentMenuLanguage(language);
            const QString note =
                TextElements::GetText(language, "Dialogs", "TextLeftOut")
                    .replace("{v1}",
                             StringsFunctions::FormatDigitGroups(size - MessageBoxUnicode::MaxShownPrompt));
            ModalAnswer answer([&](QWidget* modal) {
                // Looked at where the note stands, at the end of the text.
                if (auto* shown = modal->findChild<QPlainTextEdit*>("TextBox_Message");
                    shown != nullptr && size == 2 * 1024 * 1024) {
                    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
                    Grab(modal, QString("message-of-megabytes-%1").arg(language));
                }
                ModalAnswer::pressKey(modal, Qt::Key_Return);
            });
            EXPECT_EQ(MsgBoxW(text, 48, q("Information")), MessageBoxUnicode::IdOK);
            ASSERT_TRUE(answer.answered());
            // Compared as a truth: a failure prints no megabytes.
            ASSERT_TRUE(answer.text() == text.left(MessageBoxUnicode::MaxShownPrompt) + "\n\n" + note)
                << answer.text().size() << " " << answer.text().right(200).toStdString();
        }
    }
    TextElements::SetCurrentMenuLanguage(0);

    Unattended::Begin();
    StderrCapture log;
    MsgBoxW(text, 48, q("Information"));
    EXPECT_LT(log.text().size(), MessageBoxUnicode::MaxShownPrompt + 1000);
    EXPECT_TRUE(log.text().contains("more characters, which are not shown here."));
    Unattended::Reset();
}

// A message that fits keeps the plain box: no scrolling part.
TEST_F(MessageBoxUnicodeTest, AMessageThatFitsDoesNotScroll) {
    bool scrolls = true;
    ModalAnswer answer([&](QWidget* box) {
        scrolls = box->findChild<QPlainTextEdit*>("TextBox_Message") != nullptr;
        ModalAnswer::clickButton(box, QMessageBox::Ok);
    });
    MsgBoxW(q("one\rtwo\rthree"), 64, q("Information"));
    EXPECT_TRUE(answer.answered());
    EXPECT_FALSE(scrolls);
}

} // namespace
