#pragma once

#include "platform/DesktopServices.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

class QFont;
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

// The width `box` needs to show `text` whole, with its frame and margins.
int WholeTextWidth(const QLineEdit* box, const QString& text);

// Controls side by side on one line, left to right (hidden ones are left out): each control
// narrower than its text widens, and the boxes and buttons give up what they have beyond their own
// text, each in proportion to it; labels give nothing, so that the boxes stay in their column where
// they can. The line keeps its ends and the gaps between its controls. A control named `whole`
// shows its text whole even where that is not enough: the other boxes and buttons then give what
// it still lacks, the widest first, each keeping at least half of its width.
void FitLine(const QList<QWidget*>& controls, const QWidget* whole = nullptr);

// Buttons side by side in a row that spans `left` to `right` (pixels of their parent), `gap`
// apart: the shown ones share the whole row, hidden ones giving their room, each the width of its
// caption and a part of what is left in proportion to it. Where the captions do not fit in
// `font`, the row's type is made smaller, as far as they need and down to 6 points.
void FitRow(const QList<QWidget*>& buttons, int left, int right, int gap, const QFont& font);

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

// Tells the user in `language` that `target`, a file or a web address, could not be opened
// (Miscellaneous/"NotOpened", which names it), so that they can open it themselves.
void TellNotOpened(const QString& target, int language);

// Tells the user in `language` that `address`, handed on from outside (a page, another member's
// answer), was not opened because it is no address the program opens (Miscellaneous/
// "AddressRefused", which names it): user information before its host, a port that is no port,
// no host, or another kind of address.
void TellRefused(const QString& address, int language);

// What an opener (DesktopServices::OpenUrl, HelpViewer::HtmlHelp) runs when `target` did not
// open: TellNotOpened in `language`, naming a local file by its path and anything else by its
// address.
DesktopServices::Failed WhenNotOpened(const QUrl& target, int language);

// The number the text begins with ("." as decimal point, blanks skipped), rounded to a
// whole number (a half to the even neighbour); 0 when it begins with none.
qint32 LeadingWholeNumber(const QString& text);

} // namespace Miscelleanous
