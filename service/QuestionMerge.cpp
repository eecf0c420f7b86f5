#include "service/QuestionMerge.h"

#include "common/DOM_XML_parser.h"
#include "common/StringsFunctions.h"
#include "common/Unicode.h"
#include "common/XMLParser.h"
#include "common/XmlFields.h"
#include "common/XmlWriter.h"
#include "service/QuestionElement.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <utility>

namespace QuestionMerge {

namespace {

QString Field(const QDomNode& element, const char* name) {
    return QuestionElement::ReadField(element, QLatin1String(name));
}

bool SameName(const QString& a, const QString& b) {
    // Names are nearly always written alike: the exact comparison spares folding their case.
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

// The field a child element holds, as readers find fields.
QString FieldName(const QDomElement& child) {
    return DOM_XML_parser::FieldName(child);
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
        return !element.isNull() &&
               (element.hasChildNodes() ||
                (!SameName(element.tagName(), QStringLiteral("prop")) && element.hasAttributes()));
    }
};

Place PlaceOf(const QDomElement& parent, const QString& name) {
    Place place;
    const QDomNamedNodeMap attributes = parent.attributes();
    for (int i = 0; i < attributes.count() && place.attribute.isNull(); ++i)
        // Each item is a walk through the map from its start: taken once.
        if (const QDomNode attribute = attributes.item(i); SameName(attribute.nodeName(), name))
            place.attribute = attribute.toAttr();
    for (QDomElement child = parent.firstChildElement(); !child.isNull() && place.element.isNull();
         child = child.nextSiblingElement())
        if (SameName(FieldName(child), name))
            place.element = child;
    return place;
}

QString Serialized(const QDomNode& node) {
    return XmlWriter::Text(node);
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
        } else if (to.attribute.isNull() && entry.attributes().count() >= DOM_XML_parser::MaxAttributes) {
            // Each copy may carry as many attributes as an element read may hold, each its own: a new
            // one past that is held as an element of its name, where readers find it after the
            // attributes, and the archive never holds more of them on one element than it loads.
            QDomElement field = doc.createElement(from.attribute.name());
            field.appendChild(doc.createTextNode(from.attribute.value()));
            entry.appendChild(field);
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

// The languages of the question each copy belongs to, with which its texts are read.
struct Languages {
    QString source;
    QString target;
};

Languages LanguagesOf(const QDomElement& question) {
    const QList<QString> values = DOM_XML_parser::GetXMLValues(
        question, {QStringLiteral("source_lang"), QStringLiteral("target_lang")});
    return {values[0], values[1]};
}

struct Copies {
    QDomDocument doc;
    Languages entry;
    Languages copy;
    bool copyNewer = false;

    // Whether a text stored alike in both copies reads alike in both.
    bool ReadAlike() const { return entry.source == copy.source && entry.target == copy.target; }
};

QString Read(const QDomElement& element, const QString& field, const Languages& languages) {
    return QuestionElement::ReadWholeText(element, field, languages.source, languages.target);
}

// The whole of `node`, as its serialized form tells it: two nodes give the same text exactly when
// they hold the same elements, attributes and texts in the same order. Written directly, each text
// after its length, for the serializer's escaping and stream cost more than the merge of a list.
void AppendWhole(QString& whole, const QDomNode& node) {
    // The length as two characters: no number is formatted.
    const auto append = [&whole](const QString& text) {
        whole += QChar(char16_t(quint32(text.size()) >> 16));
        whole += QChar(char16_t(text.size() & 0xffff));
        whole += text;
    };
    whole += QChar(u'0' + int(node.nodeType()));
    if (!node.isElement()) {
        append(node.nodeName());
        append(node.nodeValue());
        return;
    }
    append(node.nodeName());
    if (node.hasAttributes()) {
        // The serializer writes the attributes in the order of the node's map, which does not
        // depend on the order they were set in.
        const QDomNamedNodeMap attributes = node.attributes();
        QList<std::pair<QString, QString>> sorted;
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomNode attribute = attributes.item(i);
            sorted.append({attribute.nodeName(), attribute.nodeValue()});
        }
        std::sort(sorted.begin(), sorted.end());
        for (const auto& [name, value] : sorted) {
            whole += u'=';
            append(name);
            append(value);
        }
    }
    whole += u'<';
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        AppendWhole(whole, child);
    whole += u'>';
}

const QString ContentKey = QStringLiteral("content ");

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
    if (named)
        return QStringLiteral("fields ") + key;
    QString whole = ContentKey;
    whole.reserve(256);
    AppendWhole(whole, item);
    return whole;
}

// A text as the service may have kept it, for comparing with the member's own: the notes it may
// have appended since aside, its character references decoded (the service may escape a text once
// more), in one Unicode normal form, its blanks and line breaks run together.
QString AsKept(const QDomElement& answer, const QString& field, const Languages& languages) {
    QString text = Read(answer, field, languages);
    if (const qsizetype note = text.indexOf(Unicode::NoteSeparator()); note >= 0)
        text.truncate(note);
    return KeptForm(std::move(text));
}

// The shortest explanation taken for the member's own cut at a length: a shorter start of his text
// may be the whole of another answer of his.
constexpr qsizetype MinCutLength = 100;

// The one comparison of an answer with its copy at the service (IsCopyOf).
Match CopyOf(const QDomElement& copy, const Languages& copyLanguages, const QDomElement& own,
             const Languages& ownLanguages) {
    if (Field(copy, "answerer_id") != Field(own, "answerer_id") ||
        AsKept(copy, QStringLiteral("answer_term"), copyLanguages) !=
            AsKept(own, QStringLiteral("answer_term"), ownLanguages))
        return Match::None;
    const QString kept = AsKept(copy, QStringLiteral("answer_explanation"), copyLanguages);
    const QString given = AsKept(own, QStringLiteral("answer_explanation"), ownLanguages);
    // An explanation kept whole, or cut at a length; never none for his.
    if (kept == given)
        return Match::Whole;
    return kept.size() >= MinCutLength && kept.size() < given.size() && given.startsWith(kept) ? Match::Cut
                                                                                               : Match::None;
}

// Whether `held` and `given` are one answer, and how: the same answer as read, given at the same
// time where both tell it, the one the member's answer as he sent it and the other the service's
// copy of it, whether or not that copy carries its id. Two answers with ids of their own are two; so
// are two without one unless just one of them bears the service's time, which his draft as typed
// lacks.
Match OneAnswer(const Copies& copies, const QDomElement& held, const QDomElement& given) {
    const bool heldId = !Field(held, "reply_id").isEmpty();
    const bool givenId = !Field(given, "reply_id").isEmpty();
    if (heldId && givenId)
        return Match::None;
    if (!heldId && !givenId && Field(held, "time_posted").isEmpty() == Field(given, "time_posted").isEmpty())
        return Match::None;
    const QString heldTime = Field(held, "time_posted");
    const QString givenTime = Field(given, "time_posted");
    if (!heldTime.isEmpty() && !givenTime.isEmpty() &&
        QuestionElement::CompareTimes(heldTime, givenTime) != 0)
        return Match::None;
    // The member's own is the one without the service's id; of two without one, the one without its
    // time.
    const bool heldOwn = !heldId && (givenId || heldTime.isEmpty());
    return heldOwn ? CopyOf(given, copies.copy, held, copies.entry)
                   : CopyOf(held, copies.entry, given, copies.copy);
}

bool IsList(const QString& name) {
    return SameName(name, QStringLiteral("answers")) || SameName(name, QStringLiteral("votes")) ||
           SameName(name, QStringLiteral("notes"));
}

void MergeFields(const Copies& copies, const QDomElement& entry, const QDomElement& copy,
                 const QStringList& fields);

// The entries of the other copy's list `copy` merged into the entry's list `held`: a matched
// entry field by field, a new one after the entry that stands before it in the other copy (first
// when none does), so that both copies keep their order. Entries that share a key are matched one
// to one: each first to one alike in whole, the rest in the order each copy holds them. A copy
// merged with itself is what it was, and an entry one copy holds alone stays itself.
void MergeList(const Copies& copies, QDomElement held, const QDomElement& copy, const QString& list) {
    // The entries of each key not matched yet, in order.
    QHash<QString, QList<QDomElement>> known;
    for (QDomElement item = held.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        known[Key(item, list)].append(item);
    QList<QDomElement> items;
    QList<QDomElement> matches;
    QList<QDomElement> matched;
    // Entries matched by their whole content are alike: where their texts read alike too, merging
    // one into the other changes nothing.
    QList<bool> alike;
    QStringList keys;
    QHash<QString, int> copyCounts;
    for (QDomElement item = copy.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        items.append(item);
        keys.append(Key(item, list));
        ++copyCounts[keys.back()];
    }
    matches.resize(items.size());
    // Where a key is shared, an entry alike in whole to one of the other copy is that one's first,
    // wherever each stands: the entry one copy holds alone never takes another's text by its place.
    const auto whole = [](const QDomElement& item) {
        QString text;
        AppendWhole(text, item);
        return text;
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto same = known.find(keys[i]);
        if (same == known.end() || keys[i].startsWith(ContentKey) ||
            (same->size() < 2 && copyCounts.value(keys[i]) < 2))
            continue;
        const QString itemWhole = whole(items[i]);
        for (qsizetype k = 0; k < same->size(); ++k)
            if (whole(same->at(k)) == itemWhole) {
                matches[i] = same->takeAt(k);
                break;
            }
    }
    // The rest one to one, in order.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (matches[i].isNull())
            if (const auto same = known.find(keys[i]); same != known.end() && !same->isEmpty())
                matches[i] = same->takeFirst();
        if (!matches[i].isNull())
            matched.append(matches[i]);
        alike.append(!matches[i].isNull() && copies.ReadAlike() && keys[i].startsWith(ContentKey));
    }
    // An answer one copy holds without the service's id (the member's own, filed as he sent it) is
    // the other copy's answer with an id that is that very answer, once every id has found its own:
    // never another answer of his, however alike, and never one whose whole text is only the start
    // of his.
    if (SameName(list, QStringLiteral("answers")) && matches.contains(QDomElement())) {
        QList<qsizetype> loose;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (matches[i].isNull())
                loose << i;
        QList<QDomElement> free;
        for (QDomElement item = held.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            if (!matched.contains(item))
                free << item;
        const QList<qsizetype> paired =
            PairCopies(loose.size(), free.size(), [&](qsizetype own, qsizetype copy) {
                return OneAnswer(copies, free[copy], items[loose[own]]);
            });
        for (qsizetype j = 0; j < loose.size(); ++j)
            if (paired[j] >= 0)
                matches[loose[j]] = free[paired[j]];
    }
    QDomElement previous;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!matches[i].isNull()) {
            if (!alike[i])
                MergeFields(copies, matches[i], items[i], {});
            previous = matches[i];
            continue;
        }
        const QDomElement added = QDomDocument(copies.doc).importNode(items[i], true).toElement();
        if (previous.isNull())
            held.insertBefore(added, held.firstChild());
        else
            held.insertAfter(added, previous);
        previous = added;
    }
}

