#pragma once

#include "common/DOM_XML_parser.h"
#include "common/Variables.h"
#include "tests/lookup/EnginePages.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The result pages under tests/lookup/fixtures, the loopback proxy that serves them for every
// engine's host, and a question to scrape them into.
namespace LookupFixtures {

inline QByteArray Page(const QString& name) {
    QFile file(QStringLiteral(TREVA_LOOKUP_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    return file.readAll();
}

// What the loopback server in the proxy role answers for an engine's host: the host's fixture
// page, or "not found" for a host without one.
inline LoopbackHttpServer::Response EnginePage(const QString& host) {
    const QString page = PagesByHost().value(host);
    if (page.isEmpty())
        return LoopbackHttpServer::notFound();
    return LoopbackHttpServer::text(Page(page));
}

// Sends the program's requests through the loopback proxy on `port`, over sockets and in the
// browser alike.
inline void UseLoopbackProxy(quint16 port) {
    EXPECT_TRUE(Variables::SaveSetting(QStringLiteral("Connection"), QStringLiteral("TimeOut"),
                                       QStringLiteral("30")));
    EXPECT_TRUE(
        Variables::SaveSetting(QStringLiteral("RAS"), QStringLiteral("UseProxy"), QStringLiteral("True")));
    EXPECT_TRUE(Variables::SaveSetting(QStringLiteral("RAS"), QStringLiteral("ProxyServer"),
                                       QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(
        Variables::SaveSetting(QStringLiteral("RAS"), QStringLiteral("ProxyPort"), QString::number(port)));
}

// A word that the fixture page of a translation engine (by its catalogue name) translates the
// term to; "" for an engine without a page.
inline const QHash<QString, QString>& TranslationsOnPages() {
    static const QHash<QString, QString> words = {
        {"Freetranslation", "garden"},
        {"Ectaco", "das Haus"},
        {"Google", "gar"},
        {"Systran", "lake"},
        {"LOGOS", "Bauwesen"},
        {"Intertran", "home"},
        {"LEO", "Zuhause"},
        {"Pons", "household"},
        {"Wordreference", "Herd"},
        {"TIS", "maison"},
        {"IEV", "Stromkreis"},
        {"BMW", "building"},
        {"Laixicon", "caretaker"},
        {"Eurodicautom", "Geb\u00e4ude"},
    };
    return words;
}

inline QString TranslationOnPage(const QString& engine) {
    return TranslationsOnPages().value(engine);
}

inline QStringList TranslationPageEngines() {
    return TranslationsOnPages().keys();
}

// A document "treva" with body/question holding the term and languages.
struct Question {
    QDomDocument doc;
    QDomElement node;

    explicit Question(const QString& term = QStringLiteral("Haus"),
                      const QString& source = QStringLiteral("deu"),
                      const QString& target = QStringLiteral("eng")) {
        doc = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
        node = DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), QStringLiteral("body/question"), 1);
        DOM_XML_parser::SetXMLValue(doc, node, QStringLiteral("term"), DOM_XML_parser::WriteElement, term);
        DOM_XML_parser::SetXMLValue(doc, node, QStringLiteral("source_lang"), DOM_XML_parser::WriteElement,
                                    source);
        DOM_XML_parser::SetXMLValue(doc, node, QStringLiteral("target_lang"), DOM_XML_parser::WriteElement,
                                    target);
    }

    QString value(const QString& path) const { return DOM_XML_parser::GetXMLValue(node, path); }
    QDomElement element(const QString& path) const { return DOM_XML_parser::GetXMLNode(node, path); }
};

} // namespace LookupFixtures
