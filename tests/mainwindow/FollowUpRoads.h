#pragma once

#include "common/TextElements.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/TextView.h"
#include "tests/support/ListClicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

// The five follow-ups sent from the answering page as the member sends them, for the tests of what
// becomes of one whose reply did not come whole, and for the program a test kills while one waits.
// The downloaded questions (FollowUpQuestions) are: the heart, asked by Bea, with Carl's answer r51
// that the member reviews, and whose asker he asks for information; the liver, with the member's
// own answer r81 and Emil's review of it, which he rebuts, and to which he adds an addendum; the
// lung, his own question, whose answer r101 by Rita he grades. The answering page shows them in
// its classic view.
namespace FollowUpRoads {

enum class Kind { Review, Rebuttal, Info, Grade, Addendum };

inline const Kind All[] = {Kind::Review, Kind::Rebuttal, Kind::Info, Kind::Grade, Kind::Addendum};

// The request kind of each.
inline QString RequestKind(Kind kind) {
    switch (kind) {
    case Kind::Review:
        return QStringLiteral("send_review");
    case Kind::Rebuttal:
        return QStringLiteral("send_rebuttal");
    case Kind::Info:
        return QStringLiteral("request_info");
    case Kind::Grade:
        return QStringLiteral("send_grade");
    case Kind::Addendum:
        return QStringLiteral("send_addendum");
    }
    return {};
}

inline bool KindOf(const QString& text, Kind& kind) {
    for (const Kind k : All)
        if (RequestKind(k) == text) {
            kind = k;
            return true;
        }
    return false;
}

// The texts the member sends.
inline const QString Comment = QStringLiteral("Wrong sense.");
inline const QString Rebuttal = QStringLiteral("It stands.");
inline const QString InfoTitle = QStringLiteral("Which organ?");
inline const QString InfoText = QStringLiteral("Of a calf?");
inline const QString GradeComment = QStringLiteral("Thanks.");
inline const QString Addendum = QStringLiteral("Also the centre.");

inline QString Answer(const QString& replyId, const QString& answererId, const QString& name,
                      const QString& term, const QString& extra = QString()) {
    return "<answer><reply_id>" + replyId + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><answerer_name>" + name +
           "</answerer_name><time_posted>2004-05-04 11:30:00</time_posted><answer_term>" + term +
           "</answer_term><answer_explanation>organ</answer_explanation>" + extra + "</answer>";
}

// The three questions, each as the service keeps it and the member downloaded it.
inline QStringList FollowUpQuestions() {
    const QString pair = "<source_lang>deu</source_lang><target_lang>eng</target_lang>"
                         "<time_asked>2004-05-03 10:00:00</time_asked>";
    return {
        "<question><treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name><term>heart"
        "</term>" +
            pair + "<answers>" +
            Answer("r51", "301", "Carl", "core",
                   "<votes><vote><voter_id>401</voter_id><voter_name>Dora</voter_name><agreement>agree"
                   "</agreement><comment>seen</comment></vote></votes>") +
            "</answers></question>",
        "<question><treva_id>8</treva_id><asker_id>205</asker_id><asker_name>Ida</asker_name><term>liver"
        "</term>" +
            pair + "<answers>" +
            Answer("r81", "4711", "Anna", "Leber",
                   "<votes><vote><voter_id>402</voter_id><voter_name>Emil</voter_name><agreement>"
                   "disagree</agreement><comment>no</comment></vote></votes>") +
            "</answers></question>",
        "<question><treva_id>10</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name><term>lung"
        "</term>" +
            pair + "<answers>" + Answer("r101", "302", "Rita", "Lunge") + "</answers></question>"};
}

// The row of the downloaded questions each is sent for.
inline int QuestionRow(Kind kind) {
    switch (kind) {
    case Kind::Review:
    case Kind::Info:
        return 0;
    case Kind::Rebuttal:
    case Kind::Addendum:
        return 1;
    case Kind::Grade:
        return 2;
    }
    return 0;
}

// The question each is about, by its service id.
inline QString QuestionId(Kind kind) {
    static const char* const ids[] = {"5", "8", "10"};
    return QString::fromLatin1(ids[QuestionRow(kind)]);
}

// Clicks the link of `view` that starts with `linkText`; false where it shows none.
inline bool ClickViewLink(TextView* view, const QString& linkText) {
    const int at = view->Text().indexOf(linkText);
    if (at < 0)
        return false;
    QTextCursor cursor(view->document());
    cursor.setPosition(at + 2);
    view->ensureCursorVisible();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(cursor).center());
    return true;
}

