/*
 * Helpers that forms share: reading numbers out of typed text, listing a form's named controls,
 * and fitting controls to a form's present size, a font size or a line's width.
 * StoreControlPositions records the design geometry into a LayoutTable, and
 * ResizeControlsProportionally later scales every recorded control from that table. FormControls
 * is the one list of controls that the font, placement and layout helpers work on. LeadingNumber
 * feeds LeadingWholeNumber and ValidateNumericInput, and the latter reports bad input through
 * MsgBoxW in the menu language. The Tell… functions and WhenNotOpened report targets that could
 * not be opened or addresses that were refused.
 */
#include "common/Miscelleanous.h"

#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <cmath>
#include <limits>
#include <numeric>

namespace Miscelleanous {

namespace {

// Gap between two progress rows, in points.
constexpr double ProgressRowGap = 3.0;
// Converts between pixels and points through a widget's logical DPI: points = pixels * 72 / dpi,
// so 20 px at 96 dpi is 15 pt.
constexpr double PointsPerInch = 72.0;

// Only the object name is lowercased, so `kind` must be given in lower case. A name containing
// "label_" never matches, so "Label_TextBox" is not taken for a text box.
bool isNamedKind(const QWidget* control, QLatin1String kind) {
    const QString name = control->objectName().toLower();
    return name.contains(kind) && !name.contains(QLatin1String("label_"));
}

// The column header of a list box that shows columns, or nullptr.
QHeaderView* columnHeader(QWidget* control) {
    if (auto* tree = qobject_cast<QTreeView*>(control))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(control))
        return table->horizontalHeader();
    return nullptr;
}

// Each column's width is written as a number in the default locale plus " px" and joined with ';',
// e.g. "120 px;80 px". A view with one column or none gives an empty text, and
// ResizeControlsProportionally then leaves its columns alone.
QString columnWidthsOf(QWidget* control) {
    const QHeaderView* header = columnHeader(control);
    if (header == nullptr || header->count() <= 1)
        return {};
    QStringList widths;
    for (int column = 0; column < header->count(); ++column)
        widths.append(QLocale().toString(header->sectionSize(column)) + QStringLiteral(" px"));
    return widths.join(QLatin1Char(';'));
}

// Takes the first space-separated word of each ';' field as the width, read back in the same
// default locale it was written in. A field that does not read as a number leaves its column as it
// is. Only columns that are both recorded and present are resized.
void scaleColumnWidths(QWidget* control, const QString& recorded, float widthRatio) {
    QHeaderView* header = columnHeader(control);
    if (header == nullptr)
        return;
    const QString separator = QStringLiteral(";");
    const int columns = qMin(Variables::CountFields(recorded, separator), header->count());
    for (int column = 0; column < columns; ++column) {
        const QString field = Variables::GetField(recorded, column + 1, separator);
        bool ok = false;
        const float width = QLocale().toFloat(Variables::GetField(field, 1, QStringLiteral(" ")), &ok);
        if (ok)
            header->resizeSection(column, qRound(width * widthRatio));
    }
}

// Present size over recorded size, e.g. 600 / 400 = 1.5. A recorded size of zero or less, or a
// result that is not positive and finite, gives 1 so that controls keep their design geometry.
float ratio(int present, float recorded) {
    const float value = recorded > 0 ? float(present) / recorded : 0;
    return value > 0 && std::isfinite(value) ? value : 1.0f;
}

// Matches `kind` or, when given, `alsoKind`, and skips the control named `excluded`. A control
// shorter than size + margin points gets floor(height) − margin. Example: 20 px at 96 dpi is 15
// pt; with size 12 and margin 6, 15 < 18, so the font becomes 15 − 6 = 9 pt.
void setFontSizes(int size, QWidget* form, QLatin1String kind, QLatin1String alsoKind,
                  const QString& excluded, int margin) {
    if (form == nullptr)
        return;
    for (QWidget* control : FormControls(form)) {
        if (!(isNamedKind(control, kind) || (alsoKind.size() > 0 && isNamedKind(control, alsoKind))) ||
            control->objectName() == excluded)
            continue;
        const double heightInPoints = control->height() * PointsPerInch / control->logicalDpiY();
        const int fontSize = heightInPoints < size + margin ? int(std::floor(heightInPoints)) - margin : size;
        // A control too low for any text keeps its present size.
        if (fontSize <= 0)
            continue;
        QFont font = control->font();
        font.setPointSize(fontSize);
        control->setFont(font);
    }
}

// Widgets other than these four kinds give an empty text, so controlIsEmpty counts them as empty
// and FocusAndScrollToTop leaves them unfocused.
QString controlText(const QWidget* control) {
    if (auto* lineEdit = qobject_cast<const QLineEdit*>(control))
        return lineEdit->text();
    if (auto* textEdit = qobject_cast<const QTextEdit*>(control))
        return textEdit->toPlainText();
    if (auto* plainTextEdit = qobject_cast<const QPlainTextEdit*>(control))
        return plainTextEdit->toPlainText();
    if (auto* comboBox = qobject_cast<const QComboBox*>(control))
        return comboBox->currentText();
    return {};
}

// Asked of text views holding whole answers: the document answers without copying its text.
bool controlIsEmpty(const QWidget* control) {
    if (auto* textEdit = qobject_cast<const QTextEdit*>(control))
        return textEdit->document()->isEmpty();
    if (auto* plainTextEdit = qobject_cast<const QPlainTextEdit*>(control))
        return plainTextEdit->document()->isEmpty();
    return controlText(control).isEmpty();
}

// Moving the caret to the start brings the first line into view, but the document's
// top margin only shows when the view is scrolled all the way up.
void scrollToTop(QAbstractScrollArea* view) {
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

// Values beyond the qint32 range are clamped to its ends, e.g. 1e12 gives 2147483647. With the
// default rounding mode 2.5 gives 2 and 3.5 gives 4.
qint32 roundToInt32(double value) {
    const double rounded = std::nearbyint(value); // a half goes to the even neighbour
    return qint32(qBound(double(std::numeric_limits<qint32>::min()), rounded,
                         double(std::numeric_limits<qint32>::max())));
}

// Replaces {v1}, {v2}, … in the text under `key` with `values` in order, and shows it with the
// error title and a critical icon.
void showInputError(const QString& key, const QStringList& values) {
    const int language = TextElements::CurrentMenuLanguage();
    QString message = TextElements::GetText(language, QStringLiteral("Miscellaneous"), key);
    for (qsizetype i = 0; i < values.size(); ++i)
        message.replace(QStringLiteral("{v%1}").arg(i + 1), values[i]);
    MessageBoxUnicode::MsgBoxW(message, MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

// The controls the form places by geometry; a layout manager places the others.
QList<QWidget*> placedControls(const QWidget* form) {
    // A control whose parent has a layout is left out: its layout sets its geometry, and a
    // recorded rectangle applied on top would fight it.
    QList<QWidget*> controls = FormControls(form);
    controls.removeIf([](const QWidget* control) {
        const QWidget* parent = control->parentWidget();
        return parent != nullptr && parent->layout() != nullptr;
    });
    return controls;
}

// The width a control of a line needs for its text; an empty box keeps room for a short value.
int neededWidth(const QWidget* control) {
    // For a label, the text's advance plus whatever its frame and margins take beyond the contents
    // rectangle. Any other widget kind needs 0, so FitLine counts its whole width as spare.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->fontMetrics().horizontalAdvance(label->text()) + label->width() -
               label->contentsRect().width();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return qMax(WholeTextWidth(box, box->text()), WholeTextWidth(box, QStringLiteral("0000")));
    // A button draws its caption inside its frame, with a pixel to spare either side.
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->fontMetrics().horizontalAdvance(button->text()) +
               2 * (button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 1);
    return 0;
}

// The shares of `total` for parts in proportion to `weights`, the remainders a pixel each to the
// first that can take them, none beyond its weight.
QList<int> proportionalShares(const QList<int>& weights, int total) {
    // The product is taken in 64 bits so weight × total cannot overflow. Example: weights {3,2}
    // with total 4 give floors {2,1}; the one remaining pixel goes to the first part, whose share
    // 2 is below its weight 3, so the result is {3,1}. Remainders are given in one pass, a pixel
    // at most per part, so when total exceeds the sum of weights some pixels may stay ungiven.
    qint64 whole = 0;
    for (int weight : weights)
        whole += weight;
    QList<int> shares;
    int given = 0;
    for (int weight : weights) {
        shares.append(whole > 0 ? int(qint64(weight) * total / whole) : 0);
        given += shares.last();
    }
    for (qsizetype i = 0; i < shares.size() && given < total; ++i)
        if (shares[i] < weights[i]) {
            ++shares[i];
            ++given;
        }
    return shares;
}
} // namespace

// Blanks, tabs and line feeds are skipped wherever they stand, so "1 2" reads as 12. A sign is
// taken only first or right after the exponent, and only one point before any exponent. e, E, d or
// D after digits becomes the exponent. Only ASCII digits count, and the first other character ends
// the number. Example: "  -3.5d2kg" builds "-3.5e2", which gives −350.
double LeadingNumber(const QString& text) {
    QString number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        const bool signMayFollow = number.isEmpty() || number.back() == u'e';
        if (c.isDigit() && c.unicode() < 128) {
            (exponent ? exponentDigits : digits) = true;
        } else if (c == u'+' || c == u'-') {
            if (!signMayFollow)
                break;
        } else if (c == u'.' && !point && !exponent) {
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            exponent = true;
            number.append(u'e');
            continue;
        } else {
            break;
        }
        number.append(c);
    }
    // No digits at all, as in "", "-" or ".", gives 0.
    if (!digits)
        return 0;
    // An exponent marker with no digits after it is dropped with anything that follows it: "12e"
    // and "12e-" both read as 12.
    if (exponent && !exponentDigits)
        number = number.left(number.indexOf(u'e'));
    return number.toDouble();
}

// Searches descendants at every depth and keeps only those with a name that does not start with
// "qt_" and that are not windows of their own. Unnamed widgets are never listed.
QList<QWidget*> FormControls(const QWidget* form) {
    QList<QWidget*> controls;
    if (form == nullptr)
        return controls;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // A tab row names its own scroll buttons; they are parts of the page control.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !widget->isWindow() &&
            qobject_cast<const QTabBar*>(widget->parentWidget()) == nullptr)
            controls.append(widget);
    }
    return controls;
}

