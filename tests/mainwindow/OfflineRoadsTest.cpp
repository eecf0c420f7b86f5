// Every road that talks to the service, taken while the computer is offline and stays so: the
// member is told so once, in his language, and nothing goes to the service nor changes here.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "service/AnswerSending.h"

#include <QCheckBox>
#include <QTabWidget>

namespace {

// A downloaded question with the member's complete draft answer.
QString Answered() {
    return Q("<treva_id>3</treva_id><pwd>pw3</pwd><asker_id>903</asker_id><term>lung</term>" + Pair + Asked +
             "<my_answer><answer_term>Lunge</answer_term><answerer_id>4711</answerer_id>"
             "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence>"
             "</my_answer>");
}

// The member's own answer with one review, on the answering page: what he rebuts.
QString ReviewedAnswer() {
    return Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked + "<answers>" +
             Answer("r5", "4711", "Anna", "Herz",
                    "<votes><vote><voter_id>302</voter_id><voter_name>Dora</voter_name><agreement>disagree"
                    "</agreement><comment>Dora says so</comment></vote></votes>") +
             "</answers>");
}

class OfflineRoads : public MemberWindowTest {};

TEST_F(OfflineRoads, EveryServiceRoadTellsTheMemberOnceThatTheComputerIsNotOnline) {
    enum Road { SendAnswers, SendQuestion, UpdateItems, NewQuestions, MyAnswers, Rebuttal, Version };
    const struct {
        const char* what;
        Road road;
    } roads[] = {
        {"Send answers", SendAnswers},      {"Send the question", SendQuestion},
        {"Update items", UpdateItems},      {"Download new questions", NewQuestions},
        {"Download my answers", MyAnswers}, {"Send rebuttal", Rebuttal},
        {"Check the version", Version},
    };
    // The pairs the download asks for.
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
    for (const int language : {0, 1}) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(language == 1 ? "German, " : "English, ") + r.what);
            WriteArchive("QuestionsToAnswer.xml", r.road == Rebuttal ? ReviewedAnswer() : Answered());
            WriteArchive("MyAnswers.xml",
                         Q("<treva_id>8</treva_id><term>liver</term>" + Pair + Asked + "<answers>" +
                           Answer("r8", "4711", "Anna", "Leber") + "</answers>"));
            TrevaMain& w = StartAsMember();
            TextElements::SetCurrentMenuLanguage(language);
            // Offline, and dialling brings it no further.
            OnlineState::SetConnectedState(OnlineState::ConnectedState{false, 0});
            EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
            const qsizetype before = service.receivedKinds().size();
            ModalWindows windows;
            windows.grabAs = QString("Offline-%1-%2-").arg(int(r.road)).arg(language);
            switch (r.road) {
            case SendAnswers:
                PressSendAnswers(w);
                break;
            case SendQuestion:
                PressSendAQuestion(w);
                break;
            case UpdateItems:
                UpdateFirstOfMyAnswers(w, windows);
                break;
            case NewQuestions:
                // The dialog stays open after a download that did not go, for another try: the member
                // closes it then.
                windows.answers["DownloadQuestions"] = [](QWidget* modal) {
                    QTimer::singleShot(0, modal, [dialog = QPointer(static_cast<DownloadQuestions*>(modal))] {
                        dialog->CommandButton_DownloadQuestions->click();
                        if (dialog)
                            dialog->close();
                    });
                };
                windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
                    auto* dialog = static_cast<ClearDownloadedQues*>(modal);
                    dialog->OptionButton_DoNotClear->click();
                    ClickLater(dialog->CommandButton_OK);
                };
                w.CommandButton_DownloadQuestions->click();
                break;
            case MyAnswers:
                DownloadMyAnswersOf2004(w, windows);
                break;
            case Rebuttal:
                w.MultiPage1->setCurrentIndex(1);
                ClickRow(w.ListBox_DownloadedQuestions, 0);
                QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
                ClickRow(w.ListBox_Answers, 0);
                ClickRow(w.ListBox_Votes, 0);
                {
                    // The dialog stays open with his text after a send that did not go: he takes the
                    // text back and closes it.
                    ModalAnswer rebuttal([](QWidget* modal) {
                        auto* dialog = qobject_cast<SendRebuttal*>(modal);
                        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                        const auto closing = qScopeGuard([dialog] {
                            dialog->TextBox_Rebuttal->clear();
                            dialog->close();
                        });
                        QTest::keyClicks(dialog->TextBox_Rebuttal, "It stands.");
                        QTest::mouseClick(dialog->CommandButton_SendRebuttal, Qt::LeftButton);
                    });
                    QTest::mouseClick(w.CommandButton_SendRebuttal, Qt::LeftButton);
                    ASSERT_TRUE(rebuttal.answered());
                }
                break;
            case Version:
                w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
                QTest::mouseClick(w.CommandButton_CheckVersion, Qt::LeftButton);
                break;
            }
            EXPECT_EQ(service.receivedKinds().mid(before), QStringList());
            EXPECT_EQ(windows.boxes, QStringList{ModalAnswer::asShown(
                                         TextElements::GetText(language, "Dialog_Connect", "NotOnline"))});
            // Nothing was taken for sent, here or on disk.
            EXPECT_FALSE(AnswerSending::IsOnItsWay(w.QuestionsToAnswerNode.firstChildElement("question")));
            QDomDocument onDisk;
            ASSERT_TRUE(onDisk.setContent(readFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"))));
            EXPECT_FALSE(AnswerSending::IsOnItsWay(
                onDisk.documentElement().firstChildElement("body").firstChildElement("question")));
            TextElements::SetCurrentMenuLanguage(0);
            main.reset();
            factory.reset();
        }
    }
}

} // namespace
