// Another member's login typed on the settings page: once his password is entered too and the
// login's frame is left, the account check asks the service who he is, and from then on every view
// decides for him. Until he is known nobody is taken for another member, and no one else's teams
// are offered. A reply that names another member than the one known redraws the views as well. Through the
// real window, its dialogs and the service stand-in, which knows Anna (4711) and Bert (4712), each with teams
// of his own.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "app/DesktopIntegration.h"
#include "common/Language.h"
#include "desktop/KeyEventsCode.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SelectTrevaGroup.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/ListRows.h"
#include "service/Constants.h"
#include "service/QuestionElement.h"
#include "tests/mainwindow/QuestionXml.h"
#include "tests/support/Grab.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

const TrevaServiceStandIn::Member Bert = {"bert", "b3rt", "4712", "Bert"};

class AnotherLogin : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        service.addMember(Bert);
        service.setTeamsOf("4711", "<legal name='Legal' size='5' id='11' type='team'/>");
        service.setTeamsOf("4712", "<tech name='Tech' size='2' id='22' type='team'/>");
        // Anna's teams, the one she addressed last ticked.
        WriteArchive("TrevaGroups.xml", "<my_teams><legal name='Legal' size='5' id='11' type='team' "
                                        "selected='1'/></my_teams>");
        // Bert's question with Olga's answer, and Bert's answer to Hans's question.
        WriteArchive("MyQuestions.xml",
                     Q("<treva_id>6</treva_id><asker_id>4712</asker_id><asker_name>Bert</asker_name>"
                       "<term>kidney</term>" +
                       Pair + Asked + "<status>open</status><answers>" +
                       Answer("r61", "303", "Olga", "Niere") + "</answers>"));
        WriteArchive("MyAnswers.xml",
                     Q("<treva_id>7</treva_id><asker_id>204</asker_id><asker_name>Hans</asker_name>"
                       "<term>spleen</term>" +
                       Pair + Asked + "<status>open</status><answers>" +
                       Answer("r71", "4712", "Bert", "Milz") + "</answers>"));
    }

    void TearDown() override {
        main.reset();
        factory.reset();
        ServiceWindowTest::TearDown();
    }

    // The window with the program's dialogs, telling no successes.
    TrevaMain& StartWithDialogs() {
        TrevaMain& w = Start();
        factory = std::make_unique<DialogFactory>(w);
        w.SetDialogOpener(factory.get());
        w.SetPageDialogs(factory.get());
        w.CheckBox_SuccessMessage->setChecked(false);
        return w;
    }

    // Types Bert's login and password on the settings page as the member does, box after box,
    // and goes on to his name.
    static void LogInAsBert(TrevaMain& w) {
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        QApplication::processEvents();
        const std::pair<QLineEdit*, QString> typed[] = {{w.TextBox_MorvLoginID, Bert.login},
                                                        {w.TextBox_Password, Bert.password},
                                                        {w.TextBox_RepeatPassword, Bert.password}};
        for (const auto& [box, text] : typed) {
            box->setFocus();
            QApplication::processEvents();
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        w.TextBox_Name->setFocus();
        QApplication::processEvents();
    }

    // What the details of the first question of a history page (0: My questions, 1: My answers)
    // offer for its answer and the question: the visible buttons among the follow-ups.
    static QString OfferedInDetails(TrevaMain& w, int inner) {
        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(inner);
        QApplication::processEvents();
        QTreeWidget* list = inner == 0 ? w.ListBox_MyQuestions : w.ListBox_MyAnswers;
        ClickRow(list, 0);
        QString offered = "(not opened)";
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            ClickRow(dialog->ListBox_Answers, 0);
            offered = OfferedButtons(dialog);
            dialog->reject();
        });
        QTest::mouseClick(inner == 0 ? w.CommandButton_MoreMyQues : w.CommandButton_MoreMyAns,
                          Qt::LeftButton);
        return offered;
    }

    // Enters a question and sends it through the addressee dialog to all the teams it lists, whose
    // rows it returns.
    QStringList SendToTheListedTeams(TrevaMain& w) {
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.MultiPage1->setCurrentIndex(0);
        w.CheckBox_SendQuestionToAll->setChecked(false);
        w.TextBox_TermAsked->setFocus();
        QTest::keyClicks(w.TextBox_TermAsked, "liver");
        w.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("eng", w.ComboBox_SourceLang));
        w.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("deu", w.ComboBox_TargetLang));
        w.TextBox_ContextAsked->setFocus();
        QTest::keyClicks(w.TextBox_ContextAsked, "of a calf");
        w.TextBox_TermAsked->setFocus();
        QStringList listed;
        windows.answers["SelectTrevaGroup"] = [&listed](QWidget* modal) {
            auto* dialog = static_cast<SelectTrevaGroup*>(modal);
            dialog->OptionButton_SelectedGroups->click();
            QTreeWidgetItem* root = dialog->TreeView_Groups->topLevelItem(0);
            if (root != nullptr) {
                for (int i = 0; i < root->childCount(); ++i)
                    listed << root->child(i)->text(0);
                root->setCheckState(0, Qt::Checked);
            }
            Grab(dialog, "addressee-after-another-login");
            // Without teams the question goes to all members.
            if (root == nullptr)
                dialog->OptionButton_AllMembers->click();
            ClickLater(dialog->CommandButton_OK);
        };
        w.CommandButton_SendQuestionsSingle->click();
        return listed;
    }

    // The addressees of the request the service received last: each as type=id.
    QStringList SentRestrictions() const {
        QStringList addressed;
        const QDomElement restrictions =
            DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "header/restrictions");
        for (QDomElement r = restrictions.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
            addressed << r.tagName() + "=" + r.attribute("id");
        return addressed;
    }

    std::unique_ptr<DialogFactory> factory;
    ModalWindows windows;
};