// Bar n copies ProgressBar1 moved down (n − 1) steps; a step is the pattern's height plus a 3 pt
// gap. Example: height 20 at 96 dpi gives a gap of 4 px, a step of 24 px, and an offset of 48 px
// for bar 3. Returns nullptr when the form or the pattern bar is missing.
QProgressBar* AddProgressBar(QWidget* form, int number, const QString& partyName) {
    if (form == nullptr)
        return nullptr;
    const auto* patternBar = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    if (patternBar == nullptr)
        return nullptr;
    const int step = patternBar->height() + qRound(ProgressRowGap * form->logicalDpiY() / PointsPerInch);
    const int offset = step * (number - 1);

    // Each call makes the form one step taller whatever `number` is, raising its maximum height
    // first when it would cap the new height.
    const int height = form->height() + step;
    if (form->maximumHeight() < height)
        form->setMaximumHeight(height);
    form->resize(form->width(), height);

    auto* bar = new QProgressBar(patternBar->parentWidget());
    bar->setObjectName(QStringLiteral("ProgressBar%1").arg(number));
    bar->setRange(patternBar->minimum(), patternBar->maximum());
    bar->setTextVisible(patternBar->isTextVisible());
    bar->setOrientation(patternBar->orientation());
    bar->setInvertedAppearance(patternBar->invertedAppearance());
    bar->setFormat(patternBar->format());
    bar->setAlignment(patternBar->alignment());
    bar->setGeometry(patternBar->geometry().translated(0, offset));
    bar->setValue(0);
    bar->show();

    // The party's label is added only when the form has a Label_Progress to copy. Its text is
    // shown as plain text with the first letter capitalized and a colon after it.
    if (const auto* patternLabel = form->findChild<QLabel*>(QStringLiteral("Label_Progress"))) {
        auto* label = new QLabel(patternLabel->parentWidget());
        label->setObjectName(QStringLiteral("Label%1").arg(number));
        label->setText(StringsFunctions::CapitalizeFirst(partyName) + QLatin1Char(':'));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(patternLabel->geometry().translated(0, offset));
        label->setFrameStyle(patternLabel->frameStyle());
        label->setAlignment(patternLabel->alignment());
        label->setAutoFillBackground(patternLabel->autoFillBackground());
        label->setPalette(patternLabel->palette());
        label->setFont(patternLabel->font());
        label->show();
    }
    return bar;
}

