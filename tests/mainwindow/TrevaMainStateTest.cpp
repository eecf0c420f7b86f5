/*
 * Tests for a TrevaMain window's starting state and some of its methods: named pages and controls,
 * nodes that start empty, the interface the transport calls, dial-up setup from stored settings,
 * and copying questions into a request. Google Test builds a fresh fixture for each test, so each
 * test gets a new TrevaMain. TearDown resets the OnlineState and RAS state before the base
 * tear-down, so phone-book entries and the standard entry set in one test do not carry into the
 * next.
 */
#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Variables.h"
#include "platform/OnlineState.h"
#include "tests/support/TrevaTest.h"
#include "transport/RAS.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class TrevaMainState : public TrevaTest {
protected:
    void TearDown() override {
        OnlineState::Reset();
        RAS::ResetState();
        TrevaTest::TearDown();
    }

    // A member, so it is built when the fixture is constructed, before any SetUp runs.
    TrevaMain main;
};

TEST_F(TrevaMainState, ControlsAndPagesCarryTheirNames) {
    const QStringList pages = {"Ask", "Answer", "MyHistory", "Settings", "Statistics"};
    // Asserted first, so the loop never asks for a widget index past the count.
    ASSERT_EQ(main.MultiPage1->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(main.MultiPage1->widget(i)->objectName(), pages[i]);
    for (const char* name : {"TextBox_MorvLoginID", "TextBox_Password", "TextBox_Name", "TextBox_Email",
                             "ComboBox_Server", "OptionButton_InternetExplorer", "ListBox_AvailableRAS"})
        EXPECT_NE(main.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(main.TextBox_Password->echoMode(), QLineEdit::Password);
}

TEST_F(TrevaMainState, NodesAreEmptyUntilSet) {
    EXPECT_TRUE(main.SearchedQuestionsNode.isNull());
    EXPECT_TRUE(main.ActiveNewQuestionNode.isNull());
    EXPECT_TRUE(main.TrevaServer.isEmpty());
    EXPECT_TRUE(main.TrevaPath.isEmpty());
}

TEST_F(TrevaMainState, AnswersTheTransport) {
    // Calls through the interface reference, so the checks reach the interface overrides rather
    // than the widget members of the same names.
    TrevaMainInterface& transport = main;
    EXPECT_FALSE(transport.OptionButton_InternetExplorer());
    main.OptionButton_InternetExplorer->setChecked(true);
    EXPECT_TRUE(transport.OptionButton_InternetExplorer());

    transport.SetCurrentDialogName("SearchParams");
    EXPECT_EQ(main.CurrentDialogName, "SearchParams");
    // A null QString compares equal to "", so this accepts a null or an empty name.
    transport.SetCurrentDialogName(QString());
    EXPECT_EQ(main.CurrentDialogName, "");
}

TEST_F(TrevaMainState, InitializeRasShowsTheStoredDialUpState) {
    OnlineState::SetPhoneBookEntries({"Work", "Home"});
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Home"));

    // InitializeRAS reads the two settings and the two phone-book entries set above.
    main.InitializeRAS();

    EXPECT_TRUE(main.CheckBox_AutoDialIn->isChecked());
    EXPECT_TRUE(main.CheckBox_AutoHangUp->isChecked());
    EXPECT_EQ(RAS::StandardRASName(), "Home");
    ASSERT_EQ(main.ListBox_AvailableRAS->count(), 2);
    // Checked first so the next line never dereferences a null item.
    ASSERT_NE(main.ListBox_AvailableRAS->currentItem(), nullptr);
    EXPECT_TRUE(main.ListBox_AvailableRAS->currentItem()->text().startsWith("Home"));
}

TEST_F(TrevaMainState, InsertedQuestionComesFromTheModesSource) {
    QDomDocument newQuestions;
    ASSERT_TRUE(newQuestions.setContent(QString("<treva><body><question><term>first</term></question>"
                                                "<question><term>second</term></question></body></treva>")));
    main.NewQuestionsNode = newQuestions.documentElement().firstChildElement("body");
    QDomDocument entered;
    ASSERT_TRUE(
        entered.setContent(QString("<treva><body><question><term>entered</term></question></body></treva>")));
    main.NewQuestionEnteredNode = DOM_XML_parser::GetXMLNode(entered.documentElement(), "body/question");
    QDomDocument downloaded;
    ASSERT_TRUE(downloaded.setContent(QString("<question><term>to answer</term><notes/></question>")));
    main.ActiveQuestionToAnswerNode = downloaded.documentElement();

    QDomDocument request = main.CreateXMLHeader("send_questions", QString());
    // The checks below expect: question 2 of NewQuestionsNode gives "second/5", the entered node
    // gives "entered/1", and the node to answer gives "to answer/1".
    main.InsertXMLQuestion(request, 2, "5", false, false);
    main.InsertXMLQuestion(request, 1, "1", true, false);
    main.InsertXMLQuestion(request, 1, "1", true, true);
    main.InsertXMLQuestion(request, 3, "6", false, true); // no third question: nothing added

    const QDomElement body = request.documentElement().firstChildElement("body");
    QStringList terms;
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        terms << q.firstChildElement("term").text() + "/" + q.attribute("asker_term_id");
    EXPECT_EQ(terms, QStringList({"second/5", "entered/1", "to answer/1"}));
    // The test expects the copied answer-side question to lose its notes child.
    EXPECT_TRUE(body.lastChildElement("question").firstChildElement("notes").isNull());
}

} // namespace
