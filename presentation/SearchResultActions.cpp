#include "presentation/SearchResultActions.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "presentation/DialogOpener.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "transport/Internet.h"

#include <QWidget>

namespace Miscelleanous {

namespace {

const QChar CR = QLatin1Char('\r');
const QString Group = QStringLiteral("Dialog_MorvTreva");

QString value(const QDomNode& node, const char* path) {
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path), 0);
}

bool counts(const QDomNode& node) {
    return !node.nodeName().startsWith(QLatin1Char('#'));
}

QList<QDomNode> childNodes(const QDomNode& parent) {
    QList<QDomNode> nodes;
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
        nodes.append(child);
    return nodes;
}

// The row-th child that counts as an entry, or a null node.
QDomNode entryAt(const QDomNode& parent, int row) {
    int index = 0;
    for (const QDomNode& child : childNodes(parent)) {
        if (!counts(child))
            continue;
        if (index++ == row)
            return child;
    }
    return {};
}

int hitCount(const QDomNode& engine) {
    int hits = 0;
    for (const QDomNode& hit : childNodes(engine))
        hits += counts(hit) ? 1 : 0;
    return hits;
}

// The engine element of a dictionary row: the engine holding the hit, or the engine row's own.
QDomNode engineOfRow(const QDomNode& internet, int row) {
    int first = 0;
    for (const QDomNode& engine : childNodes(internet)) {
        if (!counts(engine))
            continue;
        const int hits = hitCount(engine);
        if (hits > 0) {
            if (row < first + hits)
                return engine;
            first += hits;
        } else if (!value(engine, "url").isEmpty()) {
            if (row == first)
                return engine;
            ++first;
        }
    }
    return {};
}

// The link browser lists one row per engine: the position of a dictionary row's engine among
// them; -1 when the row has none.
int engineIndexOfRow(const QDomNode& internet, int row) {
    const QDomNode engine = engineOfRow(internet, row);
    int index = 0;
    for (const QDomNode& child : childNodes(internet)) {
        if (!counts(child))
            continue;
        if (child == engine)
            return index;
        ++index;
    }
    return -1;
}

// The rows of a list and the results node below the question the routines need.
struct Target {
    QDomElement Node;
    int Row = -1;
};

bool find(QWidget* list, const QDomElement& question, const char* path, bool needsRow, Target& target) {
    if (NamedControls::RowCount(list) == 0 || question.isNull())
        return false;
    target.Node = DOM_XML_parser::GetXMLNode(question, QLatin1String(path));
    if (target.Node.isNull())
        return false;
    target.Row = NamedControls::SelectedRow(list);
    return !needsRow || target.Row >= 0;
}

bool confirmView() {
    const int language = TextElements::CurrentMenuLanguage();
    const int answer = MessageBoxUnicode::MsgBoxW(
        TextElements::GetText(language, Group, QStringLiteral("ViewSearchResultInBrowser")),
        MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language));
    MessageBoxUnicode::SetMessageAnswer(qint16(answer));
    return answer == MessageBoxUnicode::IdYes;
}

// Addresses come from scraped pages: they go only through the allow-listed opener.
void open(const QString& address) {
    if (!address.trimmed().isEmpty())
        Internet::OpenURL(address.trimmed());
}

void deleteEntry(QWidget* list, const QDomElement& question, const char* path) {
    Target target;
    if (!find(list, question, path, true, target))
        return;
    const QDomNode entry = entryAt(target.Node, target.Row);
    if (entry.isNull())
        return;
    target.Node.removeChild(entry);
    NamedControls::RemoveRow(list, target.Row);
}

void viewEntry(QWidget* list, const QDomElement& question, const char* path, const char* address) {
    Target target;
    if (!find(list, question, path, true, target) || !confirmView())
        return;
    const QDomNode entry = entryAt(target.Node, target.Row);
    if (!entry.isNull())
        open(value(entry, address));
}

// `startIndex` turns the list's selected row into the link browser's row; without it they are
// the same.
void showInMiniBrowser(PresentationWindow& main, QWidget* list, const QDomElement& question, const char* path,
                       bool results, int (*startIndex)(const QDomNode&, int) = nullptr) {
    Target target;
    if (!find(list, question, path, false, target))
        return;
    if (!Internet::CreateWebBrowserControl(main.MainWidget()))
        return;
    MiniBrowserMembers members;
    members.StartIndex =
        startIndex != nullptr && target.Row >= 0 ? startIndex(target.Node, target.Row) : target.Row;
    (results ? members.ResultsNode : members.EnginesNode) = target.Node;
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowMiniBrowser(members);
}

QString hitText(const QDomNode& hit, const QString& charset, int language) {
    auto label = [language](const char* key) {
        return TextElements::GetText(language, Group, QLatin1String(key));
    };
    QString source = Unicode::DecodeText(QString(), QString(), value(hit, "source"), charset);
    if (!source.isEmpty())
        source = label("Source").toUpper() + QStringLiteral(": ") + CR + CR + source + CR + CR;
    const QString type = StringsFunctions::CapitalizeFirst(value(hit, "translation/type"));
    QString translation = Unicode::DecodeText(QString(), QString(), value(hit, "translation"), charset);
    if (!translation.isEmpty()) {
        if (!source.isEmpty()) {
            const QString typePart =
                type.isEmpty() ? QString() : QStringLiteral(" [") + type + QLatin1Char(']');
            translation =
                label("Translation").toUpper() + typePart + QStringLiteral(": ") + CR + CR + translation;
        } else if (!type.isEmpty()) {
            translation = QStringLiteral(" [") + label("Type") + QStringLiteral(": ") + type +
                          QStringLiteral("] ") + CR + CR + translation;
        }
    }
    if (!source.isEmpty() && !translation.isEmpty())
        return source + CR + translation;
    return source.isEmpty() ? translation : source;
}

} // namespace