// How one group of texts is merged: every text as the merged element is to read it, and which
// copy each comes from. Read before anything changes: a group that falls back to another's
// charset reads differently once that one changed.
struct GroupChoice {
    const QuestionElement::TextGroup* group = nullptr;
    QHash<QString, QString> kept;
    // Kept from the entry, stored alike in both copies and read alike: read only once the entry
    // is to change.
    QList<QString> alike;
    QList<QString> taken; // from the copy, where the entry reads otherwise or holds nothing
    bool entryNeeded = false;
};

GroupChoice Choose(const Copies& copies, const QDomElement& entry, const QDomElement& copy,
                   const QuestionElement::TextGroup& group) {
    GroupChoice choice;
    choice.group = &group;
    // A text is read from what is stored of it, the group's charsets, the kind of its element and
    // the languages: where all of these are alike, both copies read it alike, undecoded.
    const QList<QString> names = group.texts + group.charsets;
    const QList<QString> entryValues = DOM_XML_parser::GetXMLValues(entry, names);
    const QList<QString> copyValues = DOM_XML_parser::GetXMLValues(copy, names);
    const bool readAlike = entry.tagName() == copy.tagName() && copies.ReadAlike() &&
                           std::equal(entryValues.begin() + group.texts.size(), entryValues.end(),
                                      copyValues.begin() + group.texts.size());
    for (qsizetype i = 0; i < group.texts.size(); ++i) {
        const QString& field = group.texts[i];
        const bool held = PlaceOf(entry, field).Holds();
        const bool given = PlaceOf(copy, field).Holds();
        if (held && given && readAlike && entryValues[i] == copyValues[i]) {
            choice.alike.append(field);
            continue;
        }
        const QString entryText = held ? Read(entry, field, copies.entry) : QString();
        const QString copyText = given ? Read(copy, field, copies.copy) : QString();
        if (held && (!given || entryText == copyText || !copies.copyNewer)) {
            choice.kept.insert(field, entryText);
            choice.entryNeeded = choice.entryNeeded || !given || entryText != copyText;
        } else if (given) {
            choice.kept.insert(field, copyText);
            if (!held || entryText != copyText)
                choice.taken.append(field);
        }
    }
    return choice;
}

