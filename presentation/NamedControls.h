#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The presentation fills windows it does not know by their controls' names, as the windows
// of the program are built: a text box is a line edit or a plain-text box, a list box a list
// widget or (with columns) a tree widget. A control a window lacks is a null pointer, and
// every routine here does nothing with one. Remote texts are always shown as plain text.
namespace NamedControls {

// The descendant of `window` named `name`, or nullptr.
QWidget* Find(const QWidget* window, const QString& name);

// ---- Text boxes and captions ----
// The value of a text box (text view, line edit, plain-text box, rich-text box shown as plain
// text, label), whole also where the box shows only part of it; "" for anything else. A text view
// given a value loses its action ranges. A box that only shows a value shows it within its bounds;
// one the member edits holds it whole.
QString Value(const QWidget* control);
void SetValue(QWidget* control, const QString& text);
// Whether the member can change the value of a text box: a line edit, plain-text or rich-text box
// that is not read-only.
bool Editable(const QWidget* control);
// A button's or label's caption taken from a text of the service: "&" stays a character.
void SetRemoteCaption(QWidget* control, const QString& text);
// The caption of a button or label.
QString Caption(const QWidget* control);

// ---- List boxes ----
int RowCount(const QWidget* list);
void Clear(QWidget* list);
// Appends a row with one text per column (a list widget shows the first).
void AddRow(QWidget* list, const QStringList& columns);
// The row of a column's text, or "" when there is none.
QString Cell(const QWidget* list, int row, int column);
// The row the user chose: the current row while it is selected; -1 when there is none or its
// choice was taken away (common/ListChoice.h).
int SelectedRow(const QWidget* list);
// Makes `row` the current, selected row (the list reports it as its current-row change).
void SelectRow(QWidget* list, int row);

// ---- Points ----
// Sizes and positions of the program's layouts are points; widgets measure pixels.
// A window whose type is larger than its design's declares how much larger its points are drawn
// (1 unless declared), so that its controls grow with their texts and keep their places to
// each other.
void SetPointScale(QWidget* window, double scale);
double ToPoints(const QWidget* control, int pixels);
int ToPixels(const QWidget* control, double points);
// Top and height of a control in points, and setting them.
double TopPoints(const QWidget* control);
double HeightPoints(const QWidget* control);
double WidthPoints(const QWidget* control);
void SetTopPoints(QWidget* control, double points);
void SetHeightPoints(QWidget* control, double points);
void SetLeftPoints(QWidget* control, double points);
void SetWidthPoints(QWidget* control, double points);
// A control's place in points, as the forms are designed.
struct Place {
    double left, top, width, height;
};
void SetPlace(QWidget* control, const Place& place);

} // namespace NamedControls
