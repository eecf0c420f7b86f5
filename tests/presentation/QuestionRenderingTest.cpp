/*
 * Tests how a question becomes view text with link commands (RenderQuestion), how it fills page
 * widgets (BuildQuestionRichText, ShowQuestionDetails, ShowGlossaryEntry), and how clicks on that
 * text run commands through ExecuteTextCommand. The fixture makes member 100 the viewer on a
 * FakeMainWindow. It also reroutes desktop URL opening into `opened`, so no browser starts and
 * tests can see which URLs were requested. Each render replaces the fixture's `doc`, and command
 * records must point into that document. Several tests feed hostile fields (megabyte strings, line
 * breaks, direction marks) and check that each stays one line and that the text after it reads on
 * normally.
 */
#include "presentation/QuestionRendering.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerRendering.h"
#include "presentation/NamedControls.h"
#include "presentation/TextView.h"
#include "presentation/ViewText.h"
#include "tests/presentation/AnswerWindowForm.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/Grab.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace Miscelleanous;

// Rendered text separates lines with CR, so tests split on it to index lines.
const QString CR = "\r";

// A question of member 200, sent, with a note; member 100 looks at it.
const char* const SentQuestion =
    "<question asker_id=\"200\"><asker_name>Anna &amp; Co</asker_name>"
    "<time_asked>2004-05-03 10:20:00</time_asked><treva_id>5001</treva_id><charset>utf-16</charset>"
    "<source_lang>eng</source_lang><target_lang>deu</target_lang><explanation_lang>fra</explanation_lang>"
    "<field>3</field><special_field>Cardiology</special_field><level>pro</level>"
    "<term>heart</term><context>The heart&#13;&#10;beats.</context>"
    "<notes><note><charset>utf-16</charset><noter_name></noter_name><note_title>More</note_title>"
    "<note_text>Line one&#10;two</note_text><time_noted>2004-05-04 09:00:00</time_noted></note></notes>"
    "</question>";

class QuestionRenderingTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // Without the language table, codes such as eng would not render as English in the
        // expected strings.
        Language::FillLanguageTable(0, 0, true);
        main.account.UserId = "100";
        main.account.UserLevel = "2";
        context.MemberId = "100";
        context.TeamsNode = main.TeamsNode();
        // Returning true reports the URL as opened while only recording it. TearDown installs an
        // empty handler so later tests do not write into a destroyed fixture.
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        TrevaTest::TearDown();
    }

    QuestionRendering render(const QString& xml) {
        doc = Xml(xml);
        // The document is kept in `doc` so the element handles inside the commands stay valid and
        // can be compared with doc.documentElement().
        return RenderQuestion(doc.documentElement(), doc, &main, context);
    }

    // A view whose clicked links run as the main window runs them.
    void runLinksOf(TextView& view) {
        view.resize(500, 300);
        // MouseUp delivers the clicked text position and the view's commands. ExecuteTextCommand
        // then runs them against `main`, so any dialogs opened land in main.dialogs.
        QObject::connect(&view, &TextView::MouseUp, [this](qint32 position, const TextCommands& commands) {
            ExecuteTextCommand(position, commands, main);
        });
    }

    FakeMainWindow main;
    ViewContext context;
    QDomDocument doc;
    QStringList opened;
};

TEST_F(QuestionRenderingTest, SentQuestionOfAnotherMember) {
    const QuestionRendering r = render(SentQuestion);
    // With the default context the rules are 75, 50 and 100 characters, the same as the width-330,
    // 8-point case of RulesFollowWidthAndFont.
    const QString expected = "[Anna & Co] asked at 3 May 2004 10:20:" + CR + QString(75, '-') + CR +
                             "English > German (Medical - Cardiology) [Pro] {French}" + CR +
                             QString(50, '=') + CR + "heart" + CR + QString(50, '=') + CR + "The heart" + CR +
                             "beats." + CR + CR +
                             "-------------Note by Asker (4 May 2004 09:00)-------------" + CR +
                             "Title: More" + CR + "Line one" + CR + "two" + CR + "-------------End of note" +
                             QString(39, '-') + CR + QString(100, '-') + CR + "[REQUEST INFO]";
    EXPECT_EQ(r.Text, expected);
    EXPECT_EQ(r.AskerCaption, "Anna & Co");
    EXPECT_EQ(r.SourceLang, "eng");
    EXPECT_EQ(r.TargetLang, "deu");
    // Command 1 is the asker link and spans the bracketed name: 9 characters plus two brackets
    // gives the range 0 to 11.
    ASSERT_EQ(r.Commands.size(), 11);
    EXPECT_EQ(r.Commands[1].Action, Actions::ViewUser);
    EXPECT_EQ(r.Commands[1].UserID, "200");
    EXPECT_EQ(r.Commands[1].Start, 0);
    EXPECT_EQ(r.Commands[1].End, 11);
    EXPECT_EQ(r.Commands[2].Action, Actions::RequestInfo);
    // "[REQUEST INFO]" is 14 characters, so this link covers exactly the last 14 characters of the
    // text.
    EXPECT_EQ(r.Commands[2].Start, r.Text.size() - 14);
    EXPECT_EQ(r.Commands[2].End, r.Text.size());
    EXPECT_EQ(r.Commands[2].QuestionNode, doc.documentElement());
    EXPECT_EQ(r.Commands[2].Dialog, &main);
    // Commands 0, 3 and 10 carry no action. Only 1 and 2 are links in this rendering.
    for (int i : {0, 3, 10})
        EXPECT_TRUE(r.Commands[i].Action.isEmpty());
}