// Writes the group's texts as chosen, each as read, the group typed.
void WriteAsRead(const Copies& copies, const QDomElement& entry, const GroupChoice& choice) {
    for (const QString& field : choice.group->texts)
        if (choice.kept.contains(field))
            QuestionElement::WriteTypedText(copies.doc, entry, field, choice.kept.value(field));
    QuestionElement::WriteElement(copies.doc, entry, choice.group->charsets.first(),
                                  QuestionElement::TypedCharset);
}

// A group takes the copy's texts: all of them, with the charset they are read with there, where
// the entry holds none that must stay; else each as read, the group typed.
void Apply(const Copies& copies, const QDomElement& entry, const QDomElement& copy,
           const GroupChoice& choice) {
    if (choice.taken.isEmpty())
        return;
    if (choice.entryNeeded) {
        WriteAsRead(copies, entry, choice);
        return;
    }
    const QuestionElement::TextGroup& group = *choice.group;
    for (const QString& field : group.texts) {
        const Place from = PlaceOf(copy, field);
        if (from.Holds())
            Put(copies.doc, entry, PlaceOf(entry, field), from);
    }
    const QString& own = group.charsets.first();
    if (const QString charset = QuestionElement::GroupCharset(copy, group); !charset.isEmpty()) {
        QuestionElement::WriteElement(copies.doc, entry, own, charset);
    } else {
        const Place place = PlaceOf(entry, own);
        if (!place.attribute.isNull())
            QDomElement(entry).removeAttributeNode(place.attribute);
        if (!place.element.isNull())
            QDomElement(entry).removeChild(place.element);
    }
}

