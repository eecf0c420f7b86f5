/*
 * Exercises the link dispatcher and the openers behind an answer's follow-up actions. They run
 * against a fake main window whose dialog lists record what would open and whose account holds the
 * member's id, level and roles. ModalAnswer stands in for the user at a message box: it answers
 * with a chosen button and keeps the box's title and text. The URL handler is replaced, so opened
 * links are collected instead of launched. OpenersTest parses one question asked by member 100,
 * with an answer by 200 and one by 100 that has reply id r7; each answer is reviewed by 300 and by
 * 400.
 */
#include "presentation/ActionLinks.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace Miscelleanous;

class ActionLinksTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main.account.UserId = "100";
        main.account.UserLevel = "2";
        // Links are collected in opened instead of reaching the desktop. TearDown puts an empty
        // handler back, so later tests do not call into this fixture after it is gone.
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        TrevaTest::TearDown();
    }

    // A record of SendInfo over [start, end] whose question is named `term`.
    TextCommand info(qint32 start, qint32 end, const QString& term) {
        TextCommand command;
        command.Start = start;
        command.End = end;
        command.Action = Actions::SendInfo;
        // Each call adds its own document to questions, and the record points at that document's
        // root; infoOpened later reads the term from there.
        questions.append(Xml(QString("<question><term>%1</term></question>").arg(term)));
        command.QuestionNode = questions.last().documentElement();
        return command;
    }

    // The terms of the questions whose information dialog was opened.
    QStringList infoOpened() const {
        QStringList terms;
        // The term is read back through the node each opened dialog was given, so the joined
        // result names which record ran.
        for (const MoreInfoMembers& members : main.dialogs.moreInfos)
            terms << members.ActiveQuestionNode.firstChildElement("term").text();
        return terms;
    }

    FakeMainWindow main;
    QList<QDomDocument> questions;
    QStringList opened;
};

TEST_F(ActionLinksTest, DispatcherRunsTheFirstRecordHoldingThePosition) {
    // Record 0 is a default TextCommand, and the real records start at index 1: a covers [5,10], b
    // covers [8,20] and c covers [0,3].
    const TextCommands table{TextCommand(), info(5, 10, "a"), info(8, 20, "b"), info(0, 3, "c")};
    const struct {
        qint32 position;
        const char* opens;
    } cases[] = {
        {5, "a"},                       // at the start
        {10, "a"},                      // at the end
        {4, ""},                        // one before the start
        {8, "a"},                       // overlapping ranges: the lower index wins
        {11, "b"}, {20, "b"}, {21, ""}, // one beyond the end
        {0, ""},                        // the unused record 0 catches position 0
        {2, "c"},  {-1, ""},
    };
    for (const auto& c : cases) {
        main.dialogs.moreInfos.clear();
        // Both ends of a range count: 5 and 10 open a, while 4 and 21 open nothing. Position 8
        // lies in both a and b, and only a runs.
        ExecuteTextCommand(c.position, table, main);
        EXPECT_EQ(infoOpened().join(""), c.opens) << c.position;
    }
}

TEST_F(ActionLinksTest, UnfilledAndEmptyTablesDoNothing) {
    // An empty table, tables of default-constructed records, and a one-record table all leave
    // every dialog list empty.
    ExecuteTextCommand(0, {}, main);
    ExecuteTextCommand(3, {info(0, 10, "x")}, main); // a table of one record is never looked at
    ExecuteTextCommand(0, TextCommands(2), main);
    ExecuteTextCommand(5, TextCommands(11), main);
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
}

TEST_F(ActionLinksTest, GuestLinkExplainsAndOpensNothing) {
    TextCommand link;
    link.Start = 0;
    link.End = 7;
    link.Action = Actions::ViewUser;
    link.UserID = "11";
    ModalAnswer box(QMessageBox::Ok);
    // The record covers 0 to 7, so position 3 selects it. For this ViewUser record with user id
    // 11, the dispatcher shows the guest message and opens no URL.
    ExecuteTextCommand(3, {TextCommand(), link}, main);
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "This question was posted by a guest. There is no profile page at Morvane.");
    EXPECT_TRUE(opened.isEmpty());
}

