// The search: one question (the entered one, or the downloaded one being answered) or the selected
// questions of the asking page's list, looked up in one transport run at the service, in the web
// dictionaries of the question's pair and in web search engines; the outcome stored in each
// question and shown in the result lists.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "lookup/FetchedPage.h"
#include "lookup/SearchEngines.h"
#include "lookup/TranslationEngines.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/CodeLabels.h"
#include "presentation/ContentViewer.h"
#include "presentation/SearchResultLists.h"
#include "questions/NewQuestionList.h"
#include "questions/SearchOutcome.h"
#include "questions/SearchParams.h"
#include "service/QuestionElement.h"
#include "service/ServiceExchange.h"
#include "transport/ConnectionRequests.h"
#include "transport/Internet.h"

#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

const QString Section = QStringLiteral("Search");

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 QString::fromLatin1(key));
}

bool ReadBoolean(const char* key, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, Section, QLatin1String(key),
                                 QLatin1String(defaultText))
        .toBool();
}

// The code under which the engine catalogues file a language.
QString CatalogueCode(const QString& code) {
    if (code == QLatin1String("..."))
        return QStringLiteral("scc");
    if (code == QLatin1String(".cr"))
        return QStringLiteral("scr");
    return code;
}

bool TranslationEngineKnown(const QString& key) {
    return TranslationEngines::BuildTranslationEngineURL(key, QString(), QString(), QString()) !=
           QLatin1String("0");
}

bool SearchEngineKnown(const QString& key) {
    return SearchEngines::BuildSearchEngineURL(key, QString(), QString(), QString()) != QLatin1String("0");
}

// The engines of a catalogue node that are chosen ("selected" not "0") and known to the program.
QStringList ChosenEngines(const QDomElement& node, bool (*known)(const QString&)) {
    QStringList names;
    for (QDomElement entry = node.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        if (entry.attribute(QStringLiteral("selected")) != QLatin1String("0") && known(entry.tagName()))
            names << entry.tagName();
    }
    return names;
}

// The question of the list's row `number`, counted from 1.
QDomElement ListedQuestion(const QDomElement& newQuestionsNode, int number) {
    return DOM_XML_parser::GetXMLNode(newQuestionsNode,
                                      QStringLiteral("question.") + QString::number(number));
}

