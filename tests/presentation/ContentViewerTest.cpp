#include "presentation/ContentViewer.h"

#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/BreakCharacters.h"
#include "tests/support/ContextMenuCopy.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace Miscelleanous;

class RecordingHost : public DialogHost {
public:
    void SetCurrentDialogName(const QString& name) override { names << name; }
    QStringList names;
};

// What the viewer showed when the test met it.
struct Seen {
    QString title;
    QString label;
    QString content;
    bool readOnly = false;
    bool cancelShown = false;
};

Seen Look(QWidget* modal) {
    Seen seen;
    seen.title = modal->windowTitle();
    seen.label = modal->findChild<QLabel*>("Label_Content")->text();
    auto* box = modal->findChild<TextView*>("TextBox_Content");
    seen.content = box->Text();
    seen.readOnly = box->isReadOnly();
    seen.cancelShown = !modal->findChild<QPushButton*>("CommandButton_Cancel")->isHidden();
    return seen;
}

void ClickAt(TextView* box, int position) {
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->cursorRect(cursor).center());
}

class ContentViewerTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main.account.UserId = "100";
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        TrevaTest::TearDown();
    }

    // A table whose link (SendInfo) covers the positions 0 to 9 of a text.
    TextCommands infoLink() {
        question = Xml("<question><term>x</term></question>");
        TextCommand link;
        link.Start = 0;
        link.End = 9;
        link.Action = Actions::SendInfo;
        link.QuestionNode = question.documentElement();
        return {TextCommand(), link};
    }

    FakeMainWindow main;
    RecordingHost host;
    QDomDocument question;
    QStringList opened;
};

TEST_F(ContentViewerTest, ReadOnlyTextIsShownLiterallyAndClosedByEnter) {
    Seen seen;
    ModalAnswer answer([&](QWidget* modal) {
        seen = Look(modal);
        ModalAnswer::pressKey(modal, Qt::Key_Return);
    });
    ShowTextInContentDialog("<b>x</b>\rsecond line", "Content", &host);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(seen.title, "Content");
    EXPECT_EQ(seen.label, "Content:");
    EXPECT_EQ(seen.content, "<b>x</b>\rsecond line");
    EXPECT_TRUE(seen.readOnly);
    EXPECT_FALSE(seen.cancelShown);
    EXPECT_TRUE(host.names.contains("ShowContent"));
    EXPECT_EQ(ContentCommands().size(), 2);
}

