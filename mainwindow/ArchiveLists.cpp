#include "mainwindow/ArchiveLists.h"

#include "common/Language.h"
#include "common/SettingsWrites.h"
#include "common/XmlFields.h"
#include "presentation/CodeLabels.h"
#include "questions/NewQuestionList.h"
#include "service/QuestionElement.h"

#include <QSet>
#include <QTextStream>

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

// The first answer of the question written by `userId`.
QDomElement AnswerBy(const QDomElement& question, const QString& userId) {
    const QDomElement answers = question.firstChildElement(QStringLiteral("answers"));
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement())
        if (Field(answer, "answerer_id") == userId)
            return answer;
    return QDomElement();
}

// The field a child of a question holds: its name, or for a "prop" element the name its "type"
// gives, as readers find fields.
QString FieldName(const QDomElement& child) {
    return child.tagName() == QLatin1String("prop") ? child.attribute(QStringLiteral("type"))
                                                    : child.tagName();
}

// The first child of `parent` that holds the field `name` (names compared without case, as
// readers compare them); null when there is none.
QDomElement ChildField(const QDomElement& parent, const QString& name) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (FieldName(child).compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return QDomElement();
}

// What an answer is known by: the service's "reply_id", else its whole content.
QString AnswerIdentity(const QDomElement& answer) {
    const QString id = Field(answer, "reply_id");
    if (!id.isEmpty())
        return QStringLiteral("id ") + id;
    QString content;
    QTextStream stream(&content);
    answer.save(stream, -1);
    return QStringLiteral("content ") + content;
}

// Merges the list's copy `question` into the archive's entry of the same id. The list's copy is
// the one the member just worked on: searched, updated, graded and noted there, while a download
// into the archive only brings the service's state of the day. So every field the list's copy
// holds wins whole (an empty one holds nothing), and what the entry alone holds stays. The
// answers are the exception: each copy may have answers the other has not seen yet, so the
// list's answers come first, as they are, followed by the entry's answers the list does not hold.
void MergeNewer(QDomDocument doc, QDomElement entry, const QDomElement& question) {
    // The list's question was typed: what the entry alone holds of its own texts reads as before
    // once the entry takes the list's charset.
    if (QuestionElement::ReadField(question, QStringLiteral("charset")) == QuestionElement::TypedCharset)
        QuestionElement::ConvertToTyped(doc, entry);
    const QDomNamedNodeMap attributes = question.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (!attribute.nodeValue().isEmpty())
            entry.setAttribute(attribute.nodeName(), attribute.nodeValue());
    }
    QSet<QString> merged;
    for (QDomElement child = question.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (!child.hasAttributes() && !child.hasChildNodes())
            continue;
        const QString name = FieldName(child);
        QDomElement copy = doc.importNode(child, true).toElement();
        // A second element of a field the list holds twice is kept beside the first.
        const QDomElement old = merged.contains(name.toLower()) ? QDomElement() : ChildField(entry, name);
        merged.insert(name.toLower());
        if (old.isNull()) {
            entry.appendChild(copy);
        } else {
            if (name.compare(QLatin1String("answers"), Qt::CaseInsensitive) == 0) {
                QSet<QString> listed;
                for (QDomElement answer = copy.firstChildElement(); !answer.isNull();
                     answer = answer.nextSiblingElement())
                    listed.insert(AnswerIdentity(answer));
                for (QDomElement answer = old.firstChildElement(); !answer.isNull();
                     answer = answer.nextSiblingElement())
                    if (!listed.contains(AnswerIdentity(answer)))
                        copy.appendChild(answer.cloneNode(true));
            }
            entry.replaceChild(copy, old);
        }
        // The entry's attribute of the same name would hide the element from readers.
        const QDomNamedNodeMap held = entry.attributes();
        for (int i = held.count() - 1; i >= 0; --i) {
            const QString heldName = held.item(i).nodeName();
            if (heldName.compare(name, Qt::CaseInsensitive) == 0 && !question.hasAttribute(heldName))
                entry.removeAttribute(heldName);
        }
    }
}

} // namespace

QString LanguageNames::Name(const QString& code) {
    const auto found = m_names.constFind(code);
    if (found != m_names.constEnd())
        return *found;
    return *m_names.insert(code, Language::GetLanguageNameByCode(code, m_language));
}

QStringList ArchiveRow(const QDomElement& question, quint8 mode, const QString& userId, const Member& member,
                       LanguageNames& names) {
    // The fields of the question in one pass over it: a list holds thousands of rows.
    static const QList<QString> FieldNames = {
        "source_lang", "target_lang", "status", "individuals", "teams",
    };
    enum { SourceLang, TargetLang, Status, Individuals, Teams };
    const QList<QString> fields = DOM_XML_parser::GetXMLValues(question, FieldNames);
    const QString& sourceLang = fields[SourceLang];
    const QString& targetLang = fields[TargetLang];
    const bool closed = fields[Status] == QLatin1String("closed");

    QStringList row;
    row.reserve(6);
    row << Mark(fields[Individuals], fields[Teams], member) +
               QuestionElement::ReadText(question, "term", sourceLang, targetLang)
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
        row << grade << answerTerm;
    }
    row << Identifier(question);
    return row;
}

int AnswerCount(const QDomElement& question) {
    int count = 0;
    const QDomElement answers = question.firstChildElement(QStringLiteral("answers"));
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement())
        ++count;
    return count;
}

QString Identifier(const QDomNode& question) {
    return NewQuestionList::Identification(question);
}

int GiveMissingIdentifiers(QDomDocument doc, const QDomNode& body) {
    const SettingsWrites::Action writes;
    int given = 0;
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName)) {
        if (!Identifier(question).isEmpty())
            continue;
        QuestionElement::WriteField(doc, question, QStringLiteral("search_id"),
                                    QString::number(NewQuestionList::NextSearchID()));
        ++given;
    }
    return given;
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

IdentifierIndex::IdentifierIndex(const QDomNode& body) {
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName))
        m_entries[Identifier(question)].questions.append(question);
}

QDomElement IdentifierIndex::Take(const QString& identifier) {
    const auto found = m_entries.find(identifier);
    if (found == m_entries.end() || found->next >= found->questions.size())
        return QDomElement();
    return found->questions.at(found->next++);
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
    const QString id = Field(question, "treva_id");
    int position = 0;
    for (QDomElement entry = body.firstChildElement(QuestionName); !id.isEmpty() && !entry.isNull();
         entry = entry.nextSiblingElement(QuestionName), ++position) {
        if (Field(entry, "treva_id") != id)
            continue;
        MergeNewer(doc, entry, question);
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