// The listed question that went into the request with the pairing number; null when none did.
QDomElement ListedQuestionOfPairing(const QDomElement& newQuestionsNode, const QString& pairing) {
    for (QDomElement q = newQuestionsNode.firstChildElement(QStringLiteral("question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("question")))
        if (QuestionElement::ReadField(q, QStringLiteral("asker_term_id")) == pairing)
            return q;
    return {};
}

// The options dialog's view of the window.
class SearchOptionsWindow final : public SearchParamsWindow {
public:
    explicit SearchOptionsWindow(TrevaMain& main) : m_main(main) {}

    bool TranslationEngineKnown(const QString& key) override { return ::TranslationEngineKnown(key); }
    bool SearchEngineKnown(const QString& key) override { return ::SearchEngineKnown(key); }
    QString ResourceTypeName(const QString& type) override {
        return Miscelleanous::GetResourceTypeName(type);
    }
    QString EngineTypeName(const QString& type) override { return Miscelleanous::GetEngineTypeName(type); }
    int SearchedNewQuestionCount() const override {
        return static_cast<int>(m_main.SearchedListQuestions().size());
    }
    QString HelpButtonCaption() const override { return m_main.CommandButton_Help->text(); }
    void Search(bool SingleMode, bool QuestionToAnswerMode, bool DirectSearch) override {
        m_main.Search(SingleMode, QuestionToAnswerMode, DirectSearch);
    }
    void ArchiveChanged(const QString& fileName) override { m_main.ArchiveChanged(fileName); }

private:
    TrevaMain& m_main;
};

// The options dialog holding its view of the window, for as long as it lives itself.
struct SearchOptionsHolder {
    explicit SearchOptionsHolder(TrevaMain& main) : Options(main) {}
    SearchOptionsWindow Options;
};
class SearchParamsWithOptions final : private SearchOptionsHolder, public SearchParams {
public:
    explicit SearchParamsWithOptions(TrevaMain& main)
        : SearchOptionsHolder(main), SearchParams(Options, &main, &main) {}
};

} // namespace

std::unique_ptr<QWidget> TrevaMain::CreateSearchParams() {
    return std::make_unique<SearchParamsWithOptions>(*this);
}

void TrevaMain::ConnectSearch() {
    connect(CommandButton_SearchSingle, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_SearchSingle_Click);
    connect(CommandButton_QuickSearchSingle, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_QuickSearchSingle_Click);
    connect(CommandButton_Search, &QPushButton::clicked, this, &TrevaMain::CommandButton_Search_Click);
    connect(CommandButton_QuickSearch, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_QuickSearch_Click);
    connect(CommandButton_SearchQuesToAns, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_SearchQuesToAns_Click);
    connect(CommandButton_QuickSearchQuesToAns, &QPushButton::clicked, this,
            &TrevaMain::CommandButton_QuickSearchQuesToAns_Click);
}

// ---- The buttons ----

void TrevaMain::CommandButton_SearchSingle_Click() {
    if (QuestionExists(NewQuestionEnteredNode) != 0)
        return;
    // Focus on the button: a field being edited hands its value over first.
    CommandButton_SearchSingle->setFocus();
    if (NewQuestionEnteredNode.isNull())
        return;
    if (!QuestionEditMode) {
        OpenSearchParams(NewQuestionEnteredNode, true, false);
        return;
    }
    // The edits go into the listed question, whose languages choose the engines offered. The
    // search then takes that question alone, as the quick search does, whatever else is selected.
    ReadQuestion();
    OpenSearchParams(EditedQuestion, true, false);
}

void TrevaMain::CommandButton_QuickSearchSingle_Click() {
    if (QuestionExists(NewQuestionEnteredNode) != 0)
        return;
    CommandButton_QuickSearchSingle->setFocus();
    if (NewQuestionEnteredNode.isNull())
        return;
    Search(true, false, false);
}

void TrevaMain::CommandButton_Search_Click() {
    if (ListBox_Questions->topLevelItemCount() == 0)
        return;
    TakeEntryEdits();
    const QDomElement first = ListSearchFirstQuestion();
    if (first.isNull())
        return;
    CommandButton_Search->setFocus();
    // The options offered are those of the question whose languages the search takes.
    OpenSearchParams(first, false, false);
}

void TrevaMain::CommandButton_QuickSearch_Click() {
    if (ListBox_Questions->topLevelItemCount() == 0)
        return;
    TakeEntryEdits();
    if (ListSearchFirstQuestion().isNull())
        return;
    CommandButton_QuickSearch->setFocus();
    Search(false, false, false);
}

QList<QDomElement> TrevaMain::SearchedListQuestions() {
    QList<QDomElement> questions;
    for (const int row : ListRows::SelectedRows(ListBox_Questions))
        if (QuestionCompleteSearch(row + 1, false))
            questions << ListedQuestion(NewQuestionsNode, row + 1);
    return questions;
}

QDomElement TrevaMain::ListSearchFirstQuestion() {
    const QList<int> chosen = ListRows::SelectedRows(ListBox_Questions);
    if (chosen.isEmpty())
        return {};
    // The questions searched are checked for twins, none of those left out: a twin of the
    // question shown stops nothing when its row is not chosen.
    const QList<QDomElement> searched = SearchedListQuestions();
    for (const QDomElement& question : searched)
        if (QuestionExists(question) != 0)
            return {};
    // Without a question complete enough, the search itself tells so.
    return searched.isEmpty() ? ListedQuestion(NewQuestionsNode, chosen.first() + 1) : searched.first();
}

void TrevaMain::CommandButton_SearchQuesToAns_Click() {
    CommandButton_SearchQuesToAns->setFocus();
    // The question searched is the chosen row's: a current row whose choice was taken away is none.
    if (ActiveQuestionToAnswerNode.isNull() || ListRows::ChosenRow(ListBox_DownloadedQuestions) < 0)
        return;
    OpenSearchParams(ActiveQuestionToAnswerNode, true, true);
}

void TrevaMain::CommandButton_QuickSearchQuesToAns_Click() {
    CommandButton_QuickSearchQuesToAns->setFocus();
    if (ActiveQuestionToAnswerNode.isNull() || ListRows::ChosenRow(ListBox_DownloadedQuestions) < 0)
        return;
    Search(true, true, false);
}

void TrevaMain::OpenSearchParams(const QDomElement& question, bool single, bool toAnswer) {
    SearchOptionsWindow window(*this);
    auto* dialog = new SearchParams(window, this, this);
    dialog->QuestionNode = question;
    dialog->TranslationEnginesNode = TranslationEnginesNode;
    dialog->SearchEnginesNode = SearchEnginesNode;
    dialog->SingleMode = single;
    dialog->QuestionToAnswerMode = toAnswer;
    dialog->UserForm_Initialize();
    dialog->FillTranslationResourcesList();
    dialog->FillSearchEnginesList();
    dialog->ShowModal();
}

// ---- The engine queries ----

void TrevaMain::CollectEngineQueries(const QDomElement& Question, QList<EngineQuery>& TranslationQueries,
                                     QList<EngineQuery>& SearchQueries,
                                     const QStringList& TranslationEngineNames,
                                     const QStringList& SearchEngineNames, bool Bidirectional,
                                     bool RestrToLangs, bool BothLangs) {
    const QString term = QuestionElement::ReadText(Question, QStringLiteral("term"), Question);
    // The codes as stored: the builders know "..." and ".cr" themselves.
    const QString source = QuestionElement::ReadField(Question, QStringLiteral("source_lang"));
    const QString target = QuestionElement::ReadField(Question, QStringLiteral("target_lang"));

    // A builder gives no URL for a pair or direction its engine does not serve; such a query is
    // not made, so each record behind the service record belongs to exactly one query.
    const auto add = [](QList<EngineQuery>& queries, const EngineQuery& query) {
        if (!query.URL.isEmpty())
            queries.append(query);
    };

    TranslationQueries.clear();
    for (const QString& name : TranslationEngineNames) {
        const QString forward = TranslationEngines::BuildTranslationEngineURL(name, term, source, target);
        add(TranslationQueries, {name, forward, source, target});
        if (Bidirectional) {
            const QString reverse = TranslationEngines::BuildTranslationEngineURL(name, term, target, source);
            if (reverse != forward)
                add(TranslationQueries, {name, reverse, target, source});
        }
    }

    SearchQueries.clear();
    for (const QString& name : SearchEngineNames) {
        if (!RestrToLangs) {
            add(SearchQueries, {name, SearchEngines::BuildSearchEngineURL(name, term, QString(), QString()),
                                source, target});
            continue;
        }
        const QString forward = SearchEngines::BuildSearchEngineURL(name, term, source, target);
        add(SearchQueries, {name, forward, source, target});
        if (BothLangs) {
            const QString reverse = SearchEngines::BuildSearchEngineURL(name, term, target, source);
            if (reverse != forward)
                add(SearchQueries, {name, reverse, target, source});
        }
    }
}

// ---- The search ----

void TrevaMain::Search(bool SingleMode, bool QuestionToAnswerMode, bool DirectSearch) {
    Q_UNUSED(DirectSearch);
    const SettingsWrites::Action writes;
    if (SingleMode && !QuestionToAnswerMode && QuestionEditMode) {
        // The entry controls show a listed question: it takes the edits and is searched as its
        // row, so that its results are filed with it. The entry question behind the controls is
        // not it, and after an earlier search it belongs to no archive at all.
        if (!ChooseEditedQuestionAlone())
            return;
        SingleMode = false;
    }
    // A click handler lets nothing out: a failing step leaves what was stored so far.
    try {
        RunSearch(SingleMode, SingleMode && QuestionToAnswerMode);
    } catch (...) {
    }
    // However the search ended.
    ReportSearchChanges(SingleMode, QuestionToAnswerMode);
}

void TrevaMain::ReportSearchChanges(bool SingleMode, bool QuestionToAnswerMode) {
    if (!SingleMode)
        ArchiveChanged(QStringLiteral("NewQuestions.xml"));
    else if (QuestionToAnswerMode)
        ArchiveChanged(QStringLiteral("QuestionsToAnswer.xml"));
}

void TrevaMain::RunSearch(bool SingleMode, bool QuestionToAnswerMode) {
    SearchHits hits;
    QStringList translationNames;
    QStringList searchNames;
    QList<EngineQuery> translationQueries;
    QList<EngineQuery> searchQueries;

    // The question that gives the language pair.
    QDomDocument firstDocument;
    QDomElement firstQuestion;
    if (QuestionToAnswerMode) {
        firstDocument = DOMQuestionsToAnswer;
        firstQuestion = ActiveQuestionToAnswerNode;
    } else if (SingleMode) {
        firstDocument = DOMNewQuestionsEntered;
        firstQuestion = NewQuestionEnteredNode;
    } else {
        // The first question searched, whose languages choose the engines; never one shown whose
        // row is not chosen.
        firstDocument = DOMNewQuestions;
        firstQuestion = SearchedListQuestions().value(0);
    }
    CurrentSourceLang =
        CatalogueCode(QuestionElement::ReadField(firstQuestion, QStringLiteral("source_lang")));
    CurrentTargetLang =
        CatalogueCode(QuestionElement::ReadField(firstQuestion, QStringLiteral("target_lang")));

    RequestCount = 0;
    QDomDocument request = CreateXMLHeader(QStringLiteral("search"), QString());
    const SearchOutcome::ServiceOptions options = SearchOutcome::ServiceOptions::FromSettings();
    SearchOutcome::WriteSearchParams(request, options);

    bool bidirectional = false;
    if (ReadBoolean("Internet", "True")) {
        bidirectional = ReadBoolean("InternetBidirectional", "False");
        if (!CurrentSourceLang.isEmpty() && !CurrentTargetLang.isEmpty())
            translationNames =
                ChosenEngines(DOM_XML_parser::GetXMLNodeByNames(TranslationEnginesNode,
                                                                {CurrentSourceLang, CurrentTargetLang}),
                              &TranslationEngineKnown);
    }
    if (ReadBoolean("InternetSearch", "False"))
        searchNames = ChosenEngines(SearchEnginesNode, &SearchEngineKnown);

    const bool restrictToMaxNo = ReadBoolean("InternetSearchRestrToMaxNo", "True");
    // A maximum that is no number leaves 0, which stores one hit.
    const int maxNo = Variables::ConvertToType(Variables::GetSetting(Variables::SettingText, Section,
                                                                     QStringLiteral("InternetSearchMaxNo"),
                                                                     QStringLiteral("20"))
                                                   .toString(),
                                               Variables::SettingInteger, QStringLiteral("0"))
                          .toInt();
    const bool restrictToLangs = ReadBoolean("InternetSearchRestrToLangs", "True");
    const bool bothLangs = ReadBoolean("InternetSearchBothLangs", "False");

    qint32 counter = Variables::ConvertToType(DOM_XML_parser::GetXMLValue(DOMMyQuestions.documentElement(),
                                                                          QStringLiteral("header/last_id")),
                                              Variables::SettingInteger, QStringLiteral("0"))
                         .toInt();

    if (!SingleMode) {
        const QList<QDomElement> searchedQuestions = SearchedListQuestions();
        const int rows = ListBox_Questions->topLevelItemCount();
        for (int i = 1; i <= rows; ++i) {
            const QDomElement q = ListedQuestion(NewQuestionsNode, i);
            if (!searchedQuestions.contains(q)) {
                QuestionElement::WriteField(DOMNewQuestions, q, QStringLiteral("asker_term_id"), QString());
                continue;
            }
            ++counter;
            const QString pairing = QString::number(counter);
            QuestionElement::WriteField(DOMNewQuestions, q, QStringLiteral("asker_term_id"), pairing);
            ++RequestCount;
            InsertXMLQuestion(request, i, pairing, false, false);
        }
        if (RequestCount == 1) {
            CollectEngineQueries(firstQuestion, translationQueries, searchQueries, translationNames,
                                 searchNames, bidirectional, restrictToLangs, bothLangs);
        } else {
            // A batch searches the service only.
            translationNames.clear();
            searchNames.clear();
        }
    } else {
        if (QuestionToAnswerMode) {
            RequestCount = 1;
            InsertXMLQuestion(request, 1, QStringLiteral("1"), true, true);
        } else if (QuestionCompleteSearch(1, true)) {
            RequestCount = 1;
            InsertXMLQuestion(request, 1, QStringLiteral("1"), true, false);
        }
        if (RequestCount > 0)
            CollectEngineQueries(firstQuestion, translationQueries, searchQueries, translationNames,
                                 searchNames, bidirectional, restrictToLangs, bothLangs);
    }

    if (RequestCount == 0) {
        ReportSearchChanges(SingleMode, QuestionToAnswerMode);
        TextElements::MessageText() = OwnText("NoNewCompleteRequests");
        MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(MessageBoxUnicode::MsgBoxW(
            TextElements::MessageText(), MessageBoxUnicode::Exclamation,
            TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()))));
        return;
    }

    if (!DOMMyQuestions.isNull())
        DOM_XML_parser::SetXMLValue(DOMMyQuestions, DOMMyQuestions.documentElement(),
                                    QStringLiteral("header/last_id"), DOM_XML_parser::WriteElement,
                                    QString::number(counter));
    // The numbers given reach their files whatever the exchange brings, before any of its boxes.
    if (!SingleMode)
        ArchiveChanged(QStringLiteral("MyQuestions.xml"));
    ReportSearchChanges(SingleMode, QuestionToAnswerMode);

    // One run: the service record first, then the translation queries, then the web-search queries.
    ResizeConnectionRequests(0);
    PrepareMorvConnection(request, QString(), true);
    for (EngineQuery& query : translationQueries)
        Internet::AddHTTPRequest(query);
    for (EngineQuery& query : searchQueries)
        Internet::AddHTTPRequest(query);

    if (!Connect())
        return;

    QDomDocument reply;
    int code = 0;
    RetrieveConnectionResults(reply, code);
    // Beside engine records the round trip tells no refused login: the dictionaries' results are
    // stored all the same, and the refusal is told with the log.
    const QString loginRefusal =
        code == ServiceExchange::AuthenticationFailed ? TextElements::MessageText() : QString();
    const bool fromService = !reply.isNull();
    // What the round trip told of the service's part, which the log tells beside the engines'.
    // Its paragraphs are lines of the log; a text of the service's or a server's in it is a field
    // of its line already.
    const QString serviceFailure =
        fromService || !loginRefusal.isEmpty()
            ? QString()
            : QString(TextElements::MessageText()).replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    if (!fromService) {
        // The engine pages still reach the questions: the request stands in for the reply.
        if (ConnectionRequestsUpperBound() <= 1)
            return;
        reply = request;
    }

    const int rowsBeforeSearch = ListBox_Questions->topLevelItemCount();
    const QDomElement requestBody = request.documentElement().firstChildElement(QStringLiteral("body"));
    const QDomElement replyBody = reply.documentElement().firstChildElement(QStringLiteral("body"));
    QString& log = TextElements::MessageText();
    log.clear();
    const int language = TextElements::CurrentMenuLanguage();
    bool searched = false;
    bool lastHadResults = false;
    bool failed = false;

    for (QDomElement q = requestBody.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
        // The request carries the term as the member reads it.
        log += OwnText("TermSearched") + QStringLiteral(": \"") +
               ShownText::FieldLine(QuestionElement::ReadField(q, QStringLiteral("term"))) +
               QStringLiteral("\"\r");
        const QString pairing = QuestionElement::ReadField(q, QStringLiteral("asker_term_id"));
        const QDomElement r =
            QuestionElement::FindQuestion(replyBody, QStringLiteral("asker_term_id"), pairing);

        // Only what answered counts as searched: an engine whose page never came leaves its
        // earlier results as they were.
        SearchOutcome::Asked asked;
        asked.Service = options.Treva && fromService;
        QList<SearchOutcome::EngineReport> engines;
        QDomElement results;
        QString refusal;
        lastHadResults = false;
        if (!r.isNull()) {
            const QList<ConnectionRequest>& records = ConnectionRequests();
            // A page whose text was refused came whole but gave nothing that could be stored: a
            // failure like a page that never came, told by its reason.
            const auto report = [&engines](const ConnectionRequest& record, const QString& answer,
                                           const QString& refusal = QString()) {
                // The log names a failure by its cause, in the member's words, without its number.
                const QString error = !refusal.isEmpty()               ? refusal
                                      : !record.Result.Cause.isEmpty() ? record.Result.Cause
                                                                       : record.Result.ErrorText;
                const SearchOutcome::EngineOutcome outcome = SearchOutcome::OutcomeOfEngine(
                    answer == QLatin1String("1"), error, FetchedPage::FromRecord(record).isEmpty());
                engines.append({record.Name, outcome, error});
                return outcome != SearchOutcome::EngineOutcome::Failed;
            };
            // Each engine's queries are told apart by their place: its first query's entry bears
            // its name, its second's (the reverse direction) the name with "_2". Only the
            // directions that answered replace what they gave before.
            QHash<QString, int> queriesSoFar;
            const auto place = [&queriesSoFar](const QString& name) { return queriesSoFar[name]++; };
            for (int k = 0; k < translationQueries.size(); ++k) {
                const ConnectionRequest& record = records[k + 2];
                QString pageRefusal;
                const QString answer = TranslationEngines::ParseTranslationEngineResult(
                    reply, r, record.Name, record.URL, FetchedPage::FromRecord(record),
                    translationQueries[k].SourceLang, translationQueries[k].TargetLang, &pageRefusal);
                const int query = place(QStringLiteral("dictionary ") + record.Name);
                if (report(record, answer, pageRefusal))
                    asked.TranslationEngines
                        << (query == 0 ? record.Name : record.Name + QStringLiteral("_2"));
            }
            const int maxScore =
                Variables::GetSetting(Variables::SettingInteger, Section,
                                      QStringLiteral("InternetSearchMaxNo"), QStringLiteral("20"))
                    .toInt();
            const int firstSearchRecord = 2 + static_cast<int>(translationQueries.size());
            QStringList answeredEngines;
            QStringList failingEngines;
            QHash<QString, QList<int>> failedQueries;
            for (int k = 0; k < searchQueries.size(); ++k) {
                const ConnectionRequest& record = records[firstSearchRecord + k];
                const QString answer = SearchEngines::ParseSearchEngineResult(
                    reply, r, hits, record.Name, record.URL, FetchedPage::FromRecord(record),
                    searchQueries[k].SourceLang, searchQueries[k].TargetLang, maxScore);
                const int query = place(QStringLiteral("engine ") + record.Name);
                if (report(record, answer)) {
                    answeredEngines << record.Name;
                } else {
                    if (!failedQueries.contains(record.Name))
                        failingEngines << record.Name;
                    failedQueries[record.Name] << query;
                }
            }
            asked.SearchEngines = !answeredEngines.isEmpty();
            // A search engine's query whose page never came keeps what it gave before, as a
            // dictionary's does.
            const QDomElement stored =
                SingleMode ? firstQuestion : ListedQuestionOfPairing(NewQuestionsNode, pairing);
            for (const QString& name : std::as_const(failingEngines))
                SearchEngines::KeepEarlierResults(reply, r, hits, stored, name, maxScore,
                                                  failedQueries[name]);
            SearchEngines::StoreSearchHits(reply, r, hits, static_cast<int>(searchQueries.size()),
                                           restrictToMaxNo, maxNo);
            SearchOutcome::DropEmptyResults(r);

            searched = Variables::ConvertToType(QuestionElement::ReadField(r, QStringLiteral("searched")),
                                                Variables::SettingBoolean, QStringLiteral("0"))
                           .toBool();
            results = DOM_XML_parser::GetXMLNode(r, QStringLiteral("search_results"));
            refusal = QuestionElement::ReadText(r, QStringLiteral("treva_error"), r);
        }
        const bool nothingAnswered =
            !fromService &&
            std::none_of(engines.cbegin(), engines.cend(), [](const SearchOutcome::EngineReport& e) {
                return e.Outcome != SearchOutcome::EngineOutcome::Failed;
            });

        SearchOutcome::Outcome outcome = SearchOutcome::Outcome::Success;
        if (r.isNull())
            outcome = SearchOutcome::Outcome::NotInReply;
        else if (!refusal.isEmpty())
            outcome = SearchOutcome::Outcome::Refused;
        else if (nothingAnswered)
            outcome = SearchOutcome::Outcome::Failed;
        else if (!fromService)
            outcome = SearchOutcome::Outcome::ServiceFailed;
        else if (!searched || results.isNull())
            outcome = SearchOutcome::EveryEngineFailed(engines) ? SearchOutcome::Outcome::WebUnreachable
                                                                : SearchOutcome::Outcome::NoResults;
        else if (SearchOutcome::EveryEngineFailed(engines))
            outcome = SearchOutcome::Outcome::SuccessWebUnreachable;
        log += SearchOutcome::OutcomeText(outcome, refusal, language);
        if (!fromService && !serviceFailure.isEmpty())
            log += QStringLiteral("\r") + serviceFailure;
        failed = failed || SearchOutcome::IsFailure(outcome);
        if (!engines.isEmpty())
            log += QStringLiteral("\r") + SearchOutcome::EngineReportText(engines, language);

        if (r.isNull())
            continue;
        if (nothingAnswered) {
            // Nothing was searched: the question stays as it was, not marked as searched.
            searched = false;
            log += QStringLiteral("\r\r");
            continue;
        }
        // Without the service's answer the web results are stored all the same; its own part of the
        // question stays as it was.
        if (!fromService)
            searched = true;
        lastHadResults = fromService && !results.isNull();
        StoreSearchOutcome(SingleMode, QuestionToAnswerMode, firstDocument, firstQuestion, pairing, searched,
                           results, asked);
        log += QStringLiteral("\r\r");
    }

    // Each question searched holds its marks and results in its file before a box below waits: a
    // program ended while the member reads it keeps them. A single search on the asking page
    // files its question on the list.
    Archives.Tell(Archives.Save(
        {QuestionToAnswerMode ? QStringLiteral("QuestionsToAnswer.xml") : QStringLiteral("NewQuestions.xml"),
         QStringLiteral("MyQuestions.xml")},
        true));

    // A failure is told whether or not success messages are wanted.
    if (!loginRefusal.isEmpty()) {
        // Only a search with engine records comes here, and it has one question: the log, then
        // the question whether to register, as a refused login asks it everywhere.
        QString shown = log.trimmed();
        shown.replace(QLatin1Char('\r'), QStringLiteral("\r\r"));
        ServiceExchange::AskToRegister(shown + QStringLiteral("\r\r") + loginRefusal);
    } else if (CheckBox_SuccessMessage->isChecked() || failed) {
        if (!SingleMode && RequestCount >= 2) {
            Miscelleanous::ShowTextInContentDialog(log, OwnText("ConnectionLog"), this);
        } else if (failed || !lastHadResults) {
            // The blank lines that end the question's part would only make the box taller.
            QString shown = log.trimmed();
            shown.replace(QLatin1Char('\r'), QStringLiteral("\r\r"));
            MessageBoxUnicode::MsgBoxW(
                shown, failed ? MessageBoxUnicode::Critical : MessageBoxUnicode::Information,
                TextElements::GetMsgBoxTitle(failed ? TextElements::TitleError : TextElements::TitleInfo,
                                             TextElements::CurrentMenuLanguage()));
        }
    }

    if (!SingleMode) {
        ShowChosenQuestion();
    } else if (!QuestionToAnswerMode) {
        // Only a filed question has a row to show. One that was not filed stays where it was
        // typed: the list's last row is another question.
        const int last = ListBox_Questions->topLevelItemCount() - 1;
        if (last >= rowsBeforeSearch) {
            SuppressControlEvents = true;
            ListRows::SetListIndex(ListBox_Questions, last);
            ListRows::SelectOnly(ListBox_Questions, last);
            SuppressControlEvents = false;
            ListBox_Questions_Change();
        }
    } else {
        ShowQuestionToAnswerResults(searched);
        // The results page comes to the front when the search found something to show there.
        if (searched && MultiPage_SearchResultsQuesToAns->isEnabled())
            MultiPage_ResultsQuesToAns->setCurrentIndex(0);
    }

    if (fromService)
        VersionCheck(DOM_XML_parser::GetXMLNode(reply.documentElement(), QStringLiteral("header")), false);
}

