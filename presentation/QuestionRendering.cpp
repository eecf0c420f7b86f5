/*
 * Turns a question element of the service's documents into what the windows show. RenderQuestion
 * builds the text of a question view: asker line, whom it was sent to, languages and field, term,
 * context and notes. Alongside it builds the action ranges of the asker's link and the info
 * button. BuildQuestionRichText puts that rendering into a window's controls and hands the text
 * view a callback that renders the question again. ShowQuestionDetails fills a details window by
 * its controls' names, lists the answers from BuildDetailsAnswerRows, then selects a row and
 * arranges the glossary controls for the window's layout.
 */
#include "presentation/QuestionRendering.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/AnswerLayout.h"
#include "presentation/AnswerRendering.h"
#include "presentation/CodeLabels.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/TextView.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"

#include <QFont>
#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace Miscelleanous {

namespace {

// Lines of every text built here are separated by carriage returns alone.
const QChar CR = QLatin1Char('\r');
// The text group in which all labels of these views are looked up.
const QString Group = QStringLiteral("Dialog_MorvTreva");
// The guest id the service gives to questions of visitors without a name.
const QString GuestId = QStringLiteral("11");
// Size of the command list of a question view; of its slots only 1 (asker link) and 2 (info
// button) are filled here.
constexpr int QuestionRecords = 11;

// The first value found under `path`, read at index 0.
QString value(const QDomNode& node, const char* path) {
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path), 0);
}

QString label(int language, const char* key) {
    return TextElements::GetText(language, Group, QLatin1String(key));
}

// Codes are lowercased before the lookup, so "DE" and "de" give the same name.
QString languageName(const QString& code, int language) {
    return Language::GetLanguageNameByCode(code.toLower(), language);
}

// The asker as the views name him: his name, else his id, else "Guest" for the guest id.
QString askerShown(const QDomElement& question, int language) {
    const QString name = QuestionElement::ReadText(question, QStringLiteral("asker_name"), question);
    if (!name.isEmpty())
        return name;
    const QString id = value(question, "asker_id");
    // With neither name nor id the result is empty, which RenderQuestion takes as a question not
    // sent.
    return id == GuestId ? label(language, "NonMember") : id;
}

// The comparison is ordered, not equal: any value sorting at or after "1" ("1", "2", "10") counts
// as restricted, while "" and "0" do not.
bool restricted(const QDomElement& question) {
    return QString::compare(value(question, "restricted"), QStringLiteral("1"), Qt::CaseSensitive) >= 0;
}

// Whether the question was addressed to the member himself; without an id of his own nobody
// is addressed, since "##" would be found between any two ids.
bool personal(const QDomElement& question, const QString& memberId) {
    // Ids are wrapped in '#' so that a member "12" is found in "#5#12#" but not in "#123#".
    return !memberId.isEmpty() &&
           value(question, "individuals").contains(QLatin1Char('#') + memberId + QLatin1Char('#'));
}

enum class SentTo { Nobody, Member, Teams };

// Cases are tried in order: an unrestricted question goes to nobody, a personal address wins over
// teams, and a restricted question whose teams yield no names also counts as Nobody. `teamNames`
// is written only when the team step is reached.
SentTo sentTo(const QDomElement& question, const QString& memberId, const QDomElement& teamsNode,
              QString& teamNames) {
    if (!restricted(question))
        return SentTo::Nobody;
    if (personal(question, memberId))
        return SentTo::Member;
    teamNames = GetTeamNames(value(question, "teams"), teamsNode);
    return teamNames.isEmpty() ? SentTo::Nobody : SentTo::Teams;
}