// Entry 0 holds the form's own geometry, the base for the ratios. Entries from 1 on hold each
// control placed by geometry, with a guarded pointer to it. Column widths are recorded only for
// controls whose name contains "listbox".
void StoreControlPositions(const QWidget* form, LayoutTable& table) {
    table.clear();
    if (form == nullptr)
        return;
    const QList<QWidget*> controls = placedControls(form);
    table.resize(controls.size() + 1);
    const auto record = [](const QWidget* widget, ControlLayout& entry) {
        entry.Left = float(widget->x());
        entry.Top = float(widget->y());
        entry.Height = float(widget->height());
        entry.Width = float(widget->width());
    };
    record(form, table[0]);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        record(controls[i], table[i + 1]);
        table[i + 1].Control = controls[i];
        if (isNamedKind(controls[i], QLatin1String("listbox")))
            table[i + 1].ColumnWidths = columnWidthsOf(controls[i]);
    }
}

// Each control is placed from its recorded rectangle times the present/recorded form ratios.
// Example: a form designed 400 wide and now 600 wide puts a control designed at left 10, width 100
// at left 15, width 150.
void ResizeControlsProportionally(QWidget* form, const LayoutTable& table) {
    if (form == nullptr || table.isEmpty())
        return;
    const float heightRatio = ratio(form->height(), table[0].Height);
    const float widthRatio = ratio(form->width(), table[0].Width);
    // Always from the design geometry, so that repeated resizing accumulates no
    // rounding. (Qt's list views have no integral height to switch off meanwhile.)
    for (qsizetype i = 0; i + 1 < table.size(); ++i) {
        const ControlLayout& entry = table[i + 1];
        // A control that is gone has nothing to place.
        QWidget* control = entry.Control.data();
        if (control == nullptr)
            continue;
        control->setGeometry(qRound(widthRatio * entry.Left), qRound(heightRatio * entry.Top),
                             qRound(widthRatio * entry.Width), qRound(heightRatio * entry.Height));
        if (!entry.ColumnWidths.isEmpty())
            scaleColumnWidths(control, entry.ColumnWidths, widthRatio);
    }
}

