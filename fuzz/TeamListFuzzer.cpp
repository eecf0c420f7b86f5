// The member's teams in a service reply: any "my_teams" list replaces the stored one, the
// member's selections carried over by their places. The list left behind is the reply's,
// one "my_teams" below the body, and the teams archive still saves and loads again.
#include "common/DOM_XML_parser.h"
#include "fuzz/FuzzSupport.h"
#include "service/AccountCheck.h"
#include "service/LocalArchives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QDomDocument replyDoc;
    if (!DOM_XML_parser::LoadXMLString(reply, replyDoc).isEmpty())
        return 0;
    const QDomElement newTeams = replyDoc.documentElement();

    QString stored =
        QStringLiteral("<treva><header><type>TrevaGroups</type></header><body><my_teams>"
                       "<team id=\"1\" selected=\"1\"><team id=\"11\"/><team id=\"12\" selected=\"True\">"
                       "<team id=\"121\" selected=\"1\"/></team></team><team id=\"2\"><team id=\"21\" "
                       "selected=\"1\"/></team>"
                       "<group selected=\"1\"/></my_teams></body></treva>");
    QDomDocument teams;
    FUZZ_CHECK(DOM_XML_parser::LoadXMLString(stored, teams).isEmpty());
    const QDomElement body = DOM_XML_parser::GetXMLNode(teams.documentElement(), QStringLiteral("body"));
    AccountCheck::MergeTeams(teams, body, newTeams);

    FUZZ_CHECK(body.elementsByTagName(QStringLiteral("my_teams")).size() >= 1);
    FUZZ_CHECK(body.firstChildElement(QStringLiteral("my_teams"))
                   .nextSiblingElement(QStringLiteral("my_teams"))
                   .isNull());
    const QString archive = FuzzSupport::WorkFolder() + QStringLiteral("/TrevaGroups.xml");
    QString error;
    FUZZ_CHECK(LocalArchives::SaveArchive(teams, archive, error));
    QDomDocument again;
    FUZZ_CHECK(DOM_XML_parser::LoadXMLFile(archive, again).isEmpty());
    return 0;
}
