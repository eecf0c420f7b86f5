#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;

// The platform's toolbar control as the browser toolbar builds it: buttons and
// separators from button descriptors, laid out left to right, with images from an image
// list. A click on a button sends WM_COMMAND with its command id to the window the
// toolbar notifies (its owner when it was made, wherever it is shown later); so do
// focus changes of the fields placed on it, with the field's notification code in the
// high word.
namespace Toolbar {

// Button states and styles of a descriptor.
constexpr quint8 StateEnabled = 0x04;
constexpr quint8 StylesSeparator = 0x01;
constexpr quint8 StyleAutoSize = 0x10;

// Notification codes of fields: a combo box's and an edit field's getting and losing
// the focus.
constexpr quint16 ComboSetFocus = 3;
constexpr quint16 ComboKillFocus = 4;
constexpr quint16 EditSetFocus = 256;
constexpr quint16 EditKillFocus = 512;

// One button as the toolbar takes it.
struct ButtonDescriptor {
    qint32 iBitmap = 0;   // image index; for a separator its width in pixels
    qint32 idCommand = 0; // sent with WM_COMMAND
    quint8 fsState = 0;
    quint8 fsStyle = 0;
    quintptr dwData = 0;
    QString text; // empty for separators
};

class ToolbarWindow : public QWidget {
    Q_OBJECT

public:
    // `notify` receives the toolbar's messages; `parent` holds it.
    ToolbarWindow(QWidget* notify, QWidget* parent, quint32 style);
    ~ToolbarWindow() override;

    quint32 Style() const { return m_style; }
    void SetButtonSize(QSize size);
    void SetImageList(const QList<QImage>& images);
    void SetExtendedStyle(quint32 style);
    quint32 ExtendedStyle() const { return m_extendedStyle; }
    // Appends the buttons in order; false when a descriptor names an image that is not there.
    bool AddButtons(const QList<ButtonDescriptor>& buttons);
    QList<ButtonDescriptor> Buttons() const { return m_descriptors; }
    // The rectangle of the button with that command id; an empty rectangle when there is none.
    QRect GetRect(qint32 commandId) const;
    // Draws the button pressed or released.
    void PressButton(qint32 commandId, bool pressed);
    // The button widget of a command id, for those that look at it.
    QToolButton* Button(qint32 commandId) const;

    // Reports the focus changes of a field placed on the toolbar to the notified
    // window, with the codes of a combo box or of an edit field.
    void WatchField(QWidget* field, quint16 controlId, bool isEditField);

    QSize sizeHint() const override;

private:
    void Layout();
    void OnFocusChanged(QWidget* old, QWidget* now);

    struct Field {
        QPointer<QWidget> widget;
        quint16 id;
        bool edit;
    };

    QPointer<QWidget> m_notify;
    quint32 m_style;
    quint32 m_extendedStyle = 0;
    QSize m_buttonSize{16, 16};
    QList<QImage> m_images;
    QList<ButtonDescriptor> m_descriptors;
    QList<QWidget*> m_items; // one per descriptor: a button or a spacer
    QList<Field> m_fields;
};

} // namespace Toolbar
