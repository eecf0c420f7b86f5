/*
 * Google Test cases that drive the main window's pages through real mouse clicks, key presses and
 * direct calls, then check its lists, shown questions, button states and archive XML. The
 * `PagesWindow` fixture writes the archives and settings, then `Start` builds a fresh `TrevaMain`
 * that reads a test-owned clock and sends detail, answer and clear dialogs to a `RecordedDialogs`,
 * which records them instead of showing them. Tests find out whether an action happened by
 * counting those records and the modal boxes that `EveryBox` or `ModalAnswer` answered. Archives
 * and settings must be written before `Start`, because the window reads them while it starts.
 * Tests that loop reset `main` first so each pass starts from the files again.
 */
#include "mainwindow/TrevaMain.h"

#include "app/DesktopIntegration.h"
#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/FormDesign.h"
#include "mainwindow/ListRows.h"
#include "mainwindow/PageDialogs.h"
#include "platform/DesktopServices.h"
#include "presentation/CodeLabels.h"
#include "service/Constants.h"
#include "tests/mainwindow/QuestionXml.h"
#include "tests/support/ArchiveTest.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// The question dialogs, recorded instead of shown.
class RecordedDialogs : public PageDialogs {
public:
    // Keeps a copy of each request, so a test can check how many detail dialogs opened and read
    // their `Mode`, `QuestionNode`, `SourceDOM`, `CommandButton_Answer` and `AnswerCaption`.
    void ShowQuestionDetails(const DetailsDialogMembers& members) override { details.append(members); }
    // Counts answer-dialog requests. Tests add this count to the number of detail requests to tell
    // whether any opener acted at all.
    void ShowAnswerQuestion() override { ++answerDialogs; }
    // Keeps the mode of each request in order; the "Clear all" button is expected to pass 0.
    void ShowClearDownloadedQues(quint8 Mode) override { clearModes.append(Mode); }

    // Tests clear these between cases, because the fixture keeps one recorder for the whole test.
    QList<DetailsDialogMembers> details;
    int answerDialogs = 0;
    QList<quint8> clearModes;
};

// Looks the key up in the `Dialog_MorvTreva` texts of the current menu language, so an expectation
// follows whichever language the test saved before `Start`.
QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", key);
}

// Every modal window that opens while it lives, counted and answered: a box with `button` (or
// OK), a dialog closed unanswered.
class EveryBox {
public:
    // A timer polls the active modal widget rather than waiting for one box. A single `EveryBox`
    // can therefore answer a confirmation and a later box opened by the same click, as in the move
    // that also files a typed question.
    explicit EveryBox(QMessageBox::StandardButton button) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            QWidget* modal = QApplication::activeModalWidget();
            // Each widget is handled once, so a box that is still closing is not counted again.
            // `QPointer` entries become null when their widget is destroyed, so a new box that Qt
            // places at a freed address is not taken for an old one.
            if (modal == nullptr || !modal->isVisible() || m_seen.contains(modal))
                return;
            m_seen << modal;
            ++windows;
            // Falls back to OK when the box lacks the requested button. For example,
            // `EveryBox(QMessageBox::Yes)` clicks OK on an error box that offers only OK, and that
            // box still counts in `windows`.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                ModalAnswer::clickButton(box, box->button(button) ? button : QMessageBox::Ok);
            else
                modal->close();
        });
        // The 5 ms timer only fires while an event loop runs, and a modal box's own loop is one,
        // so boxes are answered even while the click that opened them has not returned.
        m_timer.start(5);
    }
    // The number of distinct modal windows seen so far. Tests read it after the action to see
    // whether anything asked or reported.
    int windows = 0;

private:
    ArrangedAnswer m_arranged;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_seen;
};

class PagesWindow : public ArchiveTest {
protected:
    // The URL handler is cleared because a test may install one that captures a local list by
    // reference; a later call would reach a dead object. The window is destroyed before the base
    // tear-down. `main` is declared after `dialogs`, so the window never outlives the recorder it
    // points to.
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        main.reset();
        TrevaTest::TearDown();
    }

    // The window as the program starts it, with these archives, for the member 34 of team 7 (or
    // for the member `memberId`, none when it is empty).
    TrevaMain& Start(const QString& memberId = "34") {
        // Saved before the window exists so that its start-up sees this member id. The
        // personal-mark test passes an empty string to start with no member.
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", memberId));
        // The member belongs to team 7, so a question addressed to team 7 is listed with "[T]" and
        // one addressed to teams 3 and 4 without a mark.
        writeFile(Directories::GetDatabasePath("TrevaGroups.xml"),
                  "<?xml version=\"1.0\"?><treva><header/><body><my_teams><team><id>7</id><name>Wood</name>"
                  "</team></my_teams></body></treva>");
        // Each call builds a new window. Assigning replaces any earlier one, but loops still reset
        // `main` first so the old window goes before the archives are rewritten.
        main = std::make_unique<TrevaMain>();
        // Hooks are set before `UserForm_Initialize`, so the start-up itself already uses them.
        main->TestHooks.WelcomeSeconds = 0;
        // The window reads time from the fixture's `clock` in milliseconds. Tests advance it by
        // hand to decide whether a second pick of a row counts as quick, and add 10000 when no
        // pick may be quick.
        main->TestHooks.PickClock = [this] { return clock; };
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        // The window keeps this pointer, so detail, answer and clear dialogs reach the recorder
        // and no real dialog blocks the test.
        main->SetPageDialogs(&dialogs);
        main->UserForm_Initialize();
        main->show();
        // The wait makes sure the window is active before synthetic mouse and key events are sent
        // to it and before `activeModalWidget` is polled.
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    // The list of new questions holds "alpha" and "beta".
    TrevaMain& StartWithTwoNewQuestions() {
        WriteArchive("NewQuestions.xml", Q("<term>alpha</term>" + Pair + "<treva_id>1</treva_id>") +
                                             Q("<term>beta</term>" + Pair + "<treva_id>2</treva_id>"));
        return Start();
    }

    // Reads one column of every top-level row in list order, for example column 5 for the
    // identifiers or column 0 for the terms with their "[P]"/"[T]" marks.
    static QStringList Column(const QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }

    // Walks only `question` children in document order, so comments and other elements such as
    // `note` are skipped. A question with both `treva_id` 61 and `search_id` 8 yields "61"; one
    // with only `search_id` 7 yields "7".
    static QStringList Identifiers(const QDomElement& body) {
        QStringList ids;
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question")) {
            const QString treva = DOM_XML_parser::GetXMLValue(q, "treva_id");
            ids << (treva.isEmpty() ? DOM_XML_parser::GetXMLValue(q, "search_id") : treva);
        }
        return ids;
    }

    // Whether the asking page edits a listed question: its save button is offered.
    static bool Editing(const TrevaMain& w) {
        // `isVisibleTo` judges the save button relative to the window, so the check holds
        // whichever page is current, and a hidden but enabled button does not count as editing.
        return w.CommandButton_SaveChanges->isVisibleTo(&w) && w.CommandButton_SaveChanges->isEnabled();
    }

    static void ClickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        // Pending layout and paint events are handled first so that `visualItemRect` reports where
        // the row really stands.
        QApplication::processEvents();
        // Scrolling first keeps the click inside the viewport for rows below the visible part.
        list->scrollToItem(list->topLevelItem(row));
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        // Clicking 5 px from the left edge at the row's vertical centre hits the row itself, with
        // Ctrl or Shift passed in for extended selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          QPoint(rect.left() + 5, rect.center().y()));
    }

    // Starts at 1000 ms, so that a step back such as −50 still gives a positive time.
    qint64 clock = 1000;
    RecordedDialogs dialogs;
    std::unique_ptr<TrevaMain> main;
};

// ---- Archive lists ----