QString Link(const char* key) {
    return "[" + TextElements::GetText(0, "Dialog_MorvTreva", key).toUpper() + "]";
}

TEST_F(AnotherLogin, TheDetailsRightAfterItDecideForTheNewMember) {
    TrevaMain& w = StartWithDialogs();
    ASSERT_EQ(Constants::Account().ServiceUserId, "4711");
    EXPECT_EQ(OfferedInDetails(w, 0), "SendReview RequestInfo");
    EXPECT_EQ(OfferedInDetails(w, 1), "SendReview RequestInfo");
    ASSERT_TRUE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendReview")));

    LogInAsBert(w);
    // Asked once, quietly, when the login's boxes were left.
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
    EXPECT_EQ(windows.boxes, QStringList());
    EXPECT_EQ(Constants::Account().ServiceUserId, "4712");
    EXPECT_EQ(Constants::Account().ServiceUserName, "Bert");
    EXPECT_EQ(w.focusWidget(), w.TextBox_Name);
    // The page's view of his answer, drawn for Anna before, is drawn for him.
    EXPECT_FALSE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendReview")));
    EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendAddendum")));

    // His own question is graded by him; his own answer is not reviewed by him.
    EXPECT_EQ(OfferedInDetails(w, 0), "GradeThisAnswer SendReview SendInfo");
    EXPECT_EQ(OfferedInDetails(w, 1), "SendAddendum RequestInfo");
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
}

TEST_F(AnotherLogin, TheAddresseeDialogListsOnlyTheNewMembersTeams) {
    TrevaMain& w = StartWithDialogs();
    LogInAsBert(w);
    const QStringList listed = SendToTheListedTeams(w);

    EXPECT_EQ(listed, QStringList({"Tech (2)"}));
    ASSERT_EQ(SentType(), "send_questions");
    EXPECT_EQ(SentRestrictions(), QStringList({"team=22"}));
    EXPECT_FALSE(service.lastRequestXml().contains("\"11\"")) << service.lastRequestXml().toStdString();
    // Anna's teams are gone from the archive on disk, with her choice.
    EXPECT_TRUE(
        DOM_XML_parser::GetXMLNode(ArchiveOnDisk("TrevaGroups.xml").documentElement(), "body/my_teams/legal")
            .isNull());
}

