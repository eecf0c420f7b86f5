#include "service/AccountCheck.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/HttpAddress.h"
#include "service/Constants.h"
#include "service/ServiceConfig.h"
#include "service/ServiceExchange.h"
#include "transport/Http.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <optional>
#include <tuple>

namespace AccountCheck {

namespace {

const QString General = QStringLiteral("General");

QString Text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 key);
}

// A Boolean as the service and the settings write it: "True"/"False" in any case, or a number
// (any but 0 is true). Anything else does not convert.
std::optional<bool> ToBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (ok)
        return number != 0;
    return std::nullopt;
}

std::optional<double> ToNumber(const QString& text) {
    bool ok = false;
    double number = text.trimmed().toDouble(&ok);
    if (!ok)
        number = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString BooleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// How long a text of the header may be, by what it is for. A longer one is no value a working
// service sends: the reply is broken there, and what is known stays. The settings store rewrites its
// whole file at every write, so a value of megabytes kept there would hold every later write of
// the program, across restarts.
constexpr qsizetype MaxShortValue = 256; // an id, a name, a level, a quota, a ban, a date, a host
constexpr qsizetype MaxPath = 2048;      // a script's path on the host, as long as an address may be
constexpr qsizetype MaxMessage = 20000;  // a notice of the service to its members: some paragraphs

// The characters of `text`, a character of two halves counted once.
qsizetype Characters(QStringView text) {
    qsizetype count = text.size();
    for (const QChar c : text)
        if (c.isLowSurrogate())
            --count;
    return count;
}

// The elements whose values were too long, each told once in a session.
QSet<QString>& toldBroken() {
    static QSet<QString> told;
    return told;
}

// The texts of one header, each read once and judged by its bound; what was too long is noted.
class HeaderTexts {
public:
    explicit HeaderTexts(const QDomElement& header) : m_header(header) {}

    // The text of the element `name` (attribute or element, as GetXMLValue reads it), "" when the
    // reply lacks it; nothing when it is longer than `bound`.
    std::optional<QString> Text(const QString& name, qsizetype bound) {
        return Within(name, DOM_XML_parser::GetXMLValue(m_header, name), bound);
    }
    // The header's element of that name, or nothing when the reply lacks it or it is longer than
    // `bound`.
    std::optional<QString> Element(const QString& name, qsizetype bound) {
        const QDomElement element = DOM_XML_parser::GetXMLNode(m_header, name);
        if (element.isNull())
            return std::nullopt;
        return Within(name, element.text(), bound);
    }

    // Whether the list of teams `teams` holds at most MaxTeams teams, each named within the length
    // of a name; a list past them is noted as its element.
    bool Teams(const QDomElement& teams) {
        const QString name = QStringLiteral("groups/my_teams");
        qsizetype count = 0;
        // Every element below the list, in document order, until one is past a bound.
        for (QDomElement team = teams.firstChildElement(); !team.isNull();) {
            if (++count > MaxTeams ||
                !Within(name, DOM_XML_parser::GetXMLValue(team, QStringLiteral("name")), MaxShortValue)) {
                if (!m_broken.contains(name))
                    m_broken << name;
                return false;
            }
            QDomElement next = team.firstChildElement();
            for (QDomElement up = team; next.isNull() && up != teams; up = up.parentNode().toElement())
                next = up.nextSiblingElement();
            team = next;
        }
        return true;
    }

    // The elements found too long, in the order they were read.
    const QStringList& Broken() const { return m_broken; }

private:
    // A bound counts characters as the member reads them, not the bytes the service writes them
    // in: a text of the header holds one byte in each character, to be decoded. No character takes
    // more than four bytes, and none less than one.
    std::optional<QString> Within(const QString& name, QString value, qsizetype bound) {
        if (value.size() <= bound)
            return value;
        if (value.size() <= 4 * bound && Characters(ServiceExchange::DecodeServiceText(value)) <= bound)
            return value;
        if (!m_broken.contains(name))
            m_broken << name;
        return std::nullopt;
    }

    QDomElement m_header;
    QStringList m_broken;
};

// The values a reply's filing found too long, told with the service's message at the end of its
// road: a box while the road is on its way would hold what it has not filed yet.
QStringList& brokenToTell() {
    static QStringList names;
    return names;
}

void Note(const QStringList& broken) {
    for (const QString& name : broken)
        if (!brokenToTell().contains(name))
            brokenToTell() << name;
}

// Tells the member of the values a reply sent too long, each once in a session: the service sends
// the same with every reply until it is mended.
void TellBroken(const QStringList& broken) {
    QStringList untold;
    for (const QString& name : broken)
        if (!toldBroken().contains(name))
            untold << u'"' + name + u'"';
    if (untold.isEmpty())
        return;
    for (const QString& name : broken)
        toldBroken().insert(name);
    MessageBoxUnicode::MsgBoxW(
        Text(QStringLiteral("BrokenHeaderValue"))
            .replace(QLatin1String("{v1}"), untold.join(QStringLiteral(", "))),
        MessageBoxUnicode::Exclamation,
        TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
}

void ApplyServer(AccountWindow& window, HeaderTexts& texts) {
    // A reply that names a foreign server, or one past any host's length, is ignored with its path:
    // the login must not follow it.
    const std::optional<QString> named = texts.Text(QStringLiteral("treva_server"), MaxShortValue);
    if (!named)
        return;
    const std::optional<QString> server = named->isEmpty() ? std::nullopt : ServiceHost(*named);
    if (!named->isEmpty() && !server)
        return;
    if (server) {
        // A reply names a host, kept as it was read; the member's choice of TLS stays with it.
        const QString kept =
            ServiceExchange::NamesTls(window.TrevaServerMember()) ? "https://" + *server : *server;
        window.TrevaServerMember() = kept;
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TrevaServer"), kept));
    }
    const std::optional<QString> path = texts.Text(QStringLiteral("treva_path"), MaxPath);
    if (path && !path->isEmpty()) {
        window.TrevaPathMember() = *path;
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TrevaPath"), *path));
    }
}

void ApplyAccount(HeaderTexts& texts) {
    Constants::ServiceAccount& account = Constants::Account();
    if (const auto admin =
            ToBoolean(texts.Text(QStringLiteral("is_admin"), MaxShortValue).value_or(QString())))
        account.ServiceIsAdmin = *admin;
    if (const auto moderator =
            ToBoolean(texts.Text(QStringLiteral("is_mod"), MaxShortValue).value_or(QString())))
        account.ServiceIsMod = *moderator;
    SettingsWrites::Note(
        Variables::SaveSetting(General, QStringLiteral("IsAdmin"), BooleanText(account.ServiceIsAdmin)));
    SettingsWrites::Note(
        Variables::SaveSetting(General, QStringLiteral("IsMod"), BooleanText(account.ServiceIsMod)));
    if (const auto banned = texts.Text(QStringLiteral("banned"), MaxShortValue)) {
        account.ServiceBanned = *banned;
        SettingsWrites::Note(
            Variables::SaveSetting(General, QStringLiteral("Banned"), account.ServiceBanned));
    }

    // The identity; a value missing from the reply keeps what is known.
    const struct {
        const char* element;
        QString Constants::ServiceAccount::*value;
        const char* setting;
    } identity[] = {
        {"user_id", &Constants::ServiceAccount::ServiceUserId, "MorvUserID"},
        {"user_name", &Constants::ServiceAccount::ServiceUserName, "MorvUserName"},
        {"user_level", &Constants::ServiceAccount::ServiceUserLevel, "MorvUserLevel"},
    };
    for (const auto& field : identity) {
        const auto value = texts.Element(QString::fromLatin1(field.element), MaxShortValue);
        if (!value)
            continue;
        account.*field.value = *value;
        if (!value->isEmpty())
            SettingsWrites::Note(Variables::SaveSetting(General, QString::fromLatin1(field.setting), *value));
    }

    // The quota is only stored.
    if (const auto maximum = texts.Element(QStringLiteral("user_max_ques"), MaxShortValue)) {
        account.ServiceMaxQuestions = *maximum;
        if (const auto number = ToNumber(*maximum))
            SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvUserMaxQues"),
                                                        QString::number(qint64(std::trunc(*number)))));
    }
    if (const auto perDay = texts.Element(QStringLiteral("user_ques_per_day"), MaxShortValue)) {
        account.ServiceQuestionsPerDay = *perDay;
        const qint64 number = qint64(std::trunc(std::fabs(ToNumber(*perDay).value_or(0))));
        if (number > 0)
            SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvUserQuesPerDay"),
                                                        QString::number(number)));
    }
}

