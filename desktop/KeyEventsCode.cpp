/*
 * Generates source text for a fixed list of forms, with one key-down handler for each form and
 * each of its named controls, every handler forwarding to CommonShortcuts.
 * MakeKeyEventsCodeAllForms builds the text with MakeKeyEventsCodeText and hands it to an optional
 * display callback. MakeKeyEventsCodeText walks FormNames in order and, for each name found in the
 * given sources, uses a live instance or else creates a temporary window just for the scan.
 * MakeKeyEventsCodeForm writes one titled block per window: a UserForm handler followed by
 * handlers for its named controls, leaving out labels.
 */
#include "desktop/KeyEventsCode.h"

namespace KeyEventsCode {

namespace {

// CR LF line ends are used throughout the generated text.
const QString NewLine = QStringLiteral("\r\n");

// For the name OK, this gives void OK_KeyDown(int KeyCode, int Shift), an opening brace, one
// indented CommonShortcuts call that narrows KeyCode to 16 bits, and a closing brace, with no
// trailing line end.
QString handler(const QString& name) {
    return QStringLiteral("void ") + name + QStringLiteral("_KeyDown(int KeyCode, int Shift)") + NewLine +
           QLatin1Char('{') + NewLine +
           QStringLiteral("    CommonShortcuts(static_cast<qint16>(KeyCode), Shift);") + NewLine +
           QLatin1Char('}');
}

// The window's controls, in the order in which it holds them, depth first. Windows of
// their own (dialogs, popups) belong to no form's controls, nor does what Qt builds
// inside a control for itself ("qt_…") or leaves unnamed.
void collectControls(const QWidget* parent, QStringList& names) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow())
            continue;
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names << name;
        // Recursion continues into unnamed and qt_ children too, so named controls nested inside
        // them are still listed.
        collectControls(widget, names);
    }
}

} // namespace

const QStringList& FormNames() {
    // Fixes the output order. Names missing from the sources are skipped, and sources stored under
    // any other name are never used.
    static const QStringList names = {
        QStringLiteral("AnswerQuestion"),
        QStringLiteral("AvailableInternetConnections"),
        QStringLiteral("ClearDownloadedQues"),
        QStringLiteral("Connecting"),
        QStringLiteral("DownloadMine"),
        QStringLiteral("DownloadQuestions"),
        QStringLiteral("EditShortCut"),
        QStringLiteral("ExternalProgs"),
        QStringLiteral("ExtProgDefine"),
        QStringLiteral("ExtProgLaunch"),
        QStringLiteral("ExtProgSelect"),
        QStringLiteral("GradeAnswer"),
        QStringLiteral("History"),
        QStringLiteral("HistoryQuestionDetails"),
        QStringLiteral("Info"),
        QStringLiteral("InstallAddins"),
        QStringLiteral("TrevaMain"),
        QStringLiteral("LocalizeEdit"),
        QStringLiteral("LocalizeSelect"),
        QStringLiteral("MiniBrowser"),
        QStringLiteral("MoreInfo"),
        QStringLiteral("ProxySettings"),
        QStringLiteral("QuestionDetails"),
        QStringLiteral("SearchParams"),
        QStringLiteral("SearchText"),
        QStringLiteral("SelectTrevaGroup"),
        QStringLiteral("SendAddendum"),
        QStringLiteral("SendPeerReview"),
        QStringLiteral("SendRebuttal"),
        QStringLiteral("ShowContent"),
        QStringLiteral("ShowMessages"),
        QStringLiteral("ShowTranslationResults"),
        QStringLiteral("Update"),
    };
    return names;
}

QString MakeKeyEventsCodeForm(const QWidget* window) {
    if (window == nullptr)
        return {};
    // Each block starts with a line end, a rule of 60 '=' characters, the window's object name and
    // a second rule.
    const QString rule(60, QLatin1Char('='));
    QString text = NewLine + rule + NewLine + window->objectName() + NewLine + rule;
    text += NewLine + NewLine + handler(QStringLiteral("UserForm"));
    QStringList controls;
    collectControls(window, controls);
    // Names beginning with "label" in any case, such as Label_By or labelX, get no handler. A
    // window with no named controls still gets the UserForm handler.
    for (const QString& name : controls)
        if (!name.startsWith(QLatin1String("label"), Qt::CaseInsensitive))
            text += NewLine + NewLine + handler(name);
    return text + NewLine + NewLine;
}

QString MakeKeyEventsCodeText(const FormSources& sources) {
    QString text;
    for (const QString& name : FormNames()) {
        const auto source = sources.constFind(name);
        if (source == sources.constEnd())
            continue;
        // A live instance is preferred. Otherwise Create builds a window that is destroyed at the
        // end of this branch, and with neither the form is skipped.
        if (source->Instance) {
            text += MakeKeyEventsCodeForm(source->Instance);
        } else if (source->Create) {
            const std::unique_ptr<QWidget> window = source->Create();
            text += MakeKeyEventsCodeForm(window.get());
        }
    }
    return text;
}

void MakeKeyEventsCodeAllForms(const FormSources& sources,
                               const std::function<void(const QString&)>& showContent) {
    const QString text = MakeKeyEventsCodeText(sources);
    // Without a callback, the text is built and then discarded.
    if (showContent)
        showContent(text);
}

} // namespace KeyEventsCode
