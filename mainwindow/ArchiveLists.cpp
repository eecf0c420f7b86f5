#include "mainwindow/ArchiveLists.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/SettingsWrites.h"
#include "common/XmlFields.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ActionLinks.h"
#include "presentation/CodeLabels.h"
#include "questions/NewQuestionList.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"

#include <algorithm>
#include <utility>

namespace ArchiveLists {

namespace {

const QString QuestionName = QStringLiteral("question");

QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

QString Mark(const QString& individuals, const QString& teams, const Member& member) {
    // Without an id of the member's own nobody is addressed: "##" stands between any two ids.
    if (!member.Id.isEmpty() && individuals.contains(u'#' + member.Id + u'#'))
        return QStringLiteral("[P] ");
    if (!teams.isEmpty() && !Miscelleanous::GetTeamNames(teams, member.Teams).isEmpty())
        return QStringLiteral("[T] ");
    return QString();
}

// The answers of `question` where its views find them.
QDomElement Answers(const QDomElement& question) {
    return DOM_XML_parser::GetXMLNode(question, QStringLiteral("answers"));
}

// The answer of `userId` that his row shows when he answered the question more than once: his
// latest, by the time the service posted it, whatever place a download, a send or an update gave
// it among the answers. One filed as he sent it, before the service told its time, is later than
// any the service timed; of equal times the first stands.
QDomElement AnswerBy(const QDomElement& question, const QString& userId) {
    const QDomElement answers = Answers(question);
    QDomElement latest;
    QString latestTime;
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement()) {
        if (!Miscelleanous::IsOwn(Field(answer, "answerer_id"), userId))
            continue;
        const QString time = Field(answer, "time_posted");
        if (latest.isNull() || (!latestTime.isEmpty() &&
                                (time.isEmpty() || QuestionElement::CompareTimes(time, latestTime) > 0))) {
            latest = answer;
            latestTime = time;
        }
    }
    return latest;
}

// The mark of a question on its way from the asking list into the archive.
const QString OnItsWay = QStringLiteral("to_archive");

} // namespace

bool SameQuestion(const QDomElement& entry, const QDomElement& question) {
    const QString id = Field(question, "treva_id");
    if (!id.isEmpty())
        return Field(entry, "treva_id") == id;
    const QString searchId = Field(question, "search_id");
    if (searchId.isEmpty() || !Field(entry, "treva_id").isEmpty() || Field(entry, "search_id") != searchId)
        return false;
    for (const char* name : {"term", "source_lang", "target_lang"})
        if (Field(entry, name) != Field(question, name))
            return false;
    return true;
}

bool OnItsWayToArchive(const QDomElement& question) {
    return question.hasAttribute(OnItsWay);
}

void MarkOnItsWayToArchive(QDomElement question, bool onItsWay) {
    if (onItsWay)
        question.setAttribute(OnItsWay, QStringLiteral("1"));
    else
        question.removeAttribute(OnItsWay);
}

QString LanguageNames::Name(const QString& code) {
    const auto found = m_names.constFind(code);
    if (found != m_names.constEnd())
        return *found;
    // A language file names the languages: the name is a field of the row's cell.
    return *m_names.insert(code, ShownText::FieldLine(Language::GetLanguageNameByCode(code, m_language)));
}

QStringList ArchiveRow(const QDomElement& question, quint8 mode, const QString& userId, const Member& member,
                       LanguageNames& names) {
    // The fields of the question in one pass over it: a list holds thousands of rows.
    static const QList<QString> FieldNames =
        QList<QString>{"source_lang", "target_lang", "status",   "individuals",
                       "teams",       "treva_id",    "search_id"} +
        QuestionElement::TextFields("question", "term");
    enum { SourceLang, TargetLang, Status, Individuals, Teams, TrevaId, SearchId, Term };
    const QList<QString> fields = DOM_XML_parser::GetXMLValues(question, FieldNames);
    const QString& sourceLang = fields[SourceLang];
    const QString& targetLang = fields[TargetLang];
    const bool closed = fields[Status] == QLatin1String("closed");

    QStringList row;
    row.reserve(6);
    row << ShownText::FieldLine(
               Mark(fields[Individuals], fields[Teams], member) +
               QuestionElement::ReadText(question, "term", fields.mid(Term), sourceLang, targetLang))
        << names.Name(sourceLang) << names.Name(targetLang);
    if (mode == QuestionRows) {
        const int answers = AnswerCount(question);
        row << (closed ? QStringLiteral("graded") : QStringLiteral("-"))
            << (answers > 0 ? QString::number(answers) : QStringLiteral("-"));
    } else {
        QString grade;
        QString answerTerm;
        const QDomElement own = AnswerBy(question, userId);
        if (!own.isNull()) {
            if (closed) {
                grade = Field(own, "grade");
                if (grade.isEmpty())
                    grade = QStringLiteral("-");
            }
            answerTerm = QuestionElement::ReadText(own, "answer_term", sourceLang, targetLang);
        }
        row << ShownText::FieldLine(grade) << ShownText::FieldLine(answerTerm);
    }
    row << NewQuestionList::Identification(fields[TrevaId], fields[SearchId]);
    return row;
}

