/*
 * Builds a fixed-height toolbar row from button descriptors: tool buttons and blank separators are
 * placed edge to edge, and clicks and focus moves in watched fields are sent to the notify widget
 * as WM_COMMAND messages through WindowMessages. m_descriptors and m_items are appended together,
 * so one index names the same entry in both, and lookups by command id rely on that pairing while
 * skipping separators. Images must be set before AddButtons, which checks every image index
 * against them. SetButtonSize lays the row out again but sets the icon size only of buttons added
 * after it.
 */
#include "platform/ToolbarWindow.h"

#include "platform/WindowMessages.h"

#include <QApplication>
#include <QToolButton>

namespace Toolbar {

namespace {

// Every item's height and the window's fixed height, in pixels.
constexpr int Height = 22;

// Holds when widget is field or one of its descendants; false when either is null, so focus
// arriving from or going to no widget counts as outside.
bool inside(const QWidget* widget, const QWidget* field) {
    return widget && field && (widget == field || field->isAncestorOf(widget));
}

} // namespace

ToolbarWindow::ToolbarWindow(QWidget* notify, QWidget* parent, quint32 style)
    : QWidget(parent), m_notify(notify), m_style(style) {
    setFixedHeight(Height);
    connect(qApp, &QApplication::focusChanged, this, &ToolbarWindow::OnFocusChanged);
}

// The focus leaves the toolbar's fields as QWidget deletes them, after this window is gone: it is
// no longer told.
ToolbarWindow::~ToolbarWindow() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void ToolbarWindow::SetButtonSize(QSize size) {
    m_buttonSize = size;
    Layout();
}

void ToolbarWindow::SetImageList(const QList<QImage>& images) {
    m_images = images;
}

void ToolbarWindow::SetExtendedStyle(quint32 style) {
    m_extendedStyle = style;
}

// The whole list is checked before anything is made, so one bad image index adds none of the
// buttons. For a separator iBitmap is its width: iBitmap 6 makes a blank 6 by 22 widget.
bool ToolbarWindow::AddButtons(const QList<ButtonDescriptor>& buttons) {
    for (const ButtonDescriptor& descriptor : buttons) {
        const bool separator = descriptor.fsStyle & StylesSeparator;
        if (!separator && (descriptor.iBitmap < 0 || descriptor.iBitmap >= m_images.size()))
            return false;
    }
    for (const ButtonDescriptor& descriptor : buttons) {
        QWidget* item = nullptr;
        if (descriptor.fsStyle & StylesSeparator) {
            item = new QWidget(this);
            item->setObjectName(QStringLiteral("Separator"));
            item->setFixedSize(descriptor.iBitmap, Height);
        } else {
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("Button_%1").arg(descriptor.idCommand));
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setIcon(QIcon(QPixmap::fromImage(m_images.at(descriptor.iBitmap))));
            button->setIconSize(m_buttonSize);
            // The access-key mark is shown by the host's own keys, not by a shortcut of the button.
            const QString text = QString(descriptor.text).remove(u'&');
            if (!text.isEmpty()) {
                button->setText(text);
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            button->setEnabled(descriptor.fsState & StateEnabled);
            const qint32 id = descriptor.idCommand;
            // The id is captured by value; only its low 16 bits are sent, with a zero code and
            // this window's handle as the sender.
            connect(button, &QToolButton::clicked, this, [this, id] {
                WindowMessages::SendMessage(m_notify, WindowMessages::WM_COMMAND,
                                            WindowMessages::MakeCommandParam(quint16(id), 0),
                                            qintptr(WindowMessages::HandleOf(this)));
            });
            item = button;
        }
        m_descriptors.append(descriptor);
        m_items.append(item);
        item->show();
    }
    Layout();
    return true;
}

// Separators keep the size set when they were made, and buttons take their size-hint width.
// Buttons 30 and 40 wide around a 6-wide separator sit at x 0, 30 and 36.
void ToolbarWindow::Layout() {
    int left = 0;
    for (QWidget* item : std::as_const(m_items)) {
        const QSize size =
            item->objectName() == u"Separator" ? item->size() : QSize(item->sizeHint().width(), Height);
        item->setGeometry(left, 0, size.width(), Height);
        left += size.width();
    }
    updateGeometry();
}

// The first button with the id wins; an empty rectangle means no such button. The rectangle is in
// this window's coordinates.
QRect ToolbarWindow::GetRect(qint32 commandId) const {
    for (qsizetype i = 0; i < m_descriptors.size(); ++i)
        if (m_descriptors.at(i).idCommand == commandId && !(m_descriptors.at(i).fsStyle & StylesSeparator))
            return m_items.at(i)->geometry();
    return {};
}

void ToolbarWindow::PressButton(qint32 commandId, bool pressed) {
    if (QToolButton* button = Button(commandId))
        button->setDown(pressed);
}

QToolButton* ToolbarWindow::Button(qint32 commandId) const {
    for (qsizetype i = 0; i < m_descriptors.size(); ++i)
        if (m_descriptors.at(i).idCommand == commandId && !(m_descriptors.at(i).fsStyle & StylesSeparator))
            return qobject_cast<QToolButton*>(m_items.at(i));
    return nullptr;
}

// Fields are not checked for repeats: a field watched twice reports each focus change twice.
void ToolbarWindow::WatchField(QWidget* field, quint16 controlId, bool isEditField) {
    m_fields.append({field, controlId, isEditField});
}

// Sums the items' current widths, so it matches the row only after Layout has placed them.
QSize ToolbarWindow::sizeHint() const {
    int width = 0;
    for (const QWidget* item : m_items)
        width += item->width();
    return {width, Height};
}

// A message goes out only when focus crosses a field's border, so moving between two children of
// one field sends nothing. Fields with a null widget are skipped.
void ToolbarWindow::OnFocusChanged(QWidget* old, QWidget* now) {
    for (const Field& field : std::as_const(m_fields)) {
        if (!field.widget)
            continue;
        const bool had = inside(old, field.widget);
        const bool has = inside(now, field.widget);
        if (had == has)
            continue;
        const quint16 code =
            field.edit ? (has ? EditSetFocus : EditKillFocus) : (has ? ComboSetFocus : ComboKillFocus);
        WindowMessages::SendMessage(m_notify, WindowMessages::WM_COMMAND,
                                    WindowMessages::MakeCommandParam(field.id, code),
                                    qintptr(WindowMessages::HandleOf(field.widget)));
    }
}

} // namespace Toolbar