// The service cannot be reached: the failure is told once, and until the member is known no view
// takes him for another member, and no teams are offered.
TEST_F(AnotherLogin, AFailedCheckIsToldOnceAndNobodyIsTakenForAnother) {
    TrevaMain& w = StartWithDialogs();
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::HtmlErrorPage);
    LogInAsBert(w);
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
    EXPECT_EQ(windows.boxes.size(), 1) << windows.boxes.join(" | ").toStdString();
    EXPECT_EQ(Constants::Account().ServiceUserId, "");

    // Moving on asks nothing more and tells nothing more.
    w.TextBox_Email->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(OfferedInDetails(w, 0), "");
    EXPECT_EQ(OfferedInDetails(w, 1), "");
    for (const char* link : {"Button_SendReview", "Button_SendAddendum"})
        EXPECT_FALSE(w.TextBox_AnswerMyAns->Text().contains(Link(link))) << link;
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
    EXPECT_EQ(windows.boxes.size(), 1);

    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
    EXPECT_EQ(SendToTheListedTeams(w), QStringList());
    ASSERT_EQ(SentType(), "send_questions");
    EXPECT_FALSE(service.lastRequestXml().contains("restrictions"));
}

// A question and an answer that name no member (sent while the member was not known, or left
// without an id by the service): once another login's check has failed, the member is not known
// either, and nothing is his for that: neither the question's grading nor the answer's addendum,
// in its details or in the page's view.
TEST_F(AnotherLogin, AMemberNotKnownOwnsNothingThatNamesNoMember) {
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>8</treva_id><asker_id></asker_id><term>liver</term>" + Pair + Asked +
                   "<status>open</status><answers>" + Answer("r81", "", "", "Leber") + "</answers>"));
    TrevaMain& w = StartWithDialogs();
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::HtmlErrorPage);
    LogInAsBert(w);
    ASSERT_EQ(Constants::Account().ServiceUserId, "");

    EXPECT_EQ(OfferedInDetails(w, 0), "");
    ClickRow(w.ListBox_AnswersMyQues, 0);
    const QString view = w.TextBox_AnswerMyQues->Text();
    EXPECT_TRUE(view.contains("Leber")) << view.toStdString();
    for (const char* link : {"Button_GradeAnswer", "Button_SendAddendum", "Button_SendReview"})
        EXPECT_FALSE(view.contains(Link(link))) << link;
}

// A login typed in one go, box after box with the keys, as the member types it: nothing is asked
// and nothing is told while he types, not even when he leaves the login's frame before the
// password, which would try the password of the member before. Once both are entered and the frame
// is left, the service is asked once, with the new pair, and every view offers by him.
TEST_F(AnotherLogin, ALoginTypedInOneGoIsCheckedOnceWithItsOwnPassword) {
    TrevaMain& w = StartWithDialogs();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    QApplication::processEvents();
    const auto nothingAsked = [&](const char* when) {
        // The handlers of the focus' move run from the event loop.
        QTest::qWait(50);
        EXPECT_EQ(service.receivedKinds(), QStringList()) << when;
        EXPECT_EQ(windows.boxes, QStringList()) << when;
    };
    const auto typeInto = [](QLineEdit* box, const QString& text) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };

    QTest::mouseClick(w.TextBox_MorvLoginID, Qt::LeftButton);
    typeInto(w.TextBox_MorvLoginID, Bert.login);
    QTest::keyClick(w.TextBox_MorvLoginID, Qt::Key_Tab);
    ASSERT_EQ(w.focusWidget(), w.TextBox_Password);
    nothingAsked("the login left for the password");
    // What he types next replaces the password of the member before.
    EXPECT_EQ(w.TextBox_Password->selectedText(), w.TextBox_Password->text());
    // Nobody is taken for Anna meanwhile.
    EXPECT_EQ(Constants::Account().ServiceUserId, "");
    EXPECT_FALSE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendReview")));

    // He goes on to his name before the password, and comes back for it.
    QTest::mouseClick(w.TextBox_Name, Qt::LeftButton);
    ASSERT_EQ(w.focusWidget(), w.TextBox_Name);
    nothingAsked("the frame left without a password");
    QTest::mouseClick(w.TextBox_Password, Qt::LeftButton);
    typeInto(w.TextBox_Password, Bert.password);
    QTest::keyClick(w.TextBox_Password, Qt::Key_Tab);
    ASSERT_EQ(w.focusWidget(), w.TextBox_RepeatPassword);
    nothingAsked("the password left for its repetition");
    typeInto(w.TextBox_RepeatPassword, Bert.password);
    QTest::keyClick(w.TextBox_RepeatPassword, Qt::Key_Tab);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.receivedKinds().isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
    EXPECT_EQ(windows.boxes, QStringList());
    EXPECT_EQ(Constants::Account().ServiceUserId, "4712");
    EXPECT_EQ(w.focusWidget(), w.TextBox_Name);
    EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendAddendum")));
    EXPECT_EQ(OfferedInDetails(w, 0), "GradeThisAnswer SendReview SendInfo");
    EXPECT_EQ(OfferedInDetails(w, 1), "SendAddendum RequestInfo");
}

