#include "common/DialogBase.h"

#include "common/Help.h"
#include "common/TextElements.h"
#include "common/Window.h"
#include "platform/UnbrokenRuns.h"
#include "platform/VirtualKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

DialogBase::DialogBase(const QString& formName, const QString& helpName, DialogHost* host, QWidget* parent)
    : QDialog(parent), m_host(host), m_helpName(helpName) {
    setObjectName(formName);
}

int DialogBase::ShowModal() {
    // A dialog belongs to the window it is opened from, whoever made it: the desktop keeps it above
    // that window through everything started from it, and places it over that window, on its screen.
    const int result = Window::ExecOwned(this);
    deleteLater();
    return result;
}

void DialogBase::ChangeLang(int& language) {
    for (const CaptionRow& row : m_captions)
        SetCaption(row.Control, TextElements::GetText(language, row.Group, row.Key));
}

void DialogBase::CommonShortcuts(qint16 keyCode, qint16 shift) {
    Q_UNUSED(shift);
    if (keyCode == VirtualKeys::F1)
        CommandButton_Help_Click();
}

void DialogBase::CommandButton_Help_Click() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), m_helpName);
}

void DialogBase::AddCaptionRow(QWidget* control, const QString& group, const QString& key) {
    m_captions.append({control, group, key});
}

void DialogBase::FinishControls() {
    // Return is the dialog's own rule (keyPressEvent). Left to Qt, a dialog without a default
    // button would take the first button of the tab order as its default, and a button that once
    // had the focus would stay the default after it: Return in a box would press a side button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    VirtualKeys::ForwardKeyDowns(this, [this](int keyCode, int shift) {
        CommonShortcuts(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
    });
    int language = TextElements::CurrentMenuLanguage();
    ChangeLang(language);
}

void DialogBase::ReportActive() {
    if (m_host != nullptr)
        m_host->SetCurrentDialogName(objectName());
}

void DialogBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ReportActive();
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, [this] { FirstActivation(); });
    }
}

void DialogBase::reject() {
    if (isVisible() && !UserForm_QueryClose())
        return;
    QDialog::reject();
}

void DialogBase::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ReportActive();
}

void DialogBase::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible())
        ReportActive();
}

void DialogBase::keyPressEvent(QKeyEvent* event) {
    if (m_escapeAction && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_escapeAction();
        return;
    }
    // Return and the keypad's Enter press the button that has the focus; elsewhere they go on to
    // QDialog, which presses the default button, if the dialog has one.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button != nullptr && button->window() == this && button->isEnabled()) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SetCaption(QWidget* control, const QString& given) {
    if (control == nullptr)
        return;
    // A caption may come from a language file: it is shown within the bounds of a line.
    const QString text = ShownText::Line(given);
    if (control->isWindow()) {
        // A lone "[*]" is Qt's placeholder for the modified mark; doubled it shows itself.
        control->setWindowTitle(QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // Captions are the program's texts, never markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(control->parentWidget())) {
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setTabText(tabs->indexOf(control), text);
    }
}

QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
