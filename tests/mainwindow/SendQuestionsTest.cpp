// Sending new questions and fetching the answers of known ones, through the window's buttons,
// against the service stand-in.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "common/Variables.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/History.h"
#include "dialogs/SelectTrevaGroup.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/ListRows.h"
#include "service/QuestionElement.h"
#include "tests/support/Grab.h"
#include "transport/Connecting.h"
#include "transport/WinTimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

namespace {

QString Question(const QString& term, const QString& context, const QString& extra = QString()) {
    return "<question><term>" + term + "</term>" +
           (context.isEmpty() ? "" : "<context>" + context + "</context>") +
           "<source_lang>eng</source_lang><target_lang>deu</target_lang>" + extra + "</question>";
}

class SendQuestions : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
        WriteArchive("TrevaGroups.xml", "<my_teams><team name='Legal' size='5' id='1' type='team'/>"
                                        "<team name='Tech' size='2' id='2' type='team'/></my_teams>");
    }

    void TearDown() override {
        main.reset();
        factory.reset();
        ServiceWindowTest::TearDown();
    }

    // The window with the program's dialogs.
    TrevaMain& StartWithDialogs() {
        TrevaMain& m = Start();
        factory = std::make_unique<DialogFactory>(m);
        m.SetDialogOpener(factory.get());
        m.SetPageDialogs(factory.get());
        return m;
    }

    QDomElement Stored(int row) const {
        QDomElement q = main->NewQuestionsNode.firstChildElement("question");
        for (int i = 0; i < row; ++i)
            q = q.nextSiblingElement("question");
        return q;
    }

    void EnterQuestion(const QString& term, const QString& context) {
        main->TextBox_TermAsked->setFocus();
        QTest::keyClicks(main->TextBox_TermAsked, term);
        main->ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("eng", main->ComboBox_SourceLang));
        main->ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("deu", main->ComboBox_TargetLang));
        if (!context.isEmpty()) {
            main->TextBox_ContextAsked->setFocus();
            QTest::keyClicks(main->TextBox_ContextAsked, context);
        }
        main->TextBox_TermAsked->setFocus();
    }

    // Sends an entered question to all members, without asking for messages; the windows that
    // opened meanwhile.
    QStringList SendOneToAll(const QString& term, const QString& context) {
        main->CheckBox_SendQuestionToAll->setChecked(true);
        main->CheckBox_SuccessMessage->setChecked(false);
        EnterQuestion(term, context);
        ModalWindows windows;
        main->CommandButton_SendQuestionsSingle->click();
        return windows.names;
    }

    std::unique_ptr<DialogFactory> factory;
};

TEST_F(SendQuestions, BatchSendsTheSelectedCompleteUnsentRowsToTheTickedTeams) {
    const QString results =
        "<search_results><treva><question><term>alpha</term></question></treva></search_results>";
    WriteArchive("NewQuestions.xml", Question("alpha", "first", results) +
                                         Question("beta", "second", "<treva_id>77</treva_id>") +
                                         Question("gamma", "third") + Question("delta", QString()));
    TrevaMain& m = Start();
    ASSERT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "T-", "", ""}));
    m.CheckBox_SendQuestionToAll->setChecked(false);
    m.CheckBox_SuccessMessage->setChecked(true);
    ClickRow(m.ListBox_Questions, 0);
    ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
    ClickRow(m.ListBox_Questions, 3, Qt::ControlModifier);

    ModalWindows windows;
    windows.answers["SelectTrevaGroup"] = [](QWidget* modal) {
        auto* dialog = static_cast<SelectTrevaGroup*>(modal);
        dialog->OptionButton_SelectedGroups->click();
        QTreeWidgetItem* root = dialog->TreeView_Groups->topLevelItem(0);
        root->child(0)->setCheckState(0, Qt::Checked);
        root->child(1)->setCheckState(0, Qt::Checked);
        ClickLater(dialog->CommandButton_OK);
    };
    // With a sent row among the selected the list offers no batch send; the send runs all the same
    // when the single-send button sends the selection of a question being edited.
    m.SendQuestions(false);
    EXPECT_EQ(windows.names, QStringList({"SelectTrevaGroup", "ShowContent"}));

    // One question went out, numbered after the counter, without its search results, to both
    // teams of the one type.
    ASSERT_EQ(SentType(), "send_questions");
    const QDomElement sentBody = DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body");
    ASSERT_EQ(sentBody.elementsByTagName("question").size(), 1);
    const QDomElement sent = sentBody.firstChildElement("question");
    EXPECT_EQ(QuestionElement::ReadField(sent, "term"), "alpha");
    EXPECT_EQ(sent.attribute("asker_term_id"), "42");
    EXPECT_TRUE(sent.firstChildElement("search_results").isNull());
    QStringList teams;
    const QDomElement restrictions =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "header/restrictions");
    for (QDomElement r = restrictions.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        teams << r.tagName() + "=" + r.attribute("id");
    EXPECT_EQ(teams, QStringList({"team=1", "team=2"}));

    EXPECT_EQ(
        DOM_XML_parser::GetXMLValue(ArchiveOnDisk("MyQuestions.xml").documentElement(), "header/last_id"),
        "42");
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"T-", "T-", "", ""}));

    // The stored question keeps what it had and gains what the service gave it.
    const QDomElement first = Stored(0);
    EXPECT_FALSE(first.firstChildElement("search_results").isNull());
    EXPECT_EQ(first.firstChildElement("treva_id").text(), "5001");
    EXPECT_EQ(first.attribute("pwd"), "pw5001");
    EXPECT_EQ(first.attribute("asker_id"), "4711");
    EXPECT_EQ(first.attribute("asker_name"), "Anna");
    EXPECT_EQ(first.attribute("time_asked"), "2004-05-04 10:00:00");
    EXPECT_EQ(QuestionElement::ReadField(Stored(1), "asker_term_id"), "");
    EXPECT_EQ(QuestionElement::ReadField(Stored(3), "asker_term_id"), "");
    EXPECT_EQ(TextElements::MessageText(), "Term: \"alpha\"\rSuccessfully sent.\r\r");

    // The id and password are on disk at once, not only when the window closes.
    const QDomDocument onDisk = ArchiveOnDisk("NewQuestions.xml");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(onDisk.documentElement(), "body/question/treva_id"), "5001");
}