void TrevaMain::StoreSearchOutcome(bool SingleMode, bool QuestionToAnswerMode, QDomDocument firstDocument,
                                   const QDomElement& firstQuestion, const QString& pairing, bool searched,
                                   const QDomElement& results, const SearchOutcome::Asked& asked) {
    const QString now = QuestionElement::CurrentTime();
    const auto nextSearchID = [this] { return NextSearchID(); };

    if (SingleMode) {
        SearchOutcome::StampSearched(firstDocument, firstQuestion, nextSearchID, now);
        if (!searched)
            return;
        SearchOutcome::StoreResults(firstDocument, firstQuestion, results, asked);
        // The filed question's row takes its marks from the question itself.
        if (!QuestionToAnswerMode)
            AddQuestionToList();
        return;
    }

    const int rows = ListBox_Questions->topLevelItemCount();
    for (int n = 1; n <= rows; ++n) {
        const QDomElement q = ListedQuestion(NewQuestionsNode, n);
        if (QuestionElement::ReadField(q, QStringLiteral("asker_term_id")) != pairing)
            continue;
        SearchOutcome::StampSearched(DOMNewQuestions, q, nextSearchID, now);
        if (searched) {
            SearchOutcome::StoreResults(DOMNewQuestions, q, results, asked);
            ListBox_Questions->topLevelItem(n - 1)->setText(1, NewQuestionList::SearchMark(q));
        }
        break;
    }
}

// The question being answered shown again from its element, answers and results alike, with the
// answer and review the member had chosen (DrawPage). The classic view has no result lists: a
// search that found something brings the compact view.
void TrevaMain::ShowQuestionToAnswerResults(bool searched) {
    if (searched && QuestionsToAnswerViewMode != 0)
        CommandButton_ToggleViewQuesToAns_Click();
    ShowDownloadedQuestionInView();
}