void MergeFields(const Copies& copies, const QDomElement& entry, const QDomElement& copy,
                 const QStringList& fields) {
    const auto named = [&fields](const QString& name) {
        return fields.isEmpty() || fields.contains(name, Qt::CaseInsensitive);
    };
    QSet<QString> merged;
    // Each group of texts goes whole, with its charset. A text that reads otherwise afterwards
    // than it read in the copy it came from (a group that falls back to the charset of another,
    // which changed) is written as read.
    QList<GroupChoice> choices;
    for (const QuestionElement::TextGroup& group : QuestionElement::TextGroups(entry.tagName())) {
        if (std::none_of(group.texts.begin(), group.texts.end(), named))
            continue;
        for (const QString& name : group.texts + group.charsets)
            merged.insert(name.toLower());
        choices.append(Choose(copies, entry, copy, group));
    }
    // Where no group takes anything from the copy the entry stays as it is and reads as before.
    if (std::any_of(choices.begin(), choices.end(),
                    [](const GroupChoice& choice) { return !choice.taken.isEmpty(); })) {
        for (GroupChoice& choice : choices)
            for (const QString& field : choice.alike)
                choice.kept.insert(field, Read(entry, field, copies.entry));
        for (const GroupChoice& choice : choices)
            Apply(copies, entry, copy, choice);
        for (const GroupChoice& choice : choices) {
            const bool reads =
                std::all_of(choice.kept.keyBegin(), choice.kept.keyEnd(), [&](const QString& field) {
                    return Read(entry, field, copies.entry) == choice.kept.value(field);
                });
            if (!reads)
                WriteAsRead(copies, entry, choice);
        }
    }

    const auto merge = [&](const QString& name) {
        if (name.isEmpty() || !named(name) || merged.contains(name.toLower()))
            return;
        merged.insert(name.toLower());
        const Place from = PlaceOf(copy, name);
        if (!from.Holds())
            return;
        const Place to = PlaceOf(entry, name);
        if (!to.Holds()) {
            Put(copies.doc, entry, to, from);
        } else if (IsList(name) && !to.element.isNull() && !from.element.isNull() && to.attribute.isNull() &&
                   from.attribute.isNull()) {
            MergeList(copies, to.element, from.element, name);
        } else if (copies.copyNewer && Content(to) != Content(from)) {
            Put(copies.doc, entry, to, from);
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
    // Both lists in one pass over the question's fields, each the first that holds it, as PlaceOf
    // finds them.
    QDomElement answers;
    QDomElement notes;
    for (QDomElement child = question.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = FieldName(child);
        if (answers.isNull() && SameName(name, QStringLiteral("answers")))
            answers = child;
        else if (notes.isNull() && SameName(name, QStringLiteral("notes")))
            notes = child;
    }
    // Both fields of an answer in one pass over it.
    static const QList<QString> names = {QStringLiteral("time_posted"), QStringLiteral("grade")};
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement()) {
        const QList<QString> fields = DOM_XML_parser::GetXMLValues(answer, names);
        later(fields[0]);
        if (!fields[1].isEmpty())
            ++progress.graded;
    }
    for (QDomElement note = notes.firstChildElement(); !note.isNull(); note = note.nextSiblingElement())
        later(Field(note, "time_noted"));
    return progress;
}

} // namespace