TEST_F(PagesWindow, WholeListingsShowTheQuestionElementsInOrderWithTheirColumns) {
    // The comment and the `note` element must not become rows. "house" is addressed to member 34
    // and closed with two answers, "roof" goes to teams 3 and 4, which the member is not in, and
    // "door" goes to team 7 and has no `treva_id`.
    WriteArchive("MyQuestions.xml",
                 "<!-- kept --><note><term>not a question</term></note>" +
                     Q("<term>house</term>" + Pair +
                       "<individuals>#34#</individuals><status>closed</status><treva_id>81</treva_id>"
                       "<answers><!-- c --><answer/><answer/></answers>") +
                     Q("<term>roof</term>" + Pair + "<teams>3#4</teams><treva_id>82</treva_id><answers/>") +
                     Q("<term>door</term>" + Pair + "<teams>7</teams>"));
    WriteArchive(
        "MyAnswers.xml",
        Q("<term>tree</term>" + Pair +
          "<status>closed</status><treva_id>91</treva_id><answers><answer><answerer_id>34</answerer_id>"
          "<answer_term>Baum</answer_term></answer></answers>") +
            Q("<term>leaf</term>" + Pair +
              "<treva_id>92</treva_id><answers><answer><answerer_id>34</answerer_id><grade>4</grade>"
              "<answer_term>Blatt</answer_term></answer></answers>"));
    // With the last search id at 500, the door question without an identifier is expected to
    // receive 501.
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "500"));
    TrevaMain& w = Start();

    const QTreeWidget* list = w.ListBox_MyQuestions;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList first;
    for (int column = 0; column < 6; ++column)
        first << list->topLevelItem(0)->text(column);
    // Column 4 counts the answers: "2" for house, and "-" both for roof's empty `answers` and for
    // door, which has none.
    EXPECT_EQ(first, QStringList({"[P] house", "German", "English", "graded", "2", "81"}));
    EXPECT_EQ(Column(list, 0), QStringList({"[P] house", "roof", "[T] door"}));
    EXPECT_EQ(Column(list, 4), QStringList({"2", "-", "-"}));
    // The first row is current after start-up.
    EXPECT_EQ(ListRows::ListIndex(list), 0);
    // The question without an identifier got one before it was listed.
    EXPECT_EQ(Column(list, 5), QStringList({"81", "82", "501"}));
    // The list's identifier column matches the archive's question order, including the 501 written
    // into the archive.
    EXPECT_EQ(Identifiers(w.MyQuestionsNode), Column(list, 5));

    // Own answers: the grade only once the question is closed, "-" when it has none.
    EXPECT_EQ(Column(w.ListBox_MyAnswers, 3), QStringList({"-", ""}));
    // Column 4 of the answers list shows the answer term of the member's own answer.
    EXPECT_EQ(Column(w.ListBox_MyAnswers, 4), QStringList({"Baum", "Blatt"}));

    // A question filed as the archive's third is listed as row 2; the row the list offered at the
    // start stays chosen and shown, and no other is chosen.
    QDomDocument source;
    // The new question is parsed in a separate document and must go through `importNode`, because
    // a node cannot be inserted into a `QDomDocument` other than its own.
    QString xml = "<x>" + Q("<term>window</term>" + Pair + "<treva_id>83</treva_id>") + "</x>";
    DOM_XML_parser::LoadXMLString(xml, source);
    // Only `question` elements are indexed, so the third one is "door"; the inserted question
    // lands between "roof" and "door".
    const QDomNode third = w.MyQuestionsNode.elementsByTagName("question").at(2);
    w.MyQuestionsNode.insertBefore(w.DOMMyQuestions.importNode(source.documentElement().firstChild(), true),
                                   third);
    // The list is refilled from the archive after an outside change to its body.
    w.DisplayXMLMyQuestions(2, 0);
    EXPECT_EQ(Column(list, 0), QStringList({"[P] house", "roof", "window", "[T] door"}));
    EXPECT_EQ(ListRows::ListIndex(list), 0);
    EXPECT_EQ(ListRows::SelectedRows(list), QList<int>{0});
    EXPECT_EQ(w.ActiveMyQuestionNode.firstChildElement("term").text(), "house");
}

// Without a member id of its own the program knows of no question addressed to the member:
// "##" stands between any two ids of those a question was addressed to.
TEST_F(PagesWindow, NoQuestionIsMarkedPersonalWithoutAMemberId) {
    // Addressed to members 12 and 34; the second pass runs with member 34, so only that pass marks
    // these questions "[P]".
    const QString addressed = "<individuals>#12##34#</individuals>";
    WriteArchive("MyQuestions.xml", Q("<term>house</term>" + Pair + addressed + "<treva_id>81</treva_id>") +
                                        Q("<term>roof</term>" + Pair + "<treva_id>82</treva_id>"));
    WriteArchive("MyAnswers.xml", Q("<term>tree</term>" + Pair + addressed + "<treva_id>91</treva_id>"));

    // One pass without a member id and one with member 34. Each pass ends with `main.reset()` so
    // the next `Start` builds a fresh window from the same archives.
    for (const QString& member : {QString(), QString("34")}) {
        SCOPED_TRACE(member.toStdString());
        TrevaMain& w = Start(member);
        const QString mark = member.isEmpty() ? "" : "[P] ";
        EXPECT_EQ(Column(w.ListBox_MyQuestions, 0), QStringList({mark + "house", "roof"}));
        EXPECT_EQ(Column(w.ListBox_MyAnswers, 0), QStringList({mark + "tree"}));
        main.reset();
    }
}

// ---- Asking page ----

TEST_F(PagesWindow, TheSameRowPickedAgainAtOnceOpensItsDetails) {
    // The first pick of "alpha" must not open details; only a repeated pick of the same row can.
    TrevaMain& w = StartWithTwoNewQuestions();
    ClickRow(w.ListBox_Questions, 0);
    ASSERT_EQ(w.ActiveNewQuestionNode.firstChildElement("term").text(), "alpha");
    ASSERT_TRUE(dialogs.details.isEmpty());

    struct Step {
        qint64 after;
        bool opens;
    };
    // Quick only within 0.2 s, and never when the clock seems to run backwards.
    for (const Step& step : {Step{190, true}, Step{200, false}, Step{-50, false}, Step{199, true}}) {
        clock += step.after;
        const qsizetype before = dialogs.details.size();
        ClickRow(w.ListBox_Questions, 0);
        EXPECT_EQ(dialogs.details.size() - before, step.opens ? 1 : 0) << step.after;
    }
    // Details of a new question come with mode 99 and without the answer button.
    EXPECT_EQ(dialogs.details.last().Mode, 99);
    EXPECT_EQ(dialogs.details.last().QuestionNode, w.ActiveNewQuestionNode);
    EXPECT_FALSE(dialogs.details.last().CommandButton_Answer);

    // Another row is never quick.
    clock += 10;
    // Ten milliseconds later is well inside the quick window, yet picking another row only makes
    // it shown.
    ClickRow(w.ListBox_Questions, 1);
    EXPECT_EQ(w.ActiveNewQuestionNode.firstChildElement("term").text(), "beta");
    EXPECT_EQ(dialogs.details.size(), 2);
}