TEST_F(SendQuestions, SingleRefusedKeepsTheEntryAndLogsTheReasonOnly) {
    // The service's reason, in its own charset.
    service.refuseQuestion("house", "Schon gefragt: „house“ für dich.");
    TrevaMain& m = Start();
    m.CheckBox_SendQuestionToAll->setChecked(true);
    m.CheckBox_SuccessMessage->setChecked(false);
    EnterQuestion("house", "a place to live");

    ModalWindows windows;
    m.CommandButton_SendQuestionsSingle->click();
    // Nothing was accepted: the log is shown although success messages are off.
    EXPECT_EQ(windows.names, QStringList({"ShowContent"}));
    EXPECT_EQ(TextElements::MessageText(), "Term: \"house\"\rSchon gefragt: „house“ für dich.\r\r");
    EXPECT_TRUE(Sent("header/restrictions").isEmpty());
    EXPECT_EQ(m.ListBox_Questions->topLevelItemCount(), 0);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
}

// The request left but its reply was lost: the service may hold the question already, and the box
// says so. The question is in the list, on its way ("T?"), its mark in the list's file: no send
// sends it again before the service was asked what it holds.
TEST_F(SendQuestions, ALostReplyTellsThatTheQuestionsMayAlreadyBeAtTheService) {
    TrevaMain& m = Start();
    m.CheckBox_SendQuestionToAll->setChecked(true);
    EnterQuestion("house", "a place to live");
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
    ModalWindows windows;
    m.CommandButton_SendQuestionsSingle->click();
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
    EXPECT_EQ(service.receivedKinds(), QStringList{"send_questions"});
    ASSERT_EQ(windows.boxes.size(), 1);
    EXPECT_TRUE(windows.boxes[0].contains(OwnText("SentNoReply")));
    EXPECT_TRUE(windows.boxes[0].contains(OwnText("QuestionsMayBeThere"))) << windows.boxes[0].toStdString();
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList{"T?"});
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(ArchiveOnDisk("NewQuestions.xml").documentElement(),
                                            "body/question/on_its_way")
                     .isNull());
}

// With no time-out stored, the settings page shows the time-out that a request waits.
TEST_F(SendQuestions, TheTimeOutShownIsTheTimeOutARequestWaits) {
    Variables::DeleteSetting("Connection", "TimeOut");
    TrevaMain& m = Start();
    const int shown = m.TextBox_TimeOut->text().toInt();
    EXPECT_GT(shown, 0);
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response silent;
        silent.hang = true;
        return silent;
    });
    m.CheckBox_SendQuestionToAll->setChecked(true);
    EnterQuestion("house", "a place to live");
    int waited = -1;
    {
        ModalWindows windows;
        // Looked at while it waits, then closed as the member closes it.
        windows.answers["Connecting"] = [&waited](QWidget* modal) {
            waited = WinTimer::Interval(static_cast<Connecting*>(modal)->TimerId);
            modal->close();
        };
        m.CommandButton_SendQuestionsSingle->click();
        EXPECT_EQ(windows.names.value(0), "Connecting");
    }
    EXPECT_EQ(waited, shown * 1000);
    service.serveOn(server);
}

TEST_F(SendQuestions, SingleAcceptedIsListedAsSentAndTheEntryStartsAfresh) {
    TrevaMain& m = Start();
    EXPECT_TRUE(SendOneToAll("house", "a place to live").isEmpty());
    EXPECT_EQ(Sent("body/question/asker_term_id"), "1");
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"T-"}));
    EXPECT_EQ(Stored(0).firstChildElement("treva_id").text(), "5001");
    EXPECT_EQ(m.TextBox_TermAsked->text(), "");
    // A single send leaves the counter alone.
    EXPECT_EQ(
        DOM_XML_parser::GetXMLValue(ArchiveOnDisk("MyQuestions.xml").documentElement(), "header/last_id"),
        "41");
}

// A question sent and then downloaded with the member's own questions is in the archive already:
// moving it there from the list files it once, merged, and its one row shows and deletes that entry.
TEST_F(SendQuestions, ASentQuestionDownloadedAndThenMovedToTheArchiveIsFiledOnce) {
    TrevaMain& m = Start();
    ASSERT_TRUE(SendOneToAll("house", "a place to live").isEmpty());
    ASSERT_EQ(Stored(0).firstChildElement("treva_id").text(), "5001");
    // What only the list's copy holds: the results of a search.
    DOM_XML_parser::SetXMLValue(m.DOMNewQuestions, Stored(0), "search_results/treva/glossary/term_gloss",
                                DOM_XML_parser::WriteElement, "house");
    {
        ModalWindows windows;
        AnswerDownloadMineOf2004(windows);
        m.CommandButton_DownloadMyQuestions->click();
    }
    ASSERT_EQ(SentType(), "retrieve_my_questions");
    ASSERT_EQ(Column(m.ListBox_MyQuestions, 5), QStringList{"5001"});

    m.MultiPage1->setCurrentIndex(0);
    ClickRow(m.ListBox_Questions, 0);
    {
        ModalAnswer yes(QMessageBox::Yes);
        m.CommandButton_MoveToArchive->click();
        ASSERT_TRUE(yes.answered());
    }
    EXPECT_EQ(m.ListBox_Questions->topLevelItemCount(), 0);
    QList<QDomElement> archived;
    for (QDomElement q = m.MyQuestionsNode.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        archived << q;
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 5), QStringList{"5001"});
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(archived[0], "search_results/treva/glossary/term_gloss"), "house");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(archived[0], "time_asked"), "2004-05-04 10:00:00");

    m.MultiPage1->setCurrentIndex(2);
    ClickRow(m.ListBox_MyQuestions, 0);
    EXPECT_EQ(m.ActiveMyQuestionNode, archived[0]);
    {
        ModalAnswer yes(QMessageBox::Yes);
        m.CommandButton_DeleteMyQues->click();
        ASSERT_TRUE(yes.answered());
    }
    EXPECT_TRUE(m.MyQuestionsNode.firstChildElement("question").isNull());
    EXPECT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 0);
}