TEST_F(QuestionRenderingTest, OwnQuestionOffersToSendInformation) {
    // When the viewer's id equals asker_id 200, the closing link becomes SEND INFO instead of
    // REQUEST INFO.
    context.MemberId = "200";
    const QuestionRendering r = render(SentQuestion);
    EXPECT_TRUE(r.Text.endsWith(CR + "[SEND INFO]"));
    EXPECT_EQ(r.Commands[2].Action, Actions::SendInfo);
}

// A member not known yet (after another login, until the service names him) may be the asker or
// not: neither link is offered.
TEST_F(QuestionRenderingTest, AMemberNotKnownYetIsOfferedNoInformationLink) {
    context.MemberId = "";
    const QuestionRendering r = render(SentQuestion);
    // With an empty id the text stops at the note's end rule. Both the 100-dash rule and the link
    // line are left out, and command 2 carries no action.
    EXPECT_TRUE(r.Text.endsWith("-------------End of note" + QString(39, '-'))) << r.Text.toStdString();
    EXPECT_TRUE(r.Commands[2].Action.isEmpty());
}

TEST_F(QuestionRenderingTest, UnsentQuestionsSayHowFarTheyGot) {
    const struct {
        const char* extra;
        const char* start;
    } cases[] = {
        {"", "Neither searched, nor sent as Treva question"},
        {"<searched>1</searched>", "Searched - no results"},
        {"<searched>1</searched><search_results/>", "Searched - with results"},
    };
    for (const auto& c : cases) {
        const QuestionRendering r = render(
            QString("<question><term>house</term><source_lang>eng</source_lang>%1</question>").arg(c.extra));
        EXPECT_TRUE(r.Text.startsWith(QString(c.start) + CR)) << r.Text.toStdString();
        for (const TextCommand& command : r.Commands)
            EXPECT_TRUE(command.Action.isEmpty());
    }
}

TEST_F(QuestionRenderingTest, GuestQuestionLinksToTheGuestMessage) {
    const QuestionRendering r =
        render("<question><asker_id>11</asker_id><time_asked>2004-05-03 10:20:00</time_asked>"
               "<term>x</term></question>");
    // The fixture renders asker_id 11 as [Guest]. The link still carries the id, but AskerCaption
    // stays empty.
    EXPECT_TRUE(r.Text.startsWith("[Guest] asked at ")) << r.Text.toStdString();
    EXPECT_EQ(r.Commands[1].UserID, "11");
    EXPECT_EQ(r.AskerCaption, "");

    ModalAnswer box(QMessageBox::Ok);
    // Position 3 lies inside the guest link. The click answers with a message box that ModalAnswer
    // closes with OK, and no URL is opened.
    ExecuteTextCommand(3, r.Commands, main);
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "This question was posted by a guest. There is no profile page at Morvane.");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(QuestionRenderingTest, RulesFollowWidthAndFont) {
    const struct {
        double width;
        double font;
        int dashes, equals, long_;
    } cases[] = {
        {330, 8, 75, 50, 100},
        {412.5, 8, 94, 62, 125}, // 93.75 up, 62.5 to the even neighbour
        {660, 8, 150, 100, 200},
        {330, 16, 38, 25, 50}, // 37.5 to the even neighbour
    };
    for (const auto& c : cases) {
        context.ViewWidth = c.width;
        context.FontSize = c.font;
        const QStringList lines = render(SentQuestion).Text.split(CR);
        EXPECT_EQ(lines[1], QString(c.dashes, '-')) << c.width << " " << c.font;
        EXPECT_EQ(lines[3], QString(c.equals, '=')) << c.width << " " << c.font;
        // The long rule is the second-to-last line, directly above the link line.
        EXPECT_EQ(lines[lines.size() - 2], QString(c.long_, '-')) << c.width << " " << c.font;
    }
}

TEST_F(QuestionRenderingTest, RulesNeverBreakOverALine) {
    context.ViewWidth = 660;
    // At width 660 the rules would be 150 and 100. The given per-line counts of 120 and 70 take
    // precedence.
    context.DashesPerLine = 120;
    context.EqualsPerLine = 70;
    const QStringList lines = render(SentQuestion).Text.split(CR);
    EXPECT_EQ(lines[1], QString(120, '-'));
    EXPECT_EQ(lines[3], QString(70, '='));
}

