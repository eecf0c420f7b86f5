#pragma once

#include "tests/support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// An HTTP proxy on 127.0.0.1 that asks every request for a login in one way (Basic, Digest with MD5,
// NTLMv2, or a way no client speaks), checks the answer, and serves what it admits by a handler, as
// the loopback server's proxy role does: a request in the clear at once, and the one request that
// comes through a tunnel (CONNECT) it opened. Each answer ends its connection, but the steps of an
// NTLM login, which go on over one. It logs what it was asked, and whether it let it through.
class ChallengingProxy : public QObject {
public:
    enum class Scheme {
        Basic,  // the name and password in ISO 8859-1, as the program's transport sends them
        Digest, // MD5, "qop=auth"
        Ntlm,   // NTLMv2, its steps on one connection
        Unknown // a way of logging in that no client speaks: nothing is let through
    };

    struct Asked {
        QByteArray method;
        QByteArray target;
        QByteArray login; // the Proxy-Authorization header as it came
        bool admitted = false;
    };

    ChallengingProxy(Scheme scheme, const QString& user, const QString& password);
    ~ChallengingProxy() override;

    bool listen();
    quint16 port() const;
    // Pages for any host, as the loopback server's handler gives them.
    void setHandler(LoopbackHttpServer::Handler handler);
    // Whether it opens tunnels (CONNECT) at all; one that does not answers them 403, as many
    // proxies do for any port but that of https.
    void setTunnels(bool allowed);
    const QList<Asked>& asked() const { return m_asked; }
    // What it was asked for and let through, as "METHOD target".
    QStringList admitted() const;

private:
    struct Connection {
        QByteArray buffer;
        bool tunnel = false; // a tunnel is open: the next request is the one it carries
    };

    void arrived();
    void readable(QTcpSocket* socket);
    bool loggedIn(const QByteArray& method, const QByteArray& login) const;
    QByteArray challenge() const;
    static QByteArray ntlmChallenge();

    QTcpServer* m_server;
    Scheme m_scheme;
    QString m_user;
    QString m_password;
    bool m_tunnels = true;
    LoopbackHttpServer::Handler m_handler;
    QHash<QTcpSocket*, Connection> m_connections;
    QList<Asked> m_asked;
};