void ApplyMessage(AccountWindow& window, HeaderTexts& texts) {
    // A message and its date are taken together, or neither.
    const std::optional<QString> text = texts.Text(QStringLiteral("message"), MaxMessage);
    const std::optional<QString> date = texts.Text(QStringLiteral("message_date"), MaxShortValue);
    if (!text || !date)
        return;
    const QString message = ServiceExchange::DecodeServiceText(*text);
    if (message.isEmpty() || message == Variables::GetSetting(Variables::SettingText, General,
                                                              QStringLiteral("MorvMessage"), QString())
                                            .toString())
        return;
    window.ShowServiceMessage(message, MessageLabel(*date));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvMessage"), message));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvMessageDate"), *date));
}

void ApplyNewVersion(AccountWindow& window, const QDomElement& header, bool showVersionInfo) {
    const QDomElement newVersion = DOM_XML_parser::GetXMLNode(header, QStringLiteral("new_version"));
    if (newVersion.isNull()) {
        if (showVersionInfo) {
            TextElements::MessageText() =
                Text(QStringLiteral("LatestVersion")).replace("{v1}", ServiceConfig::ProgramVersion);
            MessageBoxUnicode::MsgBoxW(
                TextElements::MessageText(), MessageBoxUnicode::Information,
                TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
        }
        return;
    }
    const float now = Variables::SingleDayNumber(QDateTime::currentDateTime());
    const QString remindVersion = Variables::GetSetting(Variables::SettingText, General,
                                                        QStringLiteral("RemindMeLaterVersion"), QString())
                                      .toString();
    const float remindTime =
        Variables::GetSetting(Variables::SettingSingle, General, QStringLiteral("RemindMeLaterTime"),
                              Variables::FormatSingle(now - 1))
            .toFloat();
    if (showVersionInfo || remindVersion != DOM_XML_parser::GetXMLValue(newVersion, QStringLiteral("no")) ||
        now > remindTime)
        window.OfferNewVersion(newVersion, showVersionInfo);
}

// An element one, two or three levels below another, with its path: the steps of the elements
// from the top down to it.
struct Descendant {
    QString path;
    QDomElement element;
};

// The elements one, two and three levels below `element`, in document order. `stepOf` gives an
// element's step; it also gets the counts its siblings before it left in `seen`.
template <typename StepOf>
QList<Descendant> ThreeLevels(const QDomElement& element, QChar separator, StepOf stepOf) {
    QList<Descendant> found;
    const auto walk = [&](auto& self, const QDomElement& parent, const QString& prefix, int depth) -> void {
        QHash<QString, int> seen;
        for (QDomElement child = parent.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString step = stepOf(child, seen);
            const QString path = prefix.isEmpty() ? step : prefix + separator + step;
            found.append({path, child});
            if (depth < 3)
                self(self, child, path, depth + 1);
        }
    };
    walk(walk, element, QString(), 1);
    return found;
}

// An engine of a catalogue, under its source and its target language: the three names, each
// looked up as a name, never read as a path ("dict.cc" is no step "dict").
struct Engine {
    QStringList names;
    QDomElement element;
};

QList<Engine> EnginesOf(const QDomElement& catalogue) {
    QList<Engine> found;
    for (QDomElement source = catalogue.firstChildElement(); !source.isNull();
         source = source.nextSiblingElement())
        for (QDomElement target = source.firstChildElement(); !target.isNull();
             target = target.nextSiblingElement())
            for (QDomElement engine = target.firstChildElement(); !engine.isNull();
                 engine = engine.nextSiblingElement())
                found.append({{source.tagName(), target.tagName(), engine.tagName()}, engine});
    return found;
}

// The element of `name` below `parent`, appended (named in lower case, as the path layer names
// what it creates) when missing.
QDomElement LevelOf(QDomDocument& doc, QDomElement parent, const QString& name) {
    QDomElement level = DOM_XML_parser::GetXMLNodeByNames(parent, {name});
    if (level.isNull())
        level = parent.appendChild(doc.createElement(name.toLower())).toElement();
    return level;
}

// What a team is known by: its id, else its type and name. Its place among the teams and its
// element's name say nothing about it: the service inserts and removes teams, and a name may
// hold any character.
QString TeamIdentity(const QDomElement& team) {
    const QString id = DOM_XML_parser::GetXMLValue(team, QStringLiteral("id")).trimmed();
    if (!id.isEmpty())
        return QStringLiteral("id ") + id;
    return QStringLiteral("type ") + DOM_XML_parser::GetXMLValue(team, QStringLiteral("type")) + u'\x1f' +
           DOM_XML_parser::GetXMLValue(team, QStringLiteral("name"));
}

// The teams of the three levels below "my_teams", each with the identities of the teams from the
// top down to it as its path. Teams that only their order tells apart (same id, or no id and the
// same type and name) are counted among themselves.
QList<Descendant> TeamsByIdentity(const QDomElement& myTeams) {
    return ThreeLevels(myTeams, u'\x1e', [](const QDomElement& team, QHash<QString, int>& seen) {
        const QString identity = TeamIdentity(team);
        return identity + u'\x1d' + QString::number(++seen[identity]);
    });
}

// What the views decide by: who the member is and what he may do.
auto ViewedMember() {
    const Constants::ServiceAccount& account = Constants::Account();
    return std::tuple(account.ServiceUserId, account.ServiceUserLevel, account.ServiceIsAdmin,
                      account.ServiceIsMod);
}

} // namespace