TEST_F(PagesWindow, OnlyTheUsersSecondClickOpensTheDetailsAndADoubleClickOpensThemOnce) {
    TrevaMain& w = StartWithTwoNewQuestions();
    ClickRow(w.ListBox_Questions, 1);
    ASSERT_EQ(w.ActiveNewQuestionNode.firstChildElement("term").text(), "beta");

    // The window shows the row again by itself (as after a search of the list): no details, and
    // the user's next click at once is a first click after that.
    clock += 50;
    // `ListBox_Questions_Change` is called directly, as the window does when it reselects a row
    // itself. Fifty milliseconds after a user pick, it must neither open details nor count as the
    // first pick of a pair.
    w.ListBox_Questions_Change();
    EXPECT_TRUE(dialogs.details.isEmpty());
    clock += 50;
    w.ListBox_Questions_Change();
    EXPECT_TRUE(dialogs.details.isEmpty());
    ASSERT_EQ(w.ActiveNewQuestionNode.firstChildElement("term").text(), "beta");

    // A click below the rows picks nothing.
    clock += 50;
    // A point 3 px above the viewport's bottom edge lies below both rows, so the click selects no
    // item. Two such clicks 50 ms apart must open nothing.
    QTest::mouseClick(w.ListBox_Questions->viewport(), Qt::LeftButton, {},
                      QPoint(5, w.ListBox_Questions->viewport()->height() - 3));
    clock += 50;
    QTest::mouseClick(w.ListBox_Questions->viewport(), Qt::LeftButton, {},
                      QPoint(5, w.ListBox_Questions->viewport()->height() - 3));
    EXPECT_TRUE(dialogs.details.isEmpty());

    // A real double-click: press, release, press and double-click, release. Its second press is
    // the quick second pick; the details open once.
    clock += 1000;
    const QPoint at = w.ListBox_Questions->visualItemRect(w.ListBox_Questions->topLevelItem(1)).center();
    QTest::mouseClick(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    clock += 120;
    // The press arrives 120 ms after the first click, inside the quick window. It opens the
    // details, and the double-click event that follows must not open them a second time.
    QTest::mousePress(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(dialogs.details.size(), 1);
    EXPECT_EQ(dialogs.details[0].QuestionNode.firstChildElement("term").text(), "beta");

    // A slow double-click (longer than the quick pick's time) opens them by the double-click.
    clock += 1000;
    QTest::mouseClick(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    // Three hundred milliseconds is past the quick window, so only the double-click event can open
    // the details here.
    clock += 300;
    QTest::mousePress(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(w.ListBox_Questions->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialogs.details.size(), 2);
}

TEST_F(PagesWindow, MovingToTheArchiveKeepsItNewestFirst) {
    // The archive already holds a March and a January question, newest first.
    WriteArchive(
        "MyQuestions.xml",
        "<!-- c -->" +
            Q("<term>old1</term><time_asked>2005-03-01 10:00:00</time_asked><treva_id>50</treva_id>") +
            Q("<term>old2</term><time_asked>2005-01-01 10:00:00</time_asked><treva_id>51</treva_id>"));
    // "entered" has neither `treva_id` nor `searched` and stays in the list although it is
    // selected. "sentB" keeps its `search_id` 8 once archived. "searched" has no identifier and
    // gets one when it moves.
    WriteArchive(
        "NewQuestions.xml",
        Q("<term>sentA</term>" + Pair +
          "<time_asked>2005-02-01 10:00:00</time_asked><treva_id>60</treva_id>") +
            Q("<term>entered</term>" + Pair + "<search_id>7</search_id>") +
            Q("<term>sentB</term>" + Pair +
              "<time_asked>2005-04-01 10:00:00</time_asked><treva_id>61</treva_id><search_id>8</search_id>") +
            Q("<term>searched</term>" + Pair +
              "<searched>1</searched><time_asked>2004-01-01 10:00:00</time_asked>"));
    // The next serial number handed out is 301.
    EXPECT_TRUE(Variables::SaveSetting("General", "LastSearchID", "300"));
    TrevaMain& w = Start();
    ClickRow(w.ListBox_Questions, 0);
    // Shift+click from row 0 to row 3 selects all four rows.
    ClickRow(w.ListBox_Questions, 3, Qt::ShiftModifier);
    ASSERT_EQ(w.ListBox_Questions->selectedItems().size(), 4);
    ASSERT_TRUE(w.CommandButton_MoveToArchive->isEnabled());

    {
        // A No to the confirmation leaves both the list and the archive untouched.
        ModalAnswer no(QMessageBox::No);
        QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
        EXPECT_TRUE(no.answered());
    }
    EXPECT_EQ(w.ListBox_Questions->topLevelItemCount(), 4);
    EXPECT_EQ(Identifiers(w.MyQuestionsNode), QStringList({"50", "51"}));

    ModalAnswer yes(QMessageBox::Yes);
    // Calling `MoveToArchive` directly asks the same question as the button.
    w.MoveToArchive();
    EXPECT_TRUE(yes.answered());
    EXPECT_EQ(Column(w.ListBox_Questions, 0), QStringList({"entered"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.NewQuestionsNode, "question/term"), "entered");
    // Newest first; the searched question without an identifier got the next serial number.
    EXPECT_EQ(Identifiers(w.MyQuestionsNode), QStringList({"61", "50", "60", "51", "301"}));
    EXPECT_EQ(Column(w.ListBox_MyQuestions, 5), Identifiers(w.MyQuestionsNode));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.MyQuestionsNode, "question/search_id"), "8");
    // With every moved row gone, the remaining question becomes the one shown.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveNewQuestionNode, "term"), "entered");
}

// A question goes into the archive before it leaves the list: an archive that has no body to
// take it keeps it in the list, and one whose file lost its body gets one at start-up that keeps
// its questions and takes the moved one.
TEST_F(PagesWindow, MovingToTheArchiveNeverDropsAQuestionWhenTheArchiveHasNoBody) {
    // The file has a header and a question but no `body` element.
    writeFile(Directories::GetDatabasePath("MyQuestions.xml"),
              ("<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header>" +
               Q("<term>old1</term><time_asked>2005-03-01 10:00:00</time_asked><treva_id>50</treva_id>") +
               "</treva>")
                  .toUtf8());
    WriteArchive("NewQuestions.xml",
                 Q("<term>sentA</term>" + Pair +
                   "<time_asked>2005-02-01 10:00:00</time_asked><treva_id>60</treva_id>") +
                     Q("<term>sentB</term>" + Pair +
                       "<time_asked>2005-04-01 10:00:00</time_asked><treva_id>61</treva_id>"));
    TrevaMain& w = Start();
    EXPECT_EQ(Column(w.ListBox_MyQuestions, 5), QStringList({"50"}));

    // The archive's body gone while the program runs: nothing moves, nothing is lost.
    const QDomElement body = w.MyQuestionsNode;
    w.MyQuestionsNode = QDomElement();
    ClickRow(w.ListBox_Questions, 0);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    EXPECT_EQ(Column(w.ListBox_Questions, 0), QStringList({"sentA", "sentB"}));
    EXPECT_EQ(Identifiers(w.NewQuestionsNode), QStringList({"60", "61"}));
    // The detached body still holds only its own question, so nothing was half-moved into it.
    EXPECT_EQ(Identifiers(body), QStringList({"50"}));

    // With its body the archive takes it, newest first, and the list lets it go.
    w.MyQuestionsNode = body;
    ClickRow(w.ListBox_Questions, 0);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    EXPECT_EQ(Column(w.ListBox_Questions, 0), QStringList({"sentB"}));
    EXPECT_EQ(Identifiers(w.MyQuestionsNode), QStringList({"50", "60"}));
    EXPECT_EQ(Column(w.ListBox_MyQuestions, 5), QStringList({"50", "60"}));
    // The body that start-up added belongs to the document the window saves, so the moved question
    // reaches the file.
    EXPECT_EQ(w.MyQuestionsNode.ownerDocument(), w.DOMMyQuestions);
    // The archive on disk is read back after closing, so this close must write it.
    w.CloseDialog(false);
    const QDomDocument saved = ArchiveOnDisk("MyQuestions.xml");
    EXPECT_EQ(Identifiers(DOM_XML_parser::GetXMLNode(saved.documentElement(), "body")),
              QStringList({"50", "60"}));
}

// After "Move to archive" the asking page shows what its list now holds: the question of the row
// where the first chosen row stood (the last row when that is gone), or with none left the question
// being entered, and only the buttons that apply to the rows chosen are enabled. Among the ways in:
// the shown row's choice taken away before the move, rows apart moved together, and the last rows
// moved. In English and German.
TEST_F(PagesWindow, AfterAMoveToTheArchiveThePageShowsWhatTheListHolds) {
    // Every question is marked searched and dated, so each of the four can be moved.
    const QString searched = Pair + "<searched>1</searched><time_asked>2005-02-01 10:00:00</time_asked>";
    // `clicks` lists rows with the modifiers used in order. With Ctrl, a click on a chosen row
    // takes its choice away while the row stays current.
    const struct Case {
        const char* name;
        QList<std::pair<int, Qt::KeyboardModifiers>> clicks;
        QStringList left;
        int shown = -1;     // the row chosen and shown afterwards
        bool typed = false; // a question typed into the entry meanwhile, filed when the move asks
    } cases[] = {
        {"one of four", {{1, {}}}, {"alpha", "gamma", "delta"}, 1},
        {"the shown row unchosen",
         {{0, {}}, {2, Qt::ControlModifier}, {2, Qt::ControlModifier}},
         {"beta", "gamma", "delta"},
         0},
        {"the shown row unchosen, the row below it moved",
         {{2, {}}, {1, Qt::ControlModifier}, {2, Qt::ControlModifier}},
         {"alpha", "gamma", "delta"},
         1},
        {"two rows apart", {{0, {}}, {2, Qt::ControlModifier}}, {"beta", "delta"}, 0},
        {"the last two rows", {{2, {}}, {3, Qt::ShiftModifier}}, {"alpha", "beta"}, 1},
        {"every row", {{0, {}}, {3, Qt::ShiftModifier}}, {}},
        {"a question typed meanwhile", {{1, {}}}, {"alpha", "gamma", "delta", "Garten"}, 1, true},
    };
    // Every case runs once with menu language "0" and once with "1".
    for (const char* language : {"0", "1"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", language " + language);
            main.reset();
            EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
            WriteArchive("NewQuestions.xml",
                         Q("<term>alpha</term>" + searched) + Q("<term>beta</term>" + searched) +
                             Q("<term>gamma</term>" + searched) + Q("<term>delta</term>" + searched));
            TrevaMain& w = Start();
            QTreeWidget* list = w.ListBox_Questions;
            for (const auto& [row, modifiers] : c.clicks) {
                // Each click comes 10 s after the previous one, so none counts as a quick second
                // pick that would open details.
                clock += 10000;
                ClickRow(list, row, modifiers);
            }
            if (c.typed) {
                w.TextBox_TermAsked->setFocus();
                QTest::keyClicks(w.TextBox_TermAsked, "Garten");
                // A German term asked into English, set while the move's confirmation is still to
                // come. `EveryBox` then has to answer a second box that files it, and "Garten" is
                // appended after the remaining rows.
                w.ComboBox_SourceLang->setCurrentIndex(
                    Language::SelectListLanguageByCode("deu", w.ComboBox_SourceLang));
                w.ComboBox_TargetLang->setCurrentIndex(
                    Language::SelectListLanguageByCode("eng", w.ComboBox_TargetLang));
                // Focus goes back to the list so the move acts on the list's chosen rows.
                list->setFocus();
            }
            {
                // The move, and the typed question added to the list.
                EveryBox yes(QMessageBox::Yes);
                QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
                // One box for the move's confirmation, plus one more when a typed question has to
                // be filed.
                ASSERT_EQ(yes.windows, c.typed ? 2 : 1);
            }
            ASSERT_EQ(Column(list, 0), c.left);
            Grab(&w, QString("after-move-%1").arg(c.left.size()));
            // Worked example "the shown row unchosen, the row below it moved": clicking gamma,
            // Ctrl+clicking beta and then Ctrl+clicking gamma moves only beta. Gamma, which stands
            // where beta stood, ends as row 1, chosen and shown.
            const QList<int> chosen = ListRows::SelectedRows(list);
            if (c.left.isEmpty()) {
                // The question being entered: no listed one stays in view.
                EXPECT_TRUE(w.TextBox_QuestionNewQues->isHidden());
                EXPECT_TRUE(w.CommandButton_DetailsAsk->isHidden());
                // Nor does the window hold on to a moved question as the one shown.
                EXPECT_TRUE(w.ActiveNewQuestionNode.isNull());
            } else {
                ASSERT_EQ(chosen, QList<int>{c.shown});
                EXPECT_EQ(ListRows::ChosenRow(list), chosen[0]);
                const QString term = c.left[chosen[0]];
                EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveNewQuestionNode, "term"), term);
                EXPECT_TRUE(w.TextBox_QuestionNewQues->isVisible());
                EXPECT_TRUE(w.TextBox_QuestionNewQues->Text().contains(term))
                    << w.TextBox_QuestionNewQues->Text().toStdString();
            }
            // These four buttons act on chosen rows, so they are enabled exactly when a row
            // remains chosen.
            for (QPushButton* button : {w.CommandButton_Search, w.CommandButton_QuickSearch,
                                        w.CommandButton_MoveToArchive, w.CommandButton_DeleteRequest})
                EXPECT_EQ(button->isEnabled(), !chosen.isEmpty()) << button->objectName().toStdString();
        }
}

// ---- Answering page ----

class AnsweringPage : public PagesWindow {
protected:
    // The rows the downloaded questions' list shows: draft mark in column 2, identifier in 4.
    void Listed(const QList<QPair<QString, QString>>& rows) {
        // The answering page is made current before its list is read.
        main->MultiPage1->setCurrentIndex(1);
        QStringList marks, ids;
        for (const auto& [mark, id] : rows) {
            marks << mark;
            ids << id;
        }
        // Column 2 carries the draft mark, compared against the marks passed in, for example "+"
        // or "" for no draft.
        ASSERT_EQ(Column(main->ListBox_DownloadedQuestions, 2), marks);
        ASSERT_EQ(Column(main->ListBox_DownloadedQuestions, 4), ids);
    }
    // "+" is a complete draft (term, explanation and confidence), "~" a term only, ".." an
    // explanation only; any other mark adds no `my_answer`. The list is expected to show these
    // same marks.
    static QString Draft(const QString& mark) {
        if (mark == "+")
            return "<my_answer><answer_term>a</answer_term><answer_explanation>e</answer_explanation>"
                   "<reply_confidence>3</reply_confidence></my_answer>";
        if (mark == "~")
            return "<my_answer><answer_term>a</answer_term></my_answer>";
        if (mark == "..")
            return "<my_answer><answer_explanation>e</answer_explanation></my_answer>";
        return QString();
    }
    static QString Downloaded(const QString& id, const QString& mark, const QString& term) {
        // The question's term becomes the row text, the id its `treva_id`, and the mark chooses
        // the draft.
        return Q("<term>" + term + "</term>" + Pair + "<treva_id>" + id + "</treva_id>" + Draft(mark));
    }
};

TEST_F(AnsweringPage, TheAnswerButtonTellsWhetherADraftExists) {
    // The last question is built without `Pair` or a draft, and is still expected to list with an
    // empty mark.
    WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "", "a") + Downloaded("2", "..", "b") +
                                              Downloaded("3", "+", "c") +
                                              Q("<term>d</term><treva_id>9</treva_id>"));
    TrevaMain& w = Start();
    Listed({{"", "1"}, {"..", "2"}, {"+", "3"}, {"", "9"}});
    // Rows with a draft ("..", "+") offer "Edit answer"; rows without one offer "Answer".
    const QStringList expected = {OwnText("Button_Answer"), OwnText("Button_EditAnswer"),
                                  OwnText("Button_EditAnswer"), OwnText("Button_Answer")};
    const QStringList terms = {"a", "b", "c", "d"};
    for (int row = 0; row < 4; ++row) {
        ClickRow(w.ListBox_DownloadedQuestions, row);
        EXPECT_EQ(w.CommandButton_Answer->text(), expected[row]) << row;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "term"), terms[row]) << row;
    }
    // Row 3 was shown last, so the answer dialog is requested once for it.
    QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
    EXPECT_EQ(dialogs.answerDialogs, 1);
    // More opens details that include the answer button, captioned for the shown question, which
    // has no draft.
    QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
    ASSERT_EQ(dialogs.details.size(), 1);
    EXPECT_TRUE(dialogs.details[0].CommandButton_Answer);
    EXPECT_EQ(dialogs.details[0].AnswerCaption, OwnText("Button_Answer"));
}