// A sent question brought back by "Download my questions" is in the archive and still listed: the
// list's "Search" and quick search search it, and never offer it as a twin of itself.
TEST_F(SendQuestions, ASentQuestionDownloadedSinceIsSearchedNotOfferedAsItsOwnTwin) {
    TrevaMain& m = Start();
    ASSERT_TRUE(SendOneToAll("house", "a place to live").isEmpty());
    {
        ModalWindows windows;
        AnswerDownloadMineOf2004(windows);
        m.CommandButton_DownloadMyQuestions->click();
    }
    ASSERT_EQ(Column(m.ListBox_MyQuestions, 5), QStringList{"5001"});
    m.MultiPage1->setCurrentIndex(0);
    ClickRow(m.ListBox_Questions, 0);
    // The windows each "Search" opened, each closed at once.
    const auto searched = [](QPushButton* search) {
        QStringList shown;
        ModalAnswer opened([&shown](QWidget* modal) {
            shown << modal->objectName();
            modal->close();
        });
        QTest::mouseClick(search, Qt::LeftButton);
        return shown;
    };
    EXPECT_EQ(searched(m.CommandButton_Search), QStringList{"SearchParams"});
    {
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::No};
        QTest::mouseClick(m.CommandButton_QuickSearch, Qt::LeftButton);
        EXPECT_EQ(windows.names, QStringList()) << windows.boxes.join("|").toStdString();
        EXPECT_EQ(windows.boxes, QStringList());
    }
    EXPECT_EQ(SentType(), "search");
}

// A sent question still listed on the asking page, downloaded with the member's own questions and
// graded there: the archive knows it closed, its answer graded 4, "Sehr gut". The list's copy
// learned of a later answer meanwhile, but not that the question is closed. Moving it into the
// archive loses none of either: a closed question stays closed whatever the other copy learned
// later, and the archive's row still says "graded".
TEST_F(SendQuestions, MovingTheListsOlderCopyKeepsWhatTheArchiveLearnedSince) {
    TrevaMain& m = StartWithDialogs();
    ASSERT_TRUE(SendOneToAll("Scheune", "auf dem Hof").isEmpty());
    const QString sent = service.questions().constFirst();
    const auto answered = [&sent](const QString& answers) {
        return QString(sent).replace("</question>", "<answers>" + answers + "</answers></question>");
    };
    const QString bert = "<answer><reply_id>r1</reply_id><answerer_id>900</answerer_id>"
                         "<answerer_name>Bert</answerer_name><time_posted>2004-05-04 11:00:00</time_posted>"
                         "<answer_term>barn</answer_term></answer>";
    const QString carl = "<answer><reply_id>r2</reply_id><answerer_id>901</answerer_id>"
                         "<answerer_name>Carl</answerer_name><time_posted>2004-05-04 12:00:00</time_posted>"
                         "<answer_term>shed</answer_term></answer>";

    // The archive learns of Bert's answer.
    service.replaceQuestion("5001", answered(bert));
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(0);
    {
        ModalWindows windows;
        AnswerDownloadMineOf2004(windows);
        QTest::mouseClick(m.CommandButton_DownloadMyQuestions, Qt::LeftButton);
    }
    ASSERT_EQ(SentType(), "retrieve_my_questions");

    // Carl answers later; the list's copy learns of both answers, and no more.
    service.replaceQuestion("5001", answered(bert + carl));
    m.MultiPage1->setCurrentIndex(0);
    ClickRow(m.ListBox_Questions, 0);
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_UpdateAnswers, Qt::LeftButton);
    }
    ASSERT_EQ(SentType(), "retrieve_answers");
    ASSERT_EQ(DOM_XML_parser::GetXMLNode(Stored(0), "answers").childNodes().size(), 2);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(Stored(0), "status"), "open");

    // The archive's copy is graded, which closes the question there.
    m.MultiPage1->setCurrentIndex(2);
    ClickRow(m.ListBox_MyQuestions, 0);
    ClickRow(m.ListBox_AnswersMyQues, 0);
    {
        ModalWindows windows;
        windows.answers["GradeAnswer"] = [](QWidget* modal) {
            auto* grading = static_cast<GradeAnswer*>(modal);
            ASSERT_EQ(grading->ComboBox_Grade->currentText().left(1), "4");
            QTest::keyClicks(grading->TextBox_Comment, "Sehr gut");
            ClickLater(grading->CommandButton_SendGrade);
        };
        ClickLink(m.TextBox_AnswerMyQues, '[' + OwnText("Button_GradeAnswer").toUpper() + ']');
        ASSERT_EQ(windows.names.count("GradeAnswer"), 1);
    }
    ASSERT_EQ(SentType(), "send_grade");
    ASSERT_EQ(Column(m.ListBox_MyQuestions, 3), QStringList{"graded"});

    // The row picked for the update is still chosen (a second pick at once would open its details).
    m.MultiPage1->setCurrentIndex(0);
    ASSERT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>{0});
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    EXPECT_EQ(m.ListBox_Questions->topLevelItemCount(), 0);
    const QDomElement archived = m.MyQuestionsNode.firstChildElement("question");
    ASSERT_TRUE(archived.nextSiblingElement("question").isNull());
    const auto value = [&archived](const char* path) { return DOM_XML_parser::GetXMLValue(archived, path); };
    EXPECT_EQ(value("status"), "closed");
    EXPECT_EQ(value("answers/answer/reply_id"), "r1");
    EXPECT_EQ(value("answers/answer/grade"), "4");
    EXPECT_EQ(value("answers/answer/grade_explanation"), "Sehr gut");
    EXPECT_EQ(value("answers/answer.2/reply_id"), "r2");
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(archived, "answers").childNodes().size(), 2);
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 3), QStringList{"graded"});
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 4), QStringList{"2"});
}

