// A new profile whose archives were kept: the login typed, no member id or name known yet. Every
// request that names the member as its sender names him from the first click: the account check
// runs first and tells who he is. Without it, the request does not go out and what the member
// typed stays. Through the real window, its dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/DOM_XML_parser.h"
#include "common/Variables.h"
#include "dialogs/AnswerQuestion.h"
#include "mainwindow/DialogFactory.h"
#include "presentation/DialogOpener.h"
#include "service/Constants.h"
#include "service/QuestionElement.h"
#include "tests/support/Grab.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDomElement>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

const QString Pair = "<source_lang>deu</source_lang><target_lang>eng</target_lang><charset>utf-16</charset>";
const QString Asked = "<time_asked>2004-05-03 10:00:00</time_asked>";

// Anna's own question (kidney) with Olga's answer, and Anna's answer to Hans's question (spleen)
// with Hugo's review: both from the member's earlier profile.
const QString MyQuestion =
    "<question><treva_id>6</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name>"
    "<pwd>pw6</pwd><term>kidney</term><term_context>of a lamb</term_context>" +
    Pair + Asked +
    "<status>open</status><answers><answer><reply_id>r61</reply_id><answerer_id>303"
    "</answerer_id><answerer_name>Olga</answerer_name><answer_term>Niere</answer_term>"
    "<answer_explanation>The organ.</answer_explanation>" +
    Pair + "</answer></answers></question>";
const QString MyAnswer =
    "<question><treva_id>7</treva_id><asker_id>204</asker_id><asker_name>Hans</asker_name>"
    "<pwd>pw7</pwd><term>spleen</term><term_context>in a bad mood</term_context>" +
    Pair + Asked +
    "<status>open</status><answers><answer><reply_id>r71</reply_id><answerer_id>4711"
    "</answerer_id><answerer_name>Anna</answerer_name><answer_term>Milz</answer_term>"
    "<answer_explanation>The organ.</answer_explanation>" +
    Pair +
    "<votes><vote><voter_id>403</voter_id><voter_name>Hugo</voter_name>"
    "<agreement>neutral</agreement><comment>seen</comment>" +
    Pair + "</vote></votes></answer></answers></question>";
// A question of Bea's downloaded to answer.
const QString ToAnswer =
    "<question><treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name>"
    "<pwd>pw5</pwd><term>heart</term><context>of stone</context>" +
    Pair + Asked + "<status>open</status></question>";

class SenderOfANewProfile : public ServiceWindowTest {
protected:
    TrevaMain& StartNewProfile() {
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", ""));
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserName", ""));
        WriteArchive("MyQuestions.xml", MyQuestion);
        WriteArchive("MyAnswers.xml", MyAnswer);
        WriteArchive("QuestionsToAnswer.xml", ToAnswer);
        TrevaMain& w = Start();
        factory = std::make_unique<DialogFactory>(w);
        w.SetDialogOpener(factory.get());
        w.SetPageDialogs(factory.get());
        w.CheckBox_SuccessMessage->setChecked(false);
        EXPECT_EQ(Constants::Account().ServiceUserId, "");
        return w;
    }

    void TearDown() override {
        main.reset();
        factory.reset();
        ServiceWindowTest::TearDown();
    }

    // Service replies fail as behind a proxy that cannot reach the service.
    void MakeServiceUnreachable() {
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::HtmlErrorPage);
    }

    std::unique_ptr<DialogFactory> factory;
    ModalWindows windows;
};

// ---- The follow-ups ----

QDomElement Node(const QDomDocument& archive, const QString& path) {
    return DOM_XML_parser::GetXMLNode(archive.documentElement(), path);
}

struct FollowUp {
    const char* name;
    const char* dialog; // its form name
    QString kind;       // the request kind
    QString subject;    // the request's element below "body"
    // Opens the dialog over the archives as the window's links and buttons open it.
    std::function<void(TrevaMain&)> open;
    // What the member types and chooses; the text box that must keep it when nothing goes out.
    std::function<void(QWidget*)> type;
    const char* sendButton;
    const char* typedBox;
};

template <typename Box> void Typed(QWidget* dialog, const char* name, const QString& text) {
    auto* box = dialog->findChild<Box*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->setFocus();
    QTest::keyClicks(box, text);
}

void Choose(QWidget* dialog, const char* combo, int index) {
    auto* box = dialog->findChild<QComboBox*>(combo);
    ASSERT_NE(box, nullptr) << combo;
    box->setCurrentIndex(index);
}