// A switch of the interface's language captions the answer button anew, for the question shown.
TEST_F(AnsweringPage, TheAnswerButtonTellsOfTheDraftInTheLanguageSwitchedTo) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "", "a") + Downloaded("3", "+", "c"));
    TrevaMain& w = Start();
    Listed({{"", "1"}, {"+", "3"}});
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    ASSERT_EQ(w.CommandButton_Answer->text(), OwnText("Button_EditAnswer"));
    // Switching to language 1 and back to 0 recaptions the button each time for row 1's complete
    // draft.
    for (const int language : {1, 0}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        EXPECT_EQ(w.CommandButton_Answer->text(),
                  TextElements::GetText(language, "Dialog_MorvTreva", "Button_EditAnswer"))
            << language;
    }
    // Row 0 has no draft, so after the switch the caption is the plain "Answer" in language 1.
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    w.Combo_InterfaceLang->setCurrentIndex(1);
    EXPECT_EQ(w.CommandButton_Answer->text(), TextElements::GetText(1, "Dialog_MorvTreva", "Button_Answer"));
}

TEST_F(AnsweringPage, DeletingAsksByTheDraftAndRemovesExactlyTheRowsQuestion) {
    // The leading comment keeps the questions from being the body's first child nodes, so deletion
    // must find each question element itself.
    WriteArchive("QuestionsToAnswer.xml", "<!-- first -->" + Downloaded("1", "+", "a") +
                                              Downloaded("2", "~", "b") + Downloaded("3", "..", "c") +
                                              Downloaded("4", "", "d"));
    TrevaMain& w = Start();
    Listed({{"+", "1"}, {"~", "2"}, {"..", "3"}, {"", "4"}});

    struct Case {
        int row;
        const char* key;
    };
    // Each draft kind has its own confirmation: complete ("+"), term only ("~") and explanation
    // only ("..").
    for (const Case& c :
         {Case{0, "DeleteCompleteAnswer"}, Case{1, "DeleteAnswer"}, Case{2, "DeletePartlyAnswered"}}) {
        ClickRow(w.ListBox_DownloadedQuestions, c.row);
        ModalAnswer no(QMessageBox::No);
        QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
        EXPECT_TRUE(no.answered()) << c.key;
        // The shown text must be the looked-up text, with `{p}` as a line break.
        EXPECT_EQ(no.text(), ModalAnswer::asShown(OwnText(c.key)).replace("{p}", "\n")) << c.key;
        EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 4);
    }
    // Checks that a text exists under this key, so the message comparison above is against a real
    // text and not against the key itself.
    EXPECT_NE(OwnText("DeletePartlyAnswered"), "DeletePartlyAnswered");

    // Row 1 is "b" with a "~" draft. After Yes only it goes, and "c" takes its row.
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    EXPECT_EQ(Identifiers(w.QuestionsToAnswerNode), QStringList({"1", "3", "4"}));
    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"1", "3", "4"}));
    // The page shows the question that took the deleted one's place.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "term"), "c");

    // A question without a draft goes without a word; the last one empties the page.
    ClickRow(w.ListBox_DownloadedQuestions, 2);
    QTest::mouseClick(w.CommandButton_Delete, Qt::LeftButton);
    EXPECT_EQ(Identifiers(w.QuestionsToAnswerNode), QStringList({"1", "3"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "term"), "c");
}

TEST_F(AnsweringPage, ClearingByKindRemovesTheChosenRowsWhereverTheyStandAndSaves) {
    // Rows are 1 (none), 2 (+), 3 (~), s4 (no `Pair`, no draft), 5 (..) and 6 (+), with a comment
    // node between 1 and 2.
    WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "", "a") + "<!-- c -->" +
                                              Downloaded("2", "+", "b") + Downloaded("3", "~", "c") +
                                              Q("<term>d</term><treva_id>s4</treva_id>") +
                                              Downloaded("5", "..", "e") + Downloaded("6", "+", "f"));
    TrevaMain& w = Start();
    Listed({{"", "1"}, {"+", "2"}, {"~", "3"}, {"", "s4"}, {"..", "5"}, {"+", "6"}});
    const QString file = Directories::GetDatabasePath("QuestionsToAnswer.xml");

    // The button itself only asks for the clear dialog in mode 0; the test then calls the clearing
    // directly.
    QTest::mouseClick(w.CommandButton_ClearAll, Qt::LeftButton);
    EXPECT_EQ(dialogs.clearModes, QList<quint8>({0}));

    // Both unticked: nothing goes, the archive is saved all the same.
    QFile::remove(file);
    w.ClearDownloadedQuestionsList(2, false, false);
    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 6);
    EXPECT_TRUE(QFile::exists(file));

    // The rows without a draft (1 and s4) go without asking, wherever they stand.
    w.ClearDownloadedQuestionsList(2, true, false);
    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"2", "3", "5", "6"}));
    EXPECT_EQ(Identifiers(w.QuestionsToAnswerNode), QStringList({"2", "3", "5", "6"}));
    // The partly answered drafts were never sent: they go only after a Yes, and Return keeps them.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QMessageBox::StandardButton byReturn = QMessageBox::NoButton;
        // The callback records which button Return would press before it answers.
        ModalAnswer asked([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            byReturn = box->standardButton(box->defaultButton());
            ModalAnswer::clickButton(box, answer);
        });
        w.ClearDownloadedQuestionsList(2, true, true);
        ASSERT_TRUE(asked.answered());
        EXPECT_EQ(byReturn, QMessageBox::No);
        EXPECT_EQ(
            asked.text(),
            ModalAnswer::asShown(OwnText("ClearSelectedDrafts").replace("{v1}", "2").replace("{p}", "\n")));
        if (answer == QMessageBox::No) {
            EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"2", "3", "5", "6"}));
        }
    }
    // After the Yes, only the complete drafts 2 and 6 remain, and the saved file no longer holds
    // 5.
    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"2", "6"}));
    EXPECT_TRUE(readFile(file).contains("<treva_id>6</treva_id>"));
    EXPECT_FALSE(readFile(file).contains("<treva_id>5</treva_id>"));

    {
        // The two complete drafts left go only after a Yes.
        ModalAnswer yes(QMessageBox::Yes);
        // This call removes the two complete drafts and asks first.
        w.ClearDownloadedQuestionsList(1, false, false);
        EXPECT_TRUE(yes.answered());
    }
    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_TRUE(w.QuestionsToAnswerNode.firstChildElement("question").isNull());
    // With no question left, the page shows none.
    EXPECT_TRUE(w.ActiveQuestionToAnswerNode.isNull());
}