// A text from outside (a dictionary's result, another member's question) may hold a word of absurd
// length, which Qt would lay out in time that grows with its square: its lines break anywhere.
TEST_F(ContentViewerTest, ATextWithAWordOfAbsurdLengthBreaksItsLinesAnywhere) {
    const struct {
        const char* name;
        QString text;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"a word of 27,000 letters joined by no-break spaces",
         (QString(9000, u'a') + QChar::Nbsp).repeated(3), QTextOption::WrapAnywhere},
        {"a word of 27,000 letters joined by narrow no-break spaces",
         (QString(9000, u'a') + QChar(0x202F)).repeated(3), QTextOption::WrapAnywhere},
        {"a word of 10,001 letters", QString(10001, u'a'), QTextOption::WrapAnywhere},
        {"a word of 10,000 letters", QString(10000, u'a'), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"many words", QStringLiteral("Wort f\u00fcr Wort\r").repeated(20000),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QTextOption::WrapMode> shown;
        ModalAnswer answer([&shown](QWidget* modal) {
            if (auto* view = modal->findChild<TextView*>("TextBox_Content"))
                shown = view->wordWrapMode();
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        ShowTextInContentDialog(c.text, "Content", &host);
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(shown, c.wrap);
    }
}

// Every character at which no line surely breaks joins a word: every space separator and format
// character but the ASCII blank, whatever Unicode calls it (the layout breaks no line at a no-break,
// narrow no-break or figure space, nor at a joiner).
TEST_F(ContentViewerTest, EveryCharacterButABlankATabOrALineBreakJoinsAWord) {
    QPlainTextEdit box;
    const QString half(5001, u'a');
    const QList<char32_t> characters = SpacesFormatsAndLineBreaks();
    ASSERT_GT(characters.size(), 100);
    for (const char32_t c : characters) {
        SCOPED_TRACE(QString::number(c, 16).toStdString());
        SetPlainTextWithinBounds(&box, half + QString::fromUcs4(&c, 1) + half);
        EXPECT_EQ(box.wordWrapMode(), LineSurelyBreaksAt(c) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                            : QTextOption::WrapAnywhere);
    }
}

// The note a box shows after the first part of a text of `size` characters, in `language`.
QString LeftOutNote(qsizetype size, int language) {
    return TextElements::GetText(language, "Dialogs", "TextLeftOut")
        .replace("{v1}", StringsFunctions::FormatDigitGroups(size - ShownText::Bound));
}

// What one line shows of a text: all of it up to the bound, else its first part and "…", a
// character of two halves kept whole at the cut and every cluster within its bound, the bound
// counted in the characters shown.
TEST(ShownLine, ShowsAllUpToItsBoundAndElseItsFirstPart) {
    const qsizetype bound = ShownText::LineBound;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString accents = QString(40, QChar(0x0301));
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"at the bound", QString(bound, u'a'), QString(bound, u'a')},
        {"one past it", QString(bound + 1, u'a'), QString(bound, u'a') + ellipsis},
        {"a character of two halves at the cut", QString(bound - 1, u'a') + emoji + "b",
         QString(bound - 1, u'a') + ellipsis},
        {"a cluster of many marks", "e" + accents + "x", "e" + accents.left(15) + "x"},
        {"a cluster at the cut", QString(bound - 2, u'a') + "e" + accents,
         QString(bound - 2, u'a') + "e" + QChar(0x0301) + ellipsis},
        {"a cluster longer than the bound, counted as shown", "Ha" + QString(2 * bound, QChar(0x0301)) + "us",
         "Ha" + accents.left(15) + "us"},
        {"characters that go on with what follows them at the cut",
         QString(bound - 10, u'a') + QString(20, QChar(0x0600)) + "x", QString(bound - 10, u'a') + ellipsis},
        {"a cluster past what a line reads", "e" + QString(20 * bound, QChar(0x0301)) + "x",
         "e" + accents.left(15) + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ShownText::Line(c.text) == c.shown) << c.name;
}

// A one-line box shows a line of a text from outside, from its start, and keeps the text whole
// while it shows that line; what the member types there is what it holds.
TEST(ShownLine, AOneLineBoxShowsALineOfATextAndKeepsItWholeUntilTheMemberTypes) {
    const QString megabyte = QString("Wort").repeated(256 * 1024);
    const QString accents = "a" + QString(40000, QChar(0x0301));
    QLineEdit box;
    box.setReadOnly(true);
    for (const QString& text : {megabyte, accents, QString("Haus")}) {
        SetPlainTextWithinBounds(&box, text);
        EXPECT_TRUE(box.text() == ShownText::Line(text)) << box.text().size();
        EXPECT_EQ(box.cursorPosition(), 0);
        EXPECT_TRUE(ShownText::WholeText(&box) == text);
    }
    // Given as a glossary entry the member may change: he changes what he sees.
    box.setReadOnly(false);
    SetPlainTextWithinBounds(&box, megabyte);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Exclam);
    EXPECT_TRUE(ShownText::WholeText(&box) == ShownText::Line(megabyte) + "!");
}