// Each child of "notes" adds a block opened by two line breaks: a dashed heading with noter and
// date, the title line, the text and a closing dashed line. No notes give "".
QString notesBlock(const QDomElement& question, const QString& source, const QString& target,
                   const ViewContext& context) {
    const int language = context.Language;
    const QDomElement notes = DOM_XML_parser::GetXMLNode(question, QStringLiteral("notes"));
    QString block;
    const QString dashes(13, u'-');
    for (QDomElement note = notes.firstChildElement(); !note.isNull(); note = note.nextSiblingElement()) {
        QString noter = QuestionElement::ReadText(note, QStringLiteral("noter_name"), source, target);
        // A note without a noter's name is credited to the asker.
        if (noter.isEmpty())
            noter = label(language, "Asker");
        // Noter, date and title go through Field, so each stays one line; only the note text goes
        // through Text and may span lines.
        block += CR + QString(CR) + dashes + label(language, "NoteBy") + QLatin1Char(' ') +
                 context.Field(noter) + QStringLiteral(" (") +
                 context.Field(Variables::FormatServerDate(value(note, "time_noted"))) + QLatin1Char(')') +
                 dashes + CR + label(language, "NoteTitle") + QLatin1Char(' ') +
                 context.Field(TextForView(note, QStringLiteral("note_title"), source, target)) + CR +
                 context.Text(TextForView(note, QStringLiteral("note_text"), source, target)) + CR + dashes +
                 label(language, "EndOfNote") + QString(39, u'-');
    }
    return block;
}

// Languages, field, special field, level and explanation language on one line, each field as a
// line shows it: a long one never hides those after it, nor the term and context below.
QString infoLine(const QDomElement& question, const QString& source, const QString& target,
                 const ViewContext& context) {
    // Shape of the line: "Source > Target (Field - Special) [Level] {Explanation}", where " -
    // Special" and "{…}" appear only when those values are non-empty.
    const int language = context.Language;
    const auto shown = [&context](const QString& field) { return context.Field(field); };
    QString line = shown(languageName(source, language)) + QStringLiteral(" > ") +
                   shown(languageName(target, language)) + QStringLiteral(" (") +
                   shown(GetFieldName(value(question, "field")));
    const QString special = TextForView(question, QStringLiteral("special_field"), source, target);
    if (!special.isEmpty())
        line += QStringLiteral(" - ") + shown(special);
    line += QStringLiteral(") [") + shown(GetLevelName(value(question, "level"))) + QLatin1Char(']');
    const QString explanationLang = value(question, "explanation_lang");
    if (!explanationLang.isEmpty())
        line += QStringLiteral(" {") + shown(languageName(explanationLang, language)) + QLatin1Char('}');
    return line;
}

// "treva_id" holds the service's number once the question was sent.
bool wasSent(const QDomElement& question) {
    bool numeric = false;
    // "" or "abc" fail to parse and "0" parses to zero, so only a non-zero number counts as sent.
    const double id = value(question, "treva_id").trimmed().toDouble(&numeric);
    return numeric && id != 0;
}

// The asker's box of a question window: a plain box for the asker, or the flat, bold and
// italic heading "Search details:" of a question only searched.
void styleAskerBox(QWidget* box, bool searchDetails) {
    // Only a line edit loses its frame; any other box just gets the font change. Passing false
    // gives back a framed box with plain font.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(box))
        lineEdit->setFrame(!searchDetails);
    QFont font = box->font();
    font.setBold(searchDetails);
    font.setItalic(searchDetails);
    box->setFont(font);
}

} // namespace

// The line is "term  >  answer", each side whole; without a "term_gloss" it is "" even when an
// answer term exists.
QString GlossaryLine(const QDomElement& question) {
    const QString term = value(question, "term_gloss");
    if (term.isEmpty())
        return {};
    const QString source = value(question, "source_lang");
    const QString target = value(question, "target_lang");
    // Two fields on the line of a one-line box, which bounds what it shows and keeps the whole
    // line for the content viewer: each ends its own line breaks and directions, whole.
    const auto field = [&](const char* name) {
        return ShownText::WholeField(TextForView(question, QLatin1String(name), source, target));
    };
    return field("term_gloss") + QStringLiteral("  >  ") + field("answer_term_gloss");
}