// A view filled before it is first shown (a page not yet opened) gets rules as wide as the view,
// each on one line of it.
TEST_F(QuestionRenderingTest, RulesOfAViewNotYetShownFillOneLineOfIt) {
    QWidget window;
    TextView view(&window);
    view.setGeometry(0, 0, 700, 300);
    doc = Xml(SentQuestion);
    // The context is taken from the view itself before it is ever shown. The window is shown only
    // after the content is set.
    const ViewContext wide = ContextOf(main, &view);
    const QuestionRendering r = RenderQuestion(doc.documentElement(), doc, &main, wide);
    view.SetContent(r.Text, r.Commands);
    window.resize(720, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int rules = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        // A line counts as a rule only if it has at least 10 characters, all equal to its first
        // one.
        if (line.size() < 10 || line.count(line[0]) != line.size())
            continue;
        ++rules;
        EXPECT_EQ(block.layout()->lineCount(), 1) << line.toStdString();
        // Wider than the few characters a view's unshown viewport would allow.
        EXPECT_GT(line.size(), 40) << line.toStdString();
    }
    // SentQuestion has four rules: the dash rule, the two equals rules around the term, and the
    // long closing rule.
    EXPECT_GE(rules, 4);
}

TEST_F(QuestionRenderingTest, AddressedQuestions) {
    // Gives the viewer team 7, named Legal, in the teams document that the context reads.
    DOM_XML_parser::SetXMLValue(main.teams, main.teams.documentElement(), "my_teams/team/id", 0, "7");
    DOM_XML_parser::SetXMLValue(main.teams, main.teams.documentElement(), "my_teams/team/name", 0, "Legal");
    const QString base = "<question><asker_id>200</asker_id><asker_name>A</asker_name>"
                         "<time_asked>2004-05-03 10:20:00</time_asked>%1</question>";
    const struct {
        const char* member;
        const char* addressed;
        const char* line;
    } cases[] = {
        {"100", "<restricted>1</restricted><individuals>#5#100#</individuals><teams>7</teams>",
         "This question was sent to you PERSONALLY !"},
        {"100", "<restricted>1</restricted><individuals>#5#</individuals><teams>3#7</teams>",
         "This question was sent to YOUR TEAM: Legal"},
        {"100", "<restricted>0</restricted><individuals>#100#</individuals>", nullptr},
        {"100", "<restricted>1</restricted><teams>3</teams>", nullptr},
        // Without an id of his own the member is addressed by nobody's list.
        {"", "<restricted>1</restricted><individuals>#5##6#</individuals>", nullptr},
    };
    for (const auto& c : cases) {
        context.MemberId = c.member;
        const QStringList lines = render(base.arg(c.addressed)).Text.split(CR);
        // An addressed line is the third line, followed by its own 75-dash rule. Otherwise the
        // third line is the language line, which starts with " > " because no source language is
        // set.
        if (c.line) {
            EXPECT_EQ(lines[2], c.line);
            EXPECT_EQ(lines[3], QString(75, '-'));
        } else {
            EXPECT_TRUE(lines[2].startsWith(" > ")) << lines[2].toStdString();
        }
    }
}

TEST_F(QuestionRenderingTest, PageViewGetsTextLinksAndGlossary) {
    TextView view;
    QLineEdit askerBox, timeBox, infoBox, glossaryBox;
    QPushButton askerButton;
    askerBox.setText("old");
    timeBox.setText("old");
    infoBox.setText("old");
    QFont font = view.font();
    font.setPointSizeF(8);
    view.setFont(font);
    // An 8-point font and a 330-point width reproduce the default context, so the rule below is
    // again 75 dashes.
    view.resize(NamedControls::ToPixels(&view, 330), 200);
    glossaryBox.resize(100, NamedControls::ToPixels(&glossaryBox, 30));

    doc = Xml(QString(SentQuestion)
                  .replace("</question>", "<term_gloss>heart</term_gloss>"
                                          "<answer_term_gloss>Herz</answer_term_gloss>"
                                          "<charset_gloss>utf-16</charset_gloss></question>"));
    QString source, target;
    // The 123 design height is scaled by main.scale. From 184.5 the glossary entry and its gap are
    // subtracted, as the check below shows.
    main.scale = 1.5;
    BuildQuestionRichText(main, doc.documentElement(), doc, &askerBox, &timeBox, &infoBox, &view,
                          &glossaryBox, 123, source, target, &askerButton);
    EXPECT_EQ(askerBox.text(), "Anna & Co");
    EXPECT_EQ(timeBox.text(), "");
    EXPECT_EQ(infoBox.text(), "");
    // Qt reads a single & on a button as a mnemonic marker, so the name's & is doubled there.
    EXPECT_EQ(askerButton.text(), "Anna && Co");
    EXPECT_EQ(source, "eng");
    EXPECT_EQ(target, "deu");
    EXPECT_TRUE(view.Text().startsWith("[Anna & Co] asked at"));
    EXPECT_EQ(view.Text().split(CR)[1], QString(75, '-'));
    EXPECT_EQ(view.Commands().size(), 11);
    EXPECT_EQ(glossaryBox.text(), "heart  >  Herz");
    // 1.5 x 123 less the entry's 30 points and a 7.5-point gap.
    EXPECT_NEAR(NamedControls::HeightPoints(&view), 1.5 * 123 - 30 - 7.5, 1);

    // A null question empties the view and the asker box.
    BuildQuestionRichText(main, QDomElement(), doc, &askerBox, &timeBox, &infoBox, &view, &glossaryBox, 123,
                          source, target, &askerButton);
    EXPECT_EQ(view.Text(), "");
    EXPECT_EQ(askerBox.text(), "");
}

