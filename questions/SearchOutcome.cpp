/*
 * Builds the service-search part of a request from the "Search" settings, marks a question as
 * searched, and merges a reply's results into the question's "search_results". It also prunes the
 * parts that hold no hit and turns engine and question outcomes into log text. StoreResults
 * removes only the parts named in Asked or present in the reply, then copies the new ones in, so
 * parts not searched this time survive. DropEmptyResults then strips whatever of the merged tree
 * holds no result. All state lives in the documents passed in; the functions keep none of their
 * own.
 */
#include "questions/SearchOutcome.h"

#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "service/QuestionElement.h"

namespace SearchOutcome {

namespace {

// The settings section the service options are read from.
const QString Section = QStringLiteral("Search");

// `defaultText` ("True" or "False" here) is handed to GetSetting as the default, and the returned
// value is turned into a bool with toBool.
bool readBoolean(const char* key, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, Section, QLatin1String(key), QLatin1String(defaultText))
        .toBool();
}

// The flag encoding of the request's attributes: an option that is on writes "-1", one that is off
// writes "0".
QString flag(bool on) {
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

QDomElement child(const QDomElement& parent, const char* path) {
    return DOM_XML_parser::GetXMLNode(parent, QLatin1String(path));
}

void remove(const QDomElement& question, const QString& path) {
    DOM_XML_parser::RemoveXMLNode(question, path);
}

// The element at `path` below `parent`, created when it is missing.
QDomElement element(QDomDocument doc, const QDomElement& parent, const QString& path) {
    const QDomElement found = DOM_XML_parser::GetXMLNode(parent, path);
    return found.isNull() ? DOM_XML_parser::CreateXMLPath(doc, parent, path, 1) : found;
}

// A copy of `part` (from any document) appended below `parent`.
void appendCopy(QDomDocument doc, QDomElement parent, const QDomElement& part) {
    // importNode is needed because a node of another QDomDocument, such as the reply, cannot be
    // appended directly. deep = true takes the whole subtree.
    parent.appendChild(doc.importNode(part, true));
}

// One query's element of a dictionary. The dictionaries' part goes with its last element, so
// that nothing empty reads as a result.
void removeEngine(const QDomElement& question, const QString& name) {
    remove(question, QStringLiteral("search_results/internet/") + name);
    // The check runs after the removal. When the removed element was the last child of "internet",
    // the container goes too, so no empty dictionary part is left behind.
    if (child(question, "search_results/internet").firstChildElement().isNull())
        remove(question, QStringLiteral("search_results/internet"));
}

} // namespace

// Every field takes its saved value, with the same defaults as the struct's initialisers, so unset
// settings give the same values as a default ServiceOptions. MinMatchValue is read as a byte
// setting and falls back to 30.
ServiceOptions ServiceOptions::FromSettings() {
    ServiceOptions o;
    o.Treva = readBoolean("Treva", "True");
    o.Edited = readBoolean("TrevaEdited", "True");
    o.Unedited = readBoolean("TrevaUnedited", "False");
    o.RestrictToField = readBoolean("TrevaRestrictToField", "True");
    o.RestrictToLevel = readBoolean("TrevaRestrictToLevel", "False");
    o.ClosedOnly = readBoolean("TrevaClosedOnly", "True");
    o.WholeWordsOnly = readBoolean("TrevaWholeWordsOnly", "False");
    o.CaseSensitive = readBoolean("TrevaCaseSensitive", "False");
    o.Bidirectional = readBoolean("TrevaBidirectional", "False");
    o.MinMatchValueActive = readBoolean("TrevaMinMatchValueActive", "False");
    o.MinMatchValue = Variables::GetSetting(Variables::SettingByte, Section, QStringLiteral("TrevaMinMatchValue"),
                                            QStringLiteral("30"))
                          .toInt();
    return o;
}

void WriteSearchParams(QDomDocument request, const ServiceOptions& options) {
    // "search_params" is created before the service check, so a request whose service search is
    // off still carries the empty element.
    const QDomElement params =
        DOM_XML_parser::CreateXMLPath(request, request.documentElement(), QStringLiteral("header/search_params"), 1);
    if (!options.Treva)
        return;
    QDomElement ressource = request.createElement(QStringLiteral("ressource"));
    ressource.setAttribute(QStringLiteral("name"), QStringLiteral("treva"));
    QDomElement values = request.createElement(QStringLiteral("params"));
    values.setAttribute(QStringLiteral("edited"), flag(options.Edited));
    values.setAttribute(QStringLiteral("unedited"), flag(options.Unedited));
    values.setAttribute(QStringLiteral("restr_disc"), flag(options.RestrictToField));
    values.setAttribute(QStringLiteral("restr_level"), flag(options.RestrictToLevel));
    values.setAttribute(QStringLiteral("closed_only"), flag(options.ClosedOnly));
    values.setAttribute(QStringLiteral("whole_words_only"), flag(options.WholeWordsOnly));
    values.setAttribute(QStringLiteral("case_sensitive"), flag(options.CaseSensitive));
    values.setAttribute(QStringLiteral("bidirectional"), flag(options.Bidirectional));
    // An inactive minimum is left out rather than written as 0. For example, an active value of 45
    // writes min_match_value="45".
    if (options.MinMatchValueActive)
        values.setAttribute(QStringLiteral("min_match_value"), QString::number(options.MinMatchValue));
    ressource.appendChild(values);
    // `params` is a const handle. Copying it into a non-const QDomElement gives a handle to the
    // same node, so the append lands in the request.
    QDomElement(params).appendChild(ressource);
}

void StampSearched(QDomDocument doc, const QDomElement& question, const std::function<qint32()>& nextSearchID,
                   const QString& time) {
    // An existing "search_id" is kept, so a question searched again keeps its number. Without a
    // `nextSearchID` no id is written.
    if (QuestionElement::ReadField(question, QStringLiteral("search_id")).isEmpty() && nextSearchID)
        QuestionElement::WriteField(doc, question, QStringLiteral("search_id"), QString::number(nextSearchID()));
    // "searched" and "time_searched" are overwritten on every call, so they tell of the latest
    // search.
    QuestionElement::WriteField(doc, question, QStringLiteral("searched"), QStringLiteral("1"));
    QuestionElement::WriteField(doc, question, QStringLiteral("time_searched"), time);
}

void StoreResults(QDomDocument doc, const QDomElement& question, const QDomElement& results,
                  const Asked& asked) {
    // A null `results` makes all three parts null. The Asked flags then alone decide what is
    // removed, and the branch below returns.
    const QDomElement serviceHits = child(results, "treva");
    const QDomElement dictionaryHits = child(results, "internet");
    const QDomElement webSearch = child(results, "internet_search");

    // The parts that were searched go; what came back takes their place.
    if (!serviceHits.isNull() || asked.Service)
        remove(question, QStringLiteral("search_results/treva"));
    // Each query of a dictionary stands for itself: a forward page that failed keeps what it gave
    // before while the reverse one replaces its own.
    for (const QString& name : asked.TranslationEngines)
        removeEngine(question, name);
    // Engines present in the reply are removed as well, even when Asked does not list them, so a
    // returned element never stands beside an older copy of itself.
    for (QDomElement engine = dictionaryHits.firstChildElement(); !engine.isNull();
         engine = engine.nextSiblingElement())
        removeEngine(question, engine.tagName());
    if (!webSearch.isNull() || asked.SearchEngines)
        remove(question, QStringLiteral("search_results/internet_search"));

    if (results.isNull()) {
        // Nothing is left of the old results: the question counts as searched without results.
        const QDomElement stored = child(question, "search_results");
        // Only an emptied "search_results" goes. One that still holds parts not searched this time
        // stays.
        if (!stored.isNull() && stored.firstChildElement().isNull())
            remove(question, QStringLiteral("search_results"));
        return;
    }

    const QDomElement stored = element(doc, question, QStringLiteral("search_results"));
    if (!serviceHits.isNull())
        appendCopy(doc, stored, serviceHits);
    if (!dictionaryHits.isNull()) {
        // The new results stand first; engines not asked this time follow.
        QDomElement internet = element(doc, stored, QStringLiteral("internet"));
        // `first` is captured before any insert, and each new hit goes before it. The reply's
        // order is kept ahead of the old hits: stored [a] and reply [b, c] give [b, c, a]. When
        // "internet" is empty, `first` is null and insertBefore appends, which gives [b, c].
        const QDomNode first = internet.firstChild();
        for (QDomNode hit = dictionaryHits.firstChild(); !hit.isNull(); hit = hit.nextSibling())
            internet.insertBefore(doc.importNode(hit, true), first);
    }
    if (!webSearch.isNull())
        appendCopy(doc, stored, webSearch);
}

EngineOutcome OutcomeOfEngine(bool stored, const QString& errorText, bool pageEmpty) {
    // Stored hits win over an error, so a page cut short that still gave results counts as Found.
    // For example, (false, "", true) gives Failed, (false, "", false) gives NothingFound, and
    // (true, "timeout", true) gives Found.
    if (stored)
        return EngineOutcome::Found;
    return !errorText.isEmpty() || pageEmpty ? EngineOutcome::Failed : EngineOutcome::NothingFound;
}

void DropEmptyResults(const QDomElement& question) {
    QDomElement results = child(question, "search_results");
    if (results.isNull())
        return;
    const auto removeWhere = [](QDomElement parent, const std::function<bool(const QDomElement&)>& empty) {
        for (QDomElement entry = parent.firstChildElement(); !entry.isNull();) {
            // The next sibling is taken before a possible removal, because a removed element no
            // longer leads to its old siblings.
            const QDomElement next = entry.nextSiblingElement();
            if (empty(entry))
                parent.removeChild(entry);
            entry = next;
        }
    };
    const auto hasNoChild = [](const QDomElement& element) { return element.firstChildElement().isNull(); };
    removeWhere(child(results, "internet"), [](const QDomElement& engine) {
        return engine.firstChildElement(QStringLiteral("result")).isNull();
    });
    // `web` is null when no web search was stored. Its lookups then give null elements, and the
    // loops over them remove nothing.
    QDomElement web = child(results, "internet_search");
    removeWhere(child(web, "engines"), [](const QDomElement& engine) {
        return engine.attribute(QStringLiteral("no")) == QLatin1String("0");
    });
    // The order matters. Engines go first, so an "engines" they left empty is removed here; a web
    // part emptied by that is then removed by the next step.
    removeWhere(web, hasNoChild);
    removeWhere(results, hasNoChild);
    if (hasNoChild(results))
        QDomElement(question).removeChild(results);
}

bool EveryEngineFailed(const QList<EngineReport>& reports) {
    // An empty list gives false: when no engine was asked, the web does not count as unreachable.
    return !reports.isEmpty() &&
           std::all_of(reports.cbegin(), reports.cend(),
                       [](const EngineReport& report) { return report.Outcome == EngineOutcome::Failed; });
}

QString EngineReportText(const QList<EngineReport>& reports, int language) {
    const QString group = QStringLiteral("Dialog_MorvTreva");
    QString text;
    for (const EngineReport& report : reports) {
        QString line;
        switch (report.Outcome) {
        case EngineOutcome::Found:
            line = TextElements::GetText(language, group, QStringLiteral("EngineFound"));
            break;
        case EngineOutcome::NothingFound:
            line = TextElements::GetText(language, group, QStringLiteral("EngineNothingFound"));
            break;
        case EngineOutcome::Failed:
            line = TextElements::GetText(language, group, QStringLiteral("EngineFailed"));
            break;
        }
        // The engine's name and the error its server gave are fields of the log's line.
        line.replace(QStringLiteral("{v1}"), ShownText::FieldLine(report.Name));
        // simplified collapses runs of whitespace, line breaks included, so an error made only of
        // blanks adds no " - " part.
        const QString error = report.Error.simplified();
        if (report.Outcome == EngineOutcome::Failed && !error.isEmpty())
            line += QStringLiteral(" - ") + ShownText::FieldLine(error);
        // Every line ends with '\r', the last one included. For example, two reports give
        // "line1\rline2\r".
        text += line + QLatin1Char('\r');
    }
    return text;
}

bool IsFailure(Outcome outcome) {
    // Every outcome except Success and NoResults counts as a failure, SuccessWebUnreachable and
    // ServiceFailed included.
    return outcome != Outcome::Success && outcome != Outcome::NoResults;
}

QString OutcomeText(Outcome outcome, const QString& reason, int language) {
    const QString group = QStringLiteral("Dialog_MorvTreva");
    switch (outcome) {
    case Outcome::NotInReply:
        return TextElements::GetText(language, group, QStringLiteral("XMLError"));
    case Outcome::Refused:
        // The service's words are one field of the log's line: a line break in them writes no line
        // that reads as the program's own.
        return ShownText::FieldLine(reason);
    case Outcome::NoResults:
        return TextElements::GetText(language, group, QStringLiteral("SearchedNoResults"));
    case Outcome::WebUnreachable:
        return TextElements::GetText(language, group, QStringLiteral("SearchWebUnreachable"));
    case Outcome::Success:
        return TextElements::GetText(language, group, QStringLiteral("SearchedSuccess"));
    case Outcome::SuccessWebUnreachable:
        return TextElements::GetText(language, group, QStringLiteral("SearchWebFailed"));
    case Outcome::ServiceFailed:
        return TextElements::GetText(language, group, QStringLiteral("SearchServiceFailed"));
    case Outcome::Failed:
        return TextElements::GetText(language, group, QStringLiteral("SearchFailed"));
    }
    // Reached only for a value outside the listed cases, and it gives the empty text.
    return {};
}

} // namespace SearchOutcome