// Offsets stored in the commands are character positions in `out` taken while it grows, so any
// text put before a link shifts nothing already recorded.
QuestionRendering RenderQuestion(const QDomElement& question, const QDomDocument& sourceDOM, QWidget* dialog,
                                 const ViewContext& context) {
    QuestionRendering result;
    const int language = context.Language;
    QString& out = result.Text;
    result.Commands = TextCommands(QuestionRecords);

    result.AskerCaption = QuestionElement::ReadText(question, QStringLiteral("asker_name"), question);
    const QString askerId = value(question, "asker_id");
    const QString asker = result.Asker = askerShown(question, language);
    const QString time = Variables::FormatServerDate(value(question, "time_asked"));
    const QString& source = result.SourceLang = value(question, "source_lang");
    const QString& target = result.TargetLang = value(question, "target_lang");

    // Sent here means both an asker to show and an asking time, unlike wasSent, which looks at
    // "treva_id".
    const bool sent = !asker.isEmpty() && !time.isEmpty();
    if (!sent) {
        // A question on its way went to the service, which has not confirmed it yet.
        if (QuestionSending::IsOnItsWay(question)) {
            out += label(language, "QuestionSentNotConfirmed");
        } else if (value(question, "searched").isEmpty()) {
            out += label(language, "NeitherSearchedNorSent");
        } else {
            const bool results =
                !DOM_XML_parser::GetXMLNode(question, QStringLiteral("search_results")).isNull();
            out += label(language, "Searched") + QStringLiteral(" - ") +
                   label(language, results ? "WithResults" : "NoResults");
        }
    } else {
        TextCommand& link = result.Commands[1];
        link.Action = Actions::ViewUser;
        link.UserID = askerId;
        // Start is taken before the opening bracket, so the link range covers "[asker]" with its
        // brackets.
        link.Start = qint32(out.size());
        // A name, an id or a time is one line of the view: a long one never hides the question.
        out += QLatin1Char('[') + context.Field(asker) + QLatin1Char(']');
        link.End = qint32(out.size());
        out += QLatin1Char(' ') + label(language, "AskedAt") + QLatin1Char(' ') + context.Field(time) +
               QLatin1Char(':');
    }
    // Rules come from the context, so their length follows the view's width handling rather than
    // being plain dashes.
    out += CR + context.Rule(u'-', 75) + CR;

    QString teams;
    // `teams` is filled only for SentTo::Teams, the one case that shows it.
    switch (sentTo(question, context.MemberId, context.TeamsNode, teams)) {
    case SentTo::Member:
        out += label(language, "SentPersonally") + CR + context.Rule(u'-', 75) + CR;
        break;
    case SentTo::Teams:
        out += label(language, "SentToTeams") + QLatin1Char(' ') + context.Field(teams) + CR +
               context.Rule(u'-', 75) + CR;
        break;
    case SentTo::Nobody:
        break;
    }

    out += infoLine(question, source, target, context);
    out += CR + context.Rule(u'=', 50) + CR +
           context.Text(TextForView(question, QStringLiteral("term"), source, target)) + CR +
           context.Rule(u'=', 50) + CR +
           context.Text(TextForView(question, QStringLiteral("context"), source, target));
    // Notes come last, after term and context.
    out += notesBlock(question, source, target, context);

    // The member not known yet can tell neither whose the question is.
    const bool others = IsOthers(askerId, context.MemberId);
    // The info button needs a sent question and a member known as its asker or as someone else;
    // otherwise slot 2 stays empty.
    if (sent && (others || IsOwn(askerId, context.MemberId))) {
        out += CR + context.Rule(u'-', 100) + CR;
        TextCommand& link = result.Commands[2];
        link.UserID = askerId;
        link.QuestionNode = question;
        link.Dialog = dialog;
        link.SourceDOM = sourceDOM;
        link.Start = qint32(out.size());
        // Another's question offers a request for information; the member's own offers to send it.
        link.Action = others ? Actions::RequestInfo : Actions::SendInfo;
        out += QLatin1Char('[') +
               label(language, others ? "Button_RequestInfo" : "Button_SendInfo").toUpper() +
               QLatin1Char(']');
        link.End = qint32(out.size());
    }
    result.GlossaryText = GlossaryLine(question);
    return result;
}

