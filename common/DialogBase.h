#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// What every dialog needs of the main window: to learn which dialog is open, so that a
// message from another program can close it first.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void SetCurrentDialogName(const QString& name) = 0;
};

// One caption of a dialog: the text of `Key` in `Group` of the text table, given to
// `Control` (the dialog itself takes it as its window title; a button or check box as its
// text; a label as its plain text; a group box as its title; a tab page as its tab text).
struct CaptionRow {
    QWidget* Control = nullptr;
    QString Group;
    QString Key;
};

// What every dialog of the program does the same way. A dialog:
//  - carries its form name as object name (the main window closes dialogs by that name);
//  - reports its name to the main window when it is shown, activated or resized;
//  - hands every key press in any of its controls to `CommonShortcuts` (F1 opens its help);
//  - presses the button that has the focus on Return, else its default button, if it has one;
//  - captions itself from its table of caption rows in `ChangeLang`;
//  - runs the work of its first activation once, after it is first shown.
// A subclass builds its controls, lists its caption rows, then calls `FinishControls()`.
class DialogBase : public QDialog {
    Q_OBJECT

public:
    // `helpName` is the help topic of the dialog ("Dialog_About"); `host` may be null.
    DialogBase(const QString& formName, const QString& helpName, DialogHost* host, QWidget* parent = nullptr);

    // Shows the dialog modally, owned by the window the user works in whatever parent it was made
    // with (Window::ExecOwned), and deletes it once it has closed; for dialogs made with new.
    int ShowModal();

    // Applies every caption row in `language`; a subclass with captions of other kinds
    // (composed texts, list headers) extends it and calls this first.
    virtual void ChangeLang(int& language);
    // The shared keys: F1 opens the dialog's help. A subclass with more keys extends it.
    virtual void CommonShortcuts(qint16 keyCode, qint16 shift);
    void CommandButton_Help_Click();

    // Every way of closing without the dialog's own work ends here (Esc, and the close box
    // through QDialog's close handling): the dialog asks first.
    void reject() override;
    // Closes the dialog without its work and without asking: for its cancel button, by which the
    // user has said so himself.
    void CloseUnasked() { QDialog::reject(); }

    DialogHost* Host() const { return m_host; }
    QString HelpName() const { return m_helpName; }

protected:
    void SetCaptionRows(QList<CaptionRow> rows) { m_captions = std::move(rows); }
    void AddCaptionRow(QWidget* control, const QString& group, const QString& key);
    // Forwards the key presses of every control that exists now to `CommonShortcuts` and
    // captions the dialog in the interface language. Call once the controls are built.
    void FinishControls();
    // The work of the first activation. It runs from the event loop right after the first
    // show, so it may close the dialog (a dialog closed while it is being shown would never
    // leave exec()).
    virtual void FirstActivation() {}
    // Tells the main window that this dialog is the open one.
    void ReportActive();
    // Asked before the dialog closes without doing its work (its cancel button aside): by Esc, by
    // the window's close box, or by a message from another program that closes the dialogs
    // blocking the main window. False keeps it open. A dialog that holds typed text asks the user
    // first; by default it closes.
    virtual bool UserForm_QueryClose() { return true; }
    // Esc runs `action` instead of closing the dialog: a cancel with work of its own. The close
    // box still only closes.
    void SetEscapeAction(std::function<void()> action) { m_escapeAction = std::move(action); }

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DialogHost* m_host;
    QString m_helpName;
    QList<CaptionRow> m_captions;
    bool m_activated = false;
    std::function<void()> m_escapeAction;
};

// Gives `text` to `control` as its caption, by the control's kind (see CaptionRow), shown as
// written: a label never renders it as markup, a window title keeps a "[*]" it holds.
void SetCaption(QWidget* control, const QString& text);

// `text` in the form in which a tooltip shows it as written. Qt renders a tooltip that looks
// like markup as rich text; texts of a shared language file must never be markup.
QString PlainToolTip(const QString& text);