// The asker box names the asker as the view's link does; the asker-history button passes it on.
TEST_F(QuestionRenderingTest, AskerBoxNamesTheAskerLikeTheView) {
    struct Case {
        QString asker;
        QString shown;
    };
    // A name wins over the bare id, id 11 shows as Guest, and no asker leaves the box empty. The
    // empty case skips the bracket check.
    const QList<Case> cases{
        {"<asker_id>200</asker_id><asker_name>Bea</asker_name>", "Bea"},
        {"<asker_id>200</asker_id>", "200"},
        {"<asker_id>11</asker_id>", "Guest"},
        {"", ""},
    };
    for (const Case& c : cases) {
        doc = Xml("<question>" + c.asker +
                  "<time_asked>2004-05-03 10:20:00</time_asked><term>t</term></question>");
        QLineEdit askerBox("old");
        TextView view;
        QString source, target;
        BuildQuestionRichText(main, doc.documentElement(), doc, &askerBox, nullptr, nullptr, &view, nullptr,
                              123, source, target, nullptr);
        EXPECT_EQ(askerBox.text(), c.shown) << c.asker.toStdString();
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(view.Text().startsWith("[" + c.shown + "]")) << c.asker.toStdString();
        }
    }
}

// A name, an id, a field or a time of a question or an answer is one line of its view, however long
// it is: with an asker, a special field and a note's writer and title of a megabyte, or each a
// letter with 40,000 accents, the question's view shows its term, context and note; with an
// answerer, a grade, references and a reviewer so, the answer's view shows the answer, its
// explanation and the review. The boxes and the links keep the names whole.
TEST_F(QuestionRenderingTest, ALongNameOrFieldIsOneLineOfTheViewAndHidesNothingAfterIt) {
    for (const QString& outside :
         {QString("Name").repeated(256 * 1024), "a" + QString(40000, QChar(0x0301))}) {
        SCOPED_TRACE(outside.size());
        doc = Xml("<question><asker_id>200</asker_id><time_asked>2004-05-03 10:20:00</time_asked>"
                  "<treva_id>5001</treva_id><source_lang>eng</source_lang><target_lang>deu</target_lang>"
                  "<field>3</field><level>pro</level><term>Herzklappe</term><context>Sie schlägt im Herzen."
                  "</context><notes><note><time_noted>2004-05-04 09:00:00</time_noted><note_text>Noch eins."
                  "</note_text></note></notes><answers><answer><answerer_id>300</answerer_id>"
                  "<time_posted>2004-05-03 12:05:00</time_posted><answer_term>heart valve</answer_term>"
                  "<answer_explanation>The valve in the heart.</answer_explanation><votes><vote>"
                  "<voter_id>301</voter_id><agreement>agree</agreement><comment>Exactly.</comment></vote>"
                  "</votes></answer></answers></question>");
        const QDomElement question = doc.documentElement();
        const QDomElement note = DOM_XML_parser::GetXMLNode(question, "notes/note");
        const QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
        const QDomElement vote = DOM_XML_parser::GetXMLNode(answer, "votes/vote");
        const struct {
            QDomElement node;
            const char* field;
        } fields[] = {{question, "asker_name"},    {question, "special_field"}, {note, "noter_name"},
                      {note, "note_title"},        {answer, "answerer_name"},   {answer, "grade"},
                      {answer, "reference_link1"}, {answer, "reference_link2"}, {vote, "voter_name"}};
        // Every listed field is overwritten with the same oversized text before rendering.
        for (const auto& [node, field] : fields)
            DOM_XML_parser::SetXMLValue(doc, node, field, DOM_XML_parser::WriteElement, outside);

        TextView questionView, answerView;
        QLineEdit askerBox, answererBox;
        askerBox.setReadOnly(true);
        answererBox.setReadOnly(true);
        QPushButton askerButton, answererButton;
        QString source, target;
        BuildQuestionRichText(main, question, doc, &askerBox, nullptr, nullptr, &questionView, nullptr, 123,
                              source, target, &askerButton);
        BuildAnswerRichText(main, doc, question, answer, {answer}, &answererBox, nullptr, &answerView, "eng",
                            "deu", &answererButton);
        const QString questionShown = questionView.toPlainText();
        for (const char* part : {"Herzklappe", "Sie schlägt im Herzen.", "Noch eins."})
            EXPECT_TRUE(questionShown.contains(QString::fromUtf8(part))) << part;
        const QString answerShown = answerView.toPlainText();
        for (const char* part : {"heart valve", "The valve in the heart.", "Exactly."})
            EXPECT_TRUE(answerShown.contains(QString::fromUtf8(part))) << part;
        // Each field shows a line of its text.
        EXPECT_LT(questionShown.size(), 5 * ShownText::LineBound);
        EXPECT_LT(answerShown.size(), 7 * ShownText::LineBound);
        // The view shows the name's bounded line in the brackets, while the link keeps id 200 and
        // the read-only boxes keep the full text.
        EXPECT_TRUE(questionShown.startsWith("[" + ShownText::Line(outside) + "]"));
        EXPECT_EQ(questionView.Commands()[1].UserID, "200");
        EXPECT_TRUE(ShownText::WholeText(&askerBox) == outside);
        EXPECT_TRUE(ShownText::WholeText(&answererBox) == outside);
    }
}