std::optional<QString> ServiceHost(const QString& server) {
    // A host and a port at most, read as every address that reaches the network is; blanks
    // around it are no part of it.
    const QString text = server.trimmed();
    if (text.contains(u'/') || text.contains(u'?') || text.contains(u'#'))
        return std::nullopt;
    const Http::Address address = Http::ParseAddress(QStringLiteral("http://") + text);
    if (!address.valid || !ServiceConfig::IsServiceDomainHost(address.host))
        return std::nullopt;
    return address.defaultPort ? address.host : address.host + u':' + QString::number(address.port);
}

QString MessageLabel(const QString& messageDate) {
    return Text(QStringLiteral("MorvMessage")) + u' ' + Variables::FormatServerDate(messageDate);
}

bool TeamChosen(const QDomElement& team) {
    return ToBoolean(DOM_XML_parser::GetXMLValue(team, QStringLiteral("selected"),
                                                 DOM_XML_parser::ReadAttributeOnly))
        .value_or(false);
}

void MergeTeams(QDomDocument& teams, const QDomElement& body, const QDomElement& newTeams) {
    QDomElement oldTeams = DOM_XML_parser::GetXMLNode(body, QStringLiteral("my_teams"));
    // The member's choices, collected before anything is replaced.
    QSet<QString> selected;
    // "My teams" itself is a tick of the tree ("all my teams"), kept as the teams' are.
    const bool allSelected = !oldTeams.isNull() && TeamChosen(oldTeams);
    if (!oldTeams.isNull()) {
        for (const Descendant& team : TeamsByIdentity(oldTeams))
            if (TeamChosen(team.element))
                selected.insert(team.path);
    }
    QDomElement rebuilt = teams.importNode(newTeams, true).toElement();
    rebuilt.setTagName(QStringLiteral("my_teams"));
    // The choice is the member's: a reply's list brings none, in whatever spelling.
    for (QDomElement team = rebuilt; !team.isNull();) {
        const QDomNamedNodeMap attributes = team.attributes();
        QStringList chosen;
        for (int i = 0; i < attributes.count(); ++i)
            if (attributes.item(i).nodeName().compare(QLatin1String("selected"), Qt::CaseInsensitive) == 0)
                chosen << attributes.item(i).nodeName();
        for (const QString& name : chosen)
            team.removeAttribute(name);
        // The next element in document order below the list.
        QDomElement next = team.firstChildElement();
        for (QDomElement up = team; next.isNull() && up != rebuilt; up = up.parentNode().toElement())
            next = up.nextSiblingElement();
        team = next;
    }
    QDomElement parent = body;
    if (oldTeams.isNull())
        parent.appendChild(rebuilt);
    else
        parent.replaceChild(rebuilt, oldTeams);
    if (allSelected)
        rebuilt.setAttribute(QStringLiteral("selected"), QStringLiteral("1"));
    for (const Descendant& team : TeamsByIdentity(rebuilt)) {
        if (selected.contains(team.path)) {
            QDomElement chosen = team.element;
            chosen.setAttribute(QStringLiteral("selected"), QStringLiteral("1"));
        }
    }
}