// A ticked team whose type from the service cannot name an element of the request is left out
// of it; the log of the send says so even when no messages are asked for.
TEST_F(SendQuestions, ATeamLeftOutOfTheRequestIsNamedInTheLog) {
    WriteArchive("TrevaGroups.xml", "<my_teams><team name='Legal' size='5' id='1' type='team'/>"
                                    "<team name='Odd' size='2' id='2' type='team&gt;&lt;x'/></my_teams>");
    TrevaMain& m = Start();
    m.CheckBox_SendQuestionToAll->setChecked(false);
    m.CheckBox_SuccessMessage->setChecked(false);
    ModalWindows windows;
    windows.answers["SelectTrevaGroup"] = [](QWidget* modal) {
        auto* dialog = static_cast<SelectTrevaGroup*>(modal);
        dialog->OptionButton_SelectedGroups->click();
        dialog->TreeView_Groups->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ClickLater(dialog->CommandButton_OK);
    };
    EnterQuestion("house", "a place to live");
    m.CommandButton_SendQuestionsSingle->click();

    EXPECT_EQ(windows.names, QStringList({"SelectTrevaGroup", "ShowContent"}));
    ASSERT_EQ(service.requestCount(), 1);
    QStringList teams;
    const QDomElement restrictions =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "header/restrictions");
    for (QDomElement r = restrictions.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        teams << r.tagName() + "=" + r.attribute("id");
    EXPECT_EQ(teams, QStringList({"team=1"}));
    EXPECT_EQ(TextElements::MessageText(),
              "The team \"Odd\" was left out: the service gave it the type \"team><x\", which cannot be "
              "sent.\r\rTerm: \"house\"\rSuccessfully sent.\r\r");
}

// An archive that is well-formed but has lost its body: its questions are kept in a body made at
// start-up, and a question the service accepted is filed there with its id instead of vanishing.
TEST_F(SendQuestions, AnArchiveWithoutBodyKeepsItsQuestionsAndFilesAnAcceptedOne) {
    const QString noBody = "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type>"
                           "</header>%1</treva>";
    writeFile(Directories::GetDatabasePath("NewQuestions.xml"),
              noBody.arg(Question("tree", "in the garden")).toUtf8());
    writeFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"), noBody.arg(QString()).toUtf8());
    TrevaMain& m = Start();
    EXPECT_EQ(Column(m.ListBox_Questions, 0), QStringList({"tree"}));
    for (const QDomElement& body : {m.NewQuestionsNode, m.QuestionsToAnswerNode})
        ASSERT_FALSE(body.isNull());
    EXPECT_EQ(m.NewQuestionsNode.parentNode(), m.DOMNewQuestions.documentElement());

    EXPECT_TRUE(SendOneToAll("house", "a place to live").isEmpty());
    EXPECT_EQ(Column(m.ListBox_Questions, 0), QStringList({"tree", "house"}));
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "T-"}));
    EXPECT_EQ(Stored(1).firstChildElement("treva_id").text(), "5001");

    const QDomDocument onDisk = ArchiveOnDisk("NewQuestions.xml");
    const QDomElement saved = DOM_XML_parser::GetXMLNode(onDisk.documentElement(), "body");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved, "question.1/term"), "tree");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved, "question.2/treva_id"), "5001");
    EXPECT_EQ(onDisk.elementsByTagName("question").size(), 2);
}