// A name or field that holds a line break (any of the characters at which a line surely breaks)
// stays one line wherever it is shown as one: the view's line of it and the asker's name button
// show the break as a blank, and the asker's box keeps the name whole.
TEST_F(QuestionRenderingTest, ANameOrFieldWithALineBreakIsOneLineOfTheView) {
    for (const QString& lineBreak :
         {QString("\r"), QString("\n"), QString("\r\n"), QString(QChar(0x2028)), QString(QChar(0x2029))}) {
        SCOPED_TRACE(lineBreak.toUtf8().toHex().toStdString());
        const QString name = QString::fromUtf8("Anna") + lineBreak + QString::fromUtf8("M\u00fcller");
        // Each break character becomes one blank, so CR LF leaves two blanks in the shown name.
        const QString shown =
            QString::fromUtf8("Anna") + QString(lineBreak.size(), u' ') + QString::fromUtf8("M\u00fcller");
        doc = Xml(SentQuestion);
        const QDomElement question = doc.documentElement();
        DOM_XML_parser::SetXMLValue(doc, question, "asker_name", DOM_XML_parser::WriteElement, name);
        DOM_XML_parser::SetXMLValue(doc, question, "special_field", DOM_XML_parser::WriteElement, name);
        TextView view;
        QLineEdit askerBox;
        askerBox.setReadOnly(true);
        QPushButton askerButton;
        QString source, target;
        BuildQuestionRichText(main, question, doc, &askerBox, nullptr, nullptr, &view, nullptr, 123, source,
                              target, &askerButton);
        const QString text = view.toPlainText();
        EXPECT_TRUE(text.startsWith("[" + shown + "] ")) << text.toStdString();
        // A field's CR LF is read as one break, a name is shown as given.
        const QString field = QString::fromUtf8("Anna M\u00fcller");
        // For CR LF the special field reads as a single blank between the words. The other breaks
        // match the shown name.
        EXPECT_TRUE(text.contains(" - " + (lineBreak.size() == 2 ? field : shown) + ") ["))
            << text.toStdString();
        EXPECT_TRUE(text.contains("heart"));
        EXPECT_EQ(ShownText::WholeText(&askerBox), name);
        // None of the four break characters may survive in the button caption.
        for (const QChar c : askerButton.text())
            EXPECT_FALSE(c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029));
        view.resize(420, 160);
        Grab(&view, "name-line-break-" + lineBreak.toUtf8().toHex());
    }
}

// A row that shows a name with a line break is one line high, as a row of a name without one is,
// whichever of the rows' doors it came through, and keeps the name whole where it keeps it.
TEST_F(QuestionRenderingTest, ARowShowingANameWithALineBreakIsOneLineHigh) {
    for (const QString& lineBreak :
         {QString("\r"), QString("\n"), QString("\r\n"), QString(QChar(0x2028)), QString(QChar(0x2029))}) {
        SCOPED_TRACE(lineBreak.toUtf8().toHex().toStdString());
        const QString name = QString::fromUtf8("Anna") + lineBreak + QString::fromUtf8("M\u00fcller");
        QTreeWidget list;
        list.setColumnCount(2);
        // Three rows arrive by different paths: AddRow with a plain name, AddRow with the broken
        // name, and SetCell. Row 0's height is the one-line reference.
        NamedControls::AddRow(&list, {QString::fromUtf8("Anna M\u00fcller"), "1"});
        NamedControls::AddRow(&list, {name, "2"});
        auto* kept = new QTreeWidgetItem(&list);
        ShownText::SetCell(kept, 0, name);
        list.resize(300, 200);
        list.show();
        QCoreApplication::processEvents();
        const int oneLine = list.visualItemRect(list.topLevelItem(0)).height();
        EXPECT_EQ(list.visualItemRect(list.topLevelItem(1)).height(), oneLine);
        EXPECT_EQ(list.visualItemRect(kept).height(), oneLine);
        // The SetCell row still returns the unaltered name, breaks included.
        EXPECT_EQ(ShownText::WholeCell(kept, 0), name);
    }
}