void MergeEngines(QDomDocument& catalogue, QDomElement& body, const QDomElement& serviceEngines) {
    QDomElement root = catalogue.documentElement();
    if (body.isNull()) {
        QDomElement copy = catalogue.importNode(serviceEngines, true).toElement();
        copy.setTagName(QStringLiteral("body"));
        body = root.appendChild(copy).toElement();
    } else {
        // Entries the catalogue lacks come with the service's type.
        for (const Engine& entry : EnginesOf(serviceEngines)) {
            if (!DOM_XML_parser::GetXMLNodeByNames(body, entry.names).isNull())
                continue;
            QDomElement target = LevelOf(catalogue, LevelOf(catalogue, body, entry.names[0]), entry.names[1]);
            QDomElement created = catalogue.createElement(entry.names[2]);
            created.setAttribute(QStringLiteral("type"), entry.element.attribute(QStringLiteral("type")));
            target.appendChild(created);
        }
        // Entries the service no longer lists go.
        for (const Engine& entry : EnginesOf(body)) {
            if (!DOM_XML_parser::GetXMLNodeByNames(serviceEngines, entry.names).isNull())
                continue;
            QDomNode parent = entry.element.parentNode();
            parent.removeChild(entry.element);
        }
    }
    DOM_XML_parser::SetXMLValue(catalogue, root, QStringLiteral("header/version"),
                                DOM_XML_parser::WriteElement,
                                DOM_XML_parser::GetXMLValue(serviceEngines, QStringLiteral("version")));
}

