#pragma once

#include <QString>
#include <QTextDocument>

// What Qt shows of a tooltip: rich text when the text looks like markup, else the text.
inline QString ShownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
