/*
 * Builds the content viewer dialog and handles its buttons and keys. The constructor sizes the
 * fonts and buttons from point measures and lays out the dialog. It then wires the buttons and the
 * box's mouse release, and sets the captions. OK writes the edited text back, either to `Header`
 * when `FromLocalizeEdit` is set or to `TextBox` when `EditMode` is set, before accepting. A click
 * in the box runs an action link only in a read-only viewer with `WithCommands` and a main window.
 * Esc presses the chosen escape button.
 */
#include "presentation/ShowContent.h"

#include "common/Miscelleanous.h"
#include "common/NamedControl.h"
#include "presentation/ContentViewer.h"
#include "presentation/NamedControls.h"
#include "presentation/TextView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Design size of the client area and of the buttons, in points.
constexpr double DesignWidth = 496;
// Each measure is in points and goes through `NamedControls::ToPixels` with this dialog, so sizes
// follow the screen's resolution.
constexpr double DesignHeight = 313;
constexpr double ButtonWidth = 78.8;
constexpr double HelpButtonWidth = 47.2;
constexpr double ButtonHeight = 22.5;
constexpr double ContentFontSize = 9.75;

} // namespace

ShowContent::ShowContent(DialogHost* host, PresentationWindow* main, QWidget* parent)
    : DialogBase(QStringLiteral("ShowContent"), QStringLiteral("Dialog_ShowContent"), host, parent),
      Label_Content(NamedControl<QLabel>(this, "Label_Content")),
      TextBox_Content(NamedControl<TextView>(this, "TextBox_Content")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")), m_main(main),
      m_escapeButton(CommandButton_Cancel) {
    // The caption is shown as plain text, so stored text is never read as markup.
    Label_Content->setTextFormat(Qt::PlainText);
    // Editable as designed; the openers lock it for showing.
    TextBox_Content->setReadOnly(false);
    // The `TextView` constructor made the box read-only and selectable only, so the interaction
    // flags must be reset along with the read-only flag.
    TextBox_Content->setTextInteractionFlags(Qt::TextEditorInteraction);
    QFont contentFont = TextBox_Content->font();
    contentFont.setPointSizeF(ContentFontSize);
    TextBox_Content->setFont(contentFont);
    // `TextView` ignores a plain Enter and leaves it to the window, so Enter in the box presses
    // OK.
    CommandButton_OK->setDefault(true);
    for (QPushButton* button : {CommandButton_Help, CommandButton_OK, CommandButton_Cancel})
        button->setMinimumHeight(NamedControls::ToPixels(this, ButtonHeight));
    CommandButton_Help->setMinimumWidth(NamedControls::ToPixels(this, HelpButtonWidth));
    CommandButton_OK->setMinimumWidth(NamedControls::ToPixels(this, ButtonWidth));
    CommandButton_Cancel->setMinimumWidth(NamedControls::ToPixels(this, ButtonWidth));

    // Help stays at the left; the stretch pushes OK and Cancel to the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Content);
    // Stretch factor 1 gives the text box all height gained when the dialog is resized.
    layout->addWidget(TextBox_Content, 1);
    layout->addLayout(buttons);
    resize(NamedControls::ToPixels(this, DesignWidth), NamedControls::ToPixels(this, DesignHeight));

    connect(CommandButton_OK, &QPushButton::clicked, this, &ShowContent::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &ShowContent::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &ShowContent::CommandButton_Help_Click);
    // The box's action ranges are dropped here, because the click handler always uses
    // `ContentCommands()`. The position may be -1 for a click on the note for a left-out part.
    connect(TextBox_Content, &TextView::MouseUp, this,
            [this](qint32 selectionStart, const Miscelleanous::TextCommands&) {
                TextBox_Content_MouseUp(selectionStart);
            });

    const QString dialogs = QStringLiteral("Dialogs");
    // The dialog's caption comes from its own group, and the three button captions from the shared
    // "Dialogs" group.
    SetCaptionRows({
        {this, QStringLiteral("Dialog_ShowContent"), QStringLiteral("Caption")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
    });
    FinishControls();
}

void ShowContent::ApplyViewerStyle() {
    setStyleSheet(
        QStringLiteral("ShowContent { background-color: rgb(255, 255, 204); }"
                       "QLabel#Label_Content { background-color: rgb(255, 255, 204);"
                       " color: rgb(153, 0, 0); font-weight: bold; }"
                       "QPushButton { background-color: rgb(188, 188, 137); font-weight: bold;"
                       " border: 1px solid rgb(128, 128, 90); border-radius: 2px; padding: 2px 8px; }"
                       "QPushButton:focus { border: 2px solid rgb(96, 96, 48); }"));
}

void ShowContent::CommandButton_OK_Click() {
    // The localisation editor case is tested first, so it overrides `EditMode`. A null `Header` or
    // a `TextBox` that no longer exists still closes the dialog with accept, writing nothing.
    if (FromLocalizeEdit) {
        if (Header != nullptr)
            *Header = TextBox_Content->Text();
    } else if (EditMode && TextBox) {
        NamedControls::SetValue(TextBox, TextBox_Content->Text());
    }
    accept();
}

void ShowContent::CommandButton_Cancel_Click() {
    reject();
}

void ShowContent::TextBox_Content_MouseUp(qint32 selectionStart) {
    // An editing dialog never runs links, even with `WithCommands` set.
    if (!EditMode && WithCommands && m_main != nullptr)
        Miscelleanous::ExecuteTextCommand(selectionStart, Miscelleanous::ContentCommands(), *m_main);
}

void ShowContent::FirstActivation() {
    Miscelleanous::FocusAndScrollToTop(TextBox_Content, this);
    TextBox_Content->setFocus();
    // The box is scrolled to its top, but focus ends on OK.
    CommandButton_OK->setFocus();
}

void ShowContent::keyPressEvent(QKeyEvent* event) {
    // Only Esc without modifiers is taken here. With no escape button, or a hidden one, Esc just
    // rejects.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_escapeButton != nullptr && m_escapeButton->isVisible())
            m_escapeButton->click();
        else
            reject();
        return;
    }
    DialogBase::keyPressEvent(event);
}
