#include "presentation/ContentViewer.h"

#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"
#include "transport/Internet.h"

#include <QLabel>
#include <QPushButton>
#include <QVariant>

namespace Miscelleanous {

namespace {

const char* const ViewKindProperty = "QuestionViewKind";

ShowContent* newViewer(DialogHost* host, PresentationWindow* main) {
    // Owned by the window the member works in, as every dialog is when it is shown.
    auto* viewer = new ShowContent(host, main, nullptr);
    viewer->ApplyViewerStyle();
    return viewer;
}

void showReadOnly(ShowContent* viewer, const QString& text, const QString& caption) {
    viewer->CommandButton_Cancel->setVisible(false);
    viewer->SetEscapeButton(viewer->CommandButton_OK);
    viewer->TextBox_Content->setReadOnly(true);
    viewer->TextBox_Content->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                     Qt::TextSelectableByKeyboard);
    viewer->TextBox_Content->SetContent(text);
    // A caption may hold a name from outside (a team's): shown as a caption shows it, "[*]" too.
    SetCaption(viewer, caption);
    SetCaption(viewer->Label_Content, caption + QLatin1Char(':'));
    viewer->ShowModal();
}

} // namespace

TextCommands& ContentCommands() {
    static TextCommands commands;
    return commands;
}

void ShowTextInContentDialog(const QString& Text, const QString& Caption, DialogHost* host) {
    ContentCommands() = TextCommands(2);
    ShowContent* viewer = newViewer(host, nullptr);
    viewer->CommandButton_OK->setDefault(true);
    showReadOnly(viewer, Text, Caption);
}

void ShowRichTextInContentDialog(const QString& Text, const QString& Caption, const TextCommands& Commands,
                                 PresentationWindow& main, DialogHost* host) {
    ContentCommands() = Commands;
    ShowContent* viewer = newViewer(host, &main);
    viewer->WithCommands = true;
    showReadOnly(viewer, Text, Caption);
}

void EditTextInContentDialog(QWidget* TextBox, const QString& Name, DialogHost* host) {
    // What the box does not let the member change (the answer the service accepted) the larger box
    // does not either: it shows it, and writes nothing back.
    if (!NamedControls::Editable(TextBox)) {
        // The field's label, without the colon the caption line adds.
        QString caption = Name.trimmed();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        ShowTextInContentDialog(NamedControls::Value(TextBox), caption, host);
        return;
    }
    ShowContent* viewer = newViewer(host, nullptr);
    // Esc keeps the edit, as OK does; only Cancel and the close box drop it.
    viewer->SetEscapeButton(viewer->CommandButton_OK);
    viewer->EditMode = true;
    viewer->TextBox_Content->SetContent(NamedControls::Value(TextBox));
    viewer->setWindowTitle(QStringLiteral("Edit textbox"));
    viewer->Label_Content->setText(QStringLiteral("Edit ") + Name);
    viewer->TextBox = TextBox;
    viewer->ShowModal();
}

QString EditHeaderInContentDialog(const QString& Caption, const QString& Label, const QString& Text,
                                  DialogHost* host) {
    QString header = Text;
    auto* viewer = new ShowContent(host, nullptr, nullptr);
    // The caption names the edited file.
    SetCaption(viewer->Label_Content, Label);
    SetCaption(viewer, Caption);
    viewer->TextBox_Content->SetContent(Text);
    viewer->FromLocalizeEdit = true;
    viewer->Header = &header;
    viewer->ShowModal();
    return header;
}

void OpenReferenceLink(const QString& Reference) {
    const QString address = Reference.trimmed();
    if (address.isEmpty() || !address.contains(QLatin1Char('.')))
        return;
    // A reference the opener refuses ("dict.example.org/x", a name before the host, a local path)
    // still looks like an address to the user: it is named as refused.
    if (Internet::OpenURL(address) == 0)
        TellRefused(address, TextElements::CurrentMenuLanguage());
}

void DeclareQuestionViewKind(QWidget* window, QuestionViewKind kind) {
    if (window != nullptr)
        window->setProperty(ViewKindProperty, qint32(kind));
}

qint32 GetQuestionViewKind(const QWidget* Dialog) {
    if (Dialog == nullptr)
        return HistoryQuestionDetailsView;
    const QVariant declared = Dialog->property(ViewKindProperty);
    if (declared.isValid())
        return declared.toInt();
    return dynamic_cast<const PresentationWindow*>(Dialog) != nullptr ? MainWindowView
                                                                      : HistoryQuestionDetailsView;
}

} // namespace Miscelleanous