const QList<FollowUp>& FollowUps() {
    static const QList<FollowUp> followUps = {
        {"review", "SendPeerReview", "send_review", "vote",
         [](TrevaMain& w) {
             w.Dialogs()->ShowSendPeerReview(
                 {&w, Node(w.DOMMyQuestions, "body/question/answers/answer"), w.DOMMyQuestions});
         },
         [](QWidget* d) {
             Choose(d, "ComboBox_Opinion", 2);
             Typed<QPlainTextEdit>(d, "TextBox_Comment", "Wrong sense.");
         },
         "CommandButton_SendReview", "TextBox_Comment"},
        {"rebuttal", "SendRebuttal", "send_rebuttal", "rebuttal",
         [](TrevaMain& w) {
             const QDomElement answer = Node(w.DOMMyAnswers, "body/question/answers/answer");
             w.Dialogs()->ShowSendRebuttal({QString(), &w, Node(w.DOMMyAnswers, "body/question"), answer,
                                            DOM_XML_parser::GetXMLNode(answer, "votes/vote"),
                                            w.DOMMyAnswers});
         },
         [](QWidget* d) { Typed<QPlainTextEdit>(d, "TextBox_Rebuttal", "It is right."); },
         "CommandButton_SendRebuttal", "TextBox_Rebuttal"},
        {"addendum", "SendAddendum", "send_addendum", "addendum",
         [](TrevaMain& w) {
             w.Dialogs()->ShowSendAddendum({&w, Node(w.DOMMyAnswers, "body/question/answers/answer"),
                                            Node(w.DOMMyAnswers, "body/question"), w.DOMMyAnswers});
         },
         [](QWidget* d) { Typed<QPlainTextEdit>(d, "TextBox_Addendum", "See also the dictionary."); },
         "CommandButton_SendAddendum", "TextBox_Addendum"},
        {"information request", "MoreInfo", "request_info", "info",
         [](TrevaMain& w) {
             w.Dialogs()->ShowMoreInfo(
                 {"Request", &w, Node(w.DOMMyAnswers, "body/question"), w.DOMMyAnswers});
         },
         [](QWidget* d) {
             Typed<QLineEdit>(d, "TextBox_InfoTitle", "Which bad mood?");
             Typed<QPlainTextEdit>(d, "TextBox_InfoText", "Please say more.");
         },
         "CommandButton_SendInfo", "TextBox_InfoText"},
        {"information note", "MoreInfo", "send_info", "info",
         [](TrevaMain& w) {
             w.Dialogs()->ShowMoreInfo(
                 {"NewInfo", &w, Node(w.DOMMyQuestions, "body/question"), w.DOMMyQuestions});
         },
         [](QWidget* d) {
             Typed<QLineEdit>(d, "TextBox_InfoTitle", "More context");
             Typed<QPlainTextEdit>(d, "TextBox_InfoText", "It is about cooking.");
         },
         "CommandButton_SendInfo", "TextBox_InfoText"},
        {"grade", "GradeAnswer", "send_grade", "grade_info",
         [](TrevaMain& w) {
             w.Dialogs()->ShowGradeAnswer({&w, Node(w.DOMMyQuestions, "body/question"),
                                           Node(w.DOMMyQuestions, "body/question/answers/answer"),
                                           w.DOMMyQuestions});
         },
         [](QWidget* d) {
             Choose(d, "ComboBox_Grade", 3);
             Typed<QPlainTextEdit>(d, "TextBox_Comment", "Thanks.");
         },
         "CommandButton_SendGrade", "TextBox_Comment"},
    };
    return followUps;
}

// What became of the dialog once its send button's work was done.
struct Outcome {
    bool clicked = false;
    bool stayedOpen = false;
    QString kept; // the typed box's text then
};

class EveryFollowUpOfANewProfile : public SenderOfANewProfile, public ::testing::WithParamInterface<int> {
protected:
    // Opens the follow-up, types into it and clicks its send button as the member does. A dialog
    // that stays open is looked at once the click's work is done, and then left with its Cancel.
    Outcome Send(TrevaMain& w, const FollowUp& f) {
        Outcome outcome;
        windows.answers[f.dialog] = [&outcome, &f](QWidget* dialog) {
            f.type(dialog);
            auto* send = dialog->findChild<QPushButton*>(f.sendButton);
            ASSERT_NE(send, nullptr) << f.sendButton;
            // Connected after the dialog's own handler: runs once that has returned.
            QObject::connect(send, &QPushButton::clicked, dialog, [&outcome, &f, dialog] {
                outcome.clicked = true;
                outcome.stayedOpen = dialog->isVisible();
                if (!outcome.stayedOpen)
                    return;
                auto* box = dialog->findChild<QPlainTextEdit*>(f.typedBox);
                outcome.kept = box ? box->toPlainText() : QString();
                Grab(dialog, QString("unsent-") + f.dialog);
                // Emptied first: Cancel then closes without asking whether to drop the text.
                for (auto* edit : dialog->findChildren<QPlainTextEdit*>())
                    edit->clear();
                for (auto* edit : dialog->findChildren<QLineEdit*>())
                    edit->clear();
                ClickLater(dialog->findChild<QPushButton*>("CommandButton_Cancel"));
            });
            ClickLater(send);
        };
        f.open(w);
        return outcome;
    }
};