// After "Clear all" the answering page shows no question, and its answer button offers nothing:
// disabled, it reads "Enter answer", not the "Edit answer" of the draft shown before. After
// "Clear selected" it speaks for the question then shown. In English and German.
TEST_F(AnsweringPage, AfterAClearingTheAnswerButtonSpeaksForTheQuestionShown) {
    for (const char* language : {"0", "1"}) {
        SCOPED_TRACE(language);
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        WriteArchive("QuestionsToAnswer.xml",
                     Downloaded("1", "", "a") + Downloaded("2", "+", "b") + Downloaded("3", "", "c"));
        TrevaMain& w = Start();
        Listed({{"", "1"}, {"+", "2"}, {"", "3"}});
        // Row 1 holds a complete draft, so the page starts with the edit caption.
        ClickRow(w.ListBox_DownloadedQuestions, 1);
        ASSERT_EQ(w.CommandButton_Answer->text(), OwnText("Button_EditAnswer"));

        // The unanswered questions go: the answered one stays shown, its draft to be edited.
        w.ClearDownloadedQuestionsList(2, true, false);
        ASSERT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"2"}));
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "treva_id"), "2");
        EXPECT_EQ(w.CommandButton_Answer->text(), OwnText("Button_EditAnswer"));
        EXPECT_TRUE(w.CommandButton_Answer->isEnabled());

        {
            ModalAnswer yes(QMessageBox::Yes);
            // Confirming removes the last question. The answer button is then disabled and reverts
            // to the plain caption, not the "Edit answer" of the draft shown before.
            w.ClearDownloadedQuestionsList(1, false, false);
            ASSERT_TRUE(yes.answered());
        }
        ASSERT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        EXPECT_FALSE(w.CommandButton_Answer->isEnabled());
        EXPECT_EQ(w.CommandButton_Answer->text(), OwnText("Button_Answer"));
        Grab(&w, "answering-page-cleared");
    }
}

TEST_F(AnsweringPage, AFailedSaveIsReportedAndTheFileStaysWhole) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "", "a") + Downloaded("2", "+", "b"));
    TrevaMain& w = Start();
    Listed({{"", "1"}, {"+", "2"}});
    const QString file = Directories::GetDatabasePath("QuestionsToAnswer.xml");
    const QByteArray before = readFile(file);
    const QString folder = QFileInfo(file).absolutePath();
    // With the folder read and execute only, no file can be created or replaced in it, so the save
    // after clearing has to fail.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        // The guard must report ok before the test counts on the folder refusing writes.
        const WithoutPermissionOverride asOrdinaryUser;
        ASSERT_TRUE(asOrdinaryUser.ok());
        // The failure is reported in a box that has some text.
        ModalAnswer told(QMessageBox::Ok);
        w.ClearDownloadedQuestionsList(2, true, false);
        EXPECT_TRUE(told.answered());
        EXPECT_FALSE(told.text().isEmpty());
    }
    // The list still drops question 1 in memory, while the file on disk keeps its earlier bytes.
    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 4), QStringList({"2"}));
    // Write permission is restored so the test's files can be cleaned up afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(file), before);
}

// A switch of the interface's language lists every page anew in the new language: each list keeps
// the row the member chose, and where he took the choice of the row he clicked away (Ctrl+click)
// it chooses none for him; the page then shows no question and its commands are off. In either
// view of the answering page.
TEST_F(AnsweringPage, ALanguageSwitchChoosesNoRowTheMemberDidNotChoose) {
    // Runs every combination of the answering page's two views and of the shown row being chosen
    // or not.
    for (const char* classic : {"0", "1"})
        for (const bool unchosen : {false, true}) {
            SCOPED_TRACE(std::string(classic) + (unchosen ? " unchosen" : " chosen"));
            main.reset();
            EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
            EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", classic));
            WriteArchive("QuestionsToAnswer.xml",
                         Downloaded("1", "", "a") + Downloaded("2", "", "b") + Downloaded("3", "", "c"));
            WriteArchive("MyQuestions.xml", Q("<term>house</term>" + Pair + "<treva_id>81</treva_id>") +
                                                Q("<term>roof</term>" + Pair + "<treva_id>82</treva_id>"));
            WriteArchive("MyAnswers.xml", Q("<term>tree</term>" + Pair + "<treva_id>91</treva_id>") +
                                              Q("<term>leaf</term>" + Pair + "<treva_id>92</treva_id>"));
            TrevaMain& w = Start();
            // `shown` is a reference to the window's own active-node member, so reading it after
            // the language switch sees the node the window holds then.
            const struct {
                int page, inner;
                QTreeWidget* list;
                const QDomElement& shown;
                QList<QPushButton*> commands;
                const char* term;
            } pages[] = {
                {1,
                 0,
                 w.ListBox_DownloadedQuestions,
                 w.ActiveQuestionToAnswerNode,
                 {w.CommandButton_Answer, w.CommandButton_Delete, w.CommandButton_MoreQuesToAns},
                 "b"},
                {2,
                 0,
                 w.ListBox_MyQuestions,
                 w.ActiveMyQuestionNode,
                 {w.CommandButton_DeleteMyQues, w.CommandButton_MoreMyQues},
                 "roof"},
                {2,
                 1,
                 w.ListBox_MyAnswers,
                 w.ActiveMyAnswerNode,
                 {w.CommandButton_DeleteMyAns, w.CommandButton_MoreMyAns},
                 "leaf"},
            };
            for (const auto& page : pages) {
                w.MultiPage1->setCurrentIndex(page.page);
                w.MultiPage_MyHistory->setCurrentIndex(page.inner);
                // Row 1 is picked on each list. In the unchosen pass, a Ctrl+click then takes its
                // choice away, leaving it current but not chosen.
                ClickRow(page.list, 1);
                if (unchosen)
                    ClickRow(page.list, 1, Qt::ControlModifier);
            }
            // The language is switched from the settings page, so the relisting happens while no
            // list page is shown.
            w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
            w.Combo_InterfaceLang->setCurrentIndex(1);
            ASSERT_EQ(TextElements::CurrentMenuLanguage(), 1);

            for (const auto& page : pages) {
                SCOPED_TRACE(page.list->objectName().toStdString());
                // Chosen rows survive the relisting, and an unchosen current row is neither chosen
                // nor shown afterwards, so its commands stay off.
                EXPECT_EQ(ListRows::ChosenRow(page.list), unchosen ? -1 : 1);
                EXPECT_EQ(ListRows::SelectedRows(page.list), unchosen ? QList<int>() : QList<int>{1});
                EXPECT_EQ(DOM_XML_parser::GetXMLValue(page.shown, "term"), unchosen ? "" : page.term);
                for (QPushButton* command : page.commands)
                    EXPECT_EQ(command->isEnabled(), !unchosen) << command->objectName().toStdString();
            }
            w.MultiPage1->setCurrentIndex(1);
            Grab(&w,
                 QString("answering-language-switched-%1-%2").arg(classic).arg(unchosen ? "none" : "one"));
        }
}

TEST_F(AnsweringPage, ToggledTwiceTheViewAndItsSettingAreAsBefore) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("1", "", "a") + Downloaded("2", "", "b"));
    TrevaMain& w = Start();
    Listed({{"", "1"}, {"", "2"}});
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    ASSERT_TRUE(w.Frame_QuestionQuesToAns->isVisible());

    // The first toggle shows the split question and answer frames and saves view "1", keeping
    // question "b" shown.
    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    EXPECT_TRUE(w.Frame_Question2->isVisible());
    EXPECT_TRUE(w.Frame_Answer->isVisible());
    EXPECT_FALSE(w.Frame_QuestionQuesToAns->isVisible());
    EXPECT_EQ(
        Variables::GetSetting(Variables::SettingText, "General", "QuestionsToAnswerView", "").toString(),
        "1");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveQuestionToAnswerNode, "term"), "b");

    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    EXPECT_TRUE(w.Frame_QuestionQuesToAns->isVisible());
    EXPECT_FALSE(w.Frame_Question2->isVisible());
    EXPECT_EQ(
        Variables::GetSetting(Variables::SettingText, "General", "QuestionsToAnswerView", "").toString(),
        "0");
    // Toggling back saves "0" and keeps row 1 current.
    EXPECT_EQ(ListRows::ListIndex(w.ListBox_DownloadedQuestions), 1);
}

// ---- History pages ----

TEST_F(PagesWindow, DeletingSelectedEntriesLeavesTheRowInTheirPlaceCurrent) {
    // Ten questions t0..t9 with identifiers 100..109.
    QString questions;
    for (int i = 0; i < 10; ++i)
        questions += Q("<term>t" + QString::number(i) + "</term>" + Pair + "<treva_id>" +
                       QString::number(100 + i) + "</treva_id>");
    WriteArchive("MyQuestions.xml", questions);
    // View "1" is the table view, in which the question frame is hidden.
    EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", "1"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(2);
    QTreeWidget* list = w.ListBox_MyQuestions;
    ASSERT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    ASSERT_FALSE(w.Frame_QuestionMyQues->isVisible());

    // Rows 2, 5 and 7 (ids 102, 105, 107) are chosen with Ctrl+clicks.
    ClickRow(list, 2);
    ClickRow(list, 5, Qt::ControlModifier);
    ClickRow(list, 7, Qt::ControlModifier);
    // Both No and Cancel keep all ten rows.
    for (QMessageBox::StandardButton refusal : {QMessageBox::No, QMessageBox::Cancel}) {
        ModalAnswer answer(refusal);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(list->topLevelItemCount(), 10);
    }
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    const QStringList kept = {"100", "101", "103", "104", "106", "108", "109"};
    EXPECT_EQ(Column(list, 5), kept);
    EXPECT_EQ(Identifiers(w.MyQuestionsNode), kept);
    // Row 2 is now 103, the row that took the first deleted row's place, and it is the only one
    // chosen.
    EXPECT_EQ(ListRows::ListIndex(list), 2);
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>({list->topLevelItem(2)}));

    // Back in the detail view the current row's entry is shown.
    QTest::mouseClick(w.CommandButton_ToggleViewMyQues, Qt::LeftButton);
    EXPECT_TRUE(w.Frame_QuestionMyQues->isVisible());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveMyQuestionNode, "treva_id"), "103");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "MyQuestionsView", "").toString(),
              "0");

    // In the detail view the last two rows deleted leave the new last row current and shown.
    ClickRow(list, 6);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
    }
    ClickRow(list, 5);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
    }
    EXPECT_EQ(ListRows::ListIndex(list), 4);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveMyQuestionNode, "treva_id"), "106");
}