TEST_F(SendQuestions, SingleWithoutContextSendsNothing) {
    TrevaMain& m = Start();
    m.CheckBox_SendQuestionToAll->setChecked(true);
    EnterQuestion("house", QString());

    ModalWindows windows;
    m.SendQuestions(true);
    EXPECT_EQ(windows.boxes, QStringList({ModalAnswer::asShown(OwnText("NoNewCompleteRequests"))}));
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(SendQuestions, ClosingTheAddresseeDialogSendsNothingEvenAfterAnEarlierOk) {
    TrevaMain& m = Start();
    m.CheckBox_SendQuestionToAll->setChecked(false);
    m.CheckBox_SuccessMessage->setChecked(false);

    ModalWindows windows;
    windows.answers["SelectTrevaGroup"] = [](QWidget* modal) {
        auto* dialog = static_cast<SelectTrevaGroup*>(modal);
        dialog->OptionButton_AllMembers->click();
        ClickLater(dialog->CommandButton_OK);
    };
    EnterQuestion("house", "a place to live");
    m.CommandButton_SendQuestionsSingle->click();
    ASSERT_EQ(service.requestCount(), 1);
    EXPECT_TRUE(Sent("header/restrictions").isEmpty());

    windows.answers["SelectTrevaGroup"] = [](QWidget* modal) {
        QTimer::singleShot(0, modal, &QWidget::close);
    };
    EnterQuestion("garden", "behind the house");
    m.CommandButton_SendQuestionsSingle->click();
    EXPECT_EQ(windows.names.count("SelectTrevaGroup"), 2);
    EXPECT_EQ(service.requestCount(), 1);
    EXPECT_EQ(m.TextBox_TermAsked->text(), "garden");
}

// The member chose the third row and pressed "Ask via Treva"; the send did not go ahead, cancelled
// in the addressee dialog or refused because the question is not complete. The row stays current
// and chosen, the view shows its question, and Delete removes that question, no other.
TEST_F(SendQuestions, ACancelledOrRefusedSendKeepsTheChosenRowShownAndTheDeleteTarget) {
    const struct {
        const char* name;
        QString gamma;
        bool toAll;
        const char* window;
    } cases[] = {
        {"cancelled", Question("gamma", "third"), false, "SelectTrevaGroup"},
        {"refused", Question("gamma", QString()), true, "MessageBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteArchive("NewQuestions.xml", Question("alpha", "first") + Question("beta", "second") + c.gamma);
        main.reset();
        TrevaMain& m = Start();
        m.CheckBox_SendQuestionToAll->setChecked(c.toAll);
        ClickRow(m.ListBox_Questions, 2);
        ASSERT_TRUE(m.TextBox_QuestionNewQues->Text().contains("gamma"));

        {
            ModalWindows windows;
            windows.answers["SelectTrevaGroup"] = [](QWidget* modal) {
                QTimer::singleShot(0, modal, &QWidget::close);
            };
            ASSERT_TRUE(m.CommandButton_SendQuestions->isVisible() &&
                        m.CommandButton_SendQuestions->isEnabled());
            QTest::mouseClick(m.CommandButton_SendQuestions, Qt::LeftButton);
            EXPECT_EQ(windows.names, QStringList{c.window});
        }
        EXPECT_EQ(service.requestCount(), 0);
        EXPECT_EQ(ListRows::ListIndex(m.ListBox_Questions), 2);
        EXPECT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>{2});
        EXPECT_EQ(QuestionElement::ReadField(m.ActiveNewQuestionNode, "term"), "gamma");
        EXPECT_TRUE(m.TextBox_QuestionNewQues->Text().contains("gamma"))
            << m.TextBox_QuestionNewQues->Text().toStdString();

        // The member goes on from the row he chose: a step up shows the second row, a step down the
        // third again.
        m.ListBox_Questions->setFocus();
        QTest::keyClick(m.ListBox_Questions, Qt::Key_Up);
        EXPECT_EQ(QuestionElement::ReadField(m.ActiveNewQuestionNode, "term"), "beta");
        EXPECT_TRUE(m.TextBox_QuestionNewQues->Text().contains("beta"));
        QTest::keyClick(m.ListBox_Questions, Qt::Key_Down);
        ASSERT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>{2});

        // "Delete" takes the question shown.
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(m.CommandButton_DeleteRequest, Qt::LeftButton);
        EXPECT_TRUE(yes.answered());
        EXPECT_EQ(Column(m.ListBox_Questions, 0), QStringList({"alpha", "beta"}));
        EXPECT_EQ(QuestionElement::ReadField(Stored(0), "term"), "alpha");
        EXPECT_EQ(QuestionElement::ReadField(Stored(1), "term"), "beta");
    }
}

// Sending the list sends the rows chosen. A shown row whose choice was taken away before stays
// unchosen and unsent; the page then shows the question sent, with the buttons that apply to the
// rows chosen.
TEST_F(SendQuestions, AShownRowWhoseChoiceWasTakenAwayStaysUnchosenAfterTheListIsSent) {
    WriteArchive("NewQuestions.xml", Question("alpha", "first") + Question("beta", "second"));
    TrevaMain& m = Start();
    m.CheckBox_SendQuestionToAll->setChecked(true);
    m.CheckBox_SuccessMessage->setChecked(false);
    ClickRow(m.ListBox_Questions, 1);
    ClickRow(m.ListBox_Questions, 0, Qt::ControlModifier);
    ClickRow(m.ListBox_Questions, 0, Qt::ControlModifier);
    ASSERT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>{1});
    ASSERT_EQ(QuestionElement::ReadField(m.ActiveNewQuestionNode, "term"), "alpha");

    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendQuestions, Qt::LeftButton);
    }
    ASSERT_EQ(SentType(), "send_questions");
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "T-"}));
    EXPECT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>{1});
    EXPECT_EQ(ListRows::ChosenRow(m.ListBox_Questions), 1);
    EXPECT_EQ(QuestionElement::ReadField(m.ActiveNewQuestionNode, "term"), "beta");
    EXPECT_TRUE(m.TextBox_QuestionNewQues->Text().contains("beta"))
        << m.TextBox_QuestionNewQues->Text().toStdString();
    EXPECT_TRUE(m.CommandButton_MoveToArchive->isEnabled());
}

// Two downloaded questions share an id: each row stands for its own question on the answering page,
// in the answer dialog and when "Send answers" files the accepted answer.
TEST_F(MemberWindowTest, ARepeatedIdOnTheAnsweringPageAnswersAndSendsEachRowsOwnQuestion) {
    const auto downloaded = [](const QString& term) {
        return "<question pwd='pw9' asker_id='205' asker_name='Asker' time_asked='2004-05-02 08:00:00'>"
               "<treva_id>9</treva_id><term>" +
               term +
               "</term><context>c</context><charset>utf-16</charset><source_lang>eng</source_lang>"
               "<target_lang>deu</target_lang></question>";
    };
    WriteArchive("QuestionsToAnswer.xml", downloaded("first") + downloaded("second"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ASSERT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 2);
    const auto stored = [&w](int n) {
        return DOM_XML_parser::GetXMLNode(w.QuestionsToAnswerNode, "question." + QString::number(n));
    };
    // Each row's question on the page and in the dialog; the second row's gets an answer.
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        const QString term = row == 0 ? "first" : "second";
        ClickRow(w.ListBox_DownloadedQuestions, row);
        EXPECT_EQ(QuestionElement::ReadField(w.ActiveQuestionToAnswerNode, "term"), term);
        QString shown;
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<AnswerQuestion*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            QCoreApplication::processEvents();
            shown = dialog->TextBox_Term->text();
            if (row == 0) {
                dialog->CommandButton_Cancel->click();
                return;
            }
            QTest::keyClicks(dialog->TextBox_Answer, "zweite");
            QTest::keyClicks(dialog->TextBox_Explanation, "die zweite");
            QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(shown, term);
    }
    EXPECT_TRUE(stored(1).firstChildElement("my_answer").isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(stored(2), "my_answer/answer_term"), "zweite");

    {
        ModalWindows windows;
        QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);
    }
    ASSERT_EQ(SentType(), "send_answers");
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body")
                  .elementsByTagName("question")
                  .size(),
              1);
    // The answered question went to the archive with its row; the other stays, unanswered.
    ASSERT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 1);
    EXPECT_EQ(QuestionElement::ReadField(stored(1), "term"), "first");
    EXPECT_TRUE(stored(1).firstChildElement("my_answer").isNull());
    EXPECT_TRUE(stored(2).isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.MyAnswersNode, "question/term"), "second");
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    EXPECT_EQ(QuestionElement::ReadField(w.ActiveQuestionToAnswerNode, "term"), "first");
}