TEST_P(EveryFollowUpOfANewProfile, GoesOutInTheMembersNameFromTheFirstClickAndTheServiceTakesIt) {
    const FollowUp& f = FollowUps().at(GetParam());
    TrevaMain& w = StartNewProfile();
    const Outcome outcome = Send(w, f);

    ASSERT_TRUE(outcome.clicked) << f.name << ": " << windows.names.join(", ").toStdString();
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info", f.kind})) << f.name;
    EXPECT_EQ(Sent("body/" + f.subject + "/user_id"), "4711") << f.name;
    EXPECT_EQ(Sent("body/" + f.subject + "/user_name"), "Anna") << f.name;
    // Taken: no error of the service to tell, and the dialog closed as after every confirmed send.
    EXPECT_EQ(windows.boxes, QStringList()) << f.name;
    EXPECT_FALSE(outcome.stayedOpen) << f.name;
    EXPECT_EQ(Constants::Account().ServiceUserId, "4711");
}

// The account check cannot reach the service: the follow-up does not go out without the member's
// id; the failure is told once, and the dialog stays open with what the member typed.
TEST_P(EveryFollowUpOfANewProfile, WithoutTheAccountCheckNothingGoesOutAndTheTypedTextStays) {
    const FollowUp& f = FollowUps().at(GetParam());
    TrevaMain& w = StartNewProfile();
    MakeServiceUnreachable();
    const Outcome outcome = Send(w, f);

    ASSERT_TRUE(outcome.clicked) << f.name << ": " << windows.names.join(", ").toStdString();
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"})) << f.name;
    EXPECT_EQ(windows.boxes.size(), 1) << f.name << ": " << windows.boxes.join(" | ").toStdString();
    EXPECT_TRUE(outcome.stayedOpen) << f.name;
    EXPECT_FALSE(outcome.kept.isEmpty()) << f.name;
    EXPECT_EQ(Constants::Account().ServiceUserId, "");
}

INSTANTIATE_TEST_SUITE_P(FollowUps, EveryFollowUpOfANewProfile, ::testing::Range(0, int(FollowUps().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             QString name = FollowUps().at(info.param).name;
                             return name.replace(' ', '_').toStdString();
                         });

// ---- The answers ----

class AnswersOfANewProfile : public SenderOfANewProfile {
protected:
    // Answers the downloaded question in the answer dialog, as the member does.
    void Answer(TrevaMain& w) {
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        windows.answers["AnswerQuestion"] = [](QWidget* modal) {
            auto* dialog = static_cast<AnswerQuestion*>(modal);
            QTest::keyClicks(dialog->TextBox_Answer, "Herz");
            dialog->TextBox_Explanation->setFocus();
            QTest::keyClicks(dialog->TextBox_Explanation, "Of flesh and blood.");
            QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
            ClickLater(dialog->CommandButton_OK);
        };
        QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
        ASSERT_TRUE(windows.names.contains("AnswerQuestion")) << windows.names.join(", ").toStdString();
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.QuestionsToAnswerNode, "question/my_answer/answer_term"),
                  "Herz");
        ASSERT_TRUE(w.CommandButton_SendAnswers->isEnabled());
        ASSERT_EQ(service.requestCount(), 0);
    }
};

TEST_F(AnswersOfANewProfile, GoOutInTheMembersNameFromTheFirstClickAndAreFiledAsHis) {
    TrevaMain& w = StartNewProfile();
    Answer(w);
    QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);

    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info", "send_answers"}));
    EXPECT_EQ(Sent("body/question/my_answer/answerer_id"), "4711");
    EXPECT_EQ(Sent("body/question/my_answer/answerer_name"), "Anna");
    // Taken: the question left the downloaded ones for the answered ones, with the member's answer.
    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0)
        << windows.contents.join(" | ").toStdString();
    const QDomElement filed = QuestionElement::FindQuestion(w.MyAnswersNode, "treva_id", "5");
    ASSERT_FALSE(filed.isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(filed, "answers/answer/answerer_id"), "4711");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(filed, "answers/answer/answer_term"), "Herz");
}

TEST_F(AnswersOfANewProfile, WithoutTheAccountCheckNothingGoesOutAndTheAnswerStays) {
    TrevaMain& w = StartNewProfile();
    Answer(w);
    MakeServiceUnreachable();
    QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);

    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
    EXPECT_EQ(windows.boxes.size(), 1) << windows.boxes.join(" | ").toStdString();
    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.QuestionsToAnswerNode, "question/my_answer/answer_term"), "Herz");
    EXPECT_TRUE(w.CommandButton_SendAnswers->isEnabled());
}

} // namespace
