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

// The header's element of that name, or nothing when the reply lacks it.
std::optional<QString> Value(const QDomElement& header, const QString& name) {
    const QDomElement element = DOM_XML_parser::GetXMLNode(header, name);
    if (element.isNull())
        return std::nullopt;
    return element.text();
}

void ApplyServer(AccountWindow& window, const QDomElement& header) {
    const QString named = DOM_XML_parser::GetXMLValue(header, QStringLiteral("treva_server"));
    const std::optional<QString> server = named.isEmpty() ? std::nullopt : ServiceHost(named);
    // A reply that names a foreign server is ignored with its path: the login must not follow it.
    if (!named.isEmpty() && !server)
        return;
    if (server) {
        // A reply names a host, kept as it was read; the member's choice of TLS stays with it.
        const QString kept =
            ServiceExchange::NamesTls(window.TrevaServerMember()) ? "https://" + *server : *server;
        window.TrevaServerMember() = kept;
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TrevaServer"), kept));
    }
    const QString path = DOM_XML_parser::GetXMLValue(header, QStringLiteral("treva_path"));
    if (!path.isEmpty()) {
        window.TrevaPathMember() = path;
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TrevaPath"), path));
    }
}

void ApplyAccount(const QDomElement& header) {
    Constants::ServiceAccount& account = Constants::Account();
    if (const auto admin = ToBoolean(DOM_XML_parser::GetXMLValue(header, QStringLiteral("is_admin"))))
        account.ServiceIsAdmin = *admin;
    if (const auto moderator = ToBoolean(DOM_XML_parser::GetXMLValue(header, QStringLiteral("is_mod"))))
        account.ServiceIsMod = *moderator;
    SettingsWrites::Note(
        Variables::SaveSetting(General, QStringLiteral("IsAdmin"), BooleanText(account.ServiceIsAdmin)));
    SettingsWrites::Note(
        Variables::SaveSetting(General, QStringLiteral("IsMod"), BooleanText(account.ServiceIsMod)));
    account.ServiceBanned = DOM_XML_parser::GetXMLValue(header, QStringLiteral("banned"));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("Banned"), account.ServiceBanned));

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
        const auto value = Value(header, QString::fromLatin1(field.element));
        if (!value)
            continue;
        account.*field.value = *value;
        if (!value->isEmpty())
            SettingsWrites::Note(Variables::SaveSetting(General, QString::fromLatin1(field.setting), *value));
    }

    // The quota is only stored.
    if (const auto maximum = Value(header, QStringLiteral("user_max_ques"))) {
        account.ServiceMaxQuestions = *maximum;
        if (const auto number = ToNumber(*maximum))
            SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvUserMaxQues"),
                                                        QString::number(qint64(std::trunc(*number)))));
    }
    if (const auto perDay = Value(header, QStringLiteral("user_ques_per_day"))) {
        account.ServiceQuestionsPerDay = *perDay;
        const qint64 number = qint64(std::trunc(std::fabs(ToNumber(*perDay).value_or(0))));
        if (number > 0)
            SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvUserQuesPerDay"),
                                                        QString::number(number)));
    }
}

void ApplyMessage(AccountWindow& window, const QDomElement& header) {
    const QString message =
        ServiceExchange::DecodeServiceText(DOM_XML_parser::GetXMLValue(header, QStringLiteral("message")));
    if (message.isEmpty() || message == Variables::GetSetting(Variables::SettingText, General,
                                                              QStringLiteral("MorvMessage"), QString())
                                            .toString())
        return;
    const QString date = DOM_XML_parser::GetXMLValue(header, QStringLiteral("message_date"));
    window.ShowServiceMessage(message, MessageLabel(date));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvMessage"), message));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MorvMessageDate"), date));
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

// The path of element names joined by "/", as the catalogue's entries are found.
QList<Descendant> ThreeLevelsByName(const QDomElement& element) {
    return ThreeLevels(element, u'/',
                       [](const QDomElement& child, QHash<QString, int>&) { return child.tagName(); });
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

void MergeTeams(QDomDocument& teams, const QDomElement& body, const QDomElement& newTeams) {
    QDomElement oldTeams = DOM_XML_parser::GetXMLNode(body, QStringLiteral("my_teams"));
    // The member's choices, collected before anything is replaced.
    QSet<QString> selected;
    // "My teams" itself is a tick of the tree ("all my teams"), kept as the teams' are.
    const bool allSelected =
        !oldTeams.isNull() && ToBoolean(oldTeams.attribute(QStringLiteral("selected"))).value_or(false);
    if (!oldTeams.isNull()) {
        for (const Descendant& team : TeamsByIdentity(oldTeams))
            if (ToBoolean(team.element.attribute(QStringLiteral("selected"))).value_or(false))
                selected.insert(team.path);
    }
    QDomElement rebuilt = teams.importNode(newTeams, true).toElement();
    rebuilt.setTagName(QStringLiteral("my_teams"));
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
        for (const Descendant& entry : ThreeLevelsByName(serviceEngines)) {
            if (entry.path.count(u'/') != 2 || !DOM_XML_parser::GetXMLNode(body, entry.path).isNull())
                continue;
            QDomElement created = DOM_XML_parser::CreateXMLPath(catalogue, body, entry.path, 0);
            if (created.isNull())
                continue;
            created.setTagName(entry.element.tagName());
            created.setAttribute(QStringLiteral("type"), entry.element.attribute(QStringLiteral("type")));
        }
        // Entries the service no longer lists go.
        for (const Descendant& entry : ThreeLevelsByName(body)) {
            if (entry.path.count(u'/') != 2 ||
                !DOM_XML_parser::GetXMLNode(serviceEngines, entry.path).isNull())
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
    ApplyServer(window, header);
    const auto viewedBefore = ViewedMember();
    ApplyAccount(header);

    const QDomElement newTeams = DOM_XML_parser::GetXMLNode(header, QStringLiteral("groups/my_teams"));
    QDomElement& teamsBody = window.TeamsBody();
    const bool teams = !newTeams.isNull() && !window.TeamsDocument().isNull();
    if (teams) {
        if (teamsBody.isNull())
            teamsBody = DOM_XML_parser::CreateXMLPath(window.TeamsDocument(),
                                                      window.TeamsDocument().documentElement(), "body", 0);
        MergeTeams(window.TeamsDocument(), teamsBody, newTeams);
    }
    if (teams)
        window.SaveDOM(window.TeamsDocument(), QStringLiteral("TrevaGroups.xml"));

    const QDomElement engines = DOM_XML_parser::GetXMLNode(header, QStringLiteral("search_engines"));
    if (!engines.isNull() && !window.TranslationCatalogue().isNull()) {
        MergeEngines(window.TranslationCatalogue(), window.TranslationCatalogueBody(), engines);
        window.SaveDOM(window.TranslationCatalogue(), QStringLiteral("TranslationEngines.xml"));
    }

    writes.Tell();
    return ViewedMember() != viewedBefore;
}

void TellHeader(AccountWindow& window, const QDomElement& header, bool showVersionInfo) {
    if (header.isNull())
        return;
    ApplyMessage(window, header);
    ApplyNewVersion(window, header, showVersionInfo);
}

Member MemberAfter(const QDomElement& header) {
    const Constants::ServiceAccount& account = Constants::Account();
    return {Value(header, QStringLiteral("user_id")).value_or(account.ServiceUserId),
            ServiceExchange::DecodeServiceText(
                Value(header, QStringLiteral("user_name")).value_or(account.ServiceUserName))};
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
