/*
 * Turns the short codes that questions and engine catalogues store into localized labels, each
 * fetched from one text group in the current menu language. Field codes index a fixed key table in
 * code order. Resource and engine type labels live in one function-static cache whose two halves
 * refill on their own when the menu language changes, or after a reset. Team names are found by
 * hashing the member's team ids to names once and then looking up each id of the field. The list
 * mark checks the sending state before it falls back to the draft mark read from "my_answer".
 */
#include "presentation/CodeLabels.h"

#include "common/DOM_XML_parser.h"
#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"

#include <QComboBox>
#include <QDomElement>
#include <QHash>
#include <QListWidget>
#include <QStringList>

#include <cmath>

namespace Miscelleanous {

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");

// Text keys of the subject fields, by code - 1.
const char* const FieldKeys[] = {"Tech", "Art", "Medical", "Law", "Science", "Bus", "Marketing", "Other"};

// Looked up on every call, so a change of the menu language shows at the next call.
QString label(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QLatin1String(key));
}

// Same order as FieldKeys, so row i holds the label of code i + 1.
QStringList fieldLabels() {
    QStringList labels;
    for (const char* key : FieldKeys)
        labels << label(key);
    return labels;
}

// The type labels, fetched once per interface language: catalogues list many engines.
struct TypeNameCache {
    // A refill is triggered by an empty MT label as well as by a language change, so if MT's text
    // itself comes back empty the refill runs on every call.
    int ResourceLanguage = 0;
    QString ENC, DIC, TM, MT, GLO;
    // Kept apart from the resource labels so that filling one half never refreshes the other.
    int EngineLanguage = 0;
    QString Engine, Meta;
};

TypeNameCache& typeNames() {
    static TypeNameCache cache;
    return cache;
}

QString value(const QDomNode& node, const QString& path) {
    return DOM_XML_parser::GetXMLValue(node, path, 0);
}

} // namespace

// A null list is ignored; row 0, code 1 ("Tech"), is preselected.
void FillFieldList(QComboBox* list) {
    if (list == nullptr)
        return;
    list->clear();
    list->addItems(fieldLabels());
    list->setCurrentIndex(0);
}

void FillFieldList(QListWidget* list) {
    if (list == nullptr)
        return;
    list->clear();
    list->addItems(fieldLabels());
    list->setCurrentRow(0);
}

// Only the numeric metatypes are converted directly; strings, booleans and any other type are read
// through the leading number of their text.
QString GetFieldName(const QVariant& code) {
    bool numeric = false;
    double number = 0;
    switch (code.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // A failed conversion leaves `numeric` false, so the text path below is tried too.
        number = code.toDouble(&numeric);
        break;
    default:
        break;
    }
    if (!numeric)
        number = LeadingNumber(code.toString());
    const double rounded = std::nearbyint(number); // a half goes to the even neighbour
    // Written as a negation so that NaN, which fails both comparisons, also gives "". Examples:
    // 0.5 rounds to 0 and gives ""; 8.5 rounds to 8 and is kept.
    if (!(rounded >= 1 && rounded <= 8))
        return {};
    // Code 3 gives index 2, the "Medical" key.
    return label(FieldKeys[int(rounded) - 1]);
}

QString GetLevelName(const QString& level) {
    const QString code = level.toLower();
    if (code == QLatin1String("easy"))
        return label("EasyShort");
    if (code == QLatin1String("pro"))
        return label("ProShort");
    return {};
}

QString GetResourceTypeName(const QString& type) {
    TypeNameCache& cache = typeNames();
    const int language = TextElements::CurrentMenuLanguage();
    if (cache.MT.isEmpty() || cache.ResourceLanguage != language) {
        cache.ResourceLanguage = language;
        cache.TM = label("TranslationMemory");
        cache.MT = label("MachineTranslation");
        cache.DIC = label("Dictionary");
        cache.ENC = label("Encyclopdia");
        cache.GLO = label("Glossary");
    }
    // Upper-cased first, so "mt" and "Mt" both match "MT".
    const QString code = type.toUpper();
    if (code == QLatin1String("MT"))
        return cache.MT;
    if (code == QLatin1String("TM"))
        return cache.TM;
    if (code == QLatin1String("DIC"))
        return cache.DIC;
    if (code == QLatin1String("ENC"))
        return cache.ENC;
    if (code == QLatin1String("GLO"))
        return cache.GLO;
    return {};
}

