#pragma once

#include "common/DialogBase.h"

#include <QPointer>
#include <QString>

class PresentationWindow;
class QLabel;
class QPushButton;
class TextView;

// The content viewer: a caption line, one large text box and OK, Cancel and Help. It shows a
// text too long for its place, read-only (with or without the action links of the view it
// came from), or edits a text box's text or the localisation editor's header. Windows that
// open it directly set the members, the box's text and the captions themselves.
class ShowContent : public DialogBase {
    Q_OBJECT

public:
    // `main` runs the action links (WithCommands); it may be null for a viewer without links.
    ShowContent(DialogHost* host, PresentationWindow* main, QWidget* parent = nullptr);

    // The dialog edits the text of `TextBox`; OK (and Esc) write it back.
    bool EditMode = false;
    // A click in the content box runs the action link under the caret (ContentCommands()).
    bool WithCommands = false;
    QPointer<QWidget> TextBox;
    // The dialog edits the localisation editor's header `Header`; OK writes it back. It takes
    // precedence over EditMode.
    bool FromLocalizeEdit = false;
    QString* Header = nullptr;

    QLabel* Label_Content;
    TextView* TextBox_Content;
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;

    // Pale yellow with dark red caption and olive buttons, as the viewer's openers show it.
    void ApplyViewerStyle();
    // The button the Esc key presses: Cancel as designed; the openers make it OK.
    void SetEscapeButton(QPushButton* button) { m_escapeButton = button; }

    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();
    void TextBox_Content_MouseUp(qint32 selectionStart);

protected:
    void FirstActivation() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PresentationWindow* m_main;
    QPushButton* m_escapeButton = nullptr;
};