// A name that sets a direction of writing (a right-to-left override, embedding or isolate it does
// not end itself) sets it for itself alone: the rest of its line of the view reads left to right,
// as it does after a name without one.
TEST_F(QuestionRenderingTest, ANameThatSetsADirectionSetsItForItselfAlone) {
    // The last two end what they did not open, as if to end what the line sets them apart in.
    for (const QString& mark :
         {QString(QChar(0x202e)), QString(QChar(0x202b)), QString(QChar(0x2067)),
          QString(QChar(0x2067)) + QChar(0x202e) + QChar(0x2069) + QChar(0x202e),
          QString(QChar(0x2069)) + QChar(0x202e), QString(QChar(0x202c)) + QChar(0x2069) + QChar(0x202b)}) {
        // The cases cover a bare override, a bare embedding, an isolate, a nested mix, and strings
        // that close what they never opened.
        SCOPED_TRACE(mark.toUtf8().toHex().toStdString());
        doc = Xml(SentQuestion);
        const QDomElement question = doc.documentElement();
        DOM_XML_parser::SetXMLValue(doc, question, "asker_name", DOM_XML_parser::WriteElement,
                                    QString::fromUtf8("Anna ") + mark +
                                        QString::fromUtf8("\u05d0\u05d1 M\u00fcller"));
        TextView view;
        QString source, target;
        BuildQuestionRichText(main, question, doc, nullptr, nullptr, nullptr, &view, nullptr, 123, source,
                              target, nullptr);
        const QString line = view.document()->firstBlock().text();
        // The index of "] asked" is the first position after the name, where normal reading order
        // must resume.
        const qsizetype nameEnd = line.indexOf("] asked");
        ASSERT_GT(nameEnd, 0) << line.toStdString();
        EXPECT_TRUE(ReadsOnPast(line, nameEnd, view.font()));
        // Neutrals and a number after the name read as they would after nothing, too.
        EXPECT_TRUE(EndsItsDirections(line.left(nameEnd), view.font()));
        view.resize(420, 160);
        Grab(&view, "name-sets-direction-" + QString::number(mark.size()));
    }
}

TEST_F(QuestionRenderingTest, GlossaryEntryTakesItsPlaceFromTheView) {
    QLineEdit entry, view;
    entry.resize(100, NamedControls::ToPixels(&entry, 20));
    // Empty text leaves the view at its full 129 points.
    ShowGlossaryEntry("", &main, &entry, &view, 129);
    EXPECT_NEAR(NamedControls::HeightPoints(&view), 129, 0.8);
    ShowGlossaryEntry("a  >  b", &main, &entry, &view, 129);
    EXPECT_EQ(entry.text(), "a  >  b");
    // A non-empty entry takes 25 points from the view: the entry's 20 points plus a 5-point gap.
    EXPECT_NEAR(NamedControls::HeightPoints(&view), 129 - 25, 0.8);
    // Another window than the main window keeps the design heights.
    QWidget dialog;
    main.scale = 2;
    // With a window other than main, main's scale of 2 is not applied.
    ShowGlossaryEntry("", &dialog, &entry, &view, 129);
    EXPECT_NEAR(NamedControls::HeightPoints(&view), 129, 0.8);
}

TEST_F(QuestionRenderingTest, ClickOnTheRealViewRunsTheLink) {
    TextView view;
    runLinksOf(view);
    doc = Xml(SentQuestion);
    QString source, target;
    BuildQuestionRichText(main, doc.documentElement(), doc, nullptr, nullptr, nullptr, &view, nullptr, 123,
                          source, target, nullptr);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QTextCursor cursor(view.document());
    // Three characters before the end lies inside "[REQUEST INFO]", so the click opens MoreInfo in
    // Request mode.
    cursor.setPosition(int(view.Text().size()) - 3);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(cursor).center());
    ASSERT_EQ(main.dialogs.moreInfos.size(), 1);
    EXPECT_EQ(main.dialogs.moreInfos[0].Mode, "Request");
    EXPECT_EQ(main.dialogs.moreInfos[0].ActiveQuestionNode, doc.documentElement());
}

