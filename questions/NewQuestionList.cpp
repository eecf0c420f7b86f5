#include "questions/NewQuestionList.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/SettingsWrites.h"
#include "common/Variables.h"
#include "common/XmlFields.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"

#include <algorithm>
#include <limits>

namespace NewQuestionList {

namespace {

QString Field(const QDomNode& question, const char* name) {
    return QuestionElement::ReadField(question, QString::fromLatin1(name));
}

bool Has(const QDomNode& question, const char* element) {
    return !DOM_XML_parser::GetXMLNode(question, QString::fromLatin1(element)).isNull();
}

} // namespace

QuestionKey KeyOf(const QDomNode& question) {
    const QString source = Field(question, "source_lang");
    const QString target = Field(question, "target_lang");
    return {QuestionElement::ReadText(question, QStringLiteral("term"), source, target), source, target,
            Field(question, "field")};
}

quint8 IsSameQuestion(const QDomNode& question, const QuestionKey& key) {
    const QuestionKey own = KeyOf(question);
    if (own.term != key.term || own.sourceLang != key.sourceLang || own.targetLang != key.targetLang)
        return 0;
    return own.field == key.field ? 2 : 1;
}

Duplicate FindDuplicate(const QDomNode& body, const QuestionKey& key,
                        const std::function<bool(int position)>& skip) {
    int position = 0;
    for (QDomElement question = body.firstChildElement(QStringLiteral("question")); !question.isNull();
         question = question.nextSiblingElement(QStringLiteral("question")), ++position) {
        if (skip && skip(position))
            continue;
        if (const quint8 kind = IsSameQuestion(question, key))
            return {position, kind};
    }
    return {};
}

bool SaysMoreThan(const QDomNode& typed, const QDomNode& twin) {
    // The texts are compared as the member reads them: the twin may be stored in another charset.
    for (const char* name : {"context", "special_field"}) {
        const QString own = QuestionElement::ReadText(typed, QString::fromLatin1(name), typed);
        if (!own.isEmpty() && own != QuestionElement::ReadText(twin, QString::fromLatin1(name), twin))
            return true;
    }
    for (const char* name : {"field", "level", "explanation_lang"}) {
        const QString own = Field(typed, name);
        if (!own.isEmpty() && own != Field(twin, name))
            return true;
    }
    return false;
}

QString Identification(const QDomNode& question) {
    // Both in one pass: the lists identify each of thousands of questions.
    static const QList<QString> ids = {"treva_id", "search_id"};
    const QList<QString> values = DOM_XML_parser::GetXMLValues(question, ids);
    return Identification(values[0], values[1]);
}

QString Identification(const QString& trevaId, const QString& searchId) {
    return trevaId.isEmpty() ? searchId : trevaId;
}

namespace {

// The last number handed out or held by the archives of the folder the numbers name questions
// in: a count the settings store refused is not handed out again, and a new settings folder over
// old archives starts above them.
struct Floor {
    QString archivesFolder;
    qint32 number = 0;
};

qint32& FloorNumber() {
    static Floor floor;
    const QString folder = Directories::GetDatabasePath(QString());
    if (floor.archivesFolder != folder)
        floor = {folder, 0};
    return floor.number;
}

} // namespace

void NoteArchivedSearchIDs(qint32 highest) {
    qint32& floor = FloorNumber();
    floor = std::max(floor, highest);
}

qint32 NextSearchID() {
    qint32& floor = FloorNumber();
    const qint32 last =
        std::max(floor, Variables::GetSetting(Variables::SettingInteger, QStringLiteral("General"),
                                              QStringLiteral("LastSearchID"), QStringLiteral("0"))
                            .toInt());
    // Past the largest number the count starts again at 1 rather than overflowing.
    const qint32 next = last == std::numeric_limits<qint32>::max() ? 1 : last + 1;
    floor = next;
    SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"), QStringLiteral("LastSearchID"),
                                                QString::number(next)));
    return next;
}

QString SearchMark(const QDomNode& question) {
    const bool searched =
        Variables::ConvertToType(Field(question, "searched"), Variables::SettingBoolean, QStringLiteral("0"))
            .toBool();
    if (!searched)
        return {};
    return Has(question, "search_results") ? QStringLiteral("S+") : QStringLiteral("S-");
}

QString ServiceMark(const QDomNode& question) {
    if (QuestionSending::IsOnItsWay(question.toElement()))
        return QStringLiteral("T?");
    if (Field(question, "treva_id").isEmpty())
        return {};
    return Has(question, "answers") ? QStringLiteral("T+") : QStringLiteral("T-");
}

ListButtons ListButtonStates(const QList<SelectedRow>& selectedRows) {
    bool someTerm = false;
    bool someSearched = false;
    bool someSent = false;
    bool someOnItsWay = false;
    for (const SelectedRow& row : selectedRows) {
        someTerm = someTerm || row.hasTerm;
        someSearched = someSearched || row.searched;
        someSent = someSent || row.sent;
        someOnItsWay = someOnItsWay || row.onItsWay;
    }

    ListButtons buttons;
    if (selectedRows.isEmpty()) {
        buttons.showSend = true;
        buttons.showUpdateAnswers = false;
    } else if (someSent) {
        // A sent question can only be updated, not sent again.
        buttons = {true, false, false, true, true, true, true};
    } else if (someOnItsWay) {
        // A question on its way is neither sent nor edited: its Send tells until when it may still
        // arrive, or, after that, asks the service first. It stays in the list until it is settled.
        buttons = {false, true, true, false, false, false, true};
    } else if (someSearched) {
        buttons = {true, true, true, false, false, true, true};
    } else if (someTerm) {
        buttons = {true, true, true, false, false, false, true};
    } else {
        buttons.deleteRequest = true;
    }
    return buttons;
}

int RowAfterDeletion(int lowestRemoved, int rowCount) {
    if (rowCount <= 0)
        return -1;
    return std::min(std::max(lowestRemoved, 0), rowCount - 1);
}

} // namespace NewQuestionList
