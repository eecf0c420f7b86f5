// Downloading other members' open questions and the member's own questions, through the window's
// buttons and the download dialogs, against the service stand-in; and the list of downloaded
// questions.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "common/XmlWriter.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/DownloadQuestions.h"
#include "mainwindow/ListRows.h"
#include "presentation/UserHistory.h"
#include "service/Constants.h"
#include "service/QuestionElement.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ReadingOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QString Open(const QString& id, const QString& asked, const QString& extra = QString()) {
    return "<question><treva_id>" + id + "</treva_id><term>term " + id +
           "</term><source_lang>deu</source_lang><target_lang>eng</target_lang><field>2</field>"
           "<level>pro</level><asker_id>900</asker_id><time_asked>" +
           asked + "</time_asked><status>open</status>" + extra + "</question>";
}

QStringList Ids(const QDomElement& body) {
    QStringList ids;
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        ids << QuestionElement::ReadField(q, "treva_id");
    return ids;
}

bool DialogOpen(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return true;
    return false;
}

using Downloads = ServiceWindowTest;

TEST_F(Downloads, TheFilterDialogDownloadsMergesAndCloses) {
    WriteArchive("QuestionsToAnswer.xml", Open("6001", "2004-05-01 08:00:00", "<answers/>"));
    service.addQuestion(Open("6001", "2004-05-01 08:00:00",
                             "<answers><answer><answerer_id>901</answerer_id><grade>3</grade></answer>"
                             "<answer><answerer_id>902</answerer_id></answer></answers>"));
    service.addQuestion(Open("6002", "2004-05-03 08:00:00"));
    service.addQuestion(Open("6003", "2004-05-02 08:00:00"));
    // Not asked for: another pair, a closed question, the member's own.
    service.addQuestion(Open("6004", "2004-05-03 09:00:00").replace("<target_lang>eng", "<target_lang>fra"));
    service.addQuestion(Open("6005", "2004-05-03 09:00:00").replace("<status>open", "<status>closed"));
    service.addQuestion(Open("6006", "2004-05-03 09:00:00").replace("<asker_id>900", "<asker_id>4711"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(true);
    ASSERT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 1);

    ModalWindows windows;
    windows.answers["DownloadQuestions"] = [](QWidget* modal) {
        auto* dialog = static_cast<DownloadQuestions*>(modal);
        for (QComboBox* combo : {dialog->ComboBox_SourceLang, dialog->ComboBox_TargetLang})
            combo->setCurrentIndex(Language::SelectListLanguageByCode(
                combo == dialog->ComboBox_SourceLang ? "deu" : "eng", combo));
        dialog->CommandButton_AddLangPair->click();
        dialog->CommandButton_AddLangPair->click();
        for (int i = 0; i < 8; ++i)
            if (i != 1)
                dialog->CheckBox_Field[i]->click();
        dialog->CheckBox_LevelEasy->click();
        dialog->OptionButton_GroupsTeamsOnly->click();
        dialog->OptionButton_StatusOpen->click();
        dialog->ComboBox_Count->setCurrentIndex(1);
        ClickLater(dialog->CommandButton_DownloadQuestions);
    };
    windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
        auto* dialog = static_cast<ClearDownloadedQues*>(modal);
        EXPECT_TRUE(dialog->OptionButton_DoNotClear->isVisible());
        dialog->OptionButton_DoNotClear->click();
        ClickLater(dialog->CommandButton_OK);
    };
    m.CommandButton_DownloadQuestions->click();
    EXPECT_EQ(windows.names, QStringList({"DownloadQuestions", "ClearDownloadedQues", "MessageBox"}));

    // The query, in its order.
    ASSERT_EQ(SentType(), "retrieve_questions");
    const QDomElement query =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/query");
    QStringList names;
    for (QDomElement e = query.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    EXPECT_EQ(names, QStringList({"restriction_mode", "lang_pairs", "fields", "level", "status", "keyword",
                                  "count"}));
    // Team and individual questions only.
    EXPECT_EQ(query.firstChildElement("restriction_mode").text(), "1");
    EXPECT_EQ(query.firstChildElement("lang_pairs").childNodes().size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(query, "lang_pairs/pair/source_lang"), "deu");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(query, "lang_pairs/pair/target_lang"), "eng");
    EXPECT_EQ(query.firstChildElement("fields").childNodes().size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(query, "fields/field"), "2");
    EXPECT_EQ(query.firstChildElement("level").text(), "pro");
    EXPECT_EQ(query.firstChildElement("status").text(), "1");
    EXPECT_EQ(query.firstChildElement("count").text(), "50");

    // Two new ones on top in the order of the reply, the known one with the new answers.
    EXPECT_EQ(Ids(m.QuestionsToAnswerNode), QStringList({"6002", "6003", "6001"}));
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"6002", "6003", "6001"}));
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 0), QStringList({"", "", "3"}));
    EXPECT_EQ(windows.boxes, QStringList({"3 questions were downloaded: 2 new and 1 updated."}));
    EXPECT_EQ(
        Ids(DOM_XML_parser::GetXMLNode(ArchiveOnDisk("QuestionsToAnswer.xml").documentElement(), "body")),
        QStringList({"6002", "6003", "6001"}));
    EXPECT_FALSE(DialogOpen("DownloadQuestions"));
}