class OpenersTest : public ActionLinksTest {
protected:
    void SetUp() override {
        ActionLinksTest::SetUp();
        doc = Xml(
            "<treva><body><question><asker_id>100</asker_id><source_lang>eng</source_lang>"
            "<target_lang>deu</target_lang><answers>"
            "<answer><answerer_id>200</answerer_id><votes>"
            "<vote><voter_id>300</voter_id><agreement>agree</agreement></vote>"
            "<vote><voter_id>400</voter_id><agreement>neutral</agreement><rebuttal>Nein</rebuttal>"
            "<charset_reb>utf-16</charset_reb></vote></votes></answer>"
            "<answer><reply_id>r7</reply_id><answerer_id>100</answerer_id><votes>"
            "<vote><voter_id>300</voter_id><agreement>agree</agreement></vote>"
            "<vote><voter_id>400</voter_id><agreement>neutral</agreement><rebuttal>Alt &amp; gut</rebuttal>"
            "<charset_reb>utf-16</charset_reb></vote></votes></answer>"
            "</answers></question></body></treva>");
        question = doc.documentElement().firstChildElement("body").firstChildElement("question");
        const QDomElement answers = question.firstChildElement("answers");
        others = answers.firstChildElement("answer");
        own = others.nextSiblingElement("answer");
    }

    QDomElement votesOf(const QDomElement& answer) { return answer.firstChildElement("votes"); }
    // vote(answer, n) walks n sibling votes from the first. So vote(own, 1) is the review by 400
    // that already carries a rebuttal, and stepping past the last vote gives a null element.
    QDomElement vote(const QDomElement& answer, int n) {
        QDomElement v = votesOf(answer).firstChildElement("vote");
        while (n-- > 0)
            v = v.nextSiblingElement("vote");
        return v;
    }

    QDomDocument doc;
    QDomElement question, others, own;
};

TEST_F(OpenersTest, ReviewOfOnesOwnAnswerDoesNothingSilently) {
    ModalAnswer noBox(QMessageBox::Ok);
    // Member 100 is the answerer of own, so the opener returns before showing any box or dialog.
    OpenSendPeerReview(main, &main, doc, nullptr, own, votesOf(own));
    EXPECT_FALSE(noBox.answered());
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
}

// A member not known yet (after another login, until the service names him) may be the author of
// any answer: no review or rebuttal opens for him as for another's answer or his own.
TEST_F(OpenersTest, AMemberNotKnownYetIsTakenForNobody) {
    // With an empty id, all three calls return without a box or dialog. The empty id is neither
    // taken as the answerer of own nor as someone who may review the answer by 200.
    main.account.UserId = "";
    ModalAnswer noBox(QMessageBox::Ok);
    OpenSendPeerReview(main, &main, doc, nullptr, others, votesOf(others));
    OpenSendPeerReview(main, &main, doc, nullptr, own, votesOf(own));
    OpenSendRebuttal(main, &main, doc, nullptr, question, own, vote(own, 0), votesOf(own));
    EXPECT_FALSE(noBox.answered());
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
}

TEST_F(OpenersTest, SecondReviewIsRefused) {
    // Member 300 already has a vote on others, so the review is refused with a box.
    main.account.UserId = "300";
    ModalAnswer box(QMessageBox::Ok);
    OpenSendPeerReview(main, &main, doc, nullptr, others, votesOf(others));
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "You have already sent a review.");
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
}

TEST_F(OpenersTest, ReviewOpensWithAnswerAndDocument) {
    // Member 100 has no vote on others, so the dialog opens with the answer, the whole document
    // and the parent passed in.
    OpenSendPeerReview(main, &main, doc, nullptr, others, votesOf(others));
    ASSERT_EQ(main.dialogs.reviews.size(), 1);
    EXPECT_EQ(main.dialogs.reviews[0].ActiveAnswerNode, others);
    EXPECT_EQ(main.dialogs.reviews[0].SourceDOM, doc);
    EXPECT_EQ(main.dialogs.reviews[0].Dialog, &main);
}