// The ComboBox_FontSizeTextBoxes name also contains "textbox", so it is excluded by name and keeps
// its font. Text boxes keep 6 pt of their height free of text.
void SetTextBoxFontSize(int size, QWidget* form) {
    setFontSizes(size, form, QLatin1String("textbox"), QLatin1String(),
                 QStringLiteral("ComboBox_FontSizeTextBoxes"), 6);
}

// List boxes and combo boxes get the same size, with the same 6 pt kept free.
void SetListBoxFontSize(int size, QWidget* form) {
    setFontSizes(size, form, QLatin1String("listbox"), QLatin1String("combobox"), QString(), 6);
}

// Command buttons keep 9 pt free, and the combo box that chooses their size is excluded because
// its name contains "commandbutton".
void SetCommandButtonFontSize(int size, QWidget* form) {
    setFontSizes(size, form, QLatin1String("commandbutton"), QLatin1String(),
                 QStringLiteral("ComboBox_FontSizeCommandButtons"), 9);
}

// Asks the style for the full width of a line edit whose contents are the text plus its inner
// margins, counting the frame only when the box has one.
int WholeTextWidth(const QLineEdit* box, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    // The line edit keeps two pixels either side of its text, and one for the caret and one for
    // rounding the text's width.
    const QMargins margins = box->textMargins() + box->contentsMargins();
    const int contents =
        box->fontMetrics().horizontalAdvance(text) + 2 * 2 + 2 + margins.left() + margins.right();
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, box->height()), box)
        .width();
}