// A view that shows the first part of a text of megabytes runs no link of the part left out: a
// click on the note that stands in its place runs nothing, whatever link lay there in the text; a
// link of the part shown runs as ever.
TEST_F(QuestionRenderingTest, AClickOnTheNoteOfALeftOutPartRunsNothing) {
    TextView view;
    runLinksOf(view);
    doc = Xml(SentQuestion);
    const QString link = "[" + QString("R").repeated(300) + "]";
    // The text runs beyond ShownText::Bound, so only its first part is shown and a note replaces
    // the rest, including the trailing link.
    const QString text = "[Info]" + QString("x").repeated(ShownText::Bound) + link;
    // Slot 0 stays empty. Slot 1 covers positions 0 to 5, inside "[Info]", and slot 2 covers the
    // trailing link.
    TextCommands commands(3);
    for (const auto& [record, start] :
         {std::pair{1, qsizetype(0)}, std::pair{2, text.size() - link.size()}}) {
        commands[record].Start = qint32(start);
        commands[record].End = qint32(start + (record == 1 ? 5 : link.size() - 1));
        commands[record].Action = Actions::RequestInfo;
        commands[record].QuestionNode = doc.documentElement();
    }
    // The link left out lies where the note stands.
    commands[2].Start = ShownText::Bound;
    view.SetContent(text, commands);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.toPlainText().size() < text.size());

    const auto clickAt = [&view](qsizetype position) {
        QTextCursor cursor(view.document());
        cursor.setPosition(int(position));
        view.setTextCursor(cursor);
        view.ensureCursorVisible();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(cursor).center());
    };
    // Two positions just past Bound and one near the shown end all fall in the note. None of them
    // may run slot 2.
    for (const qsizetype inNote : {ShownText::Bound + 1, ShownText::Bound + 5, view.toPlainText().size() - 2})
        clickAt(inNote);
    EXPECT_TRUE(main.dialogs.moreInfos.isEmpty());
    // Position 2 lies in "[Info]", so the only run comes from the shown part.
    clickAt(2);
    EXPECT_EQ(main.dialogs.moreInfos.size(), 1);
}

class QuestionDetailsTest : public QuestionRenderingTest {
protected:
    void show(bool mainWindowMode, bool detailsLayout, bool keepInfoButtons) {
        form.Question = doc.documentElement();
        // The form's own fields receive the question's answer nodes, languages and members.
        ShowQuestionDetails(main, &form, mainWindowMode, form.Question, form.AnswerNodes, form.SourceLang,
                            form.TargetLang, detailsLayout, keepInfoButtons, &form.Members);
    }
    AnswerWindowForm form{main};
};

TEST_F(QuestionDetailsTest, SentQuestionFillsTheDetailControls) {
    doc = Xml(SentQuestion);
    show(false, true, false);
    EXPECT_EQ(form.text("TextBox_Asker"), "Anna & Co");
    EXPECT_EQ(form.text("CommandButton_ViewAsker"), "Anna && Co");
    EXPECT_EQ(form.text("TextBox_TimeAsked"), "3 May 2004 10:20");
    EXPECT_EQ(form.text("TextBox_Term"), "heart");
    EXPECT_TRUE(form.text("TextBox_Context").startsWith("The heart\nbeats.\n\n-------------Note by Asker"));
    EXPECT_EQ(form.text("TextBox_SourceLang"), "English");
    EXPECT_EQ(form.text("TextBox_ExplanationLang"), "French");
    EXPECT_EQ(form.text("TextBox_Field"), "Medical");
    EXPECT_EQ(form.text("TextBox_SpecificFields"), "Cardiology");
    EXPECT_EQ(form.text("TextBox_Level"), "Pro");
    EXPECT_FALSE(form.shown("CommandButton_SendInfo"));
    EXPECT_TRUE(form.shown("CommandButton_RequestInfo"));
    EXPECT_EQ(form.SourceLang, "eng");
    EXPECT_EQ(form.answers->count(), 0);
    ASSERT_EQ(form.AnswerNodes.size(), 2);
    // With no answers the list is empty, yet AnswerNodes still holds two null entries.
    EXPECT_TRUE(form.AnswerNodes[0].isNull() && form.AnswerNodes[1].isNull());
}

TEST_F(QuestionDetailsTest, MainWindowModeWritesTheInfoLine) {
    DOM_XML_parser::SetXMLValue(main.teams, main.teams.documentElement(), "my_teams/team/id", 0, "7");
    DOM_XML_parser::SetXMLValue(main.teams, main.teams.documentElement(), "my_teams/team/name", 0, "Legal");
    // Restricts the question to team 7, which the viewer belongs to.
    doc = Xml(QString(SentQuestion).replace("<field>", "<restricted>1</restricted><teams>7</teams><field>"));
    show(true, false, false);
    EXPECT_EQ(form.text("TextBox_Info"),
              "English > German (Medical - Cardiology) [Pro] {French} - Sent to YOUR TEAM: Legal");
    EXPECT_EQ(form.text("TextBox_TimeAsked"), "3 May 2004 10:20");
    // In main-window mode the info line carries languages, field, level and team, and the asker
    // box stays empty.
    EXPECT_EQ(form.text("TextBox_Asker"), "");
}