// A password the service refuses is told once, when the frame is left; the right one, once typed,
// asks again.
TEST_F(AnotherLogin, APasswordTypedAfterARefusedCheckAsksAgain) {
    TrevaMain& w = StartWithDialogs();
    // Not registering.
    windows.boxButtons = {QMessageBox::No};
    w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    for (const auto& [box, text] :
         {std::pair(w.TextBox_MorvLoginID, Bert.login), std::pair(w.TextBox_Password, QString("wrong")),
          std::pair(w.TextBox_RepeatPassword, QString("wrong"))}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    w.TextBox_Name->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info"}));
    EXPECT_EQ(windows.boxes.size(), 1) << windows.boxes.join(" | ").toStdString();
    EXPECT_EQ(Constants::Account().ServiceUserId, "");

    LogInAsBert(w);
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info", "send_version_info"}));
    EXPECT_EQ(windows.boxes.size(), 1);
    EXPECT_EQ(Constants::Account().ServiceUserId, "4712");
}

// A service action right after the login was typed, before the frame was left, carries the new
// pair: it is the check of that pair. What it tells is told once; nothing is asked again when the
// member moves on, nor when he then types yet another login without its password (which would try
// the password just checked for him). The action is the version check's button, or the search of
// the entered question that F6 starts from the password's box.
TEST_F(AnotherLogin, AServiceActionRightAfterTheLoginIsTheCheckOfItsPair) {
    // The search asks the service alone.
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "False"));
    for (const bool search : {false, true}) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(std::string(search ? "F6, " : "the button, ") +
                         (right ? "the right password" : "a wrong password"));
            main.reset();
            // The term an earlier search filed on the list is no duplicate to this one's.
            WriteArchive("NewQuestions.xml", QString());
            LogInAs({"anna", "s3cret", "4711", "Anna"});
            Constants::ResetState();
            TrevaMain& w = StartWithDialogs();
            // The shortcuts' key codes come with the desktop integration, as the program hands it in.
            DesktopIntegration desktop(w, KeyEventsCode::FormSources(), nullptr);
            w.SetDesktopDialogs(&desktop);
            const qsizetype asked = service.receivedKinds().size();
            const auto askedSince = [&] { return service.receivedKinds().mid(asked); };
            windows.boxes.clear();
            // Not registering, however often asked; what the action tells is only read.
            windows.boxButtons = QList<QMessageBox::StandardButton>(10, QMessageBox::No);
            if (right)
                windows.boxButtons.first() = QMessageBox::Ok;
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            if (search) {
                w.TextBox_TermAsked->setFocus();
                QTest::keyClicks(w.TextBox_TermAsked, "liver");
                w.ComboBox_SourceLang->setCurrentIndex(
                    Language::SelectListLanguageByCode("eng", w.ComboBox_SourceLang));
                w.ComboBox_TargetLang->setCurrentIndex(
                    Language::SelectListLanguageByCode("deu", w.ComboBox_TargetLang));
            }
            w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
            QApplication::processEvents();
            const QString password = right ? Bert.password : QString("wrong");
            for (const auto& [box, text] :
                 {std::pair(w.TextBox_MorvLoginID, Bert.login), std::pair(w.TextBox_Password, password),
                  std::pair(w.TextBox_RepeatPassword, password)}) {
                QTest::mouseClick(box, Qt::LeftButton);
                // Ctrl+A is a shortcut of the window.
                box->selectAll();
                QTest::keyClicks(box, text);
                QApplication::processEvents();
            }
            // The action starts before the focus' move is handled.
            if (search)
                QTest::keyClick(w.TextBox_RepeatPassword, Qt::Key_F6);
            else
                QTest::mouseClick(w.CommandButton_CheckVersion, Qt::LeftButton);
            QTest::qWait(50);
            const QStringList kinds = {search ? "search" : "send_version_info"};
            ASSERT_EQ(askedSince(), kinds);
            // What the action tells, the refusal among it.
            const qsizetype told = windows.boxes.size();
            if (!right) {
                ASSERT_EQ(told, 1) << windows.boxes.join(" | ").toStdString();
            }
            EXPECT_EQ(Constants::Account().ServiceUserId, right ? "4712" : "");

            w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.TextBox_Name, Qt::LeftButton);
            QTest::qWait(50);
            QTest::mouseClick(w.TextBox_MorvLoginID, Qt::LeftButton);
            ASSERT_EQ(w.focusWidget(), w.TextBox_MorvLoginID);
            w.TextBox_MorvLoginID->selectAll();
            QTest::keyClicks(w.TextBox_MorvLoginID, "carl");
            QApplication::processEvents();
            QTest::mouseClick(w.TextBox_Email, Qt::LeftButton);
            QTest::qWait(50);
            EXPECT_EQ(askedSince(), kinds);
            EXPECT_EQ(windows.boxes.size(), told) << windows.boxes.join(" | ").toStdString();
            EXPECT_EQ(Constants::Account().ServiceUserId, "");
            w.SetDesktopDialogs(nullptr);
        }
    }
}