QList<DictionaryHit>& DictionaryHits() {
    static QList<DictionaryHit> hits{DictionaryHit()};
    return hits;
}

QList<DictionaryHit> BuildDictionaryHits(const QDomElement& internetResults) {
    const int language = TextElements::CurrentMenuLanguage();
    QList<DictionaryHit> hits;
    for (const QDomNode& engine : childNodes(internetResults)) {
        if (!counts(engine))
            continue;
        const QString name = StringsFunctions::CapitalizeFirst(engine.nodeName());
        const QString url = value(engine, "url");
        const QString charset = value(engine, "charset");
        bool any = false;
        for (const QDomNode& hit : childNodes(engine)) {
            if (!counts(hit))
                continue;
            any = true;
            hits.append({name, url, hitText(hit, charset, language)});
        }
        if (!any && !url.isEmpty())
            hits.append({name, url, QString()});
    }
    if (hits.isEmpty())
        hits.append(DictionaryHit());
    return hits;
}

void ShowServiceHitDetails(PresentationWindow& main, QWidget* FocusControl, QWidget* List,
                           const QDomDocument& SourceDOM, const QDomElement& TrevaResultsNode) {
    if (NamedControls::RowCount(List) == 0 || TrevaResultsNode.isNull())
        return;
    const int row = NamedControls::SelectedRow(List);
    if (row < 0)
        return;
    if (FocusControl)
        FocusControl->setFocus();
    HistoryQuestionDetailsMembers members;
    members.Mode = 3;
    members.CommandButton_GradeThisAnswer = false;
    members.CommandButton_SendRebuttal = false;
    members.CommandButton_SendReview = true;
    // The rows count every hit, glossary hits too.
    members.ActiveQuestionNode = entryAt(TrevaResultsNode, row).toElement();
    members.SourceDOM = SourceDOM;
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowHistoryQuestionDetails(members);
    if (List)
        List->setFocus();
}

void DeleteServiceHit(QWidget* List, const QDomElement& QuestionNode) {
    deleteEntry(List, QuestionNode, "search_results/treva");
}

void ShowDictionaryHitDetails(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    Target target;
    if (!find(List, QuestionNode, "search_results/internet", true, target))
        return;
    DictionaryHits() = BuildDictionaryHits(target.Node);
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowTranslationResults({target.Row});
}

void ViewDictionaryHitInBrowser(QWidget* List, const QDomElement& QuestionNode) {
    Target target;
    if (!find(List, QuestionNode, "search_results/internet", true, target) || !confirmView())
        return;
    const QDomNode engine = engineOfRow(target.Node, target.Row);
    if (!engine.isNull())
        open(value(engine, "url"));
}

void DeleteDictionaryHit(QWidget* List, const QDomElement& QuestionNode) {
    Target target;
    if (!find(List, QuestionNode, "search_results/internet", true, target) || !target.Node.hasChildNodes())
        return;
    int row = 0;
    bool deleted = false;
    for (QDomNode engine : childNodes(target.Node)) {
        int hits = 0;
        bool removedHere = false;
        if (counts(engine)) {
            for (const QDomNode& hit : childNodes(engine)) {
                if (!counts(hit))
                    continue;
                ++hits;
                if (row == target.Row) {
                    engine.removeChild(hit);
                    removedHere = deleted = true;
                }
                ++row;
            }
        }
        const bool lastHitRemoved = hits == 1 && removedHere;
        if (hits == 0 || lastHitRemoved) {
            if (!value(engine, "url").isEmpty()) {
                if (deleted || row == target.Row) {
                    target.Node.removeChild(engine);
                    deleted = true;
                }
                if (!lastHitRemoved)
                    ++row;
            }
        }
        if (deleted) {
            NamedControls::RemoveRow(List, target.Row);
            return;
        }
    }
}

void ShowDictionaryHitsInMiniBrowser(PresentationWindow& main, QWidget* List,
                                     const QDomElement& QuestionNode) {
    showInMiniBrowser(main, List, QuestionNode, "search_results/internet", false, &engineIndexOfRow);
}

void ShowWebResultsInMiniBrowser(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    showInMiniBrowser(main, List, QuestionNode, "search_results/internet_search/results", true);
}

void ViewWebResultInBrowser(QWidget* List, const QDomElement& QuestionNode) {
    viewEntry(List, QuestionNode, "search_results/internet_search/results", "link");
}

void DeleteWebResult(QWidget* List, const QDomElement& QuestionNode) {
    deleteEntry(List, QuestionNode, "search_results/internet_search/results");
}

void ShowSearchEnginesInMiniBrowser(PresentationWindow& main, QWidget* List,
                                    const QDomElement& QuestionNode) {
    showInMiniBrowser(main, List, QuestionNode, "search_results/internet_search/engines", false);
}

void ViewSearchEngineInBrowser(QWidget* List, const QDomElement& QuestionNode) {
    viewEntry(List, QuestionNode, "search_results/internet_search/engines", "url");
}

void DeleteSearchEngineEntry(QWidget* List, const QDomElement& QuestionNode) {
    deleteEntry(List, QuestionNode, "search_results/internet_search/engines");
}

} // namespace Miscelleanous