TEST_F(Downloads, WithoutAPairTheFilterDialogStaysAndNothingIsAsked) {
    TrevaMain& m = Start();
    ModalWindows windows;
    windows.answers["DownloadQuestions"] = [](QWidget* modal) {
        auto* dialog = static_cast<DownloadQuestions*>(modal);
        ClickLater(dialog->CommandButton_DownloadQuestions);
        // After the message the dialog is still there; Cancel ends the test.
        QTimer::singleShot(200, dialog, [dialog] {
            EXPECT_TRUE(dialog->isVisible());
            dialog->CommandButton_Cancel->click();
        });
    };
    m.CommandButton_DownloadQuestions->click();
    EXPECT_EQ(windows.boxes, QStringList({"You have not yet defined all required fields."}));
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(Downloads, TheUpdateSendsTheKnownIdsAndTakesNewerQuestions) {
    WriteArchive("QuestionsToAnswer.xml",
                 Open("6002", "2004-05-03 08:00:00", "<answers/>") + Open("6001", "2004-05-01 08:00:00"));
    service.addQuestion(Open("6001", "2004-05-01 08:00:00",
                             "<answers><answer><answerer_id>901</answerer_id></answer></answers>"));
    service.addQuestion(Open("6002", "2004-05-03 08:00:00", "<answers/>"));
    service.addQuestion(Open("6000", "2004-04-01 08:00:00"));
    service.addQuestion(Open("6007", "2004-05-04 08:00:00"));
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(false);

    ModalWindows windows;
    m.CommandButton_Update->click();
    EXPECT_TRUE(windows.names.isEmpty());
    EXPECT_EQ(Sent("body/query/update/last_question_time"), "2004-05-03 08:00:00");
    QStringList sentIds;
    const QDomElement ids =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/query/update/ids");
    for (QDomElement id = ids.firstChildElement("id"); !id.isNull(); id = id.nextSiblingElement("id"))
        sentIds << id.text();
    EXPECT_EQ(sentIds, QStringList({"6002", "6001"}));
    EXPECT_EQ(Ids(m.QuestionsToAnswerNode), QStringList({"6007", "6002", "6001"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(m.QuestionsToAnswerNode, "question.3/answers").childNodes().size(),
              1);
}

// A reply's question is known by the id every reader finds in it, the first child that holds
// "treva_id" in any spelling or as a "prop": its answers go to that question of the archive, never
// to the one whose id a later child names.
TEST_F(Downloads, AReplysQuestionIsKnownByTheIdEveryReaderFindsInIt) {
    WriteArchive("QuestionsToAnswer.xml",
                 Open("6002", "2004-05-03 08:00:00", "<answers/>") + Open("6001", "2004-05-01 08:00:00"));
    const QString answered = "<answers><answer><answerer_id>901</answerer_id></answer></answers>";
    for (const QString& firstId :
         {QString("<TREVA_ID>6001</TREVA_ID>"), QString("<prop type=\"treva_id\">6001</prop>")}) {
        SCOPED_TRACE(firstId.toStdString());
        service.setReply(
            "retrieve_questions", service.defaultHeaderXml({"anna", "s3cret", "4711", "Anna"}),
            Open("6002", "2004-05-03 08:00:00", answered).replace("<question>", "<question>" + firstId));
        EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
        TrevaMain& m = Start();
        m.CheckBox_SuccessMessage->setChecked(false);
        {
            ModalWindows windows;
            m.CommandButton_Update->click();
        }
        const auto answerers = [&m](const QString& id) {
            const QDomElement question =
                QuestionElement::FindQuestion(m.QuestionsToAnswerNode, "treva_id", id);
            return DOM_XML_parser::GetXMLValue(question, "answers/answer/answerer_id");
        };
        EXPECT_EQ(answerers("6001"), "901");
        EXPECT_EQ(answerers("6002"), "");
        main.reset();
    }
}

// The download keeps the row the member chose by the question it shows, wherever the new questions
// put it. Where he took the choice of the row he clicked away (Ctrl+click), it chooses none for
// him: no row is chosen, no question shown, and Answer and Delete stay off.
TEST_F(Downloads, TheUpdateKeepsTheChosenQuestionChosenAndChoosesNoOther) {
    for (const bool unchosen : {false, true}) {
        SCOPED_TRACE(unchosen);
        WriteArchive("QuestionsToAnswer.xml",
                     Open("6002", "2004-05-03 08:00:00") + Open("6001", "2004-05-01 08:00:00"));
        service.addQuestion(Open("6007", "2004-05-04 08:00:00"));
        EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
        TrevaMain& m = Start();
        m.CheckBox_SuccessMessage->setChecked(false);
        m.MultiPage1->setCurrentIndex(1);
        ClickRow(m.ListBox_DownloadedQuestions, 1);
        if (unchosen)
            ClickRow(m.ListBox_DownloadedQuestions, 1, Qt::ControlModifier);
        ASSERT_EQ(m.CommandButton_Answer->isEnabled(), !unchosen);

        ModalWindows windows;
        m.CommandButton_Update->click();

        ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"6007", "6002", "6001"}));
        EXPECT_EQ(ListRows::ChosenRow(m.ListBox_DownloadedQuestions), unchosen ? -1 : 2);
        EXPECT_EQ(ListRows::SelectedRows(m.ListBox_DownloadedQuestions),
                  unchosen ? QList<int>() : QList<int>{2});
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveQuestionToAnswerNode, "treva_id"),
                  unchosen ? "" : "6001");
        EXPECT_EQ(m.TextBox_QuestionQuesToAns->Text().contains("term 6001"), !unchosen)
            << m.TextBox_QuestionQuesToAns->Text().toStdString();
        EXPECT_FALSE(m.TextBox_QuestionQuesToAns->Text().contains("term 6007"));
        for (QPushButton* command : {m.CommandButton_Answer, m.CommandButton_Delete})
            EXPECT_EQ(command->isEnabled(), !unchosen) << command->objectName().toStdString();
        if (unchosen)
            Grab(&m, "answering-update-none-chosen");
        main.reset();
    }
}