QString GetEngineTypeName(const QString& type) {
    TypeNameCache& cache = typeNames();
    const int language = TextElements::CurrentMenuLanguage();
    if (cache.Engine.isEmpty() || cache.EngineLanguage != language) {
        cache.EngineLanguage = language;
        cache.Engine = label("SearchEngine");
        cache.Meta = label("MetaEngine");
    }
    const QString code = type.toLower();
    if (code == QLatin1String("engine"))
        return cache.Engine;
    if (code == QLatin1String("meta"))
        return cache.Meta;
    return {};
}

// Assigning a default cache zeroes both languages and empties every label, so the next call of
// either getter refetches its half.
void ResetTypeNameCache() {
    typeNames() = TypeNameCache();
}

QString GetTeamNames(const QString& teamIds, const QDomNode& teamsNode) {
    // Without "my_teams" or with an empty one, the ids are not even split.
    const QDomElement myTeams = DOM_XML_parser::GetXMLNode(teamsNode, QStringLiteral("my_teams"));
    if (myTeams.isNull() || !myTeams.hasChildNodes())
        return {};
    // The field comes with the question: it is read once, and each id is looked up, so that its
    // cost grows with its length and the number of teams, never with their product. An id names
    // the first team or group in the member's list that carries it, each team before its groups.
    QHash<QString, QString> names;
    // The first element that carries an id keeps it; later ones with the same id and elements
    // without an id are ignored.
    const auto note = [&names](const QDomElement& team) {
        const QString id = value(team, QStringLiteral("id"));
        if (!id.isEmpty() && !names.contains(id))
            // Names share the line they are listed on: each ends its own line breaks and directions.
            names.insert(id, ShownText::WholeField(QuestionElement::ReadText(team, QStringLiteral("name"),
                                                                             QString(), QString())));
    };
    for (QDomElement team = myTeams.firstChildElement(); !team.isNull(); team = team.nextSiblingElement()) {
        note(team);
        for (QDomElement group = team.firstChildElement(); !group.isNull();
             group = group.nextSiblingElement())
            note(group);
    }
    QString shown;
    // Empty parts are skipped and unknown ids add no separator: "1##9#2" with 9 unknown gives
    // "name1, name2".
    for (const QStringView id : QStringView(teamIds).tokenize(u'#', Qt::SkipEmptyParts)) {
        const QString name = names.value(id.toString());
        if (name.isEmpty())
            continue;
        if (!shown.isEmpty())
            shown += QStringLiteral(", ");
        shown += name;
    }
    return shown;
}

QString GetAnswerDraftStatus(const QDomNode& question) {
    // Most questions of a long list carry no draft: one look for it settles them.
    const QDomElement draft = DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer"));
    // No draft element means "" without reading any field.
    if (draft.isNull())
        return {};
    const QString term = value(draft, QStringLiteral("answer_term"));
    const QString explanation = value(draft, QStringLiteral("answer_explanation"));
    const QString confidence = value(draft, QStringLiteral("reply_confidence"));
    // No term: ".." if any of explanation, confidence or either reference link is filled, else "".
    if (term.isEmpty()) {
        const bool anything = !explanation.isEmpty() || !confidence.isEmpty() ||
                              !value(draft, QStringLiteral("reference_link1")).isEmpty() ||
                              !value(draft, QStringLiteral("reference_link2")).isEmpty();
        return anything ? QStringLiteral("..") : QString();
    }
    // A term with both explanation and confidence gives "+"; with either one missing, "~".
    return !explanation.isEmpty() && !confidence.isEmpty() ? QStringLiteral("+") : QStringLiteral("~");
}

QString GetAnswerListMark(const QDomElement& question) {
    // Checked before the on-its-way state, so an answer that reports both shows "T+".
    if (AnswerSending::IsAccepted(question))
        return QStringLiteral("T+");
    if (AnswerSending::IsOnItsWay(question))
        return QStringLiteral("T?");
    return GetAnswerDraftStatus(question);
}

} // namespace Miscelleanous