// Opens the follow-up's dialog from the answering page, as the member does: the question's row, the
// answer's and the review's, then the page's button; information from the link of the question's
// text in the compact view. The dialog opens modally: `answer` must be ready for it.
inline void Open(TrevaMain& w, Kind kind) {
    w.MultiPage1->setCurrentIndex(1);
    const bool compact = kind == Kind::Info;
    if (w.Frame_QuestionQuesToAns->isHidden() == compact)
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
    ClickListRow(w.ListBox_DownloadedQuestions, QuestionRow(kind));
    if (compact) {
        ClickViewLink(w.TextBox_QuestionQuesToAns,
                      '[' +
                          TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva",
                                                "Button_RequestInfo")
                              .toUpper() +
                          ']');
        return;
    }
    ClickListRow(w.ListBox_Answers, 0);
    switch (kind) {
    case Kind::Review:
        QTest::mouseClick(w.CommandButton_SendReview, Qt::LeftButton);
        break;
    case Kind::Rebuttal:
        ClickListRow(w.ListBox_Votes, 0);
        QTest::mouseClick(w.CommandButton_SendRebuttal, Qt::LeftButton);
        break;
    case Kind::Grade:
        QTest::mouseClick(w.CommandButton_GradeThisAnswer, Qt::LeftButton);
        break;
    case Kind::Addendum:
        QTest::mouseClick(w.CommandButton_SendAddendum, Qt::LeftButton);
        break;
    case Kind::Info:
        break;
    }
}

// Whether `modal` is a follow-up dialog.
inline bool IsFollowUpDialog(QWidget* modal) {
    return qobject_cast<SendPeerReview*>(modal) || qobject_cast<SendRebuttal*>(modal) ||
           qobject_cast<GradeAnswer*>(modal) || qobject_cast<MoreInfo*>(modal) ||
           qobject_cast<SendAddendum*>(modal);
}

// Types the member's text into the follow-up dialog `modal` and presses its send button.
inline void FillAndSend(QWidget* modal) {
    QCoreApplication::processEvents();
    if (auto* review = qobject_cast<SendPeerReview*>(modal)) {
        review->ComboBox_Opinion->setCurrentIndex(2);
        QTest::keyClicks(review->TextBox_Comment, Comment);
        QTest::mouseClick(review->CommandButton_SendReview, Qt::LeftButton);
    } else if (auto* rebuttal = qobject_cast<SendRebuttal*>(modal)) {
        QTest::keyClicks(rebuttal->TextBox_Rebuttal, Rebuttal);
        QTest::mouseClick(rebuttal->CommandButton_SendRebuttal, Qt::LeftButton);
    } else if (auto* grade = qobject_cast<GradeAnswer*>(modal)) {
        grade->ComboBox_Grade->setCurrentIndex(3);
        QTest::keyClicks(grade->TextBox_Comment, GradeComment);
        QTest::mouseClick(grade->CommandButton_SendGrade, Qt::LeftButton);
    } else if (auto* info = qobject_cast<MoreInfo*>(modal)) {
        QTest::keyClicks(info->TextBox_InfoTitle, InfoTitle);
        QTest::keyClicks(info->TextBox_InfoText, InfoText);
        QTest::mouseClick(info->CommandButton_SendInfo, Qt::LeftButton);
    } else if (auto* addendum = qobject_cast<SendAddendum*>(modal)) {
        QTest::keyClicks(addendum->TextBox_Addendum, Addendum);
        QTest::mouseClick(addendum->CommandButton_SendAddendum, Qt::LeftButton);
    }
}

} // namespace FollowUpRoads
