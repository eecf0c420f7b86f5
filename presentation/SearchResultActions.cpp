#include "presentation/SearchResultActions.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "presentation/DialogOpener.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/SearchResultLists.h"
#include "transport/Internet.h"

#include <QTreeWidget>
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

int hitCount(const QDomNode& engine) {
    int hits = 0;
    for (const QDomNode& hit : childNodes(engine))
        hits += counts(hit) ? 1 : 0;
    return hits;
}

// The engine element of a dictionary row: the engine of the row's hit, or the engine of an
// engine's own row.
QDomNode engineOfEntry(const QDomNode& entry, const QDomNode& internet) {
    if (!entry.isNull() && entry.parentNode() == internet)
        return entry;
    if (!entry.isNull() && entry.parentNode().parentNode() == internet)
        return entry.parentNode();
    return {};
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

// Addresses come from scraped pages: only a web page goes to the browser, anything else is named.
void open(const QString& address) {
    Internet::OpenWebPage(address);
}

// The entry the selected row shows, when it is still one of the results below the question:
// an action acts on what its row shows, whatever has become of the other rows.
QDomNode entryOfRow(QWidget* list, const Target& target) {
    const QDomNode entry = RowEntry(qobject_cast<QTreeWidget*>(list), target.Row);
    return entry.parentNode() == target.Node ? entry : QDomNode();
}

// The views of a question after one of its results was deleted. The deleted row was the one
// chosen, and no other is chosen in its place: the commands on a row are off, and the member goes
// on from the list, where a key or a click chooses the next.
void showAfterDeletion(PresentationWindow& main, QWidget* list, const QDomElement& question) {
    main.ShowChangedElement(question);
    if (list)
        list->setFocus();
}

void deleteEntry(PresentationWindow& main, QWidget* list, const QDomElement& question, const char* path) {
    Target target;
    if (!find(list, question, path, true, target))
        return;
    const QDomNode entry = entryOfRow(list, target);
    if (entry.isNull())
        return;
    target.Node.removeChild(entry);
    showAfterDeletion(main, list, question);
}

void viewEntry(QWidget* list, const QDomElement& question, const char* path, const char* address) {
    Target target;
    if (!find(list, question, path, true, target) || !confirmView())
        return;
    const QDomNode entry = entryOfRow(list, target);
    if (!entry.isNull())
        open(value(entry, address));
}

// The link browser's row of `listed`, one of the children it lists (the element children of
// `node`, in order); -1 when it is none of them.
int linkBrowserRow(const QDomNode& node, const QDomNode& listed) {
    if (listed.isNull() || listed.parentNode() != node || !listed.isElement())
        return -1;
    int row = 0;
    for (QDomNode before = listed.previousSibling(); !before.isNull(); before = before.previousSibling())
        row += before.isElement() ? 1 : 0;
    return row;
}

// The link browser starts at what the selected row shows, found by the row's entry:
// `listedOf` gives the child of the listed node that stands for it, the entry itself when null.
void showInMiniBrowser(PresentationWindow& main, QWidget* list, const QDomElement& question, const char* path,
                       bool results,
                       QDomNode (*listedOf)(const QDomNode& entry, const QDomNode& node) = nullptr) {
    Target target;
    if (!find(list, question, path, false, target))
        return;
    if (!Internet::CreateWebBrowserControl(main.MainWidget()))
        return;
    MiniBrowserMembers members;
    const QDomNode entry = RowEntry(qobject_cast<QTreeWidget*>(list), target.Row);
    members.StartIndex =
        linkBrowserRow(target.Node, listedOf != nullptr ? listedOf(entry, target.Node) : entry);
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
            hits.append({name, url, hitText(hit, charset, language), hit});
        }
        if (!any && !url.isEmpty())
            hits.append({name, url, QString(), engine});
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
    // The row's own hit, whatever kind the hits before it are.
    const QDomNode hit = RowEntry(qobject_cast<QTreeWidget*>(List), row);
    members.ActiveQuestionNode = hit.parentNode() == TrevaResultsNode ? hit.toElement() : QDomElement();
    members.SourceDOM = SourceDOM;
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowHistoryQuestionDetails(members);
    if (List)
        List->setFocus();
}

void DeleteServiceHit(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    deleteEntry(main, List, QuestionNode, "search_results/treva");
}

void ShowDictionaryHitDetails(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    Target target;
    if (!find(List, QuestionNode, "search_results/internet", true, target))
        return;
    DictionaryHits() = BuildDictionaryHits(target.Node);
    // The viewer starts at the entry of the row's own hit or engine, not at the row's number.
    const QDomNode entry = RowEntry(qobject_cast<QTreeWidget*>(List), target.Row);
    const QList<DictionaryHit>& hits = DictionaryHits();
    qint32 start = -1;
    for (qsizetype i = 0; i < hits.size() && start < 0 && !entry.isNull(); ++i) {
        if (hits.at(i).Entry == entry)
            start = qint32(i);
    }
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowTranslationResults({start});
}

void ViewDictionaryHitInBrowser(QWidget* List, const QDomElement& QuestionNode) {
    Target target;
    if (!find(List, QuestionNode, "search_results/internet", true, target) || !confirmView())
        return;
    const QDomNode engine =
        engineOfEntry(RowEntry(qobject_cast<QTreeWidget*>(List), target.Row), target.Node);
    if (!engine.isNull())
        open(value(engine, "url"));
}

void DeleteDictionaryHit(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    Target target;
    if (!find(List, QuestionNode, "search_results/internet", true, target))
        return;
    const QDomNode entry = RowEntry(qobject_cast<QTreeWidget*>(List), target.Row);
    QDomNode engine = engineOfEntry(entry, target.Node);
    if (engine.isNull())
        return;
    if (entry != engine) {
        engine.removeChild(entry);
        // An engine left without hits would come back as a row of its own when it has a page.
        if (hitCount(engine) > 0 || value(engine, "url").isEmpty()) {
            showAfterDeletion(main, List, QuestionNode);
            return;
        }
    }
    target.Node.removeChild(engine);
    showAfterDeletion(main, List, QuestionNode);
}

void ShowDictionaryHitsInMiniBrowser(PresentationWindow& main, QWidget* List,
                                     const QDomElement& QuestionNode) {
    showInMiniBrowser(main, List, QuestionNode, "search_results/internet", false, &engineOfEntry);
}

void ShowWebResultsInMiniBrowser(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    showInMiniBrowser(main, List, QuestionNode, "search_results/internet_search/results", true);
}

void ViewWebResultInBrowser(QWidget* List, const QDomElement& QuestionNode) {
    viewEntry(List, QuestionNode, "search_results/internet_search/results", "link");
}

void DeleteWebResult(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    deleteEntry(main, List, QuestionNode, "search_results/internet_search/results");
}

void ShowSearchEnginesInMiniBrowser(PresentationWindow& main, QWidget* List,
                                    const QDomElement& QuestionNode) {
    showInMiniBrowser(main, List, QuestionNode, "search_results/internet_search/engines", false);
}

void ViewSearchEngineInBrowser(QWidget* List, const QDomElement& QuestionNode) {
    viewEntry(List, QuestionNode, "search_results/internet_search/engines", "url");
}

void DeleteSearchEngineEntry(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode) {
    deleteEntry(main, List, QuestionNode, "search_results/internet_search/engines");
}

} // namespace Miscelleanous
