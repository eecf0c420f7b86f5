#pragma once

#include "common/NamedControl.h"

#include <QDomDocument>
#include <QDomElement>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QProgressBar;

// The answerer's confidence, 0 to 5, shown with its value on the scale ("4 / 5").
void ShowConfidenceScale(QProgressBar* bar);

// The member's own id and name as the account check stored them; "" when unknown.
QString MemberSetting(const char* name);

// Whether a follow-up dialog closed without sending may drop what the user typed into it: true
// when `typed` holds nothing but blanks, or when the user chooses to discard it; at the session's
// end, with nobody to choose, always.
bool MayDiscardUnsentText(const QStringList& typed);

// What every follow-up dialog is given by the window that opens it, before it is shown: the
// document that holds the question, the window it was opened from (refreshed after sending when
// it still shows the question), and the nodes it works on, from which the dialog reads all it
// shows and opens. The dialog never copies, changes or frees them.
struct FollowUpMembers {
    QDomDocument SourceDOM;
    QPointer<QWidget> SourceForm;
    QDomElement ActiveQuestionNode;
    QDomElement ActiveAnswerNode;
    QDomElement ActiveVoteNode;
};
