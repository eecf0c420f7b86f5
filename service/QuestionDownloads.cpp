#include "service/QuestionDownloads.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "service/QuestionMerge.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace QuestionDownloads {

namespace {

const QString Section = QStringLiteral("DownloadQuestions");
const QString Group = QStringLiteral("Dialog_MorvTreva");
constexpr int MaximumCount = 500;

bool BoolSetting(const char* name, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, Section, QString::fromLatin1(name),
                                 QString::fromLatin1(defaultText))
        .toBool();
}

QString TextSetting(const char* name) {
    return Variables::GetSetting(Variables::SettingText, Section, QString::fromLatin1(name), QString())
        .toString();
}

QDomElement AddElement(QDomDocument doc, QDomElement parent, const QString& name, const QString& text = {}) {
    QDomElement element = doc.createElement(name);
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

QDomElement NewQuery(QDomDocument request) {
    QDomElement root = request.documentElement();
    QDomElement body = DOM_XML_parser::GetXMLNode(root, "body");
    if (body.isNull())
        body = AddElement(request, root, "body");
    return AddElement(request, body, "query");
}

// A copy of a reply question, as an archive question: what the service sets of it, and nothing
// that a reply could slip into the member's own fields.
QDomElement ArchiveCopy(QDomDocument archive, const QDomElement& reply) {
    return QuestionElement::ServiceCopy(std::move(archive), reply);
}

// A known question takes in the reply's answers; a reply question without any leaves them as they
// are.
void MergeAnswers(QDomDocument archive, const QDomElement& question, const QDomElement& reply) {
    QuestionMerge::MergeReply(std::move(archive), question, reply, {QStringLiteral("answers")});
}

const QString TrevaId = QStringLiteral("treva_id");
const QString TimeAsked = QStringLiteral("time_asked");

// Whether no child of `question` before `child` holds the field `name` for the path layer: none
// of that name in another spelling, and no "prop".
bool FirstHolder(const QDomElement& question, const QDomNode& child, const QString& name) {
    for (QDomNode before = question.firstChild(); before != child; before = before.nextSibling()) {
        const QString found = before.nodeName();
        if (before.isElement() && (found.compare(name, Qt::CaseInsensitive) == 0 ||
                                   found.compare(QLatin1String("prop"), Qt::CaseInsensitive) == 0))
            return false;
    }
    return true;
}

// A field of a question, read as the question element reads it. The archives hold tens of
// thousands of questions and a walk over a question's children costs as much as the rest of a
// merge, so the usual form (no attributes, an element of that exact name holding text, no child
// before it that holds the field for the path layer) is found by the DOM's own search for a child
// by name; anything else goes through the path layer.
QString Field(const QDomElement& question, const QString& name) {
    if (!question.hasAttributes()) {
        const QDomNode child = question.namedItem(name);
        if (child.isElement() && FirstHolder(question, child, name)) {
            const QDomNode text = child.firstChild();
            if (text.isNull())
                return QString();
            if (text.isText() && text.nextSibling().isNull())
                return text.nodeValue();
            if (child.firstChildElement().isNull())
                return child.toElement().text();
        }
    }
    return QuestionElement::ReadField(question, name);
}

// The reply's ids, none of them found yet. Looking every archived question up among these few is
// cheaper than indexing the whole archive.
QHash<QString, QDomElement> ReplyIds(const QDomElement& replyBody) {
    QHash<QString, QDomElement> ids;
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement())
        if (const QString id = Field(rp, TrevaId); !id.isEmpty())
            ids.insert(id, QDomElement());
    return ids;
}

// The earliest "time_asked" of the reply's questions.
QString EarliestAsked(const QDomElement& replyBody) {
    QString earliest;
    bool first = true;
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        if (QString time = Field(rp, TimeAsked); first || time < earliest)
            earliest = std::move(time);
        first = false;
    }
    return earliest;
}

// Notes an archived question under its id when the reply names that id; the first of two
// questions with one id stays.
void Find(QHash<QString, QDomElement>& known, const QString& id, const QDomElement& question) {
    if (const auto entry = known.find(id); entry != known.end() && entry->isNull())
        *entry = question;
}

// The same among the questions to answer, where one id may stand for two questions: while a
// question whose answer went (accepted, waiting for its move, or on its way) is kept, the member
// answers its "New answer" copy, and that one takes in what the service brings.
void FindAnswered(QHash<QString, QDomElement>& known, const QString& id, const QDomElement& question) {
    const auto entry = known.find(id);
    if (entry != known.end() &&
        (entry->isNull() || (AnswerSending::AnswerWent(*entry) && !AnswerSending::AnswerWent(question))))
        *entry = question;
}

