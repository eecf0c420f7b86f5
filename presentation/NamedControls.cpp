/*
 * Reads and writes the value of a widget regardless of its Qt class by trying each supported class
 * in turn with qobject_cast; unsupported widgets give empty values or stay unchanged. The list
 * helpers treat a QTreeWidget's top-level items and a QListWidget's items as rows. The geometry
 * helpers convert between pixels and points at 72 per inch, using the logical DPI times a
 * "pointScale" property set on the control's window by SetPointScale, so the scale should be set
 * before places are given in points. Captions from outside go through a RemoteCaption object kept
 * as the button's child, which elides them on the right and shows them again when the button is
 * resized or its font changes.
 */
#include "presentation/NamedControls.h"

#include "common/ListChoice.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/TextView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace NamedControls {

namespace {

constexpr double PointsPerInch = 72.0;
// What a button's frame and padding take of its width, in pixels, at the most.
constexpr int CaptionMargin = 16;
// Read from the control's top-level window, so every control of a window shares one scale.
const char* const PointScaleProperty = "pointScale";

// Pixels per inch of a screen of `dpi` as the control's window draws its points: larger by the
// scale the window declared.
double pixelsPerInch(const QWidget* control, int dpi) {
    // A missing property counts as 1.0. Example: 96 dpi and a scale of 1.25 give 120 pixels per
    // inch, so 72 points become 120 pixels.
    const QVariant scale = control->window()->property(PointScaleProperty);
    return dpi * (scale.isValid() ? scale.toDouble() : 1.0);
}

// An out-of-range row gives null, so callers treat a bad row as no item.
QTreeWidgetItem* treeRow(const QTreeWidget* tree, int row) {
    return row >= 0 && row < tree->topLevelItemCount() ? tree->topLevelItem(row) : nullptr;
}

// The object name lets Of find the helper already attached instead of adding a second filter.
const QString RemoteCaptionName = QStringLiteral("NamedControls_RemoteCaption");

// A button's caption from outside (a member's name), kept beside the button: the button shows its
// start and "…" where it is wider than the button may grow or is placed, never the middle Qt
// would show of a centred caption it cuts on both sides. Shown again whenever the button's width
// or font changes.
class RemoteCaption : public QObject {
public:
    // Parented to the button, so it is deleted with it.
    explicit RemoteCaption(QAbstractButton* button) : QObject(button), m_button(button) {
        setObjectName(RemoteCaptionName);
        button->installEventFilter(this);
    }

    // Only direct children are searched: each button keeps at most one helper, reused by every
    // later SetRemoteCaption.
    static RemoteCaption* Of(QAbstractButton* button) {
        if (auto* held = button->findChild<RemoteCaption*>(RemoteCaptionName, Qt::FindDirectChildrenOnly))
            return held;
        return new RemoteCaption(button);
    }

    void Set(const QString& line) {
        m_line = line;
        Show();
    }

protected:
    // Returns false, so the button still handles the event itself.
    bool eventFilter(QObject*, QEvent* event) override {
        // A caption the button was given otherwise since (the interface's) is not the name's.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::FontChange) &&
            m_button->text() == m_shown)
            Show();
        return false;
    }

private:
    // Example: with a width of 100 pixels the caption is elided to fit 84 pixels.
    void Show() {
        // A button that may grow only so far is as wide as that once its caption is long; one that
        // is placed keeps its width.
        const int width =
            m_button->maximumWidth() < QWIDGETSIZE_MAX ? m_button->maximumWidth() : m_button->width();
        // Elided before the ampersands are doubled, so the width is measured on the text as it is
        // drawn; "&&" shows a single "&" and creates no shortcut.
        QString caption = m_button->fontMetrics().elidedText(m_line, Qt::ElideRight, width - CaptionMargin);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The escaped form is what the button's text() returns, so the filter's comparison matches
        // it.
        m_shown = caption;
        if (caption != m_button->text())
            m_button->setText(caption);
    }

    QAbstractButton* m_button;
    QString m_line;
    // What the button was last given to show of it.
    QString m_shown;
};

} // namespace

// findChild searches all descendants and returns the first widget of that name; a null window
// gives null.
QWidget* Find(const QWidget* window, const QString& name) {
    if (window == nullptr)
        return nullptr;
    return window->findChild<QWidget*>(name);
}