// Keeps the line's total width: pixels move from non-label controls wider than they need to
// controls too narrow, in proportion, at most as many as are both lacking and spare. Example: a
// label needing 80 at 60 and an edit needing 40 at 100 move 20 pixels, leaving both 80 wide.
// Hidden and null controls take no part.
void FitLine(const QList<QWidget*>& controls, const QWidget* whole) {
    QList<QWidget*> line;
    for (QWidget* control : controls)
        if (control != nullptr && !control->isHidden())
            line.append(control);
    QList<int> widths, lacking, spare;
    int deficit = 0, spared = 0;
    for (const QWidget* control : line) {
        const int needed = neededWidth(control);
        widths.append(control->width());
        lacking.append(qMax(0, needed - control->width()));
        spare.append(qobject_cast<const QLabel*>(control) ? 0 : qMax(0, control->width() - needed));
        deficit += lacking.last();
        spared += spare.last();
    }
    const int moved = qMin(deficit, spared);
    const QList<int> grown = proportionalShares(lacking, moved);
    const QList<int> given = proportionalShares(spare, moved);
    for (qsizetype i = 0; i < line.size(); ++i)
        widths[i] += grown[i] - given[i];
    const qsizetype first = line.indexOf(whole);
    if (first >= 0) {
        // The widest give first, a pixel at a time, so that the narrow ones keep their short texts.
        QList<int> floors;
        for (qsizetype i = 0; i < line.size(); ++i)
            floors.append(qobject_cast<const QLabel*>(line[i]) ? widths[i] : widths[i] / 2);
        // At most one pixel moves per turn, and the loop ends once `whole` has what it needs or
        // nothing may give more.
        for (int still = neededWidth(whole) - widths[first]; still > 0; --still) {
            qsizetype widest = -1;
            for (qsizetype i = 0; i < line.size(); ++i)
                if (i != first && widths[i] > floors[i] && (widest < 0 || widths[i] > widths[widest]))
                    widest = i;
            if (widest < 0)
                break;
            --widths[widest];
            ++widths[first];
        }
    }
    // Laid out from the first control's x. Each gap is measured before the control beside it
    // moves, so the gaps between controls stay as they were.
    int x = line.isEmpty() ? 0 : line.first()->x();
    for (qsizetype i = 0; i < line.size(); ++i) {
        QWidget* control = line[i];
        const int gap = i + 1 < line.size() ? line[i + 1]->x() - control->geometry().right() - 1 : 0;
        control->setGeometry(x, control->y(), widths[i], control->height());
        x += widths[i] + gap;
    }
}

// The font shrinks in half-point steps, not below 6 pt, until the needed widths fit `room`. The
// room left over is shared in proportion to those widths, and the last shown button runs to
// `right`, taking any ungiven pixels. Example: left 0, right 310, gap 10 and needs {100,50} give
// widths 200 and 100.
void FitRow(const QList<QWidget*>& buttons, int left, int right, int gap, const QFont& font) {
    constexpr double SmallestPoints = 6;
    QList<QWidget*> shown;
    for (QWidget* button : buttons)
        if (button != nullptr && !button->isHidden())
            shown.append(button);
    const int room = right - left - gap * int(qMax<qsizetype>(0, shown.size() - 1));
    const auto needs = [&shown] {
        QList<int> widths;
        for (const QWidget* button : shown)
            widths.append(neededWidth(button));
        return widths;
    };
    // Every button of the row keeps the row's one type, the hidden ones for when they are shown.
    const auto setRowFont = [&buttons](const QFont& rowFont) {
        for (QWidget* button : buttons)
            if (button != nullptr)
                button->setFont(rowFont);
    };
    QFont rowFont = font;
    setRowFont(rowFont);
    if (shown.isEmpty())
        return;
    QList<int> widths = needs();
    while (std::accumulate(widths.cbegin(), widths.cend(), 0) > room &&
           rowFont.pointSizeF() - 0.5 >= SmallestPoints) {
        rowFont.setPointSizeF(rowFont.pointSizeF() - 0.5);
        setRowFont(rowFont);
        widths = needs();
    }
    const QList<int> extra =
        proportionalShares(widths, qMax(0, room - std::accumulate(widths.cbegin(), widths.cend(), 0)));
    int x = left;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int width = i + 1 < shown.size() ? widths[i] + extra[i] : right - x;
        shown[i]->setGeometry(x, shown[i]->y(), width, shown[i]->height());
        x += width + gap;
    }
}