// A new profile: the login typed on the settings page, no member id or name known yet. The reply
// to the first send names the member: the question is stored as his, sent or listed alike, and
// once in the archive his asker history of it asks for his questions.
class SendQuestionsOfANewProfile : public SendQuestions, public ::testing::WithParamInterface<bool> {};

TEST_P(SendQuestionsOfANewProfile, TheQuestionIsTheMembersAndItsAskerHistoryListsIt) {
    const bool single = GetParam();
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", ""));
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserName", ""));
    if (!single)
        WriteArchive("NewQuestions.xml", Question("house", "a place to live"));
    TrevaMain& m = StartWithDialogs();
    ASSERT_EQ(Constants::Account().ServiceUserId, "");
    if (single) {
        ASSERT_TRUE(SendOneToAll("house", "a place to live").isEmpty());
    } else {
        m.CheckBox_SendQuestionToAll->setChecked(true);
        m.CheckBox_SuccessMessage->setChecked(false);
        ClickRow(m.ListBox_Questions, 0);
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendQuestions, Qt::LeftButton);
        ASSERT_TRUE(windows.names.isEmpty()) << windows.names.join(", ").toStdString();
    }
    // The send is the one round trip: its reply tells who the member is.
    EXPECT_EQ(service.requestCount(), 1);
    ASSERT_EQ(SentType(), "send_questions");
    ASSERT_EQ(Column(m.ListBox_Questions, 2), QStringList({"T-"}));
    for (const QDomElement& stored : {Stored(0), ArchiveOnDisk("NewQuestions.xml")
                                                     .documentElement()
                                                     .firstChildElement("body")
                                                     .firstChildElement("question")}) {
        EXPECT_EQ(stored.firstChildElement("treva_id").text(), "5001");
        EXPECT_EQ(QuestionElement::ReadField(stored, "asker_id"), "4711");
        EXPECT_EQ(QuestionElement::ReadField(stored, "asker_name"), "Anna");
    }

    // A batch leaves its row chosen; a single send lists its question anew.
    if (single)
        ClickRow(m.ListBox_Questions, 0);
    ASSERT_EQ(ListRows::ListIndex(m.ListBox_Questions), 0);
    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(0);
    ASSERT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 1);
    ClickRow(m.ListBox_MyQuestions, 0);
    EXPECT_EQ(m.TextBox_AskerMyQues->text(), "Anna");

    // Yes to the history, no restriction to the question's field and languages.
    ModalWindows windows;
    windows.boxButtons = {QMessageBox::Yes, QMessageBox::No};
    QStringList listed;
    QString shownName;
    windows.answers["History"] = [&](QWidget* modal) {
        auto* history = static_cast<History*>(modal);
        listed = Column(history->ListBox_Questions, 0);
        shownName = history->TextBox_UserName->text();
        Grab(history, single ? "asker-history-after-single-send" : "asker-history-after-batch-send");
        QTimer::singleShot(0, history, &QDialog::reject);
    };
    QTest::mouseClick(m.CommandButton_AskerHistoryMyQues, Qt::LeftButton);
    ASSERT_EQ(service.requestCount(), 2);
    EXPECT_EQ(SentType(), "retrieve_my_questions");
    EXPECT_EQ(Sent("body/query/user_id"), "4711");
    ASSERT_TRUE(windows.names.contains("History")) << windows.names.join(", ").toStdString();
    EXPECT_EQ(listed, QStringList({"house"}));
    EXPECT_EQ(shownName, "Anna");
}

INSTANTIATE_TEST_SUITE_P(SingleAndBatch, SendQuestionsOfANewProfile, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Single" : "Batch";
                         });

// ---- Updating answers ----

const QString Answers2 =
    "<answers><answer><answerer_id>900</answerer_id><answer_term>Drehmoment</answer_term>"
    "<grade>4</grade></answer><answer><answerer_id>4711</answerer_id>"
    "<answer_term>Schluessel</answer_term><grade></grade></answer></answers>";

class UpdateAnswers : public SendQuestions {
protected:
    void SetUp() override {
        SendQuestions::SetUp();
        service.addQuestion(
            "<question><treva_id>9001</treva_id><term>torque</term><source_lang>eng</source_lang>"
            "<target_lang>deu</target_lang><status>closed</status><grade>4</grade>"
            "<term_gloss>torque</term_gloss>" +
            Answers2 + "<notes><note>see DIN</note></notes></question>");
        service.addQuestion(
            "<question><treva_id>9002</treva_id><term>lever</term><source_lang>eng</source_lang>"
            "<target_lang>deu</target_lang><status>open</status></question>");
    }

    // What the history list builder puts into a row: the id in column 5.
    static void ListRows(QTreeWidget* list, const QStringList& ids) {
        list->clear();
        for (const QString& id : ids) {
            auto* row = new QTreeWidgetItem(list);
            row->setText(5, id);
            row->setSelected(true);
        }
    }

    static QString Archived(const QString& ids) {
        QString body;
        for (const QString& id : ids.split(','))
            body += "<question><treva_id>" + id + "</treva_id><term>t" + id +
                    "</term><source_lang>eng</source_lang><target_lang>deu</target_lang>"
                    "<status>open</status><answers/></question>";
        return body;
    }
};

