#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QLineEdit;
class QProgressBar;
class QWidget;

// The design geometry of one control, from which a window is rescaled. Positions are
// in the parent's pixels at design size.
struct ControlLayout {
    float Left = 0;
    float Top = 0;
    float Height = 0;
    float Width = 0;
    // Column widths of a multi-column list box ("120 px;80 px", numbers in the user's
    // locale); empty when not recorded.
    QString ColumnWidths;
    // The control recorded: switching pages restacks a page control's pages, which changes
    // the order in which the form's controls are found afterwards.
    QPointer<QWidget> Control;
};

// Entry 0 holds the window itself, entry i the i-th of the window's controls that are
// placed by geometry.
using LayoutTable = QList<ControlLayout>;

// Layout helpers for the program's forms. A form's controls are its named descendant
// widgets, in creation order; only those placed by geometry (not by a layout manager)
// are rescaled. A control's kind is told by its name only: the lower-cased name
// contains "textbox", "listbox", "combobox" or "commandbutton", and a name containing
// "label_" is never such a control.
namespace Miscelleanous {

// The controls of `form`: named widgets other than the parts Qt builds inside its own
// widgets ("qt_" names, the scroll buttons of a page control's tabs) and pop-up windows.
QList<QWidget*> FormControls(const QWidget* form);

// Adds progress row `number` (from 2) below the form's "ProgressBar1"/"Label_Progress"
// pair: a bar named "ProgressBar<number>" and a label "Label<number>" captioned with
// the party name and ":", number - 1 rows lower; the form grows by one row. Returns the
// new bar, or nullptr when the form has no pattern bar.
QProgressBar* AddProgressBar(QWidget* form, int number, const QString& partyName);

// Records the geometry of the form and of each of its controls into `table`.
void StoreControlPositions(const QWidget* form, LayoutTable& table);

// Places every recorded control at its design geometry scaled by the ratio of the
// form's present size to its recorded one; column widths of list boxes scale with the
// width. Controls without an entry stay where they are.
void ResizeControlsProportionally(QWidget* form, const LayoutTable& table);

// Font size in points of the text boxes (all but "ComboBox_FontSizeTextBoxes"), of the
// list and combo boxes, and of the command buttons (all but
// "ComboBox_FontSizeCommandButtons"). A control too low for the size gets its height
// in points less a margin (6, for buttons 9); a size that would not be above 0 is not set.
void SetTextBoxFontSize(int size, QWidget* form);
void SetListBoxFontSize(int size, QWidget* form);
void SetCommandButtonFontSize(int size, QWidget* form);

// Gives a text control that holds text the focus and moves its caret to the start, so
// that it shows its beginning. An empty control is left alone.
void FocusAndScrollToTop(QWidget* control, QWidget* form);

// The number a text begins with, as the program's text-to-number conversion reads it: "."
// is the decimal point whatever the locale, blanks, tabs and line feeds are skipped, and
// reading stops at the first character that cannot continue the number; 0 when the text
// does not begin with one.
double LeadingNumber(const QString& text);

// Corrects the whole number typed into `control`: invalid input shows
// Miscellaneous/"InputNotValid" and sets `defaultValue`; a number below `minimum` becomes
// `minimum`; below a non-zero `warnBelow` it shows Miscellaneous/"VerySmall" and stays;
// above a non-zero `maximum` it becomes `maximum`. The number as read is written back,
// followed by `suffix`. Returns the control's text.
QString ValidateNumericInput(QLineEdit* control, int minimum, int maximum, int defaultValue, int warnBelow,
                             const QString& suffix);

// The number the text begins with ("." as decimal point, blanks skipped), rounded to a
// whole number (a half to the even neighbour); 0 when it begins with none.
qint32 LeadingWholeNumber(const QString& text);

} // namespace Miscelleanous
