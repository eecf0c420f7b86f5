#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The captions of the main window in the interface language: one fixed table of rows, run in
// order. A row either looks a text up in the text table or copies the caption that an earlier
// row gave another control, and writes it to each of its targets.
namespace InterfaceCaptions {

// How a row composes its caption from the text it finds.
enum class Composition {
    Plain,
    TrailingArrow,    // the text, then " >"
    DownArrows,       // U+2193, two blanks, the text, two blanks, U+2193
    DoubleDownArrows, // the same with U+21D3
};

// A target or source is a control name, the window's own name (its title), or a page as
// "page control/page name".
struct Row {
    QStringList Targets;
    QString Group;  // of the text table; the window's own group when empty
    QString Key;    // empty for a copy row
    QString Source; // the control or page whose caption a copy row takes
    Composition Compose = Composition::Plain;
};

// The rows in the order they are applied.
const QList<Row>& Rows();

// The control or page that a target names inside `window`, or nullptr.
QWidget* FindTarget(QWidget* window, const QString& target);

// The caption a control shows: a window's title, a button's, label's or check box's text, a
// frame's title, a page's tab text, a text box's text.
QString CaptionOf(const QWidget* control);

// Runs every row in `language` on `window`.
void Apply(QWidget* window, int language);

} // namespace InterfaceCaptions