// Where fields share a line (the team names, the special field among the languages and labels, a
// grade before its answer's term, the two terms of the glossary entry), each ends its own line
// breaks and directions: what follows it reads as it would after a field without them.
TEST_F(QuestionDetailsTest, FieldsThatShareALineEachEndTheirOwnDirections) {
    const QString rlo(QChar(0x202e)), rle(QChar(0x202b)), hebrew("\u05d0\u05d1");
    // The first team name carries an override, Hebrew letters and a newline. The special field,
    // glossary term and grade below carry similar marks.
    main.teams = Xml("<treva><my_teams><team><id>7</id><name>Legal" + rlo + hebrew +
                     "&#10;x</name></team><team><id>8</id><name>Patents</name></team></my_teams></treva>");
    context.TeamsNode = main.TeamsNode();
    doc = Xml(QString(SentQuestion)
                  .replace("<field>", "<restricted>1</restricted><teams>7#8</teams><field>")
                  .replace("Cardiology", "Cardio" + rle + hebrew + "&#13;&#10;logy")
                  .replace("</question>", "<term_gloss>Herz" + rlo + hebrew +
                                              "&#10;kammer</term_gloss><answer_term_gloss>ventricle"
                                              "</answer_term_gloss><charset_gloss>utf-16</charset_gloss>"
                                              "<answers><answer><answerer_id>300</answerer_id><grade>3" +
                                              rlo + hebrew +
                                              "</grade><answer_term>Herz</answer_term>"
                                              "<charset>utf-16</charset></answer></answers></question>"));
    show(true, false, false);
    TextView view;
    const QString info = form.text("TextBox_Info");
    const QString glossary = GlossaryLine(doc.documentElement());
    const QString row = form.answers->item(0)->text();
    // The view's third line is the sent-to line, rendered from the same document.
    const QString sentTo = render(doc.toString()).Text.split(CR).value(2);
    const struct {
        const char* name;
        QString line;
        QString after;
    } cases[] = {
        {"the special field", info, ") [Pro]"},
        {"a team's name in the info line", info, ", Patents"},
        {"a team's name in the view", sentTo, ", Patents"},
        {"the glossary's term", glossary, "  >  ventricle"},
        {"the grade", row, "] Herz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A shared line may contain no CR or LF from any field.
        for (const QChar character : c.line)
            EXPECT_FALSE(character == u'\r' || character == u'\n') << c.line.toStdString();
        const qsizetype fieldEnd = c.line.indexOf(c.after);
        ASSERT_GT(fieldEnd, 0) << c.line.toStdString();
        EXPECT_TRUE(ReadsOnPast(c.line, fieldEnd, view.font()));
    }
    form.resize(700, 500);
    Grab(&form, "fields-sharing-a-line");
}

TEST_F(QuestionDetailsTest, SearchedQuestionShowsItsSearchDetails) {
    doc = Xml("<question><term>house</term><searched>1</searched>"
              "<time_searched>2004-06-01 08:00:00</time_searched></question>");
    show(false, true, false);
    EXPECT_EQ(form.text("TextBox_Asker"), "Search details:");
    EXPECT_EQ(form.text("TextBox_TimeAsked"), "1 Jun 2004 08:00");
    EXPECT_FALSE(form.shown("CommandButton_ViewAsker"));
    EXPECT_FALSE(form.shown("CommandButton_AskerHistory"));
    EXPECT_FALSE(form.shown("Label_Asker"));
    EXPECT_FALSE(form.shown("CommandButton_SendInfo"));
    EXPECT_FALSE(form.shown("CommandButton_RequestInfo"));
    EXPECT_TRUE(form.findChild<QLineEdit*>("TextBox_Asker")->font().italic());
}

TEST_F(QuestionDetailsTest, AnswerListMarksAndTheGradedRowIsShownNotBlanked) {
    // The first answer has two agreeing votes and one disagreeing vote. The second answer is
    // graded and was written by viewer 100. my_answer holds a draft.
    doc = Xml("<question><asker_id>100</asker_id><treva_id>9</treva_id><answers>"
              "<answer><answerer_id>200</answerer_id><answer_term>Haus</answer_term><charset>utf-16</charset>"
              "<votes><vote><agreement>agree</agreement></vote><vote><agreement>agree</agreement></vote>"
              "<vote><agreement>disagree</agreement></vote></votes></answer>"
              "<answer><answerer_id>100</answerer_id><answer_term>Heim</answer_term><grade>4</grade>"
              "<charset>utf-16</charset></answer>"
              "</answers><my_answer><answer_term>Bau</answer_term><charset>utf-16</charset></my_answer>"
              "</question>");
    show(false, true, false);
    ASSERT_EQ(form.answers->count(), 3);
    // "(+1)" is the two agreeing votes less the one disagreeing vote.
    EXPECT_EQ(form.answers->item(0)->text(), "(+1) Haus");
    // The grade appears as [4], and "[Me:]" marks an answerer id equal to the viewer's.
    EXPECT_EQ(form.answers->item(1)->text(), "(0) [4] [Me:] Heim");
    EXPECT_EQ(form.answers->item(2)->text(), "(0) [Not yet sent:] Bau");
    // The graded answer is the row selected after filling.
    EXPECT_EQ(form.answers->currentRow(), 1);
    // The graded answer is shown: the controls were emptied before it was chosen.
    EXPECT_EQ(form.text("TextBox_Answer"), "Heim");
    EXPECT_EQ(form.Members.ActiveAnswerNode, form.AnswerNodes[1]);
    // Send info is offered because the asker id is the viewer's own.
    EXPECT_TRUE(form.shown("CommandButton_SendInfo"));
}

} // namespace