// The answering page's commands on the chosen row can be pressed only while a row is chosen: the
// shown row unchosen (Ctrl+click), they are off, and on again once it is chosen again.
TEST_F(Downloads, TheAnsweringPagesCommandsOnTheChosenRowAreOffWhileNoneIsChosen) {
    WriteArchive("QuestionsToAnswer.xml",
                 Open("6002", "2004-05-03 08:00:00") + Open("6001", "2004-05-01 08:00:00"));
    // In German: the page is looked at in the language that needs the most room.
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "1"));
    TrevaMain& m = Start();
    m.MultiPage1->setCurrentIndex(1);
    ClickRow(m.ListBox_DownloadedQuestions, 1);
    const QList<QPushButton*> commands = {
        m.CommandButton_Answer, m.CommandButton_Delete,          m.CommandButton_MoreQuesToAns,
        m.CommandButton_More,   m.CommandButton_SearchQuesToAns, m.CommandButton_QuickSearchQuesToAns};
    for (const bool chosen : {true, false, true}) {
        SCOPED_TRACE(chosen);
        if (ListRows::SelectedRows(m.ListBox_DownloadedQuestions).isEmpty() == chosen)
            ClickRow(m.ListBox_DownloadedQuestions, 1, Qt::ControlModifier);
        ASSERT_EQ(ListRows::ChosenRow(m.ListBox_DownloadedQuestions) == 1, chosen);
        for (QPushButton* command : commands)
            EXPECT_EQ(command->isEnabled(), chosen) << command->objectName().toStdString();
        if (!chosen)
            Grab(&m, "answering-page-none-chosen");
        // The question shown stays shown, and is acted on only while its row is chosen.
        EXPECT_EQ(m.CommandButton_InternetQuesToAns->isEnabled(), chosen);
    }
}

