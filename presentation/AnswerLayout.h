#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The classic answer frame with or without the glossary entry above it. With an entry the
// glossary frame is shown and the answer frame starts lower by g (the glossary frame's height
// and a gap); the frame, the answers list and the explanation box become shorter by g, and the
// controls placed here move up by g inside the frame, so they keep their place on the window.
// Every value is computed afresh from the design values (points) times the window's scale, so
// a resize between two questions is corrected at the next one.
namespace Miscelleanous {

// One assignment to a control, in the order they are made.
struct LayoutStep {
    enum Kind { Text, Visible, Top, Height };
    QString Control;
    Kind Property = Top;
    double Points = 0;  // Top and Height
    bool Shown = false; // Visible
    QString Value;      // Text
};

// The steps for a glossary line (empty: no entry), given the glossary frame's top and height in
// points and the window's scale. Tops inside `Frame_Answer` are relative to the frame.
QList<LayoutStep> AnswerDetailLayout(const QString& glossaryText, double glossaryFrameTop,
                                     double glossaryFrameHeight, double scale, bool mainWindowMode);

// The controls the layout may move, by the names of its steps. A window hands in those of its
// answer view only: a control of the same name elsewhere in it (a column head of another page)
// is none of the layout's.
using AnswerDetailControls = QHash<QString, QWidget*>;

// The names the layout's steps refer to.
QStringList AnswerDetailControlNames();
// The controls of `Dialog` by those names: for a dialog that is one answer view as a whole.
AnswerDetailControls AnswerDetailControlsOf(const QWidget* Dialog);

// Applies the layout to `Controls` at the window's `Scale`. With `SkipMissing` (the main window)
// a control not handed in is skipped; otherwise the window is left as it is from its first
// missing control on.
void ArrangeAnswerDetailControls(const QString& GlossaryText, const AnswerDetailControls& Controls,
                                 double Scale, bool MainWindowMode, bool SkipMissing);

} // namespace Miscelleanous