TEST_F(PagesWindow, DeletingARowWhoseIdentifierRepeatsRemovesItsOwnQuestion) {
    // Three questions share `treva_id` 5, so deletion cannot find its question by identifier
    // alone.
    WriteArchive("MyQuestions.xml", Q("<term>a</term>" + Pair + "<treva_id>1</treva_id>") +
                                        Q("<term>b</term>" + Pair + "<treva_id>5</treva_id>") +
                                        Q("<term>c</term>" + Pair + "<treva_id>5</treva_id>") +
                                        Q("<term>d</term>" + Pair + "<treva_id>5</treva_id>"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", "1"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(2);
    QTreeWidget* list = w.ListBox_MyQuestions;

    // Rows 0 ("a") and 2 ("c") are chosen. If the delete went by identifier, "c" could take "b" or
    // "d" with it; "b" and "d" must remain.
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    QStringList terms;
    for (QDomElement q = w.MyQuestionsNode.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        terms << DOM_XML_parser::GetXMLValue(q, "term");
    EXPECT_EQ(terms, QStringList({"b", "d"}));
    EXPECT_EQ(Column(list, 0), QStringList({"b", "d"}));
    EXPECT_EQ(ListRows::ListIndex(list), 0);
}

// An archive that holds an identifier twice (filed so before it was merged): each row shows its own
// question, the one a delete of that row removes.
TEST_F(PagesWindow, TheRowOfARepeatedIdentifierShowsTheQuestionItsDeleteRemoves) {
    // Two questions with the same identifier; each row must map to its own element.
    WriteArchive("MyQuestions.xml", Q("<term>first</term>" + Pair + "<treva_id>5</treva_id>") +
                                        Q("<term>second</term>" + Pair + "<treva_id>5</treva_id>"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(2);
    QTreeWidget* list = w.ListBox_MyQuestions;
    ClickRow(list, 0);
    ClickRow(list, 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveMyQuestionNode, "term"), "second");
    ClickRow(list, 0);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveMyQuestionNode, "term"), "first");

    ClickRow(list, 1);
    // The element shown for row 1 is kept so that, after the delete, its missing parent proves it
    // was the one removed.
    const QDomElement shown = w.ActiveMyQuestionNode;
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(w.CommandButton_DeleteMyQues, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    EXPECT_TRUE(shown.parentNode().isNull()) << "the question shown is the one deleted";
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.MyQuestionsNode, "question/term"), "first");
}

TEST_F(PagesWindow, TheListIsAsWideAsItsViewAndTheWindowAsk) {
    WriteArchive("MyAnswers.xml", Q("<term>a</term><treva_id>1</treva_id>"));
    TrevaMain& w = Start();
    // The window is doubled so that width limits set by the window's size are not the ones that
    // decide.
    w.resize(2 * w.width(), 2 * w.height());
    QApplication::processEvents();
    // `FormDesign::Pixels` turns design units into pixels for this window. The list is 280 units
    // wide in one view and 1232 in the other, within 1 px for rounding.
    const FormDesign design(&w);
    w.SetViewMyAns();
    EXPECT_NEAR(w.ListBox_MyAnswers->width(), design.Pixels(280), 1);
    QTest::mouseClick(w.CommandButton_ToggleViewMyAns, Qt::LeftButton);
    EXPECT_NEAR(w.ListBox_MyAnswers->width(), design.Pixels(1232), 1);
}

// Two entries per history list, so the double-click on row 1 tests a row other than the first.
TEST_F(PagesWindow, ADoubleClickOnAHistoryListOpensTheSelectedEntriesDetails) {
    WriteArchive("MyQuestions.xml",
                 Q("<term>a</term><treva_id>1</treva_id>") + Q("<term>b</term><treva_id>2</treva_id>"));
    WriteArchive("MyAnswers.xml",
                 Q("<term>c</term><treva_id>3</treva_id>") + Q("<term>d</term><treva_id>4</treva_id>"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(2);
    const struct {
        int page;
        QTreeWidget* list;
        // Each list's details come with their own mode and the document their entries belong to.
        quint8 mode; // 0: the selected own questions, 2: the selected own answers
        const QDomDocument& document;
    } cases[] = {
        {0, w.ListBox_MyQuestions, 0, w.DOMMyQuestions},
        {1, w.ListBox_MyAnswers, 2, w.DOMMyAnswers},
    };
    for (const auto& c : cases) {
        w.MultiPage_MyHistory->setCurrentIndex(c.page);
        ClickRow(c.list, 1);
        const QRect row = c.list->visualItemRect(c.list->topLevelItem(1));
        QTest::mouseDClick(c.list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 5, row.center().y()));
        ASSERT_EQ(dialogs.details.size(), 1) << c.list->objectName().toStdString();
        EXPECT_EQ(dialogs.details[0].Mode, c.mode);
        EXPECT_EQ(dialogs.details[0].SourceDOM, c.document);
        // Cleared so the next list's check starts from zero.
        dialogs.details.clear();
    }
}

// Every opener of details acts on the rows chosen: a current row whose choice was taken away
// (Ctrl+click) opens nothing, on every page, by its button or by a double-click.
TEST_F(PagesWindow, NoDetailsOpenWithoutAChosenRow) {
    // Every list gets two rows, so row 1 can be picked on each page.
    WriteArchive("NewQuestions.xml", Q("<term>n1</term>" + Pair) + Q("<term>n2</term>" + Pair));
    WriteArchive("MyQuestions.xml",
                 Q("<term>a</term><treva_id>1</treva_id>") + Q("<term>b</term><treva_id>2</treva_id>"));
    WriteArchive("MyAnswers.xml",
                 Q("<term>c</term><treva_id>3</treva_id>") + Q("<term>d</term><treva_id>4</treva_id>"));
    WriteArchive("QuestionsToAnswer.xml", Q("<term>e</term>" + Pair + "<treva_id>5</treva_id>") +
                                              Q("<term>f</term>" + Pair + "<treva_id>6</treva_id>"));
    TrevaMain& w = Start();
    // A double-click as the desktop delivers it: press, release, then the double-click in place of
    // the second press.
    const auto doubleClick = [](QTreeWidget* list, Qt::KeyboardModifiers modifiers) {
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        const QPoint at(row.left() + 5, row.center().y());
        QWidget* viewport = list->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, modifiers, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &second);
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, at);
    };
    const struct {
        const char* name;
        int page;
        int historyPage;
        QTreeWidget* list;
        QPushButton* button; // none: the double-click opens
    } cases[] = {
        {"new questions, double-click", 0, 0, w.ListBox_Questions, nullptr},
        {"downloaded questions, double-click", 1, 0, w.ListBox_DownloadedQuestions, nullptr},
        {"downloaded questions, Answer", 1, 0, w.ListBox_DownloadedQuestions, w.CommandButton_Answer},
        {"own questions, View selected", 2, 0, w.ListBox_MyQuestions, w.CommandButton_ViewSelectedMyQues},
        {"own questions, double-click", 2, 0, w.ListBox_MyQuestions, nullptr},
        {"own answers, View selected", 2, 1, w.ListBox_MyAnswers, w.CommandButton_ViewSelectedMyAns},
        {"own answers, double-click", 2, 1, w.ListBox_MyAnswers, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.MultiPage1->setCurrentIndex(c.page);
        w.MultiPage_MyHistory->setCurrentIndex(c.historyPage);
        for (const bool chosen : {true, false}) {
            // Ten-second gaps keep every pick from counting as a quick second pick, so only the
            // button or double-click under test can open anything.
            clock += 10000;
            ClickRow(c.list, 1);
            clock += 10000;
            if (!chosen) {
                // The only chosen row loses its choice and stays current; a double-click does the
                // same with its first press.
                if (c.button != nullptr)
                    ClickRow(c.list, 1, Qt::ControlModifier);
            }
            if (c.button != nullptr) {
                ASSERT_EQ(ListRows::SelectedRows(c.list).isEmpty(), !chosen);
                QTest::mouseClick(c.button, Qt::LeftButton);
            } else {
                doubleClick(c.list, chosen ? Qt::NoModifier : Qt::ControlModifier);
                ASSERT_EQ(ListRows::SelectedRows(c.list).isEmpty(), !chosen);
            }
            EXPECT_EQ(ListRows::ListIndex(c.list), 1);
            // Details and answer dialogs are added, because "Answer" requests the answer dialog
            // rather than details.
            EXPECT_EQ(dialogs.details.size() + dialogs.answerDialogs, chosen ? 1 : 0) << chosen;
            dialogs.details.clear();
            dialogs.answerDialogs = 0;
        }
    }
}

// Every action and opener of every list takes the rows chosen: once the shown row's choice is
// taken away (Ctrl+click) and no other row is chosen, no road acts on it or opens anything for
// it, neither a button nor a key nor the quick second pick. Each road is first taken with the row
// chosen, where it acts (asks, opens, deletes).
TEST_F(PagesWindow, NoRoadActsOnAShownRowWhoseChoiceWasTakenAway) {
    // A complete draft makes deletes on the answering page ask first and makes Answer an edit, so
    // each road has something visible to do.
    const QString draft = "<my_answer><answer_term>a</answer_term><answer_explanation>e</answer_explanation>"
                          "<reply_confidence>3</reply_confidence></my_answer>";
    // Called before every start, so rows deleted or moved by an earlier road do not carry over.
    const auto write = [&] {
        WriteArchive("NewQuestions.xml", Q("<term>n1</term>" + Pair + "<searched>1</searched>") +
                                             Q("<term>n2</term>" + Pair + "<searched>1</searched>"));
        WriteArchive("MyQuestions.xml",
                     Q("<term>a</term><treva_id>1</treva_id>") + Q("<term>b</term><treva_id>2</treva_id>"));
        WriteArchive("MyAnswers.xml",
                     Q("<term>c</term><treva_id>3</treva_id>") + Q("<term>d</term><treva_id>4</treva_id>"));
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<term>e</term>" + Pair + "<treva_id>5</treva_id>" + draft) +
                         Q("<term>f</term>" + Pair + "<treva_id>6</treva_id>" + draft));
    };
    struct Road {
        const char* name;
        int page;
        int historyPage;
        // Pointers to members, because every pass builds a new window and the roads must be bound
        // to it there.
        QTreeWidget* TrevaMain::*list;
        std::function<void(TrevaMain&)> take;
        bool classicView = false;
    };
    // Turns a button member into an action that clicks that button on the window passed in.
    const auto click = [](QPushButton* TrevaMain::*button) {
        return [button](TrevaMain& w) { QTest::mouseClick(w.*button, Qt::LeftButton); };
    };
    const Road roads[] = {
        {"asking list, Details", 0, 0, &TrevaMain::ListBox_Questions,
         click(&TrevaMain::CommandButton_DetailsAsk)},
        {"asking list, Delete key", 0, 0, &TrevaMain::ListBox_Questions,
         [](TrevaMain& w) { QTest::keyClick(w.ListBox_Questions, Qt::Key_Delete); }},
        {"asking list, Move to archive", 0, 0, &TrevaMain::ListBox_Questions,
         [](TrevaMain& w) { w.MoveToArchive(); }},
        {"asking list, Edit", 0, 0, &TrevaMain::ListBox_Questions,
         click(&TrevaMain::CommandButton_EditQuestion)},
        {"answering page, Delete", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         click(&TrevaMain::CommandButton_Delete)},
        {"answering page, More", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         click(&TrevaMain::CommandButton_MoreQuesToAns)},
        {"answering page, More of the classic view", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         click(&TrevaMain::CommandButton_More), true},
        {"answering page, Answer", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         click(&TrevaMain::CommandButton_Answer)},
        {"answering page, the Answer shortcut", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         [](TrevaMain& w) {
             // The shortcuts' key codes come with the desktop integration; the key presses the
             // button whether it is offered or not.
             DesktopIntegration desktop(w, KeyEventsCode::FormSources(), nullptr);
             // The integration lives only inside this lambda, so the window's pointer to it is set
             // to null again before it is destroyed.
             w.SetDesktopDialogs(&desktop);
             w.ListBox_DownloadedQuestions->setFocus();
             // F8 is sent to the list while it has focus.
             QTest::keyClick(w.ListBox_DownloadedQuestions, Qt::Key_F8);
             w.SetDesktopDialogs(nullptr);
         }},
        {"answering page, Search", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         click(&TrevaMain::CommandButton_SearchQuesToAns)},
        {"answering page, quick search", 1, 0, &TrevaMain::ListBox_DownloadedQuestions,
         click(&TrevaMain::CommandButton_QuickSearchQuesToAns)},
        {"own questions, Delete", 2, 0, &TrevaMain::ListBox_MyQuestions,
         click(&TrevaMain::CommandButton_DeleteMyQues)},
        {"own questions, More", 2, 0, &TrevaMain::ListBox_MyQuestions,
         click(&TrevaMain::CommandButton_MoreMyQues)},
        {"own answers, Delete", 2, 1, &TrevaMain::ListBox_MyAnswers,
         click(&TrevaMain::CommandButton_DeleteMyAns)},
        {"own answers, More", 2, 1, &TrevaMain::ListBox_MyAnswers,
         click(&TrevaMain::CommandButton_MoreMyAns)},
    };
    for (const Road& road : roads) {
        for (const bool chosen : {true, false}) {
            SCOPED_TRACE(std::string(road.name) + (chosen ? ", chosen" : ", choice taken away"));
            main.reset();
            write();
            EXPECT_TRUE(
                Variables::SaveSetting("General", "QuestionsToAnswerView", road.classicView ? "1" : "0"));
            TrevaMain& w = Start();
            // A search goes nowhere: nothing listens there.
            w.TrevaServer = "127.0.0.1:" + QString::number(LoopbackHttpServer::refusedPort());
            w.MultiPage1->setCurrentIndex(road.page);
            w.MultiPage_MyHistory->setCurrentIndex(road.historyPage);
            // Each road names a member, read here from the window this pass built.
            QTreeWidget* list = w.*road.list;
            clock += 10000;
            ClickRow(list, 1);
            if (!chosen) {
                clock += 10000;
                ClickRow(list, 1, Qt::ControlModifier);
            }
            ASSERT_EQ(ListRows::SelectedRows(list).isEmpty(), !chosen);
            ASSERT_EQ(ListRows::ListIndex(list), 1);

            // Answering No counts a confirmation as acting while keeping the data as it was.
            EveryBox declined(QMessageBox::No);
            road.take(w);
            QApplication::processEvents();
            // A road acted if it opened details or the answer dialog, showed any box, changed the
            // row count, or started editing. Chosen, at least one of these must happen; with the
            // choice taken away, none.
            const int acted = int(dialogs.details.size()) + dialogs.answerDialogs + declined.windows +
                              (list->topLevelItemCount() != 2 ? 1 : 0) + (Editing(w) ? 1 : 0);
            EXPECT_EQ(acted > 0, chosen)
                << "details " << dialogs.details.size() << ", answer " << dialogs.answerDialogs
                << ", windows " << declined.windows << ", rows " << list->topLevelItemCount();
            dialogs.details.clear();
            dialogs.answerDialogs = 0;
        }
    }
}