// The update reads the language pairs of the filter; without one it asks nothing and says where
// to choose them.
TEST_F(Downloads, AnUpdateWithoutAPairSaysWhatIsMissing) {
    WriteArchive("QuestionsToAnswer.xml", Open("6001", "2004-05-01 08:00:00"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(false);

    ModalWindows windows;
    m.CommandButton_Update->click();

    const QString told = TextElements::GetText(0, "Dialog_MorvTreva", "NoLanguagePairs")
                             .replace("{v1}", "Download new questions");
    EXPECT_EQ(windows.boxes, QStringList{ModalAnswer::asShown(told)});
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(Ids(m.QuestionsToAnswerNode), QStringList{"6001"});
}

// ---- Own questions ----

QString Own(const QString& id, const QString& asked, const QString& answers = QString()) {
    return "<question><treva_id>" + id + "</treva_id><term>own " + id +
           "</term><source_lang>deu</source_lang><target_lang>eng</target_lang><asker_id>4711</asker_id>"
           "<time_asked>" +
           asked + "</time_asked><status>open</status><answers>" + answers + "</answers></question>";
}

class OwnDownloads : public ServiceWindowTest {
protected:
    // Opens the dialog from the history page's button and downloads the period typed into it.
    ModalWindows& Download(QPushButton* button, const QStringList& dates) {
        windows.answers["DownloadMine"] = [dates](QWidget* modal) {
            auto* dialog = static_cast<DownloadMine*>(modal);
            const QList<QLineEdit*> boxes = {dialog->TextBox_FromDay,  dialog->TextBox_FromMonth,
                                             dialog->TextBox_FromYear, dialog->TextBox_ToDay,
                                             dialog->TextBox_ToMonth,  dialog->TextBox_ToYear};
            for (int i = 0; i < boxes.size(); ++i)
                boxes[i]->setText(dates[i]);
            ClickLater(dialog->CommandButton_DownloadQuestions);
        };
        button->click();
        return windows;
    }

    ModalWindows windows;
};

TEST_F(OwnDownloads, ThePeriodIsAskedForWithTheLimitAndNoField) {
    TrevaMain& m = Start();
    Download(m.CommandButton_DownloadMyQuestions, {"5", "3", "2003", "7", "3", "2003"});
    EXPECT_EQ(SentType(), "retrieve_my_questions");
    EXPECT_EQ(Sent("body/query/user_id"), "4711");
    EXPECT_EQ(Sent("body/query/count"), "500");
    EXPECT_FALSE(
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/query/fields/field")
            .isNull());
    EXPECT_EQ(Sent("body/query/fields/field"), "");
    EXPECT_EQ(Sent("body/query/start_time"), "2003-03-05 00:00:00");
    EXPECT_EQ(Sent("body/query/end_time"), "2003-03-07 23:59:59");
    EXPECT_EQ(windows.boxes, QStringList({"No questions were downloaded."}));
}

TEST_F(OwnDownloads, NewQuestionsFindTheirPlaceByTimeAndKnownOnesAreNotDoubled) {
    // Newest first; the service gives the third question a later time than the archive holds.
    WriteArchive("MyQuestions.xml", Own("1", "2004-05-03 10:00:00") + Own("2", "2004-05-01 10:00:00") +
                                        Own("3", "2004-04-20 10:00:00"));
    service.addQuestion(Own("4", "2004-05-02 10:00:00"));
    service.addQuestion(Own("3", "2004-05-05 10:00:00", "<answer><answerer_id>900</answerer_id></answer>"));
    service.addQuestion(Own("5", "2003-01-01 10:00:00"));
    TrevaMain& m = Start();

    Download(m.CommandButton_DownloadMyQuestions, {"1", "5", "2004", "31", "5", "2004"});
    EXPECT_EQ(windows.boxes, QStringList({"2 questions were downloaded: 1 new and 1 updated."}));
    EXPECT_EQ(Ids(m.MyQuestionsNode), QStringList({"1", "4", "2", "3"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(m.MyQuestionsNode, "question.4/answers").childNodes().size(), 1);
    // Something new came: the archive is on disk.
    EXPECT_EQ(Ids(DOM_XML_parser::GetXMLNode(ArchiveOnDisk("MyQuestions.xml").documentElement(), "body")),
              QStringList({"1", "4", "2", "3"}));
}

// A new profile: the login typed on the settings page, no member id known yet. The first
// download learns the id from the service before it asks for the member's questions.
// "Download my questions" lists the archive anew: the rows the member chose stay chosen by their
// questions, wherever the new question puts them, in either view of the page; a row whose choice he
// took away is chosen by nothing, and the page then shows no question.
TEST_F(OwnDownloads, TheDownloadKeepsTheChosenRowsAndChoosesNoOther) {
    const struct {
        const char* name;
        const char* view;
        QList<int> clicked;    // rows clicked, the first alone, each further one with Ctrl
        QStringList chosenIds; // the questions chosen after the download
    } cases[] = {
        {"detail view, chosen", "0", {1}, {"2"}},
        {"detail view, unchosen", "0", {1, 1}, {}},
        {"table view, two chosen", "1", {0, 2}, {"1", "3"}},
        {"table view, unchosen", "1", {2, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteArchive("MyQuestions.xml", Own("1", "2004-05-03 10:00:00") + Own("2", "2004-05-01 10:00:00") +
                                            Own("3", "2004-04-20 10:00:00"));
        service.addQuestion(Own("4", "2004-05-02 10:00:00"));
        EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", c.view));
        TrevaMain& m = Start();
        m.MultiPage1->setCurrentIndex(2);
        m.MultiPage_MyHistory->setCurrentIndex(0);
        QTreeWidget* list = m.ListBox_MyQuestions;
        for (qsizetype i = 0; i < c.clicked.size(); ++i)
            ClickRow(list, c.clicked[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);

        Download(m.CommandButton_DownloadMyQuestions, {"1", "5", "2004", "31", "5", "2004"});
        ASSERT_EQ(Column(list, 5), QStringList({"1", "4", "2", "3"}));
        QStringList chosen;
        for (const int row : ListRows::SelectedRows(list))
            chosen << list->topLevelItem(row)->text(5);
        EXPECT_EQ(chosen, c.chosenIds);
        const bool any = !c.chosenIds.isEmpty();
        EXPECT_EQ(m.CommandButton_DeleteMyQues->isEnabled(), any);
        if (QString(c.view) == "0") {
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveMyQuestionNode, "treva_id"),
                      any ? c.chosenIds.first() : QString());
            EXPECT_EQ(m.CommandButton_MoreMyQues->isEnabled(), any);
        }
        if (!any)
            Grab(&m, QString("my-questions-downloaded-none-chosen-%1").arg(c.view));
        main.reset();
        windows.boxes.clear();
    }
}

TEST_F(OwnDownloads, TheFirstDownloadOfANewProfileBringsTheMembersQuestions) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", ""));
    service.addQuestion(Own("4", "2004-05-02 10:00:00"));
    TrevaMain& m = Start();
    ASSERT_EQ(Constants::Account().ServiceUserId, "");

    Download(m.CommandButton_DownloadMyQuestions, {"1", "5", "2004", "31", "5", "2004"});
    EXPECT_EQ(service.requestCount(), 2);
    EXPECT_EQ(SentType(), "retrieve_my_questions");
    EXPECT_EQ(Sent("body/query/user_id"), "4711");
    EXPECT_EQ(Ids(m.MyQuestionsNode), QStringList({"4"}));
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "MorvUserID", "").toString(), "4711");
}

// The member types another member's login on the settings page: the id known so far is not the
// new member's. Without a new password typed nothing is asked yet: the first download asks the
// service who he is before it asks for his questions.
TEST_F(OwnDownloads, AfterAnotherLoginTheDownloadBringsTheNewMembersQuestions) {
    service.addMember({"bert", "s3cret", "4712", "Bert"});
    service.addQuestion(Own("4", "2004-05-02 10:00:00"));
    service.addQuestion(Own("5", "2004-05-03 10:00:00").replace("4711", "4712"));
    TrevaMain& m = Start();
    // Types the login on the settings page and leaves the box, as the member does.
    const auto typeLogin = [&m](const QString& login) {
        QApplication::setActiveWindow(&m);
        m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        m.TextBox_MorvLoginID->setFocus();
        m.TextBox_MorvLoginID->selectAll();
        QTest::keyClicks(m.TextBox_MorvLoginID, login);
        m.TextBox_Name->setFocus();
        QApplication::processEvents();
    };
    const auto storedId = [] {
        return Variables::GetSetting(Variables::SettingText, "General", "MorvUserID", "").toString();
    };
    ASSERT_EQ(Constants::Account().ServiceUserId, "4711");
    typeLogin("bert");
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(Constants::Account().ServiceUserId, "");
    EXPECT_EQ(storedId(), "");

    m.MultiPage1->setCurrentIndex(2);
    Download(m.CommandButton_DownloadMyQuestions, {"1", "5", "2004", "31", "5", "2004"});
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_version_info", "retrieve_my_questions"}));
    EXPECT_EQ(Sent("body/query/user_id"), "4712");
    EXPECT_EQ(Ids(m.MyQuestionsNode), QStringList({"5"}));
    EXPECT_EQ(storedId(), "4712");

    // Typing the same login again forgets nobody and asks nothing.
    typeLogin("bert");
    EXPECT_EQ(Constants::Account().ServiceUserId, "4712");
    EXPECT_EQ(service.requestCount(), 2);

    // Anna again: her first download asks for her id before it asks for her questions.
    typeLogin("anna");
    EXPECT_EQ(service.requestCount(), 2);
    EXPECT_EQ(Constants::Account().ServiceUserId, "");
    m.MultiPage1->setCurrentIndex(2);
    Download(m.CommandButton_DownloadMyQuestions, {"1", "5", "2004", "31", "5", "2004"});
    EXPECT_EQ(service.receivedKinds().mid(2), QStringList({"send_version_info", "retrieve_my_questions"}));
    EXPECT_EQ(Sent("body/query/user_id"), "4711");
    EXPECT_EQ(storedId(), "4711");
    EXPECT_EQ(windows.boxes.size(), 2) << windows.boxes.join(" | ").toStdString();
}

TEST_F(OwnDownloads, AnswersGoIntoTheirOwnArchive) {
    service.addQuestion("<question><treva_id>7</treva_id><term>answered</term><asker_id>900</asker_id>"
                        "<time_asked>2004-05-02 10:00:00</time_asked><answers><answer><answerer_id>4711"
                        "</answerer_id></answer></answers></question>");
    TrevaMain& m = Start();
    Download(m.CommandButton_DownloadMyAnswers, {"1", "5", "2004", "31", "5", "2004"});
    EXPECT_EQ(SentType(), "retrieve_my_answers");
    EXPECT_EQ(Ids(m.MyAnswersNode), QStringList({"7"}));
    EXPECT_EQ(Ids(DOM_XML_parser::GetXMLNode(ArchiveOnDisk("MyAnswers.xml").documentElement(), "body")),
              QStringList({"7"}));
}

// A download that brings no new question but new answers to known ones: those questions reach
// the disk, and their rows and the page show the answers at once, the row chosen still chosen.
TEST_F(OwnDownloads, KnownQuestionsWithNewAnswersAreSavedAndShownAtOnce) {
    // Each member's answer to a question is one answer of the service's, known by its id.
    const auto answer = [](const QString& answerer, const QString& term) {
        return "<answer><reply_id>r" + answerer + "</reply_id><answerer_id>" + answerer +
               "</answerer_id><answer_term>" + term + "</answer_term></answer>";
    };
    const auto theirs = [](const QString& id, const QString& answers) {
        return "<question><treva_id>" + id + "</treva_id><term>their " + id +
               "</term><source_lang>deu</source_lang><target_lang>eng</target_lang><asker_id>900</asker_id>"
               "<time_asked>2004-05-01 10:00:00</time_asked><status>open</status><answers>" +
               answers + "</answers></question>";
    };
    WriteArchive("MyQuestions.xml", Own("1", "2004-05-03 10:00:00") + Own("2", "2004-05-01 10:00:00"));
    WriteArchive("MyAnswers.xml", theirs("7", answer("4711", "first")) + theirs("8", answer("4711", "old")));
    service.addQuestion(Own("2", "2004-05-01 10:00:00", answer("901", "a") + answer("902", "b")));
    service.addQuestion(theirs("8", answer("4711", "new") + answer("902", "b")));
    TrevaMain& m = Start();

    const struct {
        int page;
        QPushButton* button;
        QTreeWidget* list;
        QTreeWidget* answers;
        const char* file;
        QString shown; // column 4 of the row of the updated question
    } cases[] = {
        {0, m.CommandButton_DownloadMyQuestions, m.ListBox_MyQuestions, m.ListBox_AnswersMyQues,
         "MyQuestions.xml", "2"},
        {1, m.CommandButton_DownloadMyAnswers, m.ListBox_MyAnswers, m.ListBox_AnswersMyAns, "MyAnswers.xml",
         "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShowPageOf(c.list);
        ClickRow(c.list, 1);
        ASSERT_EQ(ListRows::ListIndex(c.list), 1);
        ASSERT_EQ(c.answers->topLevelItemCount(), c.page);
        windows.boxes.clear();
        Download(c.button, {"1", "4", "2004", "31", "5", "2004"});
        EXPECT_EQ(windows.boxes, QStringList({"1 question was updated."}));
        EXPECT_EQ(c.list->topLevelItem(1)->text(4), c.shown);
        EXPECT_EQ(ListRows::ListIndex(c.list), 1);
        EXPECT_EQ(c.answers->topLevelItemCount(), 2);
        EXPECT_EQ(
            DOM_XML_parser::GetXMLNode(ArchiveOnDisk(c.file).documentElement(), "body/question.2/answers")
                .childNodes()
                .size(),
            2);
    }
}

// Another member's history through the window's own download: a request the service refuses
// is told by the round trip alone, and only a history that came back empty is called so.
TEST_F(Downloads, AFailedHistoryRequestIsNotReportedAsAnEmptyHistory) {
    TrevaMain& m = Start();
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "empty");
        service.setMisbehaviour(refused ? TrevaServiceStandIn::Misbehaviour::ServiceMessage
                                        : TrevaServiceStandIn::Misbehaviour::None,
                                "Closed for maintenance.");
        const QStringList after =
            refused ? QStringList{ModalAnswer::asShown(OwnText("MorvErrorMessage") +
                                                       "\r\rClosed for maintenance.")}
                    : QStringList{"No questions were downloaded.", "No questions available."};
        const int requests = service.requestCount();
        MessageBoxes boxes({QMessageBox::Yes, QMessageBox::No});
        Miscelleanous::ShowUserHistory("900", "Vera", Miscelleanous::HistoryModes::Questions,
                                       m.HistoryDocument(HistoryKind::AskersQuestions), QDomElement(), m);
        EXPECT_EQ(service.requestCount(), requests + 1);
        ASSERT_GE(boxes.texts.size(), 2);
        EXPECT_EQ(boxes.texts.mid(2), after);
    }
}

// ---- What a reply brings ----

// The service's questions carry what is the member's own: a draft "my_answer", with and without the
// service's mark, as an element or as a `prop` in any spelling, also one that names a field of the
// service beside it in another spelling of its `type`; a local number, a request pairing, search
// results. Whatever brings them, new or into a question the archive holds, none of it reaches an
// archive, in memory or on disk: no answer is filed in his name and nothing becomes a draft to send.
TEST_F(Downloads, NothingOfTheMembersOwnComesWithAReplysQuestion) {
    const auto own = [](const QString& saved) {
        const QString draft =
            "<answer_term>Forged</answer_term><answer_explanation>not his</answer_explanation>"
            "<reply_confidence>5</reply_confidence><answerer_id>4711</answerer_id>" +
            (saved.isEmpty() ? QString() : "<saved>" + saved + "</saved>");
        return "<asker_term_id>5</asker_term_id><search_results><treva/></search_results>"
               "<my_answer>" +
               draft + "</my_answer><PROP Type=\"my_answer\">" + draft +
               "</PROP><prop type=\"context\" TYPE=\"my_answer\" Type=\"my_answer\">" + draft +
               "</prop><Prop tYPE=\"my_answer\" type=\"answers\">" + draft + "</Prop>";
    };
    const auto answered = [](const QString& id) {
        return "<answers><answer><reply_id>r" + id +
               "</reply_id><answerer_id>4711</answerer_id><answer_term>his</answer_term></answer></answers>";
    };
    const auto withNumber = [](QString question) {
        return question.replace("<question>", "<question search_id=\"88\">");
    };
    // Other members' questions he answered, and his own questions; each with a local number, which
    // readers take from an attribute first.
    service.addQuestion(
        withNumber(Open("6101", "2004-05-01 08:00:00", answered("1") + own("2004-05-02 08:00:00"))));
    service.addQuestion(withNumber(Open("6102", "2004-05-03 08:00:00", answered("2") + own({}))));
    service.addQuestion(withNumber(Own("6103", "2004-05-01 10:00:00"))
                            .replace("</question>", own("2004-05-02 08:00:00") + "</question>"));
    service.addQuestion(
        withNumber(Own("6104", "2004-05-03 10:00:00")).replace("</question>", own({}) + "</question>"));
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
    const struct Road {
        const char* name;
        std::function<void(TrevaMain&, ModalWindows&)> act;
        const char* kind;
        const char* file;    // the archive the reply goes into ...
        const char* arrived; // ... and what shows that it did
    } roads[] = {
        {"Download new questions", DownloadNewQuestionsKeepingTheList, "retrieve_questions",
         "QuestionsToAnswer.xml", "<treva_id>6102</treva_id>"},
        {"Update", [](TrevaMain& m, ModalWindows&) { m.CommandButton_Update->click(); }, "retrieve_questions",
         "QuestionsToAnswer.xml", "<treva_id>6102</treva_id>"},
        {"Download my questions",
         [](TrevaMain& m, ModalWindows& windows) {
             AnswerDownloadMineOf2004(windows);
             m.CommandButton_DownloadMyQuestions->click();
         },
         "retrieve_my_questions", "MyQuestions.xml", "<treva_id>6104</treva_id>"},
        {"Download my answers", DownloadMyAnswersOf2004, "retrieve_my_answers", "MyAnswers.xml",
         "<treva_id>6102</treva_id>"},
        {"Update items of My answers",
         [this](TrevaMain& m, ModalWindows&) {
             service.setReply("retrieve_answers",
                              service.defaultHeaderXml({"anna", "s3cret", "4711", "Anna"}),
                              service.questions().first());
             ShowPageOf(m.ListBox_MyAnswers);
             ClickRow(m.ListBox_MyAnswers, 0);
             m.CommandButton_UpdateItems2->click();
         },
         "retrieve_answers", "MyAnswers.xml", "<reply_id>r1</reply_id>"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each archive holds one of the questions already, without anything of the member's.
        WriteArchive("QuestionsToAnswer.xml", Open("6101", "2004-05-01 08:00:00"));
        WriteArchive("MyAnswers.xml", Open("6101", "2004-05-01 08:00:00"));
        WriteArchive("MyQuestions.xml", Own("6103", "2004-05-01 10:00:00"));
        TrevaMain& m = Start();
        m.CheckBox_SuccessMessage->setChecked(false);
        {
            ModalWindows windows;
            road.act(m, windows);
        }
        ASSERT_EQ(SentType(), road.kind);
        const auto document = [&m](const QString& file) {
            return XmlWriter::Text(file == "MyAnswers.xml"     ? m.DOMMyAnswers
                                   : file == "MyQuestions.xml" ? m.DOMMyQuestions
                                                               : m.DOMQuestionsToAnswer);
        };
        for (const char* file : {"QuestionsToAnswer.xml", "MyAnswers.xml", "MyQuestions.xml"}) {
            SCOPED_TRACE(file);
            const QString held = document(file);
            const QString saved = XmlWriter::Text(ArchiveOnDisk(file));
            for (const char* own : {"Forged", "my_answer", "search_id", "asker_term_id", "search_results"}) {
                EXPECT_FALSE(held.contains(own)) << own;
                EXPECT_FALSE(saved.contains(own)) << own;
            }
        }
        // What the service sets came.
        EXPECT_TRUE(document(road.file).contains(road.arrived));
        EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());
        for (const QString& mark : Column(m.ListBox_DownloadedQuestions, 2))
            EXPECT_EQ(mark, "");
        main.reset();
    }
}

// ---- The list of downloaded questions ----

TEST_F(Downloads, TheListShowsGradeMarksAndIdAndEnablesSendingCompleteDrafts) {
    WriteArchive("TrevaGroups.xml", "<my_teams><team name='Legal' size='5' id='77' type='team'/></my_teams>");
    WriteArchive("QuestionsToAnswer.xml",
                 "<question><treva_id>1</treva_id><term>roof</term><replies>0</replies><teams>#77#</teams>"
                 "<answers><answer><grade></grade></answer><answer><grade>4</grade></answer>"
                 "<answer><grade></grade></answer></answers></question>"
                 "<question><treva_id>2</treva_id><term>wall</term><replies>2</replies>"
                 "<individuals>#4711#</individuals><teams>#77#</teams></question>"
                 "<question><treva_id>3</treva_id><term>door</term><replies>x</replies>"
                 "<individuals>#47#471#</individuals><teams>#5#</teams></question>");
    TrevaMain& m = Start();
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 1),
              QStringList({"(-) [T] roof", "(2) [P] wall", "(-) door"}));
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 0), QStringList({"4", "", ""}));
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"1", "2", "3"}));
    EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());

    // Listing again shows each question once.
    m.DisplayQuestionsToAnswer();
    EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 3);
}

// The reply count and the term are the service's, two fields of the row's line: each is closed by
// itself, so that a count that sets a direction reverses neither the marks after it nor the term.
TEST_F(Downloads, TheReplyCountAndTheTermAreEachAFieldOfTheRow) {
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        const QString xml = field.text.toHtmlEscaped().replace("\r", "&#13;").replace("\n", "&#10;");
        WriteArchive("QuestionsToAnswer.xml", "<question><treva_id>2</treva_id><term>wall" + xml +
                                                  "</term><replies>3" + xml +
                                                  "</replies><individuals>#4711#</individuals></question>");
        TrevaMain& m = Start();
        const QString row = Column(m.ListBox_DownloadedQuestions, 1).value(0);
        EXPECT_TRUE(OneLine(row)) << row.toStdString();
        EXPECT_TRUE(Visible(row).startsWith("(3Ab")) << row.toStdString();
        const qsizetype marks = row.indexOf(") [P] ");
        ASSERT_GT(marks, 0) << row.toStdString();
        EXPECT_TRUE(ReadsOnPast(row, marks, QFont()));
        EXPECT_TRUE(EndsItsDirections(row, QFont()));
        main.reset();
    }
}

} // namespace