void BuildQuestionRichText(PresentationWindow& main, const QDomElement& QuestionNode,
                           const QDomDocument& SourceDOM, QWidget* AskerBox, QWidget* TimeAskedBox,
                           QWidget* InfoBox, TextView* QuestionBox, QWidget* GlossaryEntryBox,
                           float ViewHeight, QString& SourceLang, QString& TargetLang,
                           QWidget* ViewAskerButton) {
    // The four boxes are emptied first, so nothing of an earlier question stays, also on the early
    // return below. A missing box is null and SetValue ignores it.
    NamedControls::SetValue(AskerBox, QString());
    NamedControls::SetValue(TimeAskedBox, QString());
    NamedControls::SetValue(InfoBox, QString());
    NamedControls::SetValue(QuestionBox, QString());
    if (QuestionNode.isNull()) {
        // Nothing of a question no longer shown stays: no asker, no glossary entry, and the
        // empty view takes its whole height again.
        NamedControls::SetRemoteCaption(ViewAskerButton, QString());
        // A null glossary text hides the entry and gives its height back to the question view.
        ShowGlossaryEntry(QString(), main.MainWidget(), GlossaryEntryBox, QuestionBox, ViewHeight);
        return;
    }
    const ViewContext context = ContextOf(main, QuestionBox);
    const QuestionRendering rendering = RenderQuestion(QuestionNode, SourceDOM, main.MainWidget(), context);
    // The asker-history button passes this box's text as the member's name.
    NamedControls::SetValue(AskerBox, rendering.Asker);
    NamedControls::SetRemoteCaption(ViewAskerButton, rendering.AskerCaption);
    // The languages are returned through the reference parameters for the caller's later answer
    // views.
    SourceLang = rendering.SourceLang;
    TargetLang = rendering.TargetLang;
    if (QuestionBox != nullptr) {
        QuestionBox->setVisible(true);
        // The callback captures question, source document and context by value, so it can still
        // render after this function returns. It renders with the context that Whole derives and
        // returns that rendering's text and commands.
        QuestionBox->SetContent(
            rendering.Text, rendering.Commands, [=, dialog = main.MainWidget()]() -> TextView::Content {
                const auto render = [&](const ViewContext& in) {
                    return RenderQuestion(QuestionNode, SourceDOM, dialog, in).Text;
                };
                QuestionRendering whole =
                    RenderQuestion(QuestionNode, SourceDOM, dialog, Whole(context, render));
                return {std::move(whole.Text), std::move(whole.Commands)};
            });
        FocusAndScrollToTop(QuestionBox, main.MainWidget());
    }
    ShowGlossaryEntry(rendering.GlossaryText, main.MainWidget(), GlossaryEntryBox, QuestionBox, ViewHeight);
}

// Nodes and Rows run in step: the question's answers in document order, then the member's
// "my_answer" draft as the last one. Afterwards Nodes is padded with null elements to at least
// two, so it can be longer than Rows.
AnswerListRows BuildDetailsAnswerRows(const QDomElement& question, const QString& memberId, int language,
                                      const QString& sourceLang, const QString& targetLang) {
    AnswerListRows result;
    const QDomElement answers = DOM_XML_parser::GetXMLNode(question, QStringLiteral("answers"));
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement())
        result.Nodes.append(answer);
    int own = -1;
    if (const QDomElement draft = DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer"));
        !draft.isNull()) {
        // The draft's index is kept to tell it apart from the answers in the loop below.
        own = int(result.Nodes.size());
        result.Nodes.append(draft);
    }
    int graded = 0;
    for (int i = 0; i < result.Nodes.size(); ++i) {
        const QDomElement& answer = result.Nodes[i];
        QString row;
        const QString grade = value(answer, "grade");
        // The grade and the answer term share the row: each ends its own directions.
        if (!grade.isEmpty()) {
            row += QLatin1Char('[') + ShownText::FieldLine(grade) + QStringLiteral("] ");
            // The last graded answer wins; with none graded, index 0 is used.
            graded = i;
        }
        // The member's draft that the service accepted is his answer as sent.
        if (i == own && value(answer, "saved").isEmpty())
            row += QLatin1Char('[') +
                   label(language, value(answer, "on_its_way").isEmpty() ? "NotYetSent" : "OnItsWay") +
                   QStringLiteral(":] ");
        else if (i == own || IsOwn(value(answer, "answerer_id"), memberId))
            row += QLatin1Char('[') + label(language, "Me") + QStringLiteral(":] ");
        row +=
            ShownText::FieldLine(TextForView(answer, QStringLiteral("answer_term"), sourceLang, targetLang));
        int count = 0;
        const QDomElement votes = DOM_XML_parser::GetXMLNode(answer, QStringLiteral("votes"));
        for (QDomElement vote = votes.firstChildElement(QStringLiteral("vote")); !vote.isNull();
             vote = vote.nextSiblingElement(QStringLiteral("vote"))) {
            const QString agreement = value(vote, "agreement");
            // Each "agree" counts +1, each "disagree" −1, any other value 0.
            count += agreement == QLatin1String("agree")      ? 1
                     : agreement == QLatin1String("disagree") ? -1
                                                              : 0;
        }
        // The tally goes in front of the grade: +2 shows as "(+2) ", 0 as "(0) ", −1 as "(-1) ". A
        // row may read "(+1) [A] [Me:] term".
        row.prepend(count > 0 ? QStringLiteral("(+%1) ").arg(count) : QStringLiteral("(%1) ").arg(count));
        result.Rows.append({row});
    }
    // With no rows at all SelectedRow keeps the struct's default.
    if (!result.Rows.isEmpty())
        result.SelectedRow = graded;
    while (result.Nodes.size() < 2)
        result.Nodes.append(QDomElement());
    return result;
}