TEST_F(UpdateAnswers, MyQuestionsGetTheAnswersAndTheLogSaysHowMany) {
    WriteArchive("MyQuestions.xml", Archived("9001,9002"), "<last_id>41</last_id>");
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(true);
    ListRows(m.ListBox_MyQuestions, {"9001", "9002"});

    ModalWindows windows;
    m.CommandButton_UpdateItems1->click();
    EXPECT_EQ(windows.names, QStringList({"ShowContent"}));
    EXPECT_EQ(SentType(), "retrieve_answers");
    EXPECT_EQ(
        TextElements::MessageText(),
        "Question: \"t9001\" (9001)\r2 answers were successfully retrieved. The database was updated.\r\r"
        "Question: \"t9002\" (9002)\rThe connection was successful. However, no answers have been submitted "
        "yet.\r\r");
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 4), QStringList({"2", ""}));
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 3), QStringList({"4", ""}));

    const QDomElement saved = ArchiveOnDisk("MyQuestions.xml").documentElement();
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(saved, "body/question.1/answers").childNodes().size(), 2);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved, "body/question.1/status"), "closed");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved, "body/question.1/notes/note"), "see DIN");
}

TEST_F(UpdateAnswers, MyAnswersShowTheOwnAnswerAndSaveTheirOwnArchive) {
    WriteArchive("MyAnswers.xml", Archived("9001"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(false);
    ListRows(m.ListBox_MyAnswers, {"9001"});
    const QByteArray myQuestionsBefore = readFile(Directories::GetDatabasePath("MyQuestions.xml"));

    ModalWindows windows;
    m.CommandButton_UpdateItems2->click();
    // Every question was updated and success messages are off: no log.
    EXPECT_TRUE(windows.names.isEmpty());
    // The question is closed and the member's own answer has no grade.
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 3), QStringList({"-"}));
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 4), QStringList({"Schluessel"}));
    EXPECT_EQ(
        DOM_XML_parser::GetXMLNode(ArchiveOnDisk("MyAnswers.xml").documentElement(), "body/question/answers")
            .childNodes()
            .size(),
        2);
    EXPECT_EQ(readFile(Directories::GetDatabasePath("MyQuestions.xml")), myQuestionsBefore);
}

// A profile that knows no member id yet, over archives kept from before: the reply to the update
// names the member, and his own answer is found by that.
TEST_F(UpdateAnswers, MyAnswersShowTheOwnAnswerBeforeTheMembersIdIsKnown) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", ""));
    WriteArchive("MyAnswers.xml", Archived("9001"));
    TrevaMain& m = Start();
    ASSERT_EQ(Constants::Account().ServiceUserId, "");
    m.CheckBox_SuccessMessage->setChecked(false);
    ListRows(m.ListBox_MyAnswers, {"9001"});
    ModalWindows windows;
    m.CommandButton_UpdateItems2->click();
    EXPECT_EQ(service.requestCount(), 1);
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 4), QStringList({"Schluessel"}));
    EXPECT_EQ(Constants::Account().ServiceUserId, "4711");
}

// An update started from My questions shows the answers on that page at once, and leaves the asking
// page's half-typed question as it was typed.
TEST_F(UpdateAnswers, ThePageUpdatedFromShowsTheAnswersAndTheEntryStaysAsTyped) {
    WriteArchive("NewQuestions.xml", Question("alpha", "first"));
    WriteArchive("MyQuestions.xml", Archived("9001,9002"), "<last_id>41</last_id>");
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(false);
    ClickRow(m.ListBox_Questions, 0);
    QTest::mouseClick(m.CommandButton_EnterNext, Qt::LeftButton);
    EnterQuestion("half", QString());
    ASSERT_TRUE(m.TextBox_QuestionNewQues->isHidden());

    m.MultiPage1->setCurrentIndex(2);
    ClickRow(m.ListBox_MyQuestions, 0);
    ASSERT_EQ(m.ListBox_AnswersMyQues->topLevelItemCount(), 0);
    ModalWindows windows;
    QTest::mouseClick(m.CommandButton_UpdateItems1, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");

    EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveMyQuestionNode, "treva_id"), "9001");
    EXPECT_EQ(m.ListBox_AnswersMyQues->topLevelItemCount(), 2);
    EXPECT_TRUE(m.TextBox_AnswerMyQues->Text().contains("Drehmoment") ||
                m.TextBox_AnswerMyQues->Text().contains("Schluessel"))
        << m.TextBox_AnswerMyQues->Text().toStdString();
    EXPECT_EQ(ListRows::ListIndex(m.ListBox_MyQuestions), 0);
    // The asking page still shows the entry, as typed.
    EXPECT_TRUE(m.TextBox_QuestionNewQues->isHidden());
    EXPECT_EQ(m.TextBox_TermAsked->text(), "half");
    EXPECT_EQ(ListRows::ListIndex(m.ListBox_Questions), -1);
}

// Each row stands for its own question: one the service does not know, whose local serial number
// equals another question's service id, is neither asked about nor updated in that one's place.
// The asking list's update: the row of the question whose answers came shows that it has answers,
// as the page shows them, and the list's archive holds them on disk.
TEST_F(UpdateAnswers, TheAskingListsRowShowsTheAnswersThatCame) {
    WriteArchive("NewQuestions.xml", Question("alpha", "first") +
                                         Question("torque", "a force", "<treva_id>9001</treva_id>") +
                                         Question("lever", "a bar", "<treva_id>9002</treva_id>"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(false);
    ClickRow(m.ListBox_Questions, 1);
    ClickRow(m.ListBox_Questions, 2, Qt::ControlModifier);
    ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
    ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
    ASSERT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>({1, 2}));
    ASSERT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "T-", "T-"}));
    ASSERT_EQ(m.ListBox_AnswersAsk->topLevelItemCount(), 0);

    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_UpdateAnswers, Qt::LeftButton);
    }
    ASSERT_EQ(SentType(), "retrieve_answers");
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "T+", "T-"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveNewQuestionNode, "treva_id"), "9001");
    EXPECT_EQ(m.ListBox_AnswersAsk->topLevelItemCount(), 2);
    EXPECT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>({1, 2}));
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(ArchiveOnDisk("NewQuestions.xml").documentElement(),
                                         "body/question.2/answers")
                  .childNodes()
                  .size(),
              2);
}

