#pragma once

#include <QDomNode>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The list of new questions on the asking page and the archive "NewQuestions.xml" behind it:
// how two questions are told apart, the serial numbers that listed questions get, the marks
// of the list's rows, and which list buttons the selected rows enable. Plain functions over
// question elements; the main window's handlers call them.
namespace NewQuestionList {

// ---- Duplicates ----

// The four fields on which questions are compared, the term as the member reads it: a question
// typed here and one of the service are the same question when they read the same.
struct QuestionKey {
    QString term;
    QString sourceLang;
    QString targetLang;
    QString field;
};
QuestionKey KeyOf(const QDomNode& question);

// How far `question` matches `key`, the texts compared character for character (case counts):
// 0 when its term or one of its languages differs, 1 when term and both languages are the same,
// 2 when its subject field is the same as well.
quint8 IsSameQuestion(const QDomNode& question, const QuestionKey& key);

struct Duplicate {
    int position = -1; // among the "question" children of the body, from 0
    quint8 kind = 0;   // the non-zero result of IsSameQuestion; 0 when none was found
};
// The first "question" child of `body`, in document order, that matches `key`; children for
// whose position `skip` answers true are not compared.
Duplicate FindDuplicate(const QDomNode& body, const QuestionKey& key,
                        const std::function<bool(int position)>& skip = {});

// Whether `typed`, a question typed in the entry, holds what its twin `twin` does not: a
// context, subject field, special field, level or explanation language of its own that differs
// from the twin's.
// Dropped in favour of its twin, such a question would lose what the member typed.
bool SaysMoreThan(const QDomNode& typed, const QDomNode& twin);

// The identification of an archived question, by which its list row is found: its "treva_id",
// else its "search_id".
QString Identification(const QDomNode& question);
// The same of the two ids read already.
QString Identification(const QString& trevaId, const QString& searchId);

// ---- Serial numbers ----

// Hands out the next serial number of listed questions: the setting "General"/"LastSearchID"
// (default 0) plus one, stored at once; but never a number the archives hold
// (NoteArchivedSearchIDs) or one handed out before in this process, even when the settings
// store refused the count or is new.
qint32 NextSearchID();
// The archives of the program folder hold local numbers up to `highest`: the next number is
// above it. Each pass that lists a question archive notes the largest it met.
void NoteArchivedSearchIDs(qint32 highest);

// ---- Row marks ----

// "S+" for a searched question with stored results, "S-" for one without; "" when it was never
// searched.
QString SearchMark(const QDomNode& question);
// "T+" for a question the service knows that has answers, "T-" for one without; "T?" for one on
// its way there, which no whole reply has told of yet (QuestionSending::IsOnItsWay); "" when it was
// never sent.
QString ServiceMark(const QDomNode& question);

// ---- List buttons ----

// What a selected row of the list shows: a term, a search mark, a service mark ("T-" or "T+":
// sent; "T?": on its way).
struct SelectedRow {
    bool hasTerm = false;
    bool searched = false;
    bool sent = false;
    bool onItsWay = false;
};
// The states of the buttons under the list. A visibility that stays as it was is empty.
struct ListButtons {
    bool search = false; // the search and quick-search buttons
    bool send = false;
    std::optional<bool> showSend;
    bool updateAnswers = false;
    std::optional<bool> showUpdateAnswers;
    bool moveToArchive = false;
    bool deleteRequest = false;
};
ListButtons ListButtonStates(const QList<SelectedRow>& selectedRows);

// ---- Deleting ----

// The row shown after the selected rows were deleted: the lowest removed position (0 when none
// was removed), or the last row when that lies beyond it; -1 for an empty list.
int RowAfterDeletion(int lowestRemoved, int rowCount);

} // namespace NewQuestionList