void ShowQuestionDetails(PresentationWindow& main, QWidget* Dialog, bool MainWindowMode,
                         const QDomElement& QuestionNode, QList<QDomElement>& AnswerNodes,
                         QString& SourceLang, QString& TargetLang, bool UseDetailsDialogLayout,
                         bool KeepInfoButtons, AnswerWindowMembers* Members) {
    auto control = [Dialog](const char* name) { return NamedControls::Find(Dialog, QLatin1String(name)); };
    auto setVisible = [&](const char* name, bool shown) {
        if (QWidget* found = control(name))
            found->setVisible(shown);
    };
    const int language = TextElements::CurrentMenuLanguage();
    const MemberAccount account = main.Account();

    const QString askerId = value(QuestionNode, "asker_id");
    // Without an asker id both info buttons are hidden. Otherwise KeepInfoButtons leaves them as
    // they are, or they follow whether the question is the member's own.
    if (askerId.isEmpty()) {
        setVisible("CommandButton_SendInfo", false);
        setVisible("CommandButton_RequestInfo", false);
    } else if (!KeepInfoButtons) {
        setVisible("CommandButton_SendInfo", IsOwn(askerId, account.UserId));
        setVisible("CommandButton_RequestInfo", IsOthers(askerId, account.UserId));
    }

    // The main window only updates the time; its asker box and buttons are not touched here.
    if (MainWindowMode) {
        NamedControls::SetValue(control("TextBox_TimeAsked"),
                                Variables::FormatServerDate(value(QuestionNode, "time_asked")));
    } else if (wasSent(QuestionNode)) {
        // A window that lists several questions may have shown one only searched before: its
        // asker controls come back as designed.
        setVisible("Label_Asker", true);
        setVisible("CommandButton_ViewAsker", true);
        setVisible("CommandButton_AskerHistory", true);
        if (QWidget* askerBox = control("TextBox_Asker"))
            styleAskerBox(askerBox, false);
        const QString asker = askerShown(QuestionNode, language);
        NamedControls::SetValue(control("TextBox_Asker"), asker);
        NamedControls::SetRemoteCaption(control("CommandButton_ViewAsker"), asker);
        NamedControls::SetValue(control("TextBox_TimeAsked"),
                                Variables::FormatServerDate(value(QuestionNode, "time_asked")));
    } else {
        // A question only searched: its search details take the asker's place.
        setVisible("Label_Asker", false);
        setVisible("CommandButton_ViewAsker", false);
        setVisible("CommandButton_AskerHistory", false);
        QWidget* time = control("TextBox_TimeAsked");
        // A searched question shows its search time in the time box.
        NamedControls::SetValue(time, Variables::FormatServerDate(value(QuestionNode, "time_searched")));
        if (time)
            time->setVisible(true);
        if (QWidget* askerBox = control("TextBox_Asker")) {
            NamedControls::SetValue(askerBox, label(language, "SearchDetails"));
            styleAskerBox(askerBox, true);
            if (QWidget* term = control("TextBox_Term")) {
                // The "Search details:" heading moves to the term's left edge and is made as wide
                // as the term minus the time box and 4 points. A 300-point term and a 100-point
                // time give 196 points.
                askerBox->move(term->x(), askerBox->y());
                NamedControls::SetWidthPoints(askerBox, NamedControls::WidthPoints(term) -
                                                            NamedControls::WidthPoints(time) - 4);
            }
            askerBox->setVisible(true);
        }
    }

    SourceLang = value(QuestionNode, "source_lang");
    TargetLang = value(QuestionNode, "target_lang");
    NamedControls::SetValue(control("TextBox_Term"),
                            TextForView(QuestionNode, QStringLiteral("term"), SourceLang, TargetLang));
    QString context = TextForView(QuestionNode, QStringLiteral("context"), SourceLang, TargetLang);

    QString teams;
    QString note;
    // A plain dashed rule of 75, since these boxes get no view context to build rules.
    const QString rule(75, u'-');
    // The main window appends a short note to its info line; a dialog prepends the long note with
    // its rule to the context.
    switch (sentTo(QuestionNode, account.UserId, main.TeamsNode(), teams)) {
    case SentTo::Member:
        note = MainWindowMode ? label(language, "SentPersonallyShort")
                              : label(language, "SentPersonally") + CR + rule + CR;
        break;
    case SentTo::Teams:
        note = MainWindowMode ? label(language, "SentToTeamsShort") + QLatin1Char(' ') + teams
                              : label(language, "SentToTeams") + QLatin1Char(' ') + teams + CR + rule + CR;
        break;
    case SentTo::Nobody:
        break;
    }

    // Only the language is set; notes in these boxes use the context's other members as
    // default-constructed.
    ViewContext lines;
    lines.Language = language;
    if (MainWindowMode) {
        // The line of a one-line box, which bounds what it shows: its fields are given whole.
        ViewContext whole = lines;
        whole.WholeFields = true;
        QString info = infoLine(QuestionNode, SourceLang, TargetLang, whole);
        if (!note.isEmpty())
            info += QStringLiteral(" - ") + note;
        NamedControls::SetValue(control("TextBox_Info"), info);
    } else {
        context.prepend(note);
        NamedControls::SetValue(control("TextBox_SourceLang"), languageName(SourceLang, language));
        NamedControls::SetValue(control("TextBox_TargetLang"), languageName(TargetLang, language));
        NamedControls::SetValue(control("TextBox_ExplanationLang"),
                                languageName(value(QuestionNode, "explanation_lang"), language));
        NamedControls::SetValue(control("TextBox_Field"), GetFieldName(value(QuestionNode, "field")));
        NamedControls::SetValue(
            control("TextBox_SpecificFields"),
            TextForView(QuestionNode, QStringLiteral("special_field"), SourceLang, TargetLang));
        NamedControls::SetValue(control("TextBox_Level"), GetLevelName(value(QuestionNode, "level")));
    }
    // Notes follow the context, after a sent-to note put before it.
    context += notesBlock(QuestionNode, SourceLang, TargetLang, lines);
    QWidget* contextBox = control("TextBox_Context");
    NamedControls::SetValue(contextBox, context);
    FocusAndScrollToTop(contextBox, Dialog);

    QWidget* answersList = control("ListBox_Answers");
    NamedControls::Clear(answersList);
    const AnswerListRows rows =
        BuildDetailsAnswerRows(QuestionNode, account.UserId, language, SourceLang, TargetLang);
    // AnswerNodes gets the padded list, so it matches the list rows by index and has at least two
    // entries.
    AnswerNodes = rows.Nodes;
    for (const QStringList& row : rows.Rows)
        NamedControls::AddRow(answersList, row);
    // Columns are fitted once all rows are in.
    FitAnswerColumns(answersList);
    // The controls are emptied before the row is chosen: choosing it shows its answer.
    if (Members != nullptr)
        *Members = AnswerWindowMembers();
    ClearAnswerDetails(Dialog, MainWindowMode);
    if (rows.SelectedRow >= 0)
        NamedControls::SelectRow(answersList, rows.SelectedRow);

    // Three layouts: the details-dialog layout moves controls by name, the main window uses its
    // classic answer controls, and any other window uses the answer controls found in it.
    const QString glossary = GlossaryLine(QuestionNode);
    if (UseDetailsDialogLayout)
        ArrangeGlossaryEntryControls(glossary, Dialog);
    else if (Dialog == main.MainWidget())
        ArrangeAnswerDetailControls(glossary, main.ClassicAnswerControls(), WindowScale(Dialog),
                                    MainWindowMode, true);
    else
        ArrangeAnswerDetailControls(glossary, AnswerDetailControlsOf(Dialog), WindowScale(Dialog),
                                    MainWindowMode, false);
}