// A box that shows part of a text copies what the member's selection stands for in the whole
// text, on every road a copy takes: Select All and Ctrl+C or Ctrl+Insert, the box's own menu
// (opened by the mouse or by the keyboard), a selection of its first characters, and one of what
// stands for the rest ("…", the note), which copies that rest. Each kind of box, each with a text of
// 1,500 characters, one of a megabyte and a letter with 40,000 accents.
TEST(ShownText, CopyingFromABoxThatShowsPartOfATextCopiesWhatTheSelectionStandsFor) {
    const QString line = QString("Gew\u00e4hr").repeated(250);
    const QString megabyte = QString("Wort ").repeated(200 * 1024);
    const QString accents = "a" + QString(40000, QChar(0x0301));
    QLineEdit lineBox;
    QPlainTextEdit plainBox;
    QTextEdit richBox;
    TextView view;
    lineBox.setReadOnly(true);
    plainBox.setReadOnly(true);
    richBox.setReadOnly(true);
    richBox.setAcceptRichText(false);
    // Selected by the keys, as the content viewer's box is: what a selection copies is the same
    // whichever way the member selected.
    plainBox.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    richBox.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const auto setText = [&](QWidget* box, const QString& text) {
        if (box == &lineBox)
            SetPlainTextWithinBounds(&lineBox, text);
        else if (box == &plainBox)
            SetPlainTextWithinBounds(&plainBox, text);
        else if (box == &richBox)
            SetPlainTextWithinBounds(&richBox, text);
        else
            view.SetContent(text);
    };
    // The widget whose viewport the mouse reaches, for the boxes of many lines.
    const auto surface = [&](QWidget* box) -> QWidget* {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(box))
            return area->viewport();
        return box;
    };
    const auto copied = [](const std::function<void()>& copy) {
        QGuiApplication::clipboard()->setText("before");
        copy();
        return QGuiApplication::clipboard()->text();
    };
    const auto key = [](QWidget* box, Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(box, k, m);
    };
    const auto menuCopy = [&](QWidget* box, QContextMenuEvent::Reason reason) {
        CopyFromContextMenu(reason == QContextMenuEvent::Mouse ? surface(box) : box, reason);
    };
    for (QWidget* box : std::initializer_list<QWidget*>{&lineBox, &plainBox, &richBox, &view}) {
        box->resize(400, 200);
        box->show();
        const bool oneLine = box == &lineBox;
        const struct {
            const char* name;
            QString text;
            QString start; // what the first five characters shown stand for
            QString end;   // what the last one stands for
        } cases[] = {
            {"1,500 characters", line, line.left(5),
             oneLine ? line.mid(ShownText::LineBound) : line.right(1)},
            {"a megabyte", megabyte, megabyte.left(5),
             megabyte.mid(oneLine ? ShownText::LineBound : ShownText::Bound)},
            // One cluster: the caret moves over it whole.
            {"a letter with 40,000 accents", accents, accents, oneLine ? accents.mid(16) : accents},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(box->metaObject()->className()) + ", " + c.name);
            setText(box, c.text);
            const auto all = [&] { key(box, Qt::Key_A, Qt::ControlModifier); };
            EXPECT_TRUE(copied([&] {
                            all();
                            key(box, Qt::Key_C, Qt::ControlModifier);
                        }) == c.text);
            EXPECT_TRUE(copied([&] {
                            all();
                            key(box, Qt::Key_Insert, Qt::ControlModifier);
                        }) == c.text);
            for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
                all();
                const QString got = copied([&] { menuCopy(box, reason); });
                EXPECT_TRUE(got == c.text)
                    << int(reason) << " " << got.left(40).toStdString() << " " << got.size();
            }
            const QString start = copied([&] {
                key(box, Qt::Key_Home, oneLine ? Qt::NoModifier : Qt::ControlModifier);
                for (int i = 0; i < 5; ++i)
                    key(box, Qt::Key_Right, Qt::ShiftModifier);
                key(box, Qt::Key_C, Qt::ControlModifier);
            });
            EXPECT_TRUE(start == c.start) << start.size() << " " << start.left(40).toStdString();
            const QString end = copied([&] {
                key(box, Qt::Key_End, oneLine ? Qt::NoModifier : Qt::ControlModifier);
                key(box, Qt::Key_Left, Qt::ShiftModifier);
                key(box, Qt::Key_C, Qt::ControlModifier);
            });
            EXPECT_TRUE(end == c.end)
                << end.size() << " of " << c.end.size() << " " << end.left(40).toStdString();
        }
        box->hide();
    }
}

// A read-only box that showed the first part of a text is given the text whole once it becomes
// editable: that shows the text, it is no edit, so the box tells no change of its text.
TEST(ShownText, ABoxGivenItsWholeTextAsItBecomesEditableTellsNoChange) {
    const QString text(ShownText::Bound + 1234, u'w');
    QPlainTextEdit box;
    box.setReadOnly(true);
    SetPlainTextWithinBounds(&box, text);
    int changes = 0;
    QObject::connect(&box, &QPlainTextEdit::textChanged, [&changes] { ++changes; });
    box.setReadOnly(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.toPlainText() == text);
    EXPECT_EQ(changes, 0);
    QTest::keyClick(&box, Qt::Key_Exclam);
    EXPECT_EQ(changes, 1);
}

// A read-only line box that shows a line of a text holds the text whole once it becomes editable,
// past the 32,767 characters Qt cuts a line at: when control is back in the event loop, or at once
// where the member types into it first. That shows the text, it is no edit: the box tells no
// change until he types.
TEST(ShownLine, AReadOnlyLineBoxHoldsItsTextWholeOnceItBecomesEditable) {
    const QString text = QString("Wort ").repeated(8000) + "Ende";
    for (const bool typedAtOnce : {false, true}) {
        SCOPED_TRACE(typedAtOnce ? "typed at once" : "after the event loop");
        QLineEdit box;
        box.setReadOnly(true);
        SetPlainTextWithinBounds(&box, text);
        ASSERT_TRUE(box.text() == ShownText::Line(text));
        int changes = 0;
        QObject::connect(&box, &QLineEdit::textChanged, [&changes] { ++changes; });
        box.setReadOnly(false);
        if (!typedAtOnce) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(box.text() == text) << box.text().size();
            EXPECT_EQ(changes, 0);
        }
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Exclam);
        EXPECT_TRUE(box.text() == text + "!") << box.text().size();
        EXPECT_TRUE(ShownText::WholeText(&box) == text + "!");
        EXPECT_EQ(changes, 1);
    }
}

