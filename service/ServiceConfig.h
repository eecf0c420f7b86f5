#pragma once

#include "common/StoredCredentials.h"

#include <QString>
#include <QStringList>

// Where the Treva service lives and the fixed values of its protocol. The host names are
// placeholders of the service's own domain (its web host is the transport's
// `Internet::ServiceWebHost`): every reply may name the real server and script
// (header "treva_server" and "treva_path"), and the program keeps what the last reply said.
namespace ServiceConfig {

inline const QString ServiceDomain = QStringLiteral("morvane.example");
inline const QString DefaultScriptPath = QStringLiteral("xml/treva-request.php");

// The server selector of privileged members: "remote control" keeps the server of the last
// reply, the developer entry selects the developer host, and any other word names a host of the
// service's domain.
inline const QString RemoteControlEntry = QStringLiteral("remote control");
inline const QString DeveloperEntry = QStringLiteral("developer");
inline const QString DeveloperHost = QStringLiteral("dev.morvane.example");

// The query of the service's registration page, opened for visitors who are not members.
inline const QString RegistrationQuery = QStringLiteral("sp=r");

// Name under which the transport shows the service request.
inline const QString ServiceRequestName = QStringLiteral("Morvane");

// The program's own version: shown at start-up, compared with the version a reply offers, and
// remembered when the add-ins were offered.
inline const QString ProgramVersion = QStringLiteral("1.2");

// The server selector of privileged members: "remote control" and the hosts it may choose.
inline const QStringList ServerSelectorEntries = {
    RemoteControlEntry,     QStringLiteral("www"),     DeveloperEntry,          QStringLiteral("test"),
    QStringLiteral("beta"), QStringLiteral("staging"), QStringLiteral("mirror")};
// Members who may choose the server besides the administrators, and the developer among them
// who also gets the developer button.
inline const QStringList PrivilegedUserIds = {QStringLiteral("5836"), QStringLiteral("3"),
                                              QStringLiteral("6053"), QStringLiteral("90617")};
inline const QString DeveloperUserId = QStringLiteral("5836");

// Version of the request format, sent in every request header.
inline const QString RequestVersion = QStringLiteral("1.2");
inline const QString ProgramName = QStringLiteral("Treva.NET");

// Key with which the login name and password are scrambled in the settings General/"1" and
// General/"2" when no keyring keeps them. Changing it makes every stored login unreadable.
inline const QString CredentialKey = StoredCredentials::ScrambleKey();

// Whether `host` (a host name without port, any case) is the service's domain or lies in it.
// Nothing else counts, the loopback neither, unless tests named it with SetTestHost.
bool IsServiceDomainHost(const QString& host);

// Tests play the service and its download site on their loopback server: that host (for
// example "127.0.0.1") then counts as the service's too. The empty text removes it.
void SetTestHost(const QString& host);

} // namespace ServiceConfig