void ArrangeGlossaryEntryControls(const QString& GlossaryText, QWidget* Dialog) {
    auto control = [Dialog](const char* name) { return NamedControls::Find(Dialog, QLatin1String(name)); };
    using namespace NamedControls;
    // All offsets are points scaled by the window's scale, so they grow with the window's type.
    const double s = WindowScale(Dialog);
    // Each step places one control by another; a step that misses either is left out.
    auto placeBy = [](QWidget* target, QWidget* reference, auto top) {
        if (target && reference)
            SetTopPoints(target, top(reference));
    };
    auto topOf = [](QWidget* reference) { return TopPoints(reference); };
    auto bottomOf = [](QWidget* reference) { return TopPoints(reference) + HeightPoints(reference); };

    QWidget* entryBox = control("TextBox_GlossaryEntry");
    QWidget* context = control("TextBox_Context");
    SetValue(entryBox, GlossaryText);
    const bool withEntry = !GlossaryText.isEmpty();
    // The context is 64.5 points tall, less 18.75 for the entry when there is one; at scale 1 that
    // is 45.75 against 64.5, at 1.2 it is 54.9 against 77.4.
    SetHeightPoints(context, withEntry ? 64.5 * s - 18.75 * s : 64.5 * s);
    for (QWidget* shown : {control("Label_GlossaryEntry"), entryBox}) {
        if (shown)
            shown->setVisible(withEntry);
    }

    QWidget* fieldLabel = control("Label_Field");
    QWidget* fieldBox = control("TextBox_Field");
    // The field label sits 5 points below the context's bottom and its box 2 points above the
    // label's top; the special-field pair takes the same tops.
    placeBy(fieldLabel, context, [&](QWidget* c) { return bottomOf(c) + 5 * s; });
    placeBy(fieldBox, fieldLabel, [&](QWidget* c) { return topOf(c) - 2 * s; });
    placeBy(control("Label_SpecificFields"), fieldLabel, topOf);
    placeBy(control("TextBox_SpecificFields"), fieldBox, topOf);

    QWidget* explanationLabel = control("Label_ExplanationLang");
    QWidget* explanationBox = control("TextBox_ExplanationLang");
    // The explanation row sits 7 points below the field label's bottom, laid out like the field
    // row, with the level pair beside it.
    placeBy(explanationLabel, fieldLabel, [&](QWidget* c) { return bottomOf(c) + 7 * s; });
    placeBy(explanationBox, explanationLabel, [&](QWidget* c) { return topOf(c) - 2 * s; });
    placeBy(control("Label_Level"), explanationLabel, topOf);
    placeBy(control("TextBox_Level"), explanationBox, topOf);

    QWidget* requestInfo = control("CommandButton_RequestInfo");
    // The request button's top is the context's bottom minus its own height, so the two bottoms
    // line up; the send button takes that top.
    placeBy(requestInfo, context, [&](QWidget* c) { return bottomOf(c) - HeightPoints(requestInfo); });
    placeBy(control("CommandButton_SendInfo"), requestInfo, topOf);
}

} // namespace Miscelleanous