// The first class that matches wins; edit boxes are read through ShownText::WholeText, labels as
// their raw text, and any other widget gives "".
QString Value(const QWidget* control) {
    if (auto* view = qobject_cast<const TextView*>(control))
        return view->Text();
    if (auto* lineEdit = qobject_cast<const QLineEdit*>(control))
        return ShownText::WholeText(lineEdit);
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return ShownText::WholeText(plain);
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return ShownText::WholeText(rich);
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

// Only line, plain-text and rich-text edits can be editable; labels, other widgets and null count
// as not editable.
bool Editable(const QWidget* control) {
    if (auto* lineEdit = qobject_cast<const QLineEdit*>(control))
        return !lineEdit->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return !rich->isReadOnly();
    return false;
}

void SetValue(QWidget* control, const QString& text) {
    if (auto* view = qobject_cast<TextView*>(control)) {
        view->SetContent(text);
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(control)) {
        // A box the member edits holds what he edited whole, longer than the 32,767 characters Qt
        // cuts a line at too; one that shows, within its bounds.
        if (lineEdit->isReadOnly())
            SetPlainTextWithinBounds(lineEdit, text);
        else
            SetWholeLine(lineEdit, text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        SetPlainTextWithinBounds(plain, text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        SetPlainTextWithinBounds(rich, text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // Plain text format, so markup in the text is shown as it is and not interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setText(ShownText::Line(text));
    }
}

// Buttons get the elided caption through their RemoteCaption, labels are set as in SetValue, and
// any other control is left as it is.
void SetRemoteCaption(QWidget* control, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        RemoteCaption::Of(button)->Set(ShownText::FieldLine(text));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(ShownText::Line(text));
    }
}

// A caption set through SetRemoteCaption comes back elided and with its ampersands doubled.
QString Caption(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

// Gives 0 for any other widget and for null.
int RowCount(const QWidget* list) {
    if (auto* tree = qobject_cast<const QTreeWidget*>(list))
        return tree->topLevelItemCount();
    if (auto* widget = qobject_cast<const QListWidget*>(list))
        return widget->count();
    return 0;
}

void Clear(QWidget* list) {
    if (auto* tree = qobject_cast<QTreeWidget*>(list))
        tree->clear();
    else if (auto* widget = qobject_cast<QListWidget*>(list))
        widget->clear();
}

// Every column goes through ShownText::FieldLine; a QListWidget gets only the first column, "" if
// none is given.
void AddRow(QWidget* list, const QStringList& columns) {
    QStringList shown;
    shown.reserve(columns.size());
    for (const QString& column : columns)
        shown << ShownText::FieldLine(column);
    if (auto* tree = qobject_cast<QTreeWidget*>(list))
        tree->addTopLevelItem(new QTreeWidgetItem(shown));
    else if (auto* widget = qobject_cast<QListWidget*>(list))
        widget->addItem(shown.value(0));
}

QString Cell(const QWidget* list, int row, int column) {
    if (auto* tree = qobject_cast<const QTreeWidget*>(list)) {
        const QTreeWidgetItem* item = treeRow(tree, row);
        return item ? item->text(column) : QString();
    }
    if (auto* widget = qobject_cast<const QListWidget*>(list)) {
        // A list widget has only column 0; any other column gives "".
        const QListWidgetItem* item = column == 0 ? widget->item(row) : nullptr;
        return item ? item->text() : QString();
    }
    return {};
}

int SelectedRow(const QWidget* list) {
    const auto* view = qobject_cast<const QAbstractItemView*>(list);
    // -1 for anything that is not an item view.
    return view != nullptr ? ListChoice::ChosenRow(view) : -1;
}

// A row out of range changes nothing; otherwise the row becomes current and selected.
void SelectRow(QWidget* list, int row) {
    if (auto* tree = qobject_cast<QTreeWidget*>(list)) {
        if (QTreeWidgetItem* item = treeRow(tree, row)) {
            tree->setCurrentItem(item);
            item->setSelected(true);
        }
    } else if (auto* widget = qobject_cast<QListWidget*>(list)) {
        if (row >= 0 && row < widget->count()) {
            widget->setCurrentRow(row);
            widget->item(row)->setSelected(true);
        }
    }
}

void SetPointScale(QWidget* window, double scale) {
    // Zero, negative, NaN and infinite scales are stored as 1.0.
    window->setProperty(PointScaleProperty, scale > 0 && std::isfinite(scale) ? scale : 1.0);
}

// Vertical values use the Y dpi. Example: 120 pixels at 96 dpi and scale 1 give 90 points.
double ToPoints(const QWidget* control, int pixels) {
    return pixels * PointsPerInch / pixelsPerInch(control, control->logicalDpiY());
}

int ToPixels(const QWidget* control, double points) {
    // std::lround rounds halves away from zero.
    return int(std::lround(points * pixelsPerInch(control, control->logicalDpiY()) / PointsPerInch));
}

double TopPoints(const QWidget* control) {
    return control ? ToPoints(control, control->y()) : 0;
}

double HeightPoints(const QWidget* control) {
    return control ? ToPoints(control, control->height()) : 0;
}

double WidthPoints(const QWidget* control) {
    // Widths use the X dpi, like SetLeftPoints and SetWidthPoints.
    return control ? control->width() * PointsPerInch / pixelsPerInch(control, control->logicalDpiX()) : 0;
}

void SetTopPoints(QWidget* control, double points) {
    if (control)
        control->move(control->x(), ToPixels(control, points));
}

void SetHeightPoints(QWidget* control, double points) {
    // Negative points are clamped to a height of 0.
    if (control)
        control->resize(control->width(), qMax(0, ToPixels(control, points)));
}

void SetLeftPoints(QWidget* control, double points) {
    if (control)
        control->move(
            int(std::lround(points * pixelsPerInch(control, control->logicalDpiX()) / PointsPerInch)),
            control->y());
}

void SetWidthPoints(QWidget* control, double points) {
    if (control)
        control->resize(qMax(0, int(std::lround(points * pixelsPerInch(control, control->logicalDpiX()) /
                                                PointsPerInch))),
                        control->height());
}

// Left, top, width, then height; each axis uses its own dpi.
void SetPlace(QWidget* control, const Place& place) {
    SetLeftPoints(control, place.left);
    SetTopPoints(control, place.top);
    SetWidthPoints(control, place.width);
    SetHeightPoints(control, place.height);
}

} // namespace NamedControls