// Every follow-up of an answer acts on the answer whose row is chosen: with none chosen, or the
// current row's choice taken away, nothing opens.
TEST_F(OpenersTest, AnswerListWithoutSelectionBlocksEveryFollowUpOfTheAnswer) {
    // Own is given reply id r7, so the addendum's reply-id check passes and only the list's
    // selection decides.
    DOM_XML_parser::SetXMLValue(doc, own, "reply_id", 0, "r7");
    // Each opener gets the list as its selection source. With a list given, a follow-up opens only
    // when the list's current row is selected.
    const auto openAll = [&](QWidget* list) {
        OpenSendPeerReview(main, &main, doc, list, others, votesOf(others));
        OpenSendRebuttal(main, &main, doc, list, question, own, vote(own, 0), votesOf(own));
        OpenGradeAnswer(main, &main, doc, list, question, others, {others, own});
        OpenSendAddendum(main, &main, doc, list, question, own);
    };
    QTreeWidget list;
    openAll(&list); // no rows
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"a"}));
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"b"}));
    // Two rows, but no current row and no selection.
    list.clearSelection();
    list.setCurrentItem(nullptr);
    openAll(&list);
    // The current row, its choice taken away.
    list.setCurrentItem(list.topLevelItem(1));
    list.topLevelItem(1)->setSelected(false);
    openAll(&list);
    EXPECT_TRUE(main.dialogs.opened.isEmpty()) << main.dialogs.opened.join(", ").toStdString();

    // Once the current row is selected, all four dialogs open in call order, as the dialog log
    // records.
    list.topLevelItem(1)->setSelected(true);
    openAll(&list);
    EXPECT_EQ(main.dialogs.opened,
              QStringList({"SendPeerReview", "SendRebuttal", "GradeAnswer", "SendAddendum"}));
}

TEST_F(OpenersTest, RebuttalOnlyOfOnesOwnAnswer) {
    // The answer by 200 is not the member's own, and a null votes node leaves nothing to check the
    // vote against, so neither call opens a dialog.
    OpenSendRebuttal(main, &main, doc, nullptr, question, others, vote(others, 0), votesOf(others));
    OpenSendRebuttal(main, &main, doc, nullptr, question, own, vote(own, 0), QDomElement());
    // A rebuttal answers a review of the answer: without one, or with another answer's, nothing
    // opens.
    OpenSendRebuttal(main, &main, doc, nullptr, question, own, QDomElement(), votesOf(own));
    // vote(others, 0) is a review of another answer, so it is not among own's votes.
    OpenSendRebuttal(main, &main, doc, nullptr, question, own, vote(others, 0), votesOf(own));
    EXPECT_TRUE(main.dialogs.opened.isEmpty());

    // The review by 300 has no rebuttal yet, so the dialog opens with an empty rebuttal box and
    // the question, answer and vote it was given.
    OpenSendRebuttal(main, &main, doc, nullptr, question, own, vote(own, 0), votesOf(own));
    ASSERT_EQ(main.dialogs.rebuttals.size(), 1);
    const SendRebuttalMembers& members = main.dialogs.rebuttals[0];
    EXPECT_EQ(members.TextBox_Rebuttal, "");
    EXPECT_EQ(members.ActiveQuestionNode, question);
    EXPECT_EQ(members.ActiveAnswerNode, own);
    EXPECT_EQ(members.ActiveVoteNode, vote(own, 0));
}

TEST_F(OpenersTest, EarlierRebuttalIsEditedOnlyOnYes) {
    // No and Cancel both refuse the edit. After the last box, MessageAnswer holds the Cancel id,
    // the button given there.
    for (const auto button : {QMessageBox::No, QMessageBox::Cancel}) {
        ModalAnswer box(button);
        OpenSendRebuttal(main, &main, doc, nullptr, question, own, vote(own, 1), votesOf(own));
        EXPECT_TRUE(box.answered());
        EXPECT_EQ(box.text(),
                  ModalAnswer::asShown("You have already sent a rebuttal.\r\rDo you want to edit it?"));
    }
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), MessageBoxUnicode::IdCancel);

    ModalAnswer yes(QMessageBox::Yes);
    OpenSendRebuttal(main, &main, doc, nullptr, question, own, vote(own, 1), votesOf(own));
    ASSERT_EQ(main.dialogs.rebuttals.size(), 1);
    // On Yes, the earlier rebuttal is loaded into the box, with the XML entity turned back into
    // '&'.
    EXPECT_EQ(main.dialogs.rebuttals[0].TextBox_Rebuttal, "Alt & gut");
    EXPECT_EQ(main.dialogs.rebuttals[0].ActiveVoteNode, vote(own, 1));
}