void Merge(QDomDocument doc, const QDomElement& entry, const QDomElement& copy, Ties ties,
           const QStringList& fields) {
    const Progress held = ProgressOf(entry);
    const Progress given = ProgressOf(copy);
    Copies copies{std::move(doc), LanguagesOf(entry), LanguagesOf(copy)};
    copies.copyNewer = held.Order() == given.Order() ? ties == Ties::CopyWins : held.Order() < given.Order();
    MergeFields(copies, entry, copy, fields);
}

Match IsCopyOf(const QDomElement& copy, const QDomElement& copyQuestion, const QDomElement& own,
               const QDomElement& ownQuestion) {
    if (own.isNull())
        return Match::None;
    return CopyOf(copy, LanguagesOf(copyQuestion), own, LanguagesOf(ownQuestion));
}

QList<qsizetype> PairCopies(qsizetype owns, qsizetype copies,
                            const std::function<Match(qsizetype own, qsizetype copy)>& match) {
    QList<Match> matches(owns * copies, Match::None);
    for (qsizetype i = 0; i < owns; ++i)
        for (qsizetype k = 0; k < copies; ++k)
            matches[i * copies + k] = match(i, k);
    QList<qsizetype> paired(owns, -1);
    QList<bool> taken(copies, false);
    for (const Match wanted : {Match::Whole, Match::Cut})
        for (qsizetype i = 0; i < owns; ++i)
            for (qsizetype k = 0; k < copies && paired[i] < 0; ++k)
                if (!taken[k] && matches[i * copies + k] == wanted) {
                    paired[i] = k;
                    taken[k] = true;
                }
    return paired;
}

void MergeReply(QDomDocument doc, const QDomElement& entry, const QDomElement& reply,
                const QStringList& fields) {
    QStringList taken;
    for (const QString& field : fields)
        if (QuestionElement::IsServiceField(field))
            taken << field;
    // With nothing left to take, an empty list would take every field.
    if (!taken.isEmpty())
        Merge(std::move(doc), entry, reply, Ties::CopyWins, taken);
}

QString KeptForm(QString text) {
    for (int pass = 0; pass < 3; ++pass) {
        QString decoded = XMLParser::DecodeEntities(text);
        if (decoded == text)
            break;
        text = std::move(decoded);
    }
    return text.normalized(QString::NormalizationForm_C).simplified();
}

bool KeptAlike(const QString& kept, const QString& given) {
    return KeptForm(kept) == KeptForm(given);
}

} // namespace QuestionMerge