// The leading number of a text as a count: blanks skipped, digits with an optional fraction;
// 0 when the text does not begin with one.
double LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '+' || trimmed[end] == '-'))
        ++end;
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == '.'))
        ++end;
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

DownloadFilter ReadDownloadFilter() {
    DownloadFilter filter;
    filter.groupsPublicOnly = BoolSetting("GroupsPublicOnly", "False");
    filter.groupsTeamsOnly = BoolSetting("GroupsTeamsOnly", "False");
    filter.languagePairs = TextSetting("LanguagePairs");
    for (int i = 0; i < 8; ++i)
        filter.fields[i] = BoolSetting(QByteArray("Field" + QByteArray::number(i + 1)).constData(), "True");
    filter.levelEasy = BoolSetting("LevelEasy", "True");
    filter.levelPro = BoolSetting("LevelPro", "True");
    filter.statusUnanswered = BoolSetting("StatusUnanswered", "False");
    filter.statusOpen = BoolSetting("StatusOpen", "False");
    filter.keyword = TextSetting("Keyword");
    filter.count = TextSetting("Count");
    return filter;
}

QString RestrictionMode(const DownloadFilter& filter) {
    // The service reads the mode in the order of the filter's three origins: "0" public
    // questions only, "1" team and individual questions only, "2" all.
    if (filter.groupsPublicOnly)
        return "0";
    return filter.groupsTeamsOnly ? "1" : "2";
}

bool WriteOpenQuestionsQuery(QDomDocument request, const DownloadFilter& filter, bool update,
                             const QDomElement& downloaded) {
    if (filter.languagePairs.isEmpty())
        return false;
    QDomElement query = NewQuery(request);
    AddElement(request, query, "restriction_mode", RestrictionMode(filter));

    QDomElement pairs;
    for (const QString& entry : filter.languagePairs.split('|')) {
        const QString source = Language::GetLanguageCodeByLCID(Variables::GetField(entry, 1, ",").toInt());
        const QString target = Language::GetLanguageCodeByLCID(Variables::GetField(entry, 2, ",").toInt());
        if (source.isEmpty() || target.isEmpty())
            continue;
        if (pairs.isNull())
            pairs = AddElement(request, query, "lang_pairs");
        QDomElement pair = AddElement(request, pairs, "pair");
        AddElement(request, pair, "source_lang", source);
        AddElement(request, pair, "target_lang", target);
    }

    if (!std::all_of(filter.fields.begin(), filter.fields.end(), [](bool chosen) { return chosen; })) {
        QDomElement fields = AddElement(request, query, "fields");
        for (int i = 0; i < 8; ++i)
            if (filter.fields[i])
                AddElement(request, fields, "field", QString::number(i + 1));
    }
    if (filter.levelEasy != filter.levelPro)
        AddElement(request, query, "level", filter.levelEasy ? "easy" : "pro");
    AddElement(request, query, "status", filter.statusUnanswered ? "0" : filter.statusOpen ? "1" : "2");
    AddElement(request, query, "keyword", filter.keyword);
    AddElement(request, query, "count", filter.count);

    if (update) {
        QDomElement updateElement = AddElement(request, query, "update");
        const QDomElement first = downloaded.firstChildElement();
        AddElement(request, updateElement, "last_question_time",
                   first.isNull() ? QString() : Field(first, TimeAsked));
        QDomElement ids;
        // Each id once: a question whose answer the service accepted and its "New answer" copy
        // share theirs.
        QSet<QString> asked;
        for (QDomElement q = downloaded.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
            const QString id = Field(q, TrevaId);
            if (id.isEmpty() || asked.contains(id))
                continue;
            asked.insert(id);
            if (ids.isNull())
                ids = AddElement(request, updateElement, "ids");
            AddElement(request, ids, "id", id);
        }
    }
    return true;
}

MergeCounts MergeOpenQuestions(QDomDocument archive, const QDomElement& body, const QDomElement& replyBody) {
    MergeCounts counts;
    QDomElement target = body;
    QHash<QString, QDomElement> known = ReplyIds(replyBody);
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        FindAnswered(known, Field(q, TrevaId), q);
    // New questions go above everything the body held before, in the order of the reply.
    const QDomNode top = body.firstChild();
    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        const QString id = Field(rp, TrevaId);
        if (const QDomElement dq = known.value(id); !id.isEmpty() && !dq.isNull()) {
            ++counts.updated;
            MergeAnswers(archive, dq, rp);
            continue;
        }
        ++counts.added;
        const QDomElement copy = ArchiveCopy(archive, rp);
        if (top.isNull())
            target.appendChild(copy);
        else
            target.insertBefore(copy, top);
        if (!id.isEmpty())
            known.insert(id, copy);
    }
    return counts;
}