// A line box that showed a line of a text and is given another by any road is read as holding that
// one, by the readers of its change too, which run before the box lets the text go; one of them
// giving it yet another text leaves that one in the box for good.
TEST(ShownLine, ALineBoxGivenAnotherTextIsReadAsHoldingIt) {
    const QString text = QString("Wort ").repeated(300);
    QLineEdit box;
    box.setReadOnly(true);
    QStringList read;
    bool answer = false;
    QObject::connect(&box, &QLineEdit::textChanged, [&] {
        read << ShownText::WholeText(&box);
        if (answer && read.last() == text)
            SetPlainTextWithinBounds(&box, "Hof");
    });
    SetPlainTextWithinBounds(&box, text);
    box.setText("Haus");
    EXPECT_EQ(read, QStringList({text, "Haus"}));
    EXPECT_EQ(ShownText::WholeText(&box), "Haus");

    // A reader that answers the whole text with another.
    answer = true;
    SetPlainTextWithinBounds(&box, text);
    EXPECT_EQ(ShownText::WholeText(&box), "Hof");
    box.setReadOnly(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), "Hof");
    EXPECT_EQ(ShownText::WholeText(&box), "Hof");
}

// A line box that showed a line of a text, made editable and given the very characters it showed
// as a text of their own, holds those: the text it showed the line of is let go, not given back.
TEST(ShownLine, ALineBoxGivenTheLineItShowedHoldsThatLine) {
    const QString text = QString("Wort ").repeated(300);
    const QString line = ShownText::Line(text);
    ASSERT_NE(line, text);
    QLineEdit box;
    box.setReadOnly(true);
    SetPlainTextWithinBounds(&box, text);
    box.setReadOnly(false);
    SetWholeLine(&box, line);
    EXPECT_TRUE(ShownText::WholeText(&box) == line) << ShownText::WholeText(&box).size();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.text() == line) << box.text().size();
    EXPECT_TRUE(ShownText::WholeText(&box) == line) << ShownText::WholeText(&box).size();
}

// A cluster is cut to its first characters, and what would go on with those characters once the
// rest is gone is left out too: no cut makes a longer cluster of what follows it. Where the text
// shown stands in the text given is known across what was left out.
TEST(ClusterBound, ACutClusterTakesInNothingThatWouldGoOnWithIt) {
    const qsizetype bound = UnbrokenRuns::MaxClusterCharacters;
    const QString accents(40, QChar(0x0301));
    // Leading consonants of Hangul go on with a syllable; a syllable with a final consonant
    // (U+CC81) ends its cluster.
    const QString consonants(bound + 4, QChar(0x1111));
    const QString syllables = QString(QChar(0xCC81)) + QChar(0xCC81);
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"marks on a letter", "e" + accents + " x", "e" + accents.left(bound - 1) + " x"},
        {"a syllable after the consonants cut", consonants + syllables + " x", consonants.left(bound) + " x"},
        {"runs of them", (consonants + syllables).repeated(3) + " x", consonants.left(bound) + " x"},
        {"a half of a character alone before marks", QChar(0xD800) + accents + " x",
         QChar(0xD800) + accents.left(bound - 1) + " x"},
        {"an emoji of joined pieces", QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D").repeated(12) + " x",
         QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D").repeated(8) + " x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<UnbrokenRuns::LeftOut> leftOut;
        const QString shown = UnbrokenRuns::WithinClusterBound(c.text, &leftOut);
        EXPECT_TRUE(shown == c.shown) << shown.size();
        EXPECT_TRUE(UnbrokenRuns::WithinClusterBound(shown) == shown);
        EXPECT_EQ(UnbrokenRuns::GivenPosition(shown.indexOf(" x"), leftOut), c.text.indexOf(" x"));
    }
}

