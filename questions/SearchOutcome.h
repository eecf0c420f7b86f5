#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What a search writes: the service-search options of the request, and the outcome stored in a
// searched question ("search_id", "searched", "time_searched" and its "search_results"). Plain
// functions over question elements; the main window's search calls them.
namespace SearchOutcome {

// ---- The request ----

// The service-search options of the settings section "Search".
struct ServiceOptions {
    bool Treva = true;
    bool Edited = true;
    bool Unedited = false;
    bool RestrictToField = true;
    bool RestrictToLevel = false;
    bool ClosedOnly = true;
    bool WholeWordsOnly = false;
    bool CaseSensitive = false;
    bool Bidirectional = false;
    bool MinMatchValueActive = false;
    int MinMatchValue = 30;

    static ServiceOptions FromSettings();
};

// Creates "header/search_params" below the request's root; when the service is searched it holds
// "ressource" named "treva" with "params", whose attributes are the options, each "-1" or "0",
// and "min_match_value" when that is active.
void WriteSearchParams(QDomDocument request, const ServiceOptions& options);

// ---- Storing ----

// What the search asked besides the service.
struct Asked {
    bool Service = false;           // the service search was on
    QStringList TranslationEngines; // the dictionaries' queries that answered, by their elements'
                                    // names: the engine's, with "_2" for its second query
    bool SearchEngines = false;     // at least one search engine was chosen
};

// Marks a found question as searched now: "search_id" from `nextSearchID` when it has none,
// "searched" = "1", "time_searched" = `time`.
void StampSearched(QDomDocument doc, const QDomElement& question, const std::function<qint32()>& nextSearchID,
                   const QString& time);

// Stores what a search of one question (alone or in the list) found: only the parts that were
// searched are replaced. The service's part when it was searched or came back; each element of
// a dictionary's query that answered or came back, the new engine elements standing first; the
// web search when it was asked or came back. Parts not searched this time (an engine not chosen,
// or a query whose page never came) stay. Without results the searched parts go.
void StoreResults(QDomDocument doc, const QDomElement& question, const QDomElement& results,
                  const Asked& asked);

// ---- What the engines gave ----

// What became of one engine query.
enum class EngineOutcome {
    Found,        // its page gave results, which were stored
    NothingFound, // its page arrived and gave nothing
    Failed,       // its page did not arrive (whole): refused, unreachable, timed out
};

// Found when the scraper stored results (a page cut short may still give some); otherwise failed
// when the transport reported an error or nothing arrived, else nothing found.
EngineOutcome OutcomeOfEngine(bool stored, const QString& errorText, bool pageEmpty);

struct EngineReport {
    QString Name; // the engine as the catalogue names it
    EngineOutcome Outcome = EngineOutcome::NothingFound;
    QString Error; // the transport's error text of a failed query
};

// Removes from the question's "search_results" every part that holds no result: a dictionary
// element without "result", a search engine's element whose "no" is "0", and then every element
// left empty, "search_results" itself included. An engine that failed or found nothing thus
// leaves nothing that would read as a hit, and a question without results has no
// "search_results".
void DropEmptyResults(const QDomElement& question);

// True when engines were asked and none of their pages came: the web could not be reached.
bool EveryEngineFailed(const QList<EngineReport>& reports);

// One log line per engine query in `language`, each ending with a carriage return.
QString EngineReportText(const QList<EngineReport>& reports, int language);

// ---- The log ----

// The outcome of one question, as the log tells it.
enum class Outcome {
    NotInReply,    // the reply holds no question with its pairing number
    Refused,       // the service refused it (its reason is logged)
    NoResults,     // not searched by the service, or nothing came back
    // nothing came back from the service, and not one of the chosen engines could be reached
    WebUnreachable,
    Success,       // results came back
    ServiceFailed, // the service gave no usable reply; the web results were stored
    Failed,        // neither the service nor any engine gave an answer: nothing was searched
    // the service's results came back, but not one of the chosen engines could be reached
    SuccessWebUnreachable,
};

// Whether the outcome is a failure, which the log tells even when success messages are off.
bool IsFailure(Outcome outcome);

// The log line of the outcome in `language`; `reason` is the service's text of a refusal.
QString OutcomeText(Outcome outcome, const QString& reason, int language);

} // namespace SearchOutcome