QString Report(const MergeCounts& counts, int language) {
    if (counts.added == 0 && counts.updated == 0)
        return TextElements::GetText(language, Group, "NoQuestionsDownloaded");
    if (counts.added == 0)
        return TextElements::GetCountText(language, Group, "UpdatedQuestions", counts.updated);
    if (counts.updated == 0)
        return TextElements::GetCountText(language, Group, "NewQuestions", counts.added);
    // One sentence: the questions downloaded, of them the new and the updated ones.
    return TextElements::GetText(language, Group, "DownloadedQuestions")
        .replace("{v1}", QString::number(counts.added + counts.updated))
        .replace("{v2}", QString::number(counts.added))
        .replace("{v3}", QString::number(counts.updated));
}

void WriteOwnQuery(QDomDocument request, const QString& userId, QString& count, const QString& field,
                   const QString& sourceLang, const QString& targetLang, const QString& startTime,
                   const QString& endTime) {
    QDomElement query = NewQuery(request);
    AddElement(request, query, "user_id", userId);
    if (count.isEmpty() || LeadingNumber(count) > MaximumCount)
        count = QString::number(MaximumCount);
    AddElement(request, query, "count", count);
    AddElement(request, AddElement(request, query, "fields"), "field", field);
    if (!sourceLang.isEmpty() && !targetLang.isEmpty()) {
        QDomElement pair = AddElement(request, AddElement(request, query, "lang_pairs"), "pair");
        AddElement(request, pair, "source_lang", sourceLang);
        AddElement(request, pair, "target_lang", targetLang);
    }
    if (!startTime.isEmpty() && !endTime.isEmpty()) {
        AddElement(request, query, "start_time", startTime);
        AddElement(request, query, "end_time", endTime);
    }
}

MergeCounts MergeOwnQuestions(QDomDocument archive, const QDomElement& body, const QDomElement& replyBody) {
    MergeCounts counts;
    QDomElement target = body;
    QHash<QString, QDomElement> known = ReplyIds(replyBody);
    // Into an empty archive the reply goes in its own order.
    const bool wasEmpty = !body.hasChildNodes();

    // The first question asked earlier than a time is always one asked earlier than every
    // question before it. Those questions, in order, were asked ever earlier, so a binary search
    // over them finds it, whether or not the archive is in perfect order.
    struct Asked {
        QString time;
        QDomElement question;
    };
    std::vector<Asked> earlier;
    // No new question goes below the first question asked earlier than all of the reply, so the
    // times are read no further: a download of recent questions reads only the newest ones.
    const QString earliestReplied = EarliestAsked(replyBody);
    bool placing = true;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
        Find(known, Field(q, TrevaId), q);
        if (!placing)
            continue;
        if (QString time = Field(q, TimeAsked); earlier.empty() || time < earlier.back().time) {
            placing = !(time < earliestReplied);
            earlier.push_back({std::move(time), q});
        }
    }
    const auto notEarlierThan = [](const QString& time) {
        return [&time](const Asked& e) { return !(e.time < time); };
    };
    // The new questions standing right before each of those (the last entry: at the end), in
    // order, each asked no later than the one before it. Whatever else stands before a new
    // question's place was asked no earlier than it.
    std::map<std::ptrdiff_t, std::vector<Asked>> inserted;

    for (QDomElement rp = replyBody.firstChildElement(); !rp.isNull(); rp = rp.nextSiblingElement()) {
        const QString id = Field(rp, TrevaId);
        if (const QDomElement dq = known.value(id); !id.isEmpty() && !dq.isNull()) {
            ++counts.updated;
            MergeAnswers(archive, dq, rp);
            continue;
        }
        ++counts.added;
        const QDomElement copy = ArchiveCopy(archive, rp);
        if (!id.isEmpty())
            known.insert(id, copy);
        if (wasEmpty) {
            target.appendChild(copy);
            continue;
        }
        QString time = Field(rp, TimeAsked);
        const auto place = std::partition_point(earlier.begin(), earlier.end(), notEarlierThan(time));
        std::vector<Asked>& gap = inserted[place - earlier.begin()];
        const auto before = std::partition_point(gap.begin(), gap.end(), notEarlierThan(time));
        if (before != gap.end())
            target.insertBefore(copy, before->question);
        else if (place != earlier.end())
            target.insertBefore(copy, place->question);
        else
            target.appendChild(copy);
        gap.insert(before, {std::move(time), copy});
    }
    return counts;
}

} // namespace QuestionDownloads