// The settings name Bert, but Anna logs in: the reply to her "Update" names her, and every view
// that offered by Bert offers by her at once, not only after a restart.
TEST_F(AnotherLogin, AReplyThatCorrectsTheMemberRedrawsThePages) {
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserID", Bert.userId));
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserName", Bert.userName));
    TrevaMain& w = StartWithDialogs();
    ASSERT_EQ(Constants::Account().ServiceUserId, "4712");
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(w.ListBox_MyAnswers, 0);
    ASSERT_TRUE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendAddendum")));

    w.CommandButton_UpdateItems2->click();
    ASSERT_EQ(service.receivedKinds(), QStringList({"retrieve_answers"}));
    EXPECT_EQ(Constants::Account().ServiceUserId, "4711");
    EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendReview")));
    EXPECT_FALSE(w.TextBox_AnswerMyAns->Text().contains(Link("Button_SendAddendum")));
    Grab(&w, "my-answers-after-the-member-was-corrected");
}

// A change of member draws every page again for the new one: the rows the member chose stay chosen,
// and a row whose choice he took away (Ctrl+click) is chosen by nothing; that page shows no question
// and offers none of its commands.
TEST_F(AnotherLogin, AChangeOfMemberChoosesNoRowTheMemberDidNotChoose) {
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserID", Bert.userId));
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserName", Bert.userName));
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>31</treva_id><asker_id>204</asker_id><term>lung</term>" + Pair + Asked) +
                     Q("<treva_id>32</treva_id><asker_id>204</asker_id><term>liver</term>" + Pair + Asked));
    TrevaMain& w = StartWithDialogs();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 1);
    ClickRow(w.ListBox_DownloadedQuestions, 1, Qt::ControlModifier);
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(w.ListBox_MyAnswers, 0);
    ClickRow(w.ListBox_MyAnswers, 0, Qt::ControlModifier);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    ClickRow(w.ListBox_MyQuestions, 0);

    // The reply to the update of the chosen question names Anna.
    w.CommandButton_UpdateItems1->click();
    ASSERT_EQ(Constants::Account().ServiceUserId, "4711");

    EXPECT_EQ(ListRows::ChosenRow(w.ListBox_MyQuestions), 0);
    EXPECT_EQ(QuestionElement::ReadField(w.ActiveMyQuestionNode, "treva_id"), "6");
    EXPECT_TRUE(w.CommandButton_MoreMyQues->isEnabled());
    for (QTreeWidget* list : {w.ListBox_MyAnswers, w.ListBox_DownloadedQuestions}) {
        EXPECT_EQ(ListRows::ChosenRow(list), -1) << list->objectName().toStdString();
        EXPECT_EQ(ListRows::SelectedRows(list), QList<int>()) << list->objectName().toStdString();
    }
    EXPECT_TRUE(w.ActiveMyAnswerNode.isNull());
    EXPECT_TRUE(w.ActiveQuestionToAnswerNode.isNull());
    for (QPushButton* command :
         {w.CommandButton_DeleteMyAns, w.CommandButton_MoreMyAns, w.CommandButton_Answer,
          w.CommandButton_Delete, w.CommandButton_MoreQuesToAns})
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
}

