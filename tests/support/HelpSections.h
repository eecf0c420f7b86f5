#pragma once

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QTextDocumentFragment>

// The sections of an HTML help file, by their context id ("context-" and the number): each with
// a heading and a first paragraph of some length. The value is the section's text as a reader
// sees it, without its markup. A file that cannot be read has none.
inline QMap<int, QString> HelpSections(const QString& file) {
    QFile help(file);
    if (!help.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromUtf8(help.readAll());
    static const QRegularExpression section(R"re(<section id="context-(\d+)">(.*?)</section>)re",
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression written(R"re(^\s*<h2>[^<]+</h2>\s*<p>[^<]{40,}</p>)re");
    QMap<int, QString> sections;
    for (auto match = section.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (written.match(found.captured(2)).hasMatch())
            sections.insert(found.captured(1).toInt(),
                            QTextDocumentFragment::fromHtml(found.captured(2)).toPlainText());
    }
    return sections;
}
