#include "mainwindow/TrevaMain.h"

#include "common/Directories.h"
#include "common/Variables.h"
#include "presentation/CodeLabels.h"
#include "presentation/QuestionRendering.h"
#include "presentation/TextView.h"
#include "service/Constants.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Miscelleanous;

class PresentationWiring : public TrevaTest {
protected:
    void TearDown() override {
        main.reset();
        Constants::ResetState();
        TrevaTest::TearDown();
    }

    // The window started as the program starts it, with these new questions, and shown.
    TrevaMain& Start(const QString& newQuestions = QString()) {
        writeFile(
            Directories::GetDatabasePath("NewQuestions.xml"),
            ("<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>" +
             newQuestions + "</body></treva>")
                .toUtf8());
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        main->SetDialogOpener(&dialogs);
        main->UserForm_Initialize();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    RecordingDialogs dialogs;
    std::unique_ptr<TrevaMain> main;
    QList<QDomDocument> questions;
};

TEST_F(PresentationWiring, EveryViewRunsItsOwnLinks) {
    Start();
    const QList<TextView*> views{main->TextBox_QuestionNewQues,   main->TextBox_AnswerAsk,
                                 main->TextBox_QuestionQuesToAns, main->TextBox_AnswerQuesToAns,
                                 main->TextBox_QuestionMyQues,    main->TextBox_AnswerMyQues,
                                 main->TextBox_QuestionMyAns,     main->TextBox_AnswerMyAns};
    for (int i = 0; i < views.size(); ++i) {
        ASSERT_NE(views[i], nullptr) << i;
        questions << Xml(QString("<question><term>%1</term></question>").arg(views[i]->objectName()));
        TextCommand link;
        link.Start = 0;
        link.End = 10;
        link.Action = Actions::SendInfo;
        link.QuestionNode = questions.last().documentElement();
        views[i]->SetContent("[SEND INFO] text", {TextCommand(), link});
    }
    for (TextView* view : views)
        emit view->MouseUp(4, view->Commands());
    ASSERT_EQ(dialogs.moreInfos.size(), views.size());
    for (int i = 0; i < views.size(); ++i)
        EXPECT_EQ(dialogs.moreInfos[i].ActiveQuestionNode.firstChildElement("term").text(),
                  views[i]->objectName());
}

TEST_F(PresentationWiring, DoubleClickShowsTheViewWithItsLinksInTheViewer) {
    Start();
    Constants::Account().ServiceUserId = "100";
    Constants::Account().ServiceUserLevel = "3";
    const QDomDocument doc = Xml("<question><asker_id>200</asker_id><asker_name>Bea</asker_name>"
                                 "<time_asked>2004-05-03 10:00:00</time_asked><term>heart</term></question>");
    QString source, target;
    BuildQuestionRichText(*main, doc.documentElement(), doc, main->TextBox_TimeAskedQuesToAns,
                          main->TextBox_InfoQuesToAns, main->TextBox_QuestionQuesToAns,
                          main->TextBox_GlossaryEntryQuesToAns, 123, source, target,
                          main->CommandButton_ViewAskerQuesToAns);
    TextView* view = main->TextBox_QuestionQuesToAns;
    ASSERT_TRUE(view->Text().endsWith("[REQUEST INFO]"));

    QString title, shown;
    ModalAnswer viewer([&](QWidget* modal) {
        title = modal->windowTitle();
        auto* box = modal->findChild<TextView*>("TextBox_Content");
        shown = box->Text();
        emit box->MouseUp(qint32(shown.size()) - 2, box->Commands());
        ModalAnswer::pressKey(modal, Qt::Key_Escape);
    });
    emit view->DoubleClicked();
    ASSERT_TRUE(viewer.answered());
    EXPECT_EQ(title, "Content");
    EXPECT_EQ(shown, view->Text());
    ASSERT_EQ(dialogs.moreInfos.size(), 1);
    EXPECT_EQ(dialogs.moreInfos[0].Mode, "Request");
    EXPECT_EQ(dialogs.moreInfos[0].Dialog, main.get());
}

TEST_F(PresentationWiring, AccountTeamsScaleAndHistoryDocuments) {
    Start();
    Constants::Account().ServiceUserId = "42";
    Constants::Account().ServiceUserLevel = "1";
    Constants::Account().ServiceIsMod = true;
    const MemberAccount account = main->Account();
    EXPECT_EQ(account.UserId, "42");
    EXPECT_EQ(account.UserLevel, "1");
    EXPECT_TRUE(account.IsMod);
    EXPECT_FALSE(account.IsAdmin);
    EXPECT_EQ(main->TeamsNode(), main->TrevaGroupsNode);

    const double designHeight = main->ControlPositions().first().Height;
    main->resize(main->width(), int(designHeight * 1.5));
    EXPECT_NEAR(main->WindowScale(), 1.5, 0.01);

    main->CheckDOMAndMake(main->HistoryDocument(HistoryKind::VotersAnswers), "temporary", "1.0", QString());
    EXPECT_FALSE(main->DOMVotersAnswers.isNull());
    main->ReleaseHistoryDocuments();
    EXPECT_TRUE(main->DOMVotersAnswers.isNull());
}

TEST_F(PresentationWiring, AskingPageShowsTheRenderedQuestionAndItsAnswers) {
    Start("<question><term>house</term><source_lang>eng</source_lang><target_lang>deu</target_lang>"
          "<searched>1</searched><charset>utf-16</charset><field>3</field>"
          "<answers><answer><answerer_id>7</answerer_id><answerer_name>Bea</answerer_name>"
          "<answer_term>Haus</answer_term><charset>utf-16</charset><grade>4</grade></answer>"
          "<answer><answerer_id>8</answerer_id><answer_term>Heim</answer_term><charset>utf-16</charset></"
          "answer>"
          "</answers></question>");
    main->ListBox_Questions->setCurrentItem(main->ListBox_Questions->topLevelItem(0));
    main->ListBox_Questions->topLevelItem(0)->setSelected(true);
    const QString text = main->TextBox_QuestionNewQues->Text();
    EXPECT_TRUE(text.startsWith("Searched - no results\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("English > German (Medical) []")) << text.toStdString();
    ASSERT_EQ(main->ListBox_AnswersAsk->topLevelItemCount(), 2);
    EXPECT_EQ(main->ListBox_AnswersAsk->topLevelItem(0)->text(0), "=>");
    EXPECT_EQ(main->ListBox_AnswersAsk->topLevelItem(0)->text(2), "Haus");
    EXPECT_EQ(main->ListBox_AnswersAsk->topLevelItem(1)->text(3), "8");
    EXPECT_EQ(main->ListBox_AnswersAsk->currentItem(), main->ListBox_AnswersAsk->topLevelItem(0));
}

TEST_F(PresentationWiring, FieldListHoldsThePresentationsLabels) {
    Variables::SaveSetting("General", "MenuLanguage", "1");
    Start();
    ASSERT_EQ(main->ComboBox_Field->count(), 8);
    EXPECT_EQ(main->ComboBox_Field->itemText(2), "Medizin");
}

} // namespace