int AnswerCount(const QDomElement& question) {
    int count = 0;
    const QDomElement answers = Answers(question);
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement())
        ++count;
    return count;
}

QString Identifier(const QDomNode& question) {
    return NewQuestionList::Identification(question);
}

QString GiveIdentifier(QDomDocument doc, const QDomElement& question) {
    if (Field(question, "charset").isEmpty())
        QuestionElement::ConvertToTyped(doc, question);
    const QString identifier = QString::number(NewQuestionList::NextSearchID());
    QuestionElement::WriteField(doc, question, QStringLiteral("search_id"), identifier);
    return identifier;
}

int GiveMissingIdentifiers(QDomDocument doc, const QDomNode& body) {
    // The archive's highest local number is noted before any is given: none it holds is given
    // again.
    static const QList<QString> ids = {"treva_id", "search_id"};
    QList<QDomElement> missing;
    qint32 highest = 0;
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName)) {
        const QList<QString> values = DOM_XML_parser::GetXMLValues(question, ids);
        highest = std::max(highest, values[1].toInt());
        if (NewQuestionList::Identification(values[0], values[1]).isEmpty())
            missing << question;
    }
    NewQuestionList::NoteArchivedSearchIDs(highest);
    const SettingsWrites::Action writes;
    for (const QDomElement& question : std::as_const(missing))
        GiveIdentifier(doc, question);
    return int(missing.size());
}

QDomElement QuestionOfRow(const QDomNode& body, const QString& identifier) {
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName))
        if (Identifier(question) == identifier)
            return question;
    return QDomElement();
}

QList<QDomElement> Questions(const QDomNode& body) {
    QList<QDomElement> questions;
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName))
        questions.append(question);
    return questions;
}

Insertion NewestFirstInsertion(const QDomNode& body, const QString& timeAsked) {
    int position = 0;
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName), ++position)
        if (QuestionElement::CompareTimes(Field(question, "time_asked"), timeAsked) < 0)
            return {position, question};
    return {};
}

Filed FileQuestion(QDomDocument doc, const QDomElement& body, const QDomElement& question) {
    Filed filed;
    int position = 0;
    for (QDomElement entry = body.firstChildElement(QuestionName); !entry.isNull();
         entry = entry.nextSiblingElement(QuestionName), ++position) {
        if (!SameQuestion(entry, question))
            continue;
        // A typed question filed onto the service's copy: the entry's own texts are made typed
        // first, so that what the entry alone holds reads as before beside the typed texts.
        if (QuestionElement::ReadField(question, QStringLiteral("charset")) == QuestionElement::TypedCharset)
            QuestionElement::ConvertToTyped(doc, entry);
        QuestionMerge::Merge(doc, entry, question, QuestionMerge::Ties::EntryStays);
        filed.Entry = entry;
        filed.Position = position;
        return filed;
    }
    const Insertion at = NewestFirstInsertion(body, Field(question, "time_asked"));
    filed.Entry = doc.importNode(question, true).toElement();
    if (at.Before.isNull())
        QDomElement(body).appendChild(filed.Entry);
    else
        QDomElement(body).insertBefore(filed.Entry, at.Before);
    filed.Position = at.Before.isNull() ? int(Questions(body).size()) - 1 : at.Position;
    filed.Added = true;
    return filed;
}

bool ChosenForClearing(const QString& mark, bool unanswered, bool partlyAnswered) {
    if (mark.isEmpty())
        return unanswered;
    if (mark == QLatin1String("~") || mark == QLatin1String(".."))
        return partlyAnswered;
    return false;
}

} // namespace ArchiveLists