TEST_F(UpdateAnswers, ARowWhoseLocalNumberIsAnotherQuestionsIdStandsForItsOwnQuestion) {
    WriteArchive("MyQuestions.xml",
                 "<question search_id='9001'><term>Dach</term><source_lang>eng</source_lang>"
                 "<target_lang>deu</target_lang></question>" +
                     Archived("9001"),
                 "<last_id>41</last_id>");
    // The list alone, in which several rows can be chosen.
    EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", "1"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(false);
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(0);
    ASSERT_EQ(Column(m.ListBox_MyQuestions, 5), QStringList({"9001", "9001"}));
    const QStringList answersBefore = Column(m.ListBox_MyQuestions, 4);

    ClickRow(m.ListBox_MyQuestions, 0);
    {
        ModalWindows windows;
        m.CommandButton_UpdateItems1->click();
        EXPECT_EQ(windows.boxes, QStringList({OwnText("NoTrevaquestionInSelection")}));
    }
    EXPECT_EQ(service.requestCount(), 0);

    ClickRow(m.ListBox_MyQuestions, 1, Qt::ControlModifier);
    {
        ModalWindows windows;
        m.CommandButton_UpdateItems1->click();
    }
    ASSERT_EQ(SentType(), "retrieve_answers");
    const QDomElement sent = DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body");
    ASSERT_EQ(sent.elementsByTagName("question").size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(sent, "question/term"), "t9001");
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 4), QStringList({answersBefore[0], "2"}));
    const QDomElement own = m.MyQuestionsNode.firstChildElement("question");
    EXPECT_TRUE(own.firstChildElement("answers").isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(own.nextSiblingElement("question"), "answers").childNodes().size(),
              2);
}

// An archive that holds a service id twice (filed so before it was merged): the update of a row
// goes into that row's own question, once, and the rows of both show their own answers.
TEST_F(UpdateAnswers, EachRowOfARepeatedIdUpdatesItsOwnQuestionOnce) {
    WriteArchive("MyQuestions.xml",
                 "<question><treva_id>9001</treva_id><term>Dach</term><source_lang>eng</source_lang>"
                 "<target_lang>deu</target_lang></question>" +
                     Archived("9001"),
                 "<last_id>41</last_id>");
    EXPECT_TRUE(Variables::SaveSetting("General", "MyQuestionsView", "1"));
    TrevaMain& m = Start();
    m.CheckBox_SuccessMessage->setChecked(true);
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(0);
    QTreeWidget* list = m.ListBox_MyQuestions;
    ASSERT_EQ(Column(list, 5), QStringList({"9001", "9001"}));
    const QDomElement first = m.MyQuestionsNode.firstChildElement("question");
    const QDomElement second = first.nextSiblingElement("question");
    const auto answers = [](const QDomElement& question) {
        return int(DOM_XML_parser::GetXMLNode(question, "answers").childNodes().size());
    };
    const QString block =
        "Question: \"t9001\" (9001)\r2 answers were successfully retrieved. The database was updated.\r\r";

    ClickRow(list, 1);
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_UpdateItems1, Qt::LeftButton);
        EXPECT_EQ(windows.names, QStringList({"ShowContent"}));
    }
    ASSERT_EQ(SentType(), "retrieve_answers");
    EXPECT_EQ(TextElements::MessageText(), block);
    EXPECT_EQ(answers(first), 0);
    EXPECT_EQ(answers(second), 2);
    EXPECT_EQ(Column(list, 4), QStringList({"-", "2"}));

    // A third answer came since: both rows' questions learn of it, each from its own reply.
    service.replaceQuestion(
        "9001", "<question><treva_id>9001</treva_id><term>torque</term><source_lang>eng</source_lang>"
                "<target_lang>deu</target_lang><status>closed</status><grade>4</grade>"
                "<term_gloss>torque</term_gloss>" +
                    QString(Answers2).replace("</answers>", "<answer><answerer_id>901</answerer_id>"
                                                            "<answer_term>Drehkraft</answer_term></answer>"
                                                            "</answers>") +
                    "<notes><note>see DIN</note></notes></question>");
    ClickRow(list, 0, Qt::ControlModifier);
    ASSERT_EQ(ListRows::SelectedRows(list), QList<int>({0, 1}));
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_UpdateItems1, Qt::LeftButton);
    }
    ASSERT_EQ(SentType(), "retrieve_answers");
    const QString three = "3 answers were successfully retrieved. The database was updated.\r\r";
    EXPECT_EQ(TextElements::MessageText(),
              "Question: \"Dach\" (9001)\r" + three + "Question: \"t9001\" (9001)\r" + three);
    EXPECT_EQ(answers(first), 3);
    EXPECT_EQ(answers(second), 3);
    EXPECT_EQ(Column(list, 4), QStringList({"3", "3"}));
    EXPECT_EQ(Column(list, 3), QStringList({"4", "4"}));
    const QDomElement saved = ArchiveOnDisk("MyQuestions.xml").documentElement();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved, "body/question.1/status"), "closed");
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(saved, "body/question.1/answers").childNodes().size(), 3);
}

TEST_F(UpdateAnswers, NothingKnownInTheSelectionAsksNothing) {
    WriteArchive("NewQuestions.xml", Question("alpha", "first"));
    TrevaMain& m = Start();
    ClickRow(m.ListBox_Questions, 0);

    ModalWindows windows;
    // The list offers no update for a question never sent; the operation refuses it too.
    EXPECT_FALSE(m.CommandButton_UpdateAnswers->isEnabled());
    m.CommandButton_UpdateAnswers_Click();
    EXPECT_EQ(windows.boxes, QStringList({OwnText("NoTrevaquestionInSelection")}));
    EXPECT_EQ(service.requestCount(), 0);
}

} // namespace
