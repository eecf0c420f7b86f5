#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <array>

// Downloading questions from the service: other members' open questions by the member's download
// filter ("retrieve_questions") into the questions to answer, and the member's own questions or
// answers of a period ("retrieve_my_questions", "retrieve_my_answers") into his archives. Both
// merge the reply into an archive body: questions it does not hold are added with what the service
// sets of them (QuestionElement::ServiceCopy), the ones it holds (found by "treva_id") take in the
// reply's answers (QuestionMerge::MergeReply), and lose none of their own.
namespace QuestionDownloads {

// ---- Open questions ----

// The download filter as the filter dialog stores it in the settings section "DownloadQuestions".
struct DownloadFilter {
    bool groupsPublicOnly = false;
    bool groupsTeamsOnly = false;
    QString languagePairs; // "source LCID,target LCID" entries joined by "|"
    std::array<bool, 8> fields{true, true, true, true, true, true, true, true};
    bool levelEasy = true;
    bool levelPro = true;
    bool statusUnanswered = false;
    bool statusOpen = false;
    QString keyword;
    QString count;
};
DownloadFilter ReadDownloadFilter();

// "0" public questions only, "1" team and individual questions only, "2" all.
QString RestrictionMode(const DownloadFilter& filter);

// Writes the request's "body/query": "restriction_mode", "lang_pairs" (each pair with the 3-letter
// codes of its two locale ids; pairs with an unknown id left out), "fields" (unless all eight are
// chosen), "level" (when one level alone is chosen), "status", "keyword", "count", and in update
// mode "update" with the "time_asked" of the first downloaded question and the ids of all
// downloaded questions, each once. False, writing nothing, when the filter names no language pair at all.
bool WriteOpenQuestionsQuery(QDomDocument request, const DownloadFilter& filter, bool update,
                             const QDomElement& downloaded);

struct MergeCounts {
    int added = 0;
    int updated = 0;
};

// Merges the reply's questions into the questions to answer: a known one takes in the reply's
// "answers" (of two questions of one id, the one the member answers: not the one whose answer the
// service accepted), each other one is inserted above all questions the body held before, in the
// order of the reply.
MergeCounts MergeOpenQuestions(QDomDocument archive, const QDomElement& body, const QDomElement& replyBody);

// The report of a download in `language`: "NoQuestionsDownloaded"; "UpdatedQuestions" or
// "NewQuestions" with their number, in the singular for one (TextElements::GetCountText); or, when
// both happened, "DownloadedQuestions" with the sum, the new and the updated ones.
QString Report(const MergeCounts& counts, int language);

// ---- Own questions and answers ----

// Writes the request's "body/query": "user_id", "count" (`count` becomes "500" when it is empty or
// its number is above 500), "fields/field" (also when empty), "lang_pairs/pair" when both
// languages are given, "start_time" and "end_time" when both times are given.
void WriteOwnQuery(QDomDocument request, const QString& userId, QString& count, const QString& field,
                   const QString& sourceLang, const QString& targetLang, const QString& startTime,
                   const QString& endTime);

// Merges the reply's questions into an archive kept newest first: a question whose "treva_id" the
// body holds anywhere takes in the reply's "answers"; every other one is inserted before the first
// question asked earlier than it ("time_asked" compared as text), or appended when there is none.
MergeCounts MergeOwnQuestions(QDomDocument archive, const QDomElement& body, const QDomElement& replyBody);

} // namespace QuestionDownloads