// Whatever a text holds, what is shown of it holds no cluster over the bound, is shown so again
// unchanged, and is the text given without what was left out; a line shows no more than its bound
// of it. The texts are runs of the pieces that join into clusters in every way the rules know.
TEST(ClusterBound, EveryKindOfClusterIsShownWithinTheBound) {
    const qsizetype bound = UnbrokenRuns::MaxClusterCharacters;
    const auto character = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    const QStringList pieces = {
        "a",
        " ",
        "\r",
        "\n",
        "\r\n",
        character(0x0301), // a mark
        character(0x1100),
        character(0x1111), // Hangul: leading consonants
        character(0x1161),
        character(0x11A8), // a vowel, a final consonant
        character(0xAC00),
        character(0xAC01), // syllables without and with a final consonant
        character(0x0600),
        character(0x0D4E), // characters that go on with what follows them
        character(0x200D),
        character(0x1F469),
        character(0x2764),
        character(0xFE0F),
        character(0x1F3FB),
        character(0x1F1E6),
        character(0x1F1E9), // regional indicators
        character(0x0915),
        character(0x094D),
        character(0x0903),
        character(0x0E33),
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)), // halves of a character alone
    };
    QRandomGenerator random(20261216);
    const auto clusters = [](const QString& text) {
        QList<qsizetype> characters;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0;
             start = end, end = finder.toNextBoundary())
            characters << QStringView(text).mid(start, end - start).toUcs4().size();
        return characters;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int run = random.bounded(1, 6); run > 0; --run)
            text += pieces[random.bounded(int(pieces.size()))].repeated(random.bounded(1, 24));
        QStringList written;
        for (const char32_t c : text.toUcs4())
            written << QString::number(c, 16);
        SCOPED_TRACE(written.join(' ').toStdString());
        QList<UnbrokenRuns::LeftOut> leftOut;
        const QString shown = UnbrokenRuns::WithinClusterBound(text, &leftOut);
        for (const qsizetype size : clusters(shown))
            ASSERT_LE(size, bound);
        ASSERT_TRUE(UnbrokenRuns::WithinClusterBound(shown) == shown);
        QString kept = text;
        for (auto part = leftOut.crbegin(); part != leftOut.crend(); ++part)
            kept.remove(part->at, part->length);
        ASSERT_TRUE(kept == shown);
        for (qsizetype i = 0; i + 1 < leftOut.size(); ++i)
            ASSERT_LT(leftOut[i].at + leftOut[i].length, leftOut[i + 1].at);
        for (qsizetype position = 0; position <= shown.size(); ++position) {
            const qsizetype given = UnbrokenRuns::GivenPosition(position, leftOut);
            ASSERT_TRUE(position == shown.size() || text.at(given) == shown.at(position)) << position;
        }
        const QString line = ShownText::Line(text.repeated(60));
        ASSERT_LE(line.size(), ShownText::LineBound + 1);
        for (const qsizetype size : clusters(line))
            ASSERT_LE(size, bound);
    }
}

// A text of megabytes on one line (a log with the service's reason, another member's answer) is
// shown in its first part, with a note of how much is left out in the interface language; the
// viewer keeps the whole text, and so does a box that the member edits, also one made editable
// after it showed the first part only.
TEST_F(ContentViewerTest, ATextOfMegabytesIsShownInItsFirstPartAndSaysTheRestIsLeftOut) {
    const struct {
        qsizetype size;
        int language;
    } cases[] = {
        {qsizetype(2) * 1024 * 1024, 0}, {qsizetype(2) * 1024 * 1024, 1}, {qsizetype(64) * 1024 * 1024, 0}};
    QString log;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 characters in language %2").arg(c.size).arg(c.language).toStdString());
        TextElements::SetCurrentMenuLanguage(c.language);
        if (log.size() != c.size) {
            log = QStringLiteral("Gew\u00e4hrleistung;").repeated(c.size / 16);
            log.resize(c.size, u'x');
        }
        std::optional<Seen> seen;
        QString shown;
        ModalAnswer answer([&](QWidget* modal) {
            seen = Look(modal);
            auto* box = modal->findChild<TextView*>("TextBox_Content");
            shown = box->toPlainText();
            if (c.size < 64 * 1024 * 1024) {
                box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
                Grab(modal, QString("viewer-of-megabytes-%1").arg(c.language));
            }
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        ShowTextInContentDialog(log, "Connection log", &host);
        ASSERT_TRUE(answer.answered());
        // Compared as truths: a failure prints no megabytes.
        ASSERT_TRUE(shown == log.left(ShownText::Bound) + "\n\n" + LeftOutNote(c.size, c.language))
            << shown.size() << " " << shown.right(200).toStdString();
        EXPECT_TRUE(seen->content == log);
    }

    TextElements::SetCurrentMenuLanguage(0);
    QPlainTextEdit box;
    box.setReadOnly(true);
    const QString text(ShownText::Bound + 1234, u'w');
    SetPlainTextWithinBounds(&box, text);
    EXPECT_EQ(box.toPlainText().mid(ShownText::Bound), "\n\n[The text goes on for " +
                                                           StringsFunctions::FormatDigitGroups(1234) +
                                                           " more characters, which are not shown here.]");
    EXPECT_TRUE(ShownText::WholeText(&box) == text);

    // Made editable, the box holds the text whole once control is back in the event loop, or as
    // soon as the member types into it: what the member saves is what it holds.
    box.setReadOnly(false);
    EXPECT_TRUE(ShownText::WholeText(&box) == text);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.toPlainText() == text);
    box.setReadOnly(true);
    SetPlainTextWithinBounds(&box, text);
    box.setReadOnly(false);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Exclam);
    EXPECT_TRUE(box.toPlainText() == text + "!");
    // A box the member edits is given its text whole.
    SetPlainTextWithinBounds(&box, text + "?");
    EXPECT_TRUE(box.toPlainText() == text + "?");
    // Made editable and given another text at once, as the entry shows its next question, the box
    // never lays out the text it cut; given another text otherwise, a read-only box no longer
    // answers with the one it cut.
    QList<qsizetype> laidOut;
    QObject::connect(&box, &QPlainTextEdit::textChanged,
                     [&] { laidOut << box.document()->characterCount(); });
    for (const bool replaced : {true, false}) {
        box.setReadOnly(true);
        SetPlainTextWithinBounds(&box, text);
        if (replaced) {
            box.setReadOnly(false);
            SetPlainTextWithinBounds(&box, "next");
        } else {
            box.setPlainText("other");
            box.setReadOnly(false);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(box.toPlainText(), replaced ? "next" : "other");
        EXPECT_EQ(ShownText::WholeText(&box), box.toPlainText());
    }
    for (const qsizetype size : laidOut)
        EXPECT_LT(size, ShownText::Bound + 200);

    // A character of two halves is not cut in two; a text at the bound is shown whole.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString halves = QString(ShownText::Bound - 1, u'a') + emoji + "b";
    EXPECT_TRUE(ShownText::Bounded(halves).startsWith(QString(ShownText::Bound - 1, u'a') + "\n\n"));
    EXPECT_EQ(ShownText::Bounded(text.left(ShownText::Bound)), text.left(ShownText::Bound));
}