bool FileHeader(AccountWindow& window, const QDomElement& header) {
    if (header.isNull())
        return false;
    SettingsWrites::Action writes;
    HeaderTexts texts(header);
    ApplyServer(window, texts);
    const auto viewedBefore = ViewedMember();
    ApplyAccount(texts);

    const QDomElement newTeams = DOM_XML_parser::GetXMLNode(header, QStringLiteral("groups/my_teams"));
    QDomElement& teamsBody = window.TeamsBody();
    const bool teams = !newTeams.isNull() && !window.TeamsDocument().isNull() && texts.Teams(newTeams);
    if (teams) {
        if (teamsBody.isNull())
            teamsBody = DOM_XML_parser::CreateXMLPath(window.TeamsDocument(),
                                                      window.TeamsDocument().documentElement(), "body", 0);
        MergeTeams(window.TeamsDocument(), teamsBody, newTeams);
    }
    if (teams)
        window.SaveDOM(window.TeamsDocument(), QStringLiteral("TrevaGroups.xml"));

    // The list's version goes back to the service with every request: a list whose version is
    // broken is not taken.
    const QDomElement engines = DOM_XML_parser::GetXMLNode(header, QStringLiteral("search_engines"));
    if (!engines.isNull() && !window.TranslationCatalogue().isNull() &&
        texts.Text(QStringLiteral("search_engines/version"), MaxShortValue)) {
        MergeEngines(window.TranslationCatalogue(), window.TranslationCatalogueBody(), engines);
        window.SaveDOM(window.TranslationCatalogue(), QStringLiteral("TranslationEngines.xml"));
    }

    writes.Tell();
    Note(texts.Broken());
    return ViewedMember() != viewedBefore;
}

void TellHeader(AccountWindow& window, const QDomElement& header, bool showVersionInfo) {
    if (header.isNull())
        return;
    HeaderTexts texts(header);
    ApplyMessage(window, texts);
    // The version offered is stored when the member puts the offer off: a broken one is not offered.
    const bool offerable = texts.Text(QStringLiteral("new_version/no"), MaxShortValue).has_value();
    Note(texts.Broken());
    TellBroken(std::exchange(brokenToTell(), {}));
    if (offerable)
        ApplyNewVersion(window, header, showVersionInfo);
}

Member MemberAfter(const QDomElement& header) {
    const Constants::ServiceAccount& account = Constants::Account();
    // Judged as the check will judge them: a name past its bound is not the member's.
    HeaderTexts texts(header);
    return {texts.Element(QStringLiteral("user_id"), MaxShortValue).value_or(account.ServiceUserId),
            ServiceExchange::DecodeServiceText(
                texts.Element(QStringLiteral("user_name"), MaxShortValue).value_or(account.ServiceUserName))};
}

void ResetState() {
    toldBroken().clear();
    brokenToTell().clear();
}

void ForgetMember(AccountWindow& window) {
    SettingsWrites::Note(Constants::ForgetMember());
    QDomElement& body = window.TeamsBody();
    const QDomElement teams = DOM_XML_parser::GetXMLNode(body, QStringLiteral("my_teams"));
    if (!teams.isNull())
        body.removeChild(teams);
    window.MemberChanged();
    if (!teams.isNull())
        window.SaveDOM(window.TeamsDocument(), QStringLiteral("TrevaGroups.xml"));
}

void ShowLastMorvMessage(AccountWindow& window) {
    const QString message =
        Variables::GetSetting(Variables::SettingText, General, QStringLiteral("MorvMessage"), QString())
            .toString();
    if (message.isEmpty())
        return;
    window.ShowServiceMessage(message,
                              MessageLabel(Variables::GetSetting(Variables::SettingText, General,
                                                                 QStringLiteral("MorvMessageDate"), QString())
                                               .toString()));
}

} // namespace AccountCheck
