#pragma once

#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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

// A row of a table in a help file: the keys it names (each in a <kbd> element) and its text as a
// reader sees it.
struct HelpTableRow {
    QStringList keys;
    QString text;
};

// The rows of the tables in the section of `context` of an HTML help file that name keys.
inline QList<HelpTableRow> HelpKeyRows(const QString& file, int context) {
    QFile help(file);
    if (!help.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromUtf8(help.readAll());
    const QRegularExpression section(
        QStringLiteral(R"re(<section id="context-%1">(.*?)</section>)re").arg(context),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(R"re(<tr>(.*?)</tr>)re",
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression key(R"re(<kbd>([^<]+)</kbd>)re");
    QList<HelpTableRow> rows;
    for (auto r = row.globalMatch(section.match(page).captured(1)); r.hasNext();) {
        const QString html = r.next().captured(1);
        HelpTableRow found;
        for (auto k = key.globalMatch(html); k.hasNext();)
            found.keys << k.next().captured(1);
        if (found.keys.isEmpty())
            continue;
        found.text = QTextDocumentFragment::fromHtml(html).toPlainText();
        rows << found;
    }
    return rows;
}