void FocusAndScrollToTop(QWidget* control, QWidget*) {
    // Empty or null controls keep the focus where it is.
    if (control == nullptr || controlIsEmpty(control))
        return;
    control->setFocus();
    // The caret is moved directly rather than by a Ctrl+Home keystroke, so the box
    // shows its beginning also while its window is not the active one.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(control)) {
        lineEdit->setCursorPosition(0);
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(control)) {
        textEdit->moveCursor(QTextCursor::Start);
        scrollToTop(textEdit);
    } else if (auto* plainTextEdit = qobject_cast<QPlainTextEdit*>(control)) {
        plainTextEdit->moveCursor(QTextCursor::Start);
        scrollToTop(plainTextEdit);
    }
}

qint32 LeadingWholeNumber(const QString& text) {
    // Example: "12.5 px" reads 12.5 and rounds to 12.
    return roundToInt32(LeadingNumber(text));
}

// The whole text is first read as a number in the default locale, so "1,5" reads as 1.5 where the
// comma is the decimal sign; otherwise its leading number is taken. Example with minimum 1,
// maximum 100 and default 10: "abc" shows an error and becomes "10", "250px" becomes "100", and
// "0" becomes "1" with no message. A maximum of 0 sets no upper cap.
QString ValidateNumericInput(QLineEdit* control, int minimum, int maximum, int defaultValue, int warnBelow,
                             const QString& suffix) {
    if (control == nullptr)
        return {};
    const QString text = control->text();
    bool converted = false;
    double number = QLocale().toDouble(text, &converted);
    // "nan" and "inf" read as numbers in the locale but are no whole number.
    converted = converted && std::isfinite(number);
    if (!converted)
        number = LeadingNumber(text);
    const qint32 value = roundToInt32(number);

    // A text that could not be read and gives 0 counts as no number unless it starts with '0'. The
    // message fills {v1}–{v3} with the minimum, maximum and default.
    if (!converted && value == 0 && !text.startsWith(QLatin1Char('0'))) {
        showInputError(QStringLiteral("InputNotValid"),
                       {QString::number(minimum), QString::number(maximum), QString::number(defaultValue)});
        control->setText(QString::number(defaultValue));
    } else if (value < minimum) {
        control->setText(QString::number(minimum));
    } else if (warnBelow != 0 && value < warnBelow) {
        showInputError(QStringLiteral("VerySmall"), {QString::number(warnBelow)});
        control->setText(QString::number(value));
    } else {
        control->setText(QString::number(maximum != 0 && value > maximum ? maximum : value));
    }
    // The suffix is added in every case, and the returned text is what the box finally holds.
    control->setText(control->text() + suffix);
    return control->text();
}

// What was not opened, an address another member wrote among them, is a field of the message's line.
void TellNotOpened(const QString& target, int language) {
    MessageBoxUnicode::MsgBoxW(
        TextElements::GetText(language, QStringLiteral("Miscellaneous"), QStringLiteral("NotOpened"))
            .replace(QStringLiteral("{v1}"), ShownText::FieldLine(target)),
        MessageBoxUnicode::Exclamation, TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

// Shows the AddressRefused text with {v1} replaced by the address as a field line, under the
// information title with an exclamation icon.
void TellRefused(const QString& address, int language) {
    MessageBoxUnicode::MsgBoxW(
        TextElements::GetText(language, QStringLiteral("Miscellaneous"), QStringLiteral("AddressRefused"))
            .replace(QStringLiteral("{v1}"), ShownText::FieldLine(address)),
        MessageBoxUnicode::Exclamation, TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

// Local files are named by their path with the platform's separators, anything else by its full
// URL. The returned callback holds its own copy of that name and of the language, so it can run
// after the caller's values are gone.
DesktopServices::Failed WhenNotOpened(const QUrl& target, int language) {
    const QString named =
        target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile()) : target.toString();
    return [named, language] { TellNotOpened(named, language); };
}

} // namespace Miscelleanous