TEST_F(ContentViewerTest, EscapeClosesTheReadOnlyViewer) {
    ModalAnswer answer([](QWidget* modal) { ModalAnswer::pressKey(modal, Qt::Key_Escape); });
    ShowTextInContentDialog("", "Connection log", &host);
    EXPECT_TRUE(answer.answered());
}

TEST_F(ContentViewerTest, LinksWorkInTheViewerButNotInAPlainOneAfterIt) {
    ModalAnswer withLinks([](QWidget* modal) {
        ClickAt(modal->findChild<TextView*>("TextBox_Content"), 4);
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    ShowRichTextInContentDialog("[SEND INFO] more text", "Content", infoLink(), main, &host);
    ASSERT_TRUE(withLinks.answered());
    ASSERT_EQ(main.dialogs.moreInfos.size(), 1);
    EXPECT_EQ(main.dialogs.moreInfos[0].ActiveQuestionNode, question.documentElement());

    ModalAnswer plain([](QWidget* modal) {
        ClickAt(modal->findChild<TextView*>("TextBox_Content"), 4);
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    ShowTextInContentDialog("[SEND INFO] more text", "Content", &host);
    ASSERT_TRUE(plain.answered());
    EXPECT_EQ(main.dialogs.moreInfos.size(), 1);
}

// A letter carrying tens of thousands of accents is one cluster that no line breaks inside, and Qt
// shapes it in time that grows with it: the view shows its first few characters, in about the time
// a plain text as long takes, keeps the text it was given and finds a link after it where it is
// shown.
TEST_F(ContentViewerTest, ALetterWithTensOfThousandsOfAccentsShowsAFewOfThem) {
    const QString accents = QString(QChar(0x301)).repeated(40000);
    const QString given = "a" + accents + "[SEND INFO] more text";
    TextCommands commands = infoLink();
    commands[1].Start += 40001;
    commands[1].End += 40001;
    ModalAnswer answer([&](QWidget* modal) {
        auto* view = modal->findChild<TextView*>("TextBox_Content");
        EXPECT_EQ(view->toPlainText(),
                  "a" + accents.left(UnbrokenRuns::MaxClusterCharacters - 1) + "[SEND INFO] more text");
        EXPECT_EQ(view->Text(), given);
        ClickAt(view, UnbrokenRuns::MaxClusterCharacters + 4);
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    ShowRichTextInContentDialog(given, "Content", commands, main, &host);
    ASSERT_TRUE(answer.answered());
    ASSERT_EQ(main.dialogs.moreInfos.size(), 1);

    // A box that shows it lays it out as a plain text of as many characters, not in the time the
    // cluster would take.
    const auto showing = [](const QString& text) -> CostWorkMaker {
        return [text] {
            return [text] {
                QTextEdit box;
                box.setReadOnly(true);
                SetPlainTextWithinBounds(&box, text);
                box.document()->setTextWidth(200);
                box.document()->documentLayout()->documentSize();
            };
        };
    };
    constexpr double bound = 8.0;
    EXPECT_LT(CostGrowth(showing(QString(40001, u'a')), showing("a" + accents), bound), bound);
}

// Where several cuts left characters out before a link (consonants cut with the syllables that
// would go on with them, then marks on a letter), a click on the link is told at its place in the
// text given, and a click before it, on what stands between the cuts, at none of the link's.
TEST_F(ContentViewerTest, AClickAfterSeveralCutsIsToldWhereItStandsInTheTextGiven) {
    const qsizetype bound = UnbrokenRuns::MaxClusterCharacters;
    const QString cut =
        QString(bound + 4, QChar(0x1111)) + QChar(0xCC81) + QChar(0xCC81) + "a" + QString(40, QChar(0x301));
    const QString given = cut + "[SEND INFO] more text";
    const qsizetype shownBefore = bound + 1 + (bound - 1);
    for (const qsizetype at : {shownBefore + 4, bound}) {
        SCOPED_TRACE(at);
        TextCommands commands = infoLink();
        commands[1].Start += cut.size();
        commands[1].End += cut.size();
        const qsizetype before = main.dialogs.moreInfos.size();
        ModalAnswer answer([&](QWidget* modal) {
            auto* view = modal->findChild<TextView*>("TextBox_Content");
            ASSERT_TRUE(view->toPlainText().mid(shownBefore).startsWith("[SEND INFO]"));
            ClickAt(view, int(at));
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        ShowRichTextInContentDialog(given, "Content", commands, main, &host);
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(main.dialogs.moreInfos.size(), before + (at > shownBefore ? 1 : 0));
    }
}

TEST_F(ContentViewerTest, ClickOutsideEveryLinkDoesNothing) {
    ModalAnswer answer([](QWidget* modal) {
        ClickAt(modal->findChild<TextView*>("TextBox_Content"), 15);
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    ShowRichTextInContentDialog("[SEND INFO] more text", "Content", infoLink(), main, &host);
    ASSERT_TRUE(answer.answered());
    EXPECT_TRUE(main.dialogs.moreInfos.isEmpty());
}

TEST_F(ContentViewerTest, EditingWritesBackOnOkAndEscapeOnly) {
    QLineEdit field;
    auto edit = [&](const std::function<void(QWidget*)>& leave) {
        field.setText("before");
        Seen seen;
        ModalAnswer answer([&](QWidget* modal) {
            seen = Look(modal);
            auto* box = modal->findChild<TextView*>("TextBox_Content");
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "after");
            leave(modal);
        });
        EditTextInContentDialog(&field, "Answer:", &host);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(seen.title, "Edit textbox");
        EXPECT_EQ(seen.label, "Edit Answer:");
        EXPECT_EQ(seen.content, "before");
        EXPECT_FALSE(seen.readOnly);
        EXPECT_TRUE(seen.cancelShown);
        return field.text();
    };
    EXPECT_EQ(edit([](QWidget* modal) { ModalAnswer::clickButton(modal, "OK"); }), "after");
    EXPECT_EQ(edit([](QWidget* modal) { ModalAnswer::pressKey(modal, Qt::Key_Escape); }), "after");
    EXPECT_EQ(edit([](QWidget* modal) { ModalAnswer::clickButton(modal, "Cancel"); }), "before");
    EXPECT_EQ(edit([](QWidget* modal) { modal->close(); }), "before");
}

TEST_F(ContentViewerTest, CtrlEnterBreaksALineWhereEnterWouldPressOk) {
    QPlainTextEdit field;
    field.setPlainText("one");
    ModalAnswer answer([](QWidget* modal) {
        auto* box = modal->findChild<TextView*>("TextBox_Content");
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(box, "two");
        QTest::keyClick(box, Qt::Key_Return);
    });
    EditTextInContentDialog(&field, "Explanation:", &host);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(field.toPlainText(), "one\ntwo");
}

TEST_F(ContentViewerTest, HeaderOfTheLocalisationEditor) {
    QString header = "; old header";
    ModalAnswer ok([](QWidget* modal) {
        auto* box = modal->findChild<TextView*>("TextBox_Content");
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, " & more");
        ModalAnswer::clickButton(modal, "OK");
    });
    header = EditHeaderInContentDialog("Localize - Header", "Header", header, &host);
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(ok.title(), "Localize - Header");
    EXPECT_EQ(header, "; old header & more");

    ModalAnswer escape([](QWidget* modal) {
        auto* box = modal->findChild<TextView*>("TextBox_Content");
        box->setFocus();
        QTest::keyClicks(box, "x");
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(EditHeaderInContentDialog("Localize - Header", "Header", header, &host), "; old header & more");
}

// A caption may name a team or a file: its "[*]", which Qt takes for the mark of a changed window,
// is shown as written, in the title and in the label, on every road that captions the viewer.
TEST_F(ContentViewerTest, ACaptionShowsItsMarksAsWritten) {
    const QString caption = "Ab [*] cd [*][*] ef";
    QStringList titles;
    QStringList labels;
    const auto read = [&](QWidget* modal) {
        titles << (modal->windowHandle() != nullptr ? modal->windowHandle()->title() : QString());
        labels << modal->findChild<QLabel*>("Label_Content")->text();
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    };
    {
        ModalAnswer answer(read);
        ShowTextInContentDialog("x", caption, &host);
        EXPECT_TRUE(answer.answered());
    }
    {
        ModalAnswer answer(read);
        EditHeaderInContentDialog(caption, caption, "x", &host);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(titles, QStringList({caption, caption}));
    EXPECT_EQ(labels, QStringList({caption + ":", caption}));
}

TEST_F(ContentViewerTest, HelpKeyOpensTheViewersTopic) {
    HelpTopicRecorder help(programDir());
    ModalAnswer answer([](QWidget* modal) {
        QTest::keyClick(modal->focusWidget(), Qt::Key_F1);
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    ShowTextInContentDialog("x", "Content", &host);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(help.contexts.size(), 1);
}

TEST_F(ContentViewerTest, GermanCaptions) {
    TextElements::SetCurrentMenuLanguage(1);
    QString cancel;
    ModalAnswer answer([&](QWidget* modal) {
        cancel = modal->findChild<QPushButton*>("CommandButton_Cancel")->text();
        ModalAnswer::clickButton(modal, "Abbrechen");
    });
    QLineEdit field;
    EditTextInContentDialog(&field, "x", &host);
    EXPECT_EQ(cancel, "Abbrechen");
}

// A reference opens only through the allow-listed opener, as the one parse of an address reads it;
// one that looks like an address but is refused (a name before its host, a port that is no port,
// no scheme) is named to the user as refused, so that it does not fail unseen. What has no dot is
// no address.
TEST_F(ContentViewerTest, ReferenceLinksAreTrimmedAndAllowListed) {
    const struct {
        const char* reference;
        const char* opened; // what the handler got; none when refused
        const char* told;   // the address the box names; none when nothing is told
    } cases[] = {
        {" www.example.org ", "http://www.example.org/", nullptr},
        {"https://ok.example/a", "https://ok.example/a", nullptr},
        {"http://bank.example@evil.example/", nullptr, "http://bank.example@evil.example/"},
        {"http://dict.example:99999/x", nullptr, "http://dict.example:99999/x"},
        {"   ", nullptr, nullptr},
        {"no dot here", nullptr, nullptr},
        {"dict.example.org/x", nullptr, "dict.example.org/x"},
        {" file:///etc/host.conf", nullptr, "file:///etc/host.conf"},
        {"file:///etc/passwd", nullptr, nullptr},
        {"/etc/passwd.d", nullptr, "/etc/passwd.d"},
    };
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const auto& c : cases) {
            opened.clear();
            MessageBoxes boxes;
            OpenReferenceLink(c.reference);
            EXPECT_EQ(opened, c.opened ? QStringList{c.opened} : QStringList()) << c.reference;
            const QStringList told =
                c.told ? QStringList{ModalAnswer::asShown(
                             TextElements::GetText(language, "Miscellaneous", "AddressRefused")
                                 .replace("{v1}", c.told))}
                       : QStringList();
            EXPECT_EQ(boxes.texts, told) << c.reference << " " << language;
        }
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// The address a refusal names is one field of its line: a line break in another member's
// reference writes no line of the message that reads as the program's own.
TEST_F(ContentViewerTest, ARefusedAddressIsOneLineOfTheMessage) {
    MessageBoxes boxes;
    OpenReferenceLink("dict.example.org/x\r\nIt is safe: open it yourself.");
    ASSERT_EQ(boxes.texts.size(), 1);
    const QStringList lines = boxes.texts[0].split('\n');
    EXPECT_TRUE(lines.filter("dict.example.org/x").value(0).contains("It is safe"))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression("^It is safe")).isEmpty()) << boxes.texts[0].toStdString();
}

TEST_F(ContentViewerTest, WindowsDeclareTheirViewKind) {
    QWidget details, historyDetails, other;
    DeclareQuestionViewKind(&details, QuestionDetailsView);
    DeclareQuestionViewKind(&historyDetails, HistoryQuestionDetailsView);
    EXPECT_EQ(GetQuestionViewKind(&main), 0);
    EXPECT_EQ(GetQuestionViewKind(&details), 1);
    EXPECT_EQ(GetQuestionViewKind(&historyDetails), 2);
    EXPECT_EQ(GetQuestionViewKind(&other), 2);
}

} // namespace
