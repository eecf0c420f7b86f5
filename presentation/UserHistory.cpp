/*
 * Offers to show the last questions or answers of a member and shows them. Two Yes/No/Cancel
 * prompts come first: whether to view the history, then whether to limit it to the current
 * question's source language, target language and field. The history is then downloaded into the
 * "body" element of `Document`. If no question came back, an information message is shown;
 * otherwise the history dialog opens on that body. The history documents are released at the end.
 */
#include "presentation/UserHistory.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "presentation/CodeLabels.h"
#include "presentation/DialogOpener.h"
#include "presentation/PresentationWindow.h"

namespace Miscelleanous {

namespace {

// Text group under which every prompt and message of this file is looked up.
const QString Group = QStringLiteral("Dialog_MorvTreva");
// The count is kept as text: it replaces "{v1}" in the prompt and is passed as the download's
// count.
const QString HistoryCount = QStringLiteral("50");

// Asks a Yes/No/Cancel question titled in the current menu language and records the answer as the
// message answer before returning it.
int ask(const QString& text) {
    const int language = TextElements::CurrentMenuLanguage();
    const int answer =
        MessageBoxUnicode::MsgBoxW(text, MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language));
    MessageBoxUnicode::SetMessageAnswer(qint16(answer));
    return answer;
}

} // namespace

void ShowUserHistory(const QString& UserID, const QString& UserName, const QString& Mode,
                     QDomDocument& Document, const QDomElement& QuestionNode, PresentationWindow& main) {
    // Without a member ID nothing is asked or shown.
    if (UserID.isEmpty())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    const QString word = TextElements::GetText(language, Group,
                                               Mode == HistoryModes::Questions ? QStringLiteral("Asked")
                                                                               : QStringLiteral("Answered"));
    // The shared message text is overwritten, then "{v1}" becomes the count and "{v2}" the word
    // "Asked" or "Answered".
    QString& message = TextElements::MessageText();
    message = TextElements::GetText(language, Group, QStringLiteral("ViewHistory"));
    message.replace(QStringLiteral("{v1}"), HistoryCount).replace(QStringLiteral("{v2}"), word);
    if (ask(message) != MessageBoxUnicode::IdYes)
        return;

    QString sourceLang, targetLang, field;
    // Yes copies the question's languages and field as filters; No leaves all three empty, so the
    // history is unfiltered.
    switch (ask(TextElements::GetText(language, Group, QStringLiteral("RestrictRequest")))) {
    case MessageBoxUnicode::IdYes:
        sourceLang = DOM_XML_parser::GetXMLValue(QuestionNode, QStringLiteral("source_lang"), 0);
        targetLang = DOM_XML_parser::GetXMLValue(QuestionNode, QStringLiteral("target_lang"), 0);
        field = DOM_XML_parser::GetXMLValue(QuestionNode, QStringLiteral("field"), 0);
        break;
    case MessageBoxUnicode::IdNo:
        break;
    default:
        // Cancel withdraws the whole request, as it does at the first question.
        return;
    }

    main.CheckDOMAndMake(Document, QStringLiteral("temporary"), QStringLiteral("1.0"), QString(), nullptr);
    QDomElement body = DOM_XML_parser::GetXMLNode(Document.documentElement(), QStringLiteral("body"));
    QString mode = Mode, userId = UserID, count = HistoryCount, startTime, endTime;
    // A request that failed has been told; it is no answer that the member has no questions.
    if (main.DownloadMyQuesAns(mode, userId, Document, body, count, sourceLang, targetLang, field, startTime,
                               endTime) == PresentationWindow::DownloadFailed)
        return;
    // A body holding no "question" element means the member has nothing to show.
    if (DOM_XML_parser::GetXMLNode(body, QStringLiteral("question")).isNull()) {
        MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, Group, QStringLiteral("NoQuesAval")),
                                   MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // Without a dialog opener nothing is shown, but the documents are still released below.
    if (DialogOpener* dialogs = main.Dialogs())
        dialogs->ShowHistory({Document, body, Mode, UserID, UserName, GetFieldName(field)});
    main.ReleaseHistoryDocuments();
}

} // namespace Miscelleanous
