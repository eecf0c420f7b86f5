// The program up to the moment it is killed, over the settings and program folders the
// environment names, as the program starts it, the member's dialogs open over it:
// - "send-answers N": "Send answers", stopped right after the Nth of its writes of the downloaded
//   questions and the archive of answers (1: the downloaded questions with the drafts on their way,
//   2: the downloaded questions with the service's marks, 3: the archive of answers, 4: the
//   downloaded questions without the accepted ones), or with 0 right before the first of them; it
//   prints "written" and waits there. With -1 it goes on, and ends by its session's end (SIGTERM)
//   as the program does.
// - "answer-and-send N": what "confirm" confirms, and at once "Send answers", stopped as above.
// - "move N": the asking list's first row moved to the archive with "Move to archive", stopped
//   right after the Nth of its writes of the asking list and the archive of the member's questions
//   (1: the list with the question marked as on its way, 2: the archive, 3: the list without it);
//   it prints "written" and waits there.
// - "confirm": a question typed and filed on the asking list, then the first downloaded question
//   answered in the answer dialog with OK; it prints "confirmed" and runs on.
// - "hold-at FILE": the start stopped once it read the archive FILE, before it is listed; it
//   prints "loading" and waits there.
// - "search PLACE": a search at the service from PLACE: "entry" the term "Haus" typed in the
//   entry, "list" the asking list's first two rows, "answering" the answering page's first
//   question; it prints "searched" and runs on.
// - "search-told PLACE": the same search with success messages on, a change that is only reported
//   saved no sooner than a minute after; the box or log that tells its outcome is left open: it
//   prints "told" once that waits, and waits there.
// - "change-each": it prints "started" and waits for a line on its standard input; then each
//   question archive gets a change of the member's: a question typed and filed on the asking list
//   and the first downloaded question answered (as "confirm" does), the first row of "My
//   questions" and of "My answers" deleted. Each change is saved 50 ms after it is reported, and a
//   failed save tried again every 200 ms; once the last save of each of the four failed it prints
//   "refused", and runs on.
// - "ask TERM": TERM typed in the entry with its context "a place to live", from English into German,
//   and asked of every member with "Ask via Treva"; it prints "asked" once that returned.
// - "update-items": every row of "My questions" chosen and "Update items" pressed; it prints
//   "updated" once that returned.
// - "follow-up KIND": the follow-up KIND (FollowUpRoads: review, rebuttal, info, grade, addendum)
//   sent from the answering page with the member's text; it prints "sent" once that returned.
// Either way it runs until it is killed.
#include "common/Language.h"
#include "dialogs/AnswerQuestion.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/ListRows.h"
#include "mainwindow/TrevaMain.h"
#include "platform/SessionSignals.h"
#include "presentation/CodeLabels.h"
#include "tests/mainwindow/FollowUpRoads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <tuple>