// An open question window follows the member a reply names: after its own follow-up, whose check
// finds Anna where the settings named Bert, it offers her what is hers to do.
TEST_F(AnotherLogin, AnOpenQuestionWindowFollowsTheMemberAReplyNames) {
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserID", Bert.userId));
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserName", Bert.userName));
    // A level that may ask for information.
    ASSERT_TRUE(Variables::SaveSetting("General", "MorvUserLevel", "3"));
    ServeInfoRequestsOnQuestion7();
    TrevaMain& w = StartWithDialogs();
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(w.ListBox_MyAnswers, 0);
    QString before, after;
    ModalAnswer details([&](QWidget* modal) {
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<QuestionDetails*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        ClickRow(dialog->ListBox_Answers, 0);
        before = OfferedButtons(dialog);
        EXPECT_TRUE(RequestInfoThrough(dialog->CommandButton_RequestInfo));
        after = OfferedButtons(dialog);
        dialog->reject();
    });
    QTest::mouseClick(w.CommandButton_MoreMyAns, Qt::LeftButton);

    ASSERT_TRUE(details.answered());
    EXPECT_EQ(windows.boxes, QStringList());
    EXPECT_EQ(service.receivedKinds(), QStringList({"request_info"}));
    EXPECT_EQ(Constants::Account().ServiceUserId, "4711");
    EXPECT_EQ(before, "SendAddendum RequestInfo");
    EXPECT_EQ(after, "SendReview RequestInfo");
}

// The developer's controls follow the member, not only the start; the rights of the one before are
// not the new member's, whatever the service's replies leave out.
TEST_F(AnotherLogin, ThePrivilegedControlsFollowTheMember) {
    LogInAs({"dev", "d3v", "5836", "Dev"});
    ASSERT_TRUE(Variables::SaveSetting("General", "IsAdmin", "True"));
    TrevaMain& w = StartWithDialogs();
    ASSERT_EQ(Constants::Account().ServiceUserId, "5836");
    EXPECT_TRUE(w.DevMode);
    EXPECT_FALSE(w.CommandButton_MakeControlEventCode->isHidden());
    EXPECT_FALSE(w.ComboBox_Server->isHidden());

    LogInAsBert(w);
    EXPECT_EQ(Constants::Account().ServiceUserId, "4712");
    EXPECT_FALSE(w.DevMode);
    EXPECT_TRUE(w.CommandButton_MakeControlEventCode->isHidden());
    EXPECT_TRUE(w.ComboBox_Server->isHidden());
    EXPECT_TRUE(w.Label_Server->isHidden());
    EXPECT_FALSE(Constants::Account().ServiceIsAdmin);
}

} // namespace