TEST_F(OpenersTest, GradedQuestionIsNotGradedAgain) {
    const QList<QDomElement> answers{others, own};
    // Neither answer has a grade yet, so the grade dialog opens for others.
    OpenGradeAnswer(main, &main, doc, nullptr, question, others, answers);
    ASSERT_EQ(main.dialogs.grades.size(), 1);
    EXPECT_EQ(main.dialogs.grades[0].ActiveAnswerNode, others);

    DOM_XML_parser::SetXMLValue(doc, own, "grade", 0, "4");
    ModalAnswer box(QMessageBox::Ok);
    // Own now has grade 4. A null entry in the answer list does not stop the check, and one graded
    // answer is enough to refuse.
    OpenGradeAnswer(main, &main, doc, nullptr, question, others, {QDomElement(), others, own});
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "One of the answers has already been graded.");
    EXPECT_EQ(main.dialogs.grades.size(), 1);
}

TEST_F(OpenersTest, RequestingInformationNeedsACobaltLevel) {
    const struct {
        const char* level;
        bool mod;
        bool admin;
        bool opens;
    } cases[] = {
        {"", false, false, false}, {"0", false, false, false}, {"1", false, false, false},
        {"2", false, false, true}, {"10", false, false, true}, {"1", true, false, true},
        {"0", false, true, true},
    };
    // The level is compared as a number: '10' opens although it sorts before '2' as text. An empty
    // or lower level is refused, and a moderator or administrator opens at any level.
    for (const auto& c : cases) {
        main.account.UserLevel = c.level;
        main.account.IsMod = c.mod;
        main.account.IsAdmin = c.admin;
        main.dialogs.moreInfos.clear();
        ModalAnswer box(QMessageBox::Ok);
        OpenRequestInfo(main, &main, doc, question);
        EXPECT_EQ(box.answered(), !c.opens) << c.level;
        if (!c.opens) {
            EXPECT_EQ(box.text(), "This function is only available for Cobalt members.");
            EXPECT_TRUE(main.dialogs.moreInfos.isEmpty());
        } else {
            ASSERT_EQ(main.dialogs.moreInfos.size(), 1) << c.level;
            EXPECT_EQ(main.dialogs.moreInfos[0].Mode, "Request");
            EXPECT_EQ(main.dialogs.moreInfos[0].ActiveQuestionNode, question);
        }
    }
}

TEST_F(OpenersTest, CobaltWarningInGerman) {
    // Menu language 1 shows the same refusal in German.
    TextElements::SetCurrentMenuLanguage(1);
    main.account.UserLevel = "1";
    ModalAnswer box(QMessageBox::Ok);
    OpenRequestInfo(main, &main, doc, question);
    EXPECT_EQ(box.text(), "Diese Funktion steht nur Cobalt-Mitgliedern zur Verfügung.");
}

TEST_F(OpenersTest, SendingInformationAndAddendaOpenWithoutChecks) {
    main.account.UserLevel = "";
    // Both open with an empty level and no list; the information dialog opens in NewInfo mode.
    OpenSendInfo(main, &main, doc, question);
    OpenSendAddendum(main, &main, doc, nullptr, question, own);
    ASSERT_EQ(main.dialogs.moreInfos.size(), 1);
    EXPECT_EQ(main.dialogs.moreInfos[0].Mode, "NewInfo");
    ASSERT_EQ(main.dialogs.addenda.size(), 1);
    EXPECT_EQ(main.dialogs.addenda[0].ActiveAnswerNode, own);
    EXPECT_EQ(main.dialogs.addenda[0].ActiveQuestionNode, question);
}

// The member's answer as he sent it, before an update brought the service's id: an addendum could
// not name it, so none is offered and the member is told why.
TEST_F(OpenersTest, AnAddendumToAnAnswerWithoutTheServicesIdIsNotOpenedAndSaysWhy) {
    // With reply_id removed, both the opener and MayAddAddendum refuse. The box text is compared
    // with the text entry in the form the box shows it.
    own.removeChild(own.firstChildElement("reply_id"));
    ModalAnswer box(QMessageBox::Ok);
    OpenSendAddendum(main, &main, doc, nullptr, question, own);
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(ModalAnswer::asShown(box.text()),
              ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "AddendumNotYet")));
    EXPECT_TRUE(main.dialogs.addenda.isEmpty());
    EXPECT_FALSE(MayAddAddendum(own));
}

TEST_F(OpenersTest, UserIdCheckWarnsOnlyForAnEmptyId) {
    // A non-empty id passes without a box; only the empty id shows the error box and returns
    // false.
    EXPECT_TRUE(CheckUserID("42"));
    ModalAnswer box(QMessageBox::Ok);
    EXPECT_FALSE(CheckUserID(""));
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.title(), "Error");
}

} // namespace
