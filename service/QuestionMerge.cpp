#include "service/QuestionMerge.h"

#include "service/QuestionElement.h"

#include <QHash>
#include <QSet>
#include <QTextStream>

#include <tuple>

namespace QuestionMerge {

namespace {

QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The field a child element holds: its name, or for a "prop" element the name its "type" gives,
// as readers find fields.
QString FieldName(const QDomElement& child) {
    return child.tagName() == QLatin1String("prop") ? child.attribute(QStringLiteral("type"))
                                                    : child.tagName();
}

// Where `parent` keeps the field `name`: an attribute of that name, which readers take first,
// and the first child element that holds it.
struct Place {
    QDomAttr attribute;
    QDomElement element;

    bool Holds() const {
        if (!attribute.isNull())
            return !attribute.value().isEmpty();
        // A "prop" element's one attribute names its field.
        return !element.isNull() && (element.hasChildNodes() ||
                                     (element.tagName() != QLatin1String("prop") && element.hasAttributes()));
    }
};

Place PlaceOf(const QDomElement& parent, const QString& name) {
    Place place;
    const QDomNamedNodeMap attributes = parent.attributes();
    for (int i = 0; i < attributes.count() && place.attribute.isNull(); ++i)
        if (SameName(attributes.item(i).nodeName(), name))
            place.attribute = attributes.item(i).toAttr();
    for (QDomElement child = parent.firstChildElement(); !child.isNull() && place.element.isNull();
         child = child.nextSiblingElement())
        if (SameName(FieldName(child), name))
            place.element = child;
    return place;
}

QString Serialized(const QDomNode& node) {
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text;
}

// What a field holds, comparable between the two copies whichever form each keeps it in.
QString Content(const Place& place) {
    if (!place.attribute.isNull())
        return place.attribute.value();
    if (place.element.firstChildElement().isNull())
        return place.element.text();
    return Serialized(place.element);
}

// The field `from` holds (of the other copy) written into `entry` in the place `to`.
void Put(QDomDocument doc, QDomElement entry, const Place& to, const Place& from) {
    if (!from.attribute.isNull()) {
        if (to.attribute.isNull() && !to.element.isNull()) {
            QDomElement target = to.element;
            while (target.hasChildNodes())
                target.removeChild(target.firstChild());
            target.appendChild(doc.createTextNode(from.attribute.value()));
        } else {
            entry.setAttribute(to.attribute.isNull() ? from.attribute.name() : to.attribute.name(),
                               from.attribute.value());
        }
        return;
    }
    const QDomNode copy = doc.importNode(from.element, true);
    if (to.element.isNull())
        entry.appendChild(copy);
    else
        entry.replaceChild(copy, to.element);
    // Readers look at an attribute first: the entry's would hide the element.
    if (!to.attribute.isNull())
        entry.removeAttributeNode(to.attribute);
}

// What an entry of one of the lists is known by.
QString Key(const QDomElement& item, const QString& list) {
    QStringList fields;
    if (SameName(list, QStringLiteral("answers")))
        fields = {QStringLiteral("reply_id")};
    else if (SameName(list, QStringLiteral("votes")))
        fields = {QStringLiteral("voter_id")};
    else
        fields = {QStringLiteral("noter_id"), QStringLiteral("time_noted")};
    QString key;
    bool named = false;
    for (const QString& field : fields) {
        const QString value = QuestionElement::ReadField(item, field);
        named = named || !value.isEmpty();
        key += value + u'\n';
    }
    return named ? QStringLiteral("fields ") + key : QStringLiteral("content ") + Serialized(item);
}

bool IsList(const QString& name) {
    return SameName(name, QStringLiteral("answers")) || SameName(name, QStringLiteral("votes")) ||
           SameName(name, QStringLiteral("notes"));
}

void MergeFields(QDomDocument doc, const QDomElement& entry, const QDomElement& copy, bool copyNewer,
                 const QStringList& fields);

// The entries of the other copy's list `copy` merged into the entry's list `held`: a matched
// entry field by field, a new one after the entry that stands before it in the other copy (first
// when none does), so that both copies keep their order.
void MergeList(QDomDocument doc, QDomElement held, const QDomElement& copy, const QString& list,
               bool copyNewer) {
    QHash<QString, QDomElement> known;
    for (QDomElement item = held.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        known.insert(Key(item, list), item);
    QDomElement previous;
    for (QDomElement item = copy.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        if (const QDomElement match = known.value(Key(item, list)); !match.isNull()) {
            MergeFields(doc, match, item, copyNewer, {});
            previous = match;
            continue;
        }
        const QDomElement added = doc.importNode(item, true).toElement();
        if (previous.isNull())
            held.insertBefore(added, held.firstChild());
        else
            held.insertAfter(added, previous);
        previous = added;
    }
}

void MergeFields(QDomDocument doc, const QDomElement& entry, const QDomElement& copy, bool copyNewer,
                 const QStringList& fields) {
    QSet<QString> merged;
    const auto merge = [&](const QString& name) {
        if (name.isEmpty() || merged.contains(name.toLower()) ||
            (!fields.isEmpty() && !fields.contains(name, Qt::CaseInsensitive)))
            return;
        merged.insert(name.toLower());
        const Place from = PlaceOf(copy, name);
        if (!from.Holds())
            return;
        const Place to = PlaceOf(entry, name);
        if (!to.Holds()) {
            Put(doc, entry, to, from);
        } else if (IsList(name) && !to.element.isNull() && !from.element.isNull() && to.attribute.isNull() &&
                   from.attribute.isNull()) {
            MergeList(doc, to.element, from.element, name, copyNewer);
        } else if (copyNewer && Content(to) != Content(from)) {
            Put(doc, entry, to, from);
        }
    };
    const QDomNamedNodeMap attributes = copy.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        merge(attributes.item(i).nodeName());
    for (QDomElement child = copy.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        merge(FieldName(child));
}

// How far a copy of a question has come, by its own data.
struct Progress {
    bool closed = false;
    QString latest; // service times compare as their texts
    int graded = 0;

    auto Order() const { return std::tie(closed, latest, graded); }
};

Progress ProgressOf(const QDomElement& question) {
    Progress progress;
    progress.closed = Field(question, "status") == QLatin1String("closed");
    const auto later = [&progress](const QString& time) {
        if (QuestionElement::CompareTimes(time, progress.latest) > 0)
            progress.latest = time;
    };
    const QDomElement answers = PlaceOf(question, QStringLiteral("answers")).element;
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement()) {
        later(Field(answer, "time_posted"));
        if (!Field(answer, "grade").isEmpty())
            ++progress.graded;
    }
    const QDomElement notes = PlaceOf(question, QStringLiteral("notes")).element;
    for (QDomElement note = notes.firstChildElement(); !note.isNull(); note = note.nextSiblingElement())
        later(Field(note, "time_noted"));
    return progress;
}

} // namespace

void Merge(QDomDocument doc, const QDomElement& entry, const QDomElement& copy, Ties ties,
           const QStringList& fields) {
    const Progress held = ProgressOf(entry);
    const Progress given = ProgressOf(copy);
    const bool copyNewer =
        held.Order() == given.Order() ? ties == Ties::CopyWins : held.Order() < given.Order();
    MergeFields(std::move(doc), entry, copy, copyNewer, fields);
}

} // namespace QuestionMerge