// A history page's commands on its chosen rows, and the asking page's details of the shown row,
// can be pressed only while a row is chosen: on the start, once the shown row's choice is taken
// away (Ctrl+click) and again once it is chosen, in either view, and once every row is deleted.
TEST_F(PagesWindow, TheCommandsOnTheChosenRowsAreOffWhileNoneIsChosen) {
    const struct {
        const char* name;
        int page;
        int historyPage;
        // `view` is the value saved under `viewSetting` for that case.
        const char* viewSetting; // the history page's view: detail (0) or table (1)
        const char* view;
        QTreeWidget* TrevaMain::*list;
        // Each case lists the buttons that act on chosen rows and must be on exactly while one is
        // chosen.
        QList<QPushButton * TrevaMain::*> commands;
        QPushButton* TrevaMain::*deleteButton;
    } cases[] = {
        {"own questions",
         2,
         0,
         "MyQuestionsView",
         "0",
         &TrevaMain::ListBox_MyQuestions,
         {&TrevaMain::CommandButton_DeleteMyQues, &TrevaMain::CommandButton_MoreMyQues,
          &TrevaMain::CommandButton_UpdateItems1},
         &TrevaMain::CommandButton_DeleteMyQues},
        {"own questions, table",
         2,
         0,
         "MyQuestionsView",
         "1",
         &TrevaMain::ListBox_MyQuestions,
         {&TrevaMain::CommandButton_DeleteMyQues, &TrevaMain::CommandButton_ViewSelectedMyQues,
          &TrevaMain::CommandButton_UpdateItems1},
         &TrevaMain::CommandButton_DeleteMyQues},
        {"own answers",
         2,
         1,
         "MyAnswersView",
         "0",
         &TrevaMain::ListBox_MyAnswers,
         {&TrevaMain::CommandButton_DeleteMyAns, &TrevaMain::CommandButton_MoreMyAns,
          &TrevaMain::CommandButton_UpdateItems2},
         &TrevaMain::CommandButton_DeleteMyAns},
        {"own answers, table",
         2,
         1,
         "MyAnswersView",
         "1",
         &TrevaMain::ListBox_MyAnswers,
         {&TrevaMain::CommandButton_DeleteMyAns, &TrevaMain::CommandButton_ViewSelectedMyAns,
          &TrevaMain::CommandButton_UpdateItems2},
         &TrevaMain::CommandButton_DeleteMyAns},
        {"asking list",
         0,
         0,
         "MyQuestionsView",
         "0",
         &TrevaMain::ListBox_Questions,
         {&TrevaMain::CommandButton_DetailsAsk, &TrevaMain::CommandButton_DeleteRequest},
         &TrevaMain::CommandButton_DeleteRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        WriteArchive("NewQuestions.xml", Q("<term>n1</term>" + Pair) + Q("<term>n2</term>" + Pair));
        WriteArchive("MyQuestions.xml",
                     Q("<term>a</term><treva_id>1</treva_id>") + Q("<term>b</term><treva_id>2</treva_id>"));
        WriteArchive("MyAnswers.xml",
                     Q("<term>c</term><treva_id>3</treva_id>") + Q("<term>d</term><treva_id>4</treva_id>"));
        EXPECT_TRUE(Variables::SaveSetting("General", c.viewSetting, c.view));
        // Every other pair of cases in German.
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number((&c - cases) / 2 % 2)));
        TrevaMain& w = Start();
        w.MultiPage1->setCurrentIndex(c.page);
        w.MultiPage_MyHistory->setCurrentIndex(c.historyPage);
        QApplication::processEvents();
        QTreeWidget* list = w.*c.list;
        const auto expectOffered = [&](bool offered, const char* when) {
            ASSERT_EQ(!ListRows::SelectedRows(list).isEmpty(), offered) << when;
            for (QPushButton* TrevaMain::*command : c.commands)
                EXPECT_EQ((w.*command)->isEnabled(), offered)
                    << (w.*command)->objectName().toStdString() << ", " << when;
        };
        // At start the buttons must agree with whatever the list has chosen, since the test does
        // not fix that state.
        expectOffered(!ListRows::SelectedRows(list).isEmpty(), "started");
        clock += 10000;
        ClickRow(list, 1);
        expectOffered(true, "chosen");
        clock += 10000;
        // Ctrl+click on the only chosen row takes its choice away; a second Ctrl+click chooses it
        // again.
        ClickRow(list, 1, Qt::ControlModifier);
        expectOffered(false, "choice taken away");
        Grab(&w, QString("none-chosen-%1").arg(&c - cases));
        clock += 10000;
        ClickRow(list, 1, Qt::ControlModifier);
        expectOffered(true, "chosen again");
        if (list == w.ListBox_Questions) {
            // Ctrl with an arrow moves the current row alone: the row chosen stays chosen, and
            // the commands on it stay on.
            for (const bool away : {true, false}) {
                // Ctrl+Up makes row 0 current without choosing it, and Ctrl+Down returns to row 1.
                // Row 1 stays chosen throughout.
                QTest::keyClick(list, away ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
                ASSERT_EQ(ListRows::ListIndex(list), away ? 0 : 1);
                ASSERT_EQ(ListRows::SelectedRows(list), QList<int>{1});
                EXPECT_EQ(ListRows::ChosenRow(list), 1) << away;
                EXPECT_TRUE(w.CommandButton_DetailsAsk->isEnabled()) << away;
                EXPECT_TRUE(w.CommandButton_DeleteRequest->isEnabled()) << away;
            }
        }

        // Every row deleted, one after the other.
        for (int left = 2; left > 0; --left) {
            EveryBox yes(QMessageBox::Yes);
            QTest::mouseClick(w.*c.deleteButton, Qt::LeftButton);
            ASSERT_EQ(list->topLevelItemCount(), left - 1);
        }
        expectOffered(false, "every row deleted");
    }
}