#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool outcomeWaits = scenario == QLatin1String("search-told");
    // Boxes are answered with Yes or OK; the answer dialog gets a complete answer.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [outcomeWaits, told = false]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (outcomeWaits) {
            if (!told && modal != nullptr && modal->objectName() != QLatin1String("Connecting")) {
                told = true;
                QTextStream(stdout) << "told" << Qt::endl;
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
        } else if (FollowUpRoads::IsFollowUpDialog(modal)) {
            // Sent once; a dialog that stays after its send is left as it is.
            if (!modal->property("sent").toBool()) {
                modal->setProperty("sent", true);
                FollowUpRoads::FillAndSend(modal);
            }
        } else if (auto* dialog = qobject_cast<AnswerQuestion*>(modal)) {
            if (dialog->TextBox_Answer->text().isEmpty()) {
                dialog->TextBox_Answer->setText(QStringLiteral("Scheune"));
                dialog->TextBox_Explanation->setPlainText(QStringLiteral("a farm building"));
                dialog->OptionButton_Confidence1->click();
                dialog->CommandButton_OK->click();
            }
        }
    });
    answer.start(5);

    TrevaMain window;
    const SessionSignals session;
    QObject::connect(&session, &SessionSignals::EndRequested, &window, &TrevaMain::EndSession);
    window.TestHooks.WelcomeSeconds = 0;
    window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    DialogFactory factory(window);
    window.SetDialogOpener(&factory);
    window.SetPageDialogs(&factory);
    if (scenario == QLatin1String("hold-at")) {
        const QString held = QString::fromLocal8Bit(argv[2]);
        window.TestHooks.BeforeArchiveListed = [held](const QString& fileName) {
            if (fileName != held)
                return;
            QTextStream(stdout) << "loading" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
    }
    window.UserForm_Initialize();
    window.show();
    window.CheckBox_SuccessMessage->setChecked(outcomeWaits);
    // Only what is on disk before the box counts: the gathered save comes too late.
    if (outcomeWaits)
        window.Archives.GatherMs = 60000;

    // A question typed and filed on the asking list, then the first downloaded question answered
    // in the answer dialog with OK: changes the member confirmed, saved a few seconds later.
    const auto confirm = [&window] {
        window.MultiPage1->setCurrentIndex(0);
        window.TextBox_TermAsked->setFocus();
        QTest::keyClicks(window.TextBox_TermAsked, QStringLiteral("barn"));
        window.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(QStringLiteral("eng"), window.ComboBox_SourceLang));
        window.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(QStringLiteral("deu"), window.ComboBox_TargetLang));
        window.CommandButton_AddToList->click();
        window.MultiPage1->setCurrentIndex(1);
        ListRows::SetListIndex(window.ListBox_DownloadedQuestions, 0);
        window.CommandButton_Answer->click();
    };

    if (scenario == QLatin1String("send-answers") || scenario == QLatin1String("answer-and-send")) {
        const int stopAfter = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1;
        const auto stop = [] {
            QTextStream(stdout) << "written" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        const auto counted = [](const QString& fileName) {
            return fileName == QLatin1String("MyAnswers.xml") ||
                   fileName == QLatin1String("QuestionsToAnswer.xml");
        };
        if (scenario == QLatin1String("answer-and-send"))
            confirm();
        window.MultiPage1->setCurrentIndex(1);
        if (stopAfter == 0)
            window.Archives.BeforeWrite = [stop, counted](const QString& fileName) {
                if (counted(fileName))
                    stop();
            };
        else if (stopAfter > 0)
            window.Archives.AfterWrite = [stop, counted, stopAfter,
                                          writes = 0](const QString& fileName) mutable {
                if (counted(fileName) && ++writes >= stopAfter)
                    stop();
            };
        window.CommandButton_SendAnswers->click();
    } else if (scenario == QLatin1String("move")) {
        const int stopAfter = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1;
        window.Archives.AfterWrite = [stopAfter, writes = 0](const QString& fileName) mutable {
            if (fileName != QLatin1String("NewQuestions.xml") && fileName != QLatin1String("MyQuestions.xml"))
                return;
            if (++writes < stopAfter)
                return;
            QTextStream(stdout) << "written" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        window.MultiPage1->setCurrentIndex(0);
        ListRows::SetListIndex(window.ListBox_Questions, 0);
        ListRows::SelectOnly(window.ListBox_Questions, 0);
        window.CommandButton_MoveToArchive->click();
    } else if (scenario == QLatin1String("change-each")) {
        window.Archives.GatherMs = 50;
        window.Archives.RetryMs = 200;
        // Making the archives' bytes takes no time by the store's clock: the gathered saves and
        // the retries come every GatherMs and RetryMs, however slow the machine.
        window.Archives.Clock = [] { return qint64(0); };
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        auto* refused = new QTimer(&app);
        QObject::connect(refused, &QTimer::timeout, [&window, refused] {
            for (const char* fileName :
                 {"NewQuestions.xml", "QuestionsToAnswer.xml", "MyQuestions.xml", "MyAnswers.xml"})
                if (window.Archives.WhyUnsaved(QLatin1String(fileName)).isEmpty())
                    return;
            refused->stop();
            QTextStream(stdout) << "refused" << Qt::endl;
        });
        QObject::connect(input, &QSocketNotifier::activated, [&window, &confirm, input, refused] {
            input->setEnabled(false);
            char line[64];
            if (::read(STDIN_FILENO, line, sizeof line) <= 0)
                return;
            confirm();
            window.MultiPage1->setCurrentIndex(2);
            for (auto [page, list, button] :
                 {std::tuple{0, window.ListBox_MyQuestions, window.CommandButton_DeleteMyQues},
                  std::tuple{1, window.ListBox_MyAnswers, window.CommandButton_DeleteMyAns}}) {
                window.MultiPage_MyHistory->setCurrentIndex(page);
                ListRows::SetListIndex(list, 0);
                ListRows::SelectOnly(list, 0);
                button->click();
            }
            refused->start(20);
        });
        QTextStream(stdout) << "started" << Qt::endl;
    } else if (scenario == QLatin1String("ask")) {
        window.MultiPage1->setCurrentIndex(0);
        window.CheckBox_SendQuestionToAll->setChecked(true);
        window.TextBox_TermAsked->setFocus();
        QTest::keyClicks(window.TextBox_TermAsked, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
        window.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(QStringLiteral("eng"), window.ComboBox_SourceLang));
        window.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(QStringLiteral("deu"), window.ComboBox_TargetLang));
        window.TextBox_ContextAsked->setFocus();
        QTest::keyClicks(window.TextBox_ContextAsked, QStringLiteral("a place to live"));
        QTest::mouseClick(window.CommandButton_SendQuestionsSingle, Qt::LeftButton);
        QTextStream(stdout) << "asked" << Qt::endl;
    } else if (scenario == QLatin1String("update-items")) {
        window.MultiPage1->setCurrentIndex(2);
        window.MultiPage_MyHistory->setCurrentIndex(0);
        // The list alone, whose rows he may choose many of: the first clicked, the last with Shift.
        if (!window.Frame_QuestionMyQues->isHidden())
            QTest::mouseClick(window.CommandButton_ToggleViewMyQues, Qt::LeftButton);
        ClickListRow(window.ListBox_MyQuestions, 0);
        ClickListRow(window.ListBox_MyQuestions, window.ListBox_MyQuestions->topLevelItemCount() - 1,
                     Qt::ShiftModifier);
        QTest::mouseClick(window.CommandButton_UpdateItems1, Qt::LeftButton);
        QTextStream(stdout) << "updated" << Qt::endl;
    } else if (scenario == QLatin1String("follow-up")) {
        FollowUpRoads::Kind kind = FollowUpRoads::Kind::Review;
        FollowUpRoads::KindOf(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(), kind);
        FollowUpRoads::Open(window, kind);
        QTextStream(stdout) << "sent" << Qt::endl;
    } else if (scenario == QLatin1String("confirm")) {
        confirm();
        QTextStream(stdout) << "confirmed" << Qt::endl;
    } else if (scenario == QLatin1String("search") || outcomeWaits) {
        const QString place = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        if (place == QLatin1String("entry")) {
            window.MultiPage1->setCurrentIndex(0);
            window.TextBox_TermAsked->setFocus();
            QTest::keyClicks(window.TextBox_TermAsked, QStringLiteral("Haus"));
            window.ComboBox_SourceLang->setCurrentIndex(
                Language::SelectListLanguageByCode(QStringLiteral("deu"), window.ComboBox_SourceLang));
            window.ComboBox_TargetLang->setCurrentIndex(
                Language::SelectListLanguageByCode(QStringLiteral("eng"), window.ComboBox_TargetLang));
            window.CommandButton_QuickSearchSingle->click();
        } else if (place == QLatin1String("list")) {
            window.MultiPage1->setCurrentIndex(0);
            ListRows::SetListIndex(window.ListBox_Questions, 0);
            ListRows::SelectOnly(window.ListBox_Questions, 0);
            window.ListBox_Questions->topLevelItem(1)->setSelected(true);
            window.CommandButton_QuickSearch->click();
        } else {
            window.MultiPage1->setCurrentIndex(1);
            window.CommandButton_QuickSearchQuesToAns->click();
        }
        QTextStream(stdout) << "searched" << Qt::endl;
    }
    return app.exec();
}
