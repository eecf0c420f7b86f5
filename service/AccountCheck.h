#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>

#include "service/ServiceExchange.h"

// What the account and version check needs of the main window besides the round trip.
class AccountWindow : public ServiceWindow {
public:
    // The teams archive "TrevaGroups.xml" and its body.
    virtual QDomDocument& TeamsDocument() = 0;
    virtual QDomElement& TeamsBody() = 0;
    // The translation-engine catalogue "TranslationEngines.xml" and its body.
    virtual QDomDocument& TranslationCatalogue() = 0;
    virtual QDomElement& TranslationCatalogueBody() = 0;
    // Shows a message of the service, read-only, under its label.
    virtual void ShowServiceMessage(const QString& message, const QString& label) = 0;
    // Offers the new version a reply announces (its "new_version" element); `showVersionInfo`
    // tells that the member asked for the check.
    virtual void OfferNewVersion(const QDomElement& newVersion, bool showVersionInfo) = 0;
    // Saves the archive through the window's one saving path (ArchiveStore); failures are told.
    virtual void SaveDOM(QDomDocument document, const QString& fileName) = 0;
    // The member the views decide by (who he is, his level and rights) is another than
    // before: every view that offers by him is drawn again.
    virtual void MemberChanged() = 0;
};

// Every reply of the service carries in its header the member's account, the service's server
// and script, its latest message, the latest program version, the member's teams and the
// service's translation engines. The check stores all of it and tells the member what is new.
namespace AccountCheck {

// The check of a reply's header (`header` is its "header" element; a null element changes
// nothing), in two parts. FileHeader stores everything the header changes (the server, the account,
// the teams, the engines) and shows nothing but a setting that could not be written; it returns
// whether the member the views decide by is another now, for whom the views are to be drawn again
// (AccountWindow::MemberChanged). TellHeader shows the service's message and offers the update; with
// `showVersionInfo` the member asked for the check and is told when the program is the latest
// version, and the update is offered whatever reminder he set. The window files the header of every
// reply as soon as it arrives, and has the views follow and tells the rest once the road that asked
// is done with its own boxes: everything the reply changes is stored, and the views follow another
// member, before the service's message or the update offer waits for the member.
//
// A reply may move every later request, with the member's login, to another server: a server
// is taken only when it lies in the service's own domain.
//
// A text of the header longer than what it is for can be (a member's id or name, a path, a
// message, the version of the engine list or of the program offered), counted in the characters
// the member reads, is no value a working service sends: it is not taken (nor the engine list or
// the offer it belongs to), what is known stays, and the member is told once in a session, with
// the service's message. So is a list of teams of more than MaxTeams teams, at every level below
// it, or with a team whose name is longer than a name can be: the list known stays.
bool FileHeader(AccountWindow& window, const QDomElement& header);

// The teams of a member's list, at every level: a member belongs to some dozens. The addressee
// dialog shows every one of them as a node of its tree.
inline constexpr qsizetype MaxTeams = 1000;
void TellHeader(AccountWindow& window, const QDomElement& header, bool showVersionInfo);

// The member's id and name as the check of `header` leaves them: what the reply tells, else what
// is known (a null header gives what is known). What an operation stores from a reply before the
// reply's check runs takes the member from here, so that the first reply of a new profile already
// names him. The name is kept as the reply's header sent it, in the reply's charset; here it is a
// text, to be shown and stored as one and to go back to the service as it came.
struct Member {
    QString userId;
    QString userName;
};
Member MemberAfter(const QDomElement& header);

// Another login takes the member's place: who he was is forgotten, his account
// (Constants::ForgetMember) and his teams, which the teams archive no longer offers from now on,
// and the views no longer offer by him. The check of the next reply brings the new member's. A
// setting that cannot be written is noted (SettingsWrites).
void ForgetMember(AccountWindow& window);

// Shows the service message stored by the last check again; nothing when there is none.
void ShowLastMorvMessage(AccountWindow& window);

// Forgets which values sent too long the member was told of in this session.
void ResetState();

// The host, with ":port" when it names another than http's, that `server` (a host name, optionally
// with ":port", blanks around it dropped) names as Http::ParseAddress reads it, when it is the
// service's domain or lies in it (ServiceConfig::IsServiceDomainHost); nothing otherwise. The
// loopback is no service host: a reply must not move the member's login to a program on his own
// computer.
std::optional<QString> ServiceHost(const QString& server);

// The label of a service message: "MorvMessage" of the window's texts and the date.
QString MessageLabel(const QString& messageDate);

// Whether the member chose `team` (or "my_teams", all of them): its attribute "selected", in any
// spelling, is true. The choice is his alone: no reply brings one.
bool TeamChosen(const QDomElement& team);

// Replaces the member's teams below "my_teams" of `body` by those of `newTeams` (a "my_teams"
// element), keeping the teams he had selected, at any of the three levels. A team is found again
// by its id, else by its type and name, below the same teams: never by its place, so a team the
// service inserts or removes ahead of a chosen one does not pass the choice to its neighbour.
void MergeTeams(QDomDocument& teams, const QDomElement& body, const QDomElement& newTeams);

// Makes the language-pair entries (three levels) of the catalogue's body those of the service's
// "search_engines" element: missing ones are added with the service's "type", ones the service
// lacks are removed, existing ones keep their attributes; the header takes the list's version.
// A catalogue without body gets a copy of the list as its body, which `body` then names.
void MergeEngines(QDomDocument& catalogue, QDomElement& body, const QDomElement& serviceEngines);

} // namespace AccountCheck