// The asking page's Edit edits the question shown while the user has its row chosen: once a
// Ctrl+click took the choice away it is off and edits nothing, and an arrow key that chooses
// another row offers it for the question that row shows.
TEST_F(PagesWindow, EditTakesTheShownQuestionOnlyWhileItsRowIsChosen) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        main.reset();
        WriteArchive("NewQuestions.xml", Q("<term>n1</term>" + Pair) + Q("<term>n2</term>" + Pair));
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        TrevaMain& w = Start();
        w.MultiPage1->setCurrentIndex(0);
        QApplication::processEvents();
        QTreeWidget* list = w.ListBox_Questions;
        clock += 10000;
        ClickRow(list, 1);
        // Row 1 is shown, so Edit is visible and enabled.
        ASSERT_EQ(w.TextBox_QuestionNewQues->isVisible(), true);
        ASSERT_TRUE(w.CommandButton_EditQuestion->isVisible());
        EXPECT_TRUE(w.CommandButton_EditQuestion->isEnabled());

        clock += 10000;
        ClickRow(list, 1, Qt::ControlModifier);
        ASSERT_EQ(ListRows::ChosenRow(list), -1);
        EXPECT_FALSE(w.CommandButton_EditQuestion->isEnabled());
        // The click on the disabled button is ignored by Qt. The direct call of the handler checks
        // that the handler itself refuses when no row is chosen.
        QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
        EXPECT_FALSE(Editing(w));
        w.CommandButton_EditQuestion_Click();
        EXPECT_FALSE(Editing(w));
        Grab(&w, "asking-edit-unchosen");

        clock += 10000;
        // Up without Ctrl moves to row 0 and chooses it, so Edit is offered again and loads "n1"
        // into the entry.
        QTest::keyClick(list, Qt::Key_Up);
        QApplication::processEvents();
        ASSERT_EQ(ListRows::ChosenRow(list), 0);
        EXPECT_TRUE(w.CommandButton_EditQuestion->isEnabled());
        QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
        EXPECT_TRUE(Editing(w));
        EXPECT_EQ(w.TextBox_TermAsked->text(), "n1");
    }
}

// Ctrl with an arrow key moves the asking list's current row alone: the question chosen and shown
// stays chosen, and Details and Edit act on it.
TEST_F(PagesWindow, CtrlWithAnArrowLeavesTheShownQuestionsCommandsOn) {
    TrevaMain& w = StartWithTwoNewQuestions();
    QTreeWidget* list = w.ListBox_Questions;
    ClickRow(list, 1);
    ASSERT_EQ(w.ActiveNewQuestionNode.firstChildElement("term").text(), "beta");
    // Up, Down, Up leaves row 0 current while row 1, "beta", stays chosen and shown.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(list, key, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(ListRows::ChosenRow(list), 1);
        EXPECT_TRUE(w.CommandButton_DetailsAsk->isEnabled());
        EXPECT_TRUE(w.CommandButton_EditQuestion->isEnabled());
    }
    ASSERT_EQ(ListRows::ListIndex(list), 0);
    Grab(&w, "asking-ctrl-arrow");
    clock += 10000;
    // Details and Edit act on the chosen question "beta", not on the current row 0.
    QTest::mouseClick(w.CommandButton_DetailsAsk, Qt::LeftButton);
    ASSERT_EQ(dialogs.details.size(), 1);
    EXPECT_EQ(dialogs.details[0].QuestionNode.firstChildElement("term").text(), "beta");
    QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
    EXPECT_TRUE(Editing(w));
    EXPECT_EQ(w.TextBox_TermAsked->text(), "beta");
}

// The quick second pick of the asking list is a pick of the row chosen: a Ctrl+click that takes
// the shown row's choice away at once opens nothing, and neither does a click that chooses it
// again.
TEST_F(PagesWindow, TheQuickPickOpensNothingForARowWhoseChoiceIsTakenAway) {
    TrevaMain& w = StartWithTwoNewQuestions();
    ClickRow(w.ListBox_Questions, 1);
    ASSERT_EQ(w.ActiveNewQuestionNode.firstChildElement("term").text(), "beta");
    // Each pick comes 50 ms after the one before, so each is inside the quick window.
    clock += 50;
    // The Ctrl+click takes the choice away and opens nothing.
    ClickRow(w.ListBox_Questions, 1, Qt::ControlModifier);
    ASSERT_TRUE(ListRows::SelectedRows(w.ListBox_Questions).isEmpty());
    EXPECT_TRUE(dialogs.details.isEmpty());
    clock += 50;
    // The click that chooses the row again opens nothing either. Only the next quick pick of the
    // now chosen row opens the details.
    ClickRow(w.ListBox_Questions, 1);
    ASSERT_EQ(ListRows::SelectedRows(w.ListBox_Questions), QList<int>{1});
    EXPECT_TRUE(dialogs.details.isEmpty());
    // Chosen and picked again at once, it opens them.
    clock += 50;
    ClickRow(w.ListBox_Questions, 1);
    EXPECT_EQ(dialogs.details.size(), 1);
}

TEST_F(PagesWindow, AnEntryWithoutIdentifierIsFoundAgainOnEveryClick) {
    // "b" and "c" have no identifier, so the row, not an id, must find their entries.
    WriteArchive("MyQuestions.xml",
                 Q("<term>a</term><treva_id>900</treva_id>") + Q("<term>b</term>") + Q("<term>c</term>"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(2);
    // Picks 2, 1, 0, 1 in two rounds; for row r the shown term is 'a' + r, for example row 2 shows
    // "c".
    for (int round = 0; round < 2; ++round)
        for (int row : {2, 1, 0, 1}) {
            ClickRow(w.ListBox_MyQuestions, row);
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveMyQuestionNode, "term"), QString(QChar('a' + row)))
                << row;
        }
}

// ---- Profile and question-page buttons, text fields ----

TEST_F(PagesWindow, EachProfileButtonOpensItsOwnPagesMember) {
    // The same asker field carries 501 on the answering page, 11 on the own questions and nothing
    // on the own answers.
    WriteArchive("QuestionsToAnswer.xml", Q("<term>a</term><asker_id>501</asker_id><treva_id>77</treva_id>"));
    WriteArchive("MyQuestions.xml", Q("<term>m</term><asker_id>11</asker_id><treva_id>78</treva_id>"));
    WriteArchive("MyAnswers.xml", Q("<term>n</term><asker_id></asker_id><treva_id>79</treva_id>"));
    TrevaMain& w = Start();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QList<QUrl> opened;
    // URLs are recorded instead of reaching the desktop. Returning true reports each opening as
    // done.
    DesktopServices::SetUrlHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });

    {
        ModalAnswer yes(QMessageBox::Yes);
        // The opening is confirmed with Yes, and the URL's path ends in the asker's profile, 501.
        QTest::mouseClick(w.CommandButton_ViewAskerQuesToAns, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].path().endsWith("/profile/501")) << opened[0].toString().toStdString();

    // The guest id opens nothing but says so; an empty id does nothing at all.
    {
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(w.CommandButton_ViewAskerMyQues, Qt::LeftButton);
        EXPECT_TRUE(told.answered());
        EXPECT_EQ(told.text(), ModalAnswer::asShown(OwnText("ByNonMember")).replace("{p}", "\n"));
    }
    // An empty asker id neither opens a URL nor shows a box, so the count stays at 1.
    QTest::mouseClick(w.CommandButton_ViewAskerMyAns, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);

    // The question pages: each page's own question.
    for (QPushButton* button : {w.CommandButton_InternetQuesToAns, w.CommandButton_InternetMyAns}) {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
    }
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[1].toString().contains("77")) << opened[1].toString().toStdString();
    EXPECT_TRUE(opened[2].toString().contains("79")) << opened[2].toString().toStdString();
}

} // namespace
