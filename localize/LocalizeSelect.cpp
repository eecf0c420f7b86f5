/*
 * Lists the available languages and manages their files in the language folder. The first two rows
 * are built-in languages, marked with an appended text; each later row is a file named after its
 * entry plus ".lng". The user can open a file in the LocalizeEdit editor, create one from a fresh
 * text table, save any entry under a chosen name, or delete a file. Edit and Delete refuse the
 * built-in rows, while Save as writes their loaded table. After each change the list is refilled
 * and the affected file chosen again by canonical path. Messages come from the
 * Dialog_LocalizeAdmin group in the current menu language.
 */
#include "localize/LocalizeSelect.h"

#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/Systemdialoge.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "common/Window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("Dialog_LocalizeAdmin");

// Looks up `key` in this dialog's group, in the current menu language.
QString adminText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QString::fromLatin1(key));
}

// The name typed or chosen, with ".lng" unless it already ends so (compared with case).
QString withLngExtension(const QString& name) {
    // Examples: "German" becomes "German.lng" and "x.lng" stays as it is. "x.LNG" becomes
    // "x.LNG.lng", because the comparison is case-sensitive.
    return Variables::TextAfterLast(name, QStringLiteral(".")) == u"lng" ? name
                                                                         : name + QStringLiteral(".lng");
}

// A new language file goes into the language folder and is listed from there: its name names a
// file of that folder, neither a folder of its own nor a hidden file, which the list leaves out.
bool isPlainFileName(const QString& name) {
    // A leading dot, or a slash of either kind, rules the name out. For example, "a/b" is refused,
    // and so is "../x" by its dot.
    return !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\');
}

// Both files must exist. Canonical paths resolve links and ".." parts, so two spellings of one
// file compare equal, while a missing file never matches.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

} // namespace

LocalizeSelect::LocalizeSelect(DialogHost* host, HeaderEditor headerEditor, QWidget* parent)
    : DialogBase(QStringLiteral("LocalizeSelect"), QStringLiteral("Dialog_LocalizeAdmin"), host, parent),
      Label_Available(NamedControl<QLabel>(this, "Label_Available")),
      ListBox_Available(NamedControl<QListWidget>(this, "ListBox_Available")),
      CommandButton_Edit(NamedControl<QPushButton>(this, "CommandButton_Edit")),
      CommandButton_New(NamedControl<QPushButton>(this, "CommandButton_New")),
      CommandButton_SaveAs(NamedControl<QPushButton>(this, "CommandButton_SaveAs")),
      CommandButton_Delete(NamedControl<QPushButton>(this, "CommandButton_Delete")),
      CommandButton_Close(NamedControl<QPushButton>(this, "CommandButton_Close")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      m_headerEditor(std::move(headerEditor)) {
    // The list fills the left column with a stretch of 1; the buttons stack on the right, with
    // Help and Close pushed to the bottom.
    auto* list = new QVBoxLayout;
    list->addWidget(Label_Available);
    list->addWidget(ListBox_Available);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CommandButton_Edit);
    buttons->addWidget(CommandButton_New);
    buttons->addWidget(CommandButton_SaveAs);
    buttons->addWidget(CommandButton_Delete);
    buttons->addStretch();
    buttons->addWidget(CommandButton_Help);
    buttons->addWidget(CommandButton_Close);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
    resize(440, 320);

    // Edit and Delete take the file of the chosen entry, Save as its language: none is offered for
    // a row whose choice was taken away, nor Edit and Delete for a built-in language.
    ListChoice::EnableWhileChosen(ListBox_Available, {CommandButton_Edit, CommandButton_Delete},
                                  [](int row) { return row > 1; });
    // Save as is offered for any chosen row, the built-in ones included.
    ListChoice::EnableWhileChosen(ListBox_Available, {CommandButton_SaveAs});
    connect(ListBox_Available, &QListWidget::itemDoubleClicked, this,
            &LocalizeSelect::ListBox_Available_DblClick);
    connect(CommandButton_Edit, &QPushButton::clicked, this, &LocalizeSelect::CommandButton_Edit_Click);
    connect(CommandButton_New, &QPushButton::clicked, this, &LocalizeSelect::CommandButton_New_Click);
    connect(CommandButton_SaveAs, &QPushButton::clicked, this, &LocalizeSelect::CommandButton_SaveAs_Click);
    connect(CommandButton_Delete, &QPushButton::clicked, this, &LocalizeSelect::CommandButton_Delete_Click);
    connect(CommandButton_Close, &QPushButton::clicked, this, &LocalizeSelect::CommandButton_Close_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &LocalizeSelect::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {CommandButton_Close, dialogs, QStringLiteral("Button_Close")},
        {CommandButton_Edit, Group, QStringLiteral("Button_Edit")},
        {CommandButton_Delete, dialogs, QStringLiteral("Button_Delete")},
        {CommandButton_New, dialogs, QStringLiteral("Button_Create")},
        {CommandButton_SaveAs, Group, QStringLiteral("Button_SaveAs")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {Label_Available, Group, QStringLiteral("Label_Available")},
    });
    // The list is filled last; GetAvailableLangs chooses row 0.
    FinishControls();
    GetAvailableLangs();
}

// Rows 0 and 1 are the built-in languages and get " " plus the "BuiltIn" text appended. The loop
// guards a list shorter than two rows.
void LocalizeSelect::GetAvailableLangs() {
    TextElements::FillMenuLanguageList(TextElements::CurrentMenuLanguage(), ListBox_Available);
    const QString builtIn = u' ' + adminText("BuiltIn");
    for (int row = 0; row < 2 && row < ListBox_Available->count(); ++row) {
        QListWidgetItem* item = ListBox_Available->item(row);
        item->setText(item->text() + builtIn);
    }
    ListBox_Available->setCurrentRow(0);
}

// Rows 0 and 1, or no choice at all, are ignored; any other row acts as if Edit were pressed.
void LocalizeSelect::ListBox_Available_DblClick() {
    if (ListChoice::ChosenRow(ListBox_Available) <= 1)
        return;
    CommandButton_Edit->setFocus();
    CommandButton_Edit_Click();
}

// The entry's shown text is the file's base name. Rows 0 and 1 carry the appended built-in text,
// so callers pass only rows from 2 on.
QString LocalizeSelect::fileOfEntry(int position) const {
    return TextElements::GetLanguageFilesDir() + u'/' + ListBox_Available->item(position)->text() +
           QStringLiteral(".lng");
}

// Asks with No as the default button and records the answer. Only Yes returns true; No and Cancel
// both refuse.
bool LocalizeSelect::confirmed(const char* key) {
    QString& message = TextElements::MessageText();
    message = adminText(key);
    const int answer = MessageBoxUnicode::MsgBoxW(
        message,
        MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question | MessageBoxUnicode::DefaultButton2,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, TextElements::CurrentMenuLanguage()));
    MessageBoxUnicode::SetMessageAnswer(static_cast<qint16>(answer));
    return answer == MessageBoxUnicode::IdYes;
}

// When the file is not listed, `otherwise` is chosen if it is a valid row. Otherwise row 0 stays
// chosen from the refill, as when -1 is passed.
void LocalizeSelect::refillAndSelect(const QString& file, int otherwise) {
    GetAvailableLangs();
    // The entries are sorted by name: the file is found by what it is, not by where it lands.
    for (int row = 2; row < ListBox_Available->count(); ++row) {
        if (sameFile(fileOfEntry(row), file)) {
            ListBox_Available->setCurrentRow(row);
            return;
        }
    }
    if (otherwise >= 0 && otherwise < ListBox_Available->count())
        ListBox_Available->setCurrentRow(otherwise);
}

// An entry whose file has gone, or that names a folder, opens nothing.
void LocalizeSelect::CommandButton_Edit_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Available);
    // The built-in languages have no file to edit.
    if (row <= 1)
        return;
    const QString path = fileOfEntry(row);
    if (!QFileInfo(path).isFile())
        return;
    auto* editor = new LocalizeEdit(Host(), m_headerEditor, this);
    // The path must be set before showing, since the editor reads the file at its first
    // activation.
    editor->FilePath = path;
    editor->ShowModal();
}

// The name is trimmed, and an empty name or Cancel creates nothing.
void LocalizeSelect::CommandButton_New_Click() {
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("InputBox"));
    input.setWindowTitle(adminText("NewNameTitle"));
    input.setLabelText(adminText("NewName"));
    // A language file's prompt is shown as written, never read as markup.
    if (auto* label = input.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    input.setTextValue(QString());
    if (Window::ExecOwned(&input) != QDialog::Accepted)
        return;
    const QString name = input.textValue().trimmed();
    if (name.isEmpty())
        return;
    if (!isPlainFileName(name)) {
        const int language = TextElements::CurrentMenuLanguage();
        // "{v1}" in the message text is replaced by the refused name.
        TextElements::MessageText() = adminText("NameNotPlain").replace(QStringLiteral("{v1}"), name);
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // The folder is created if needed before the path into it is built.
    TextElements::EnsureLanguageFilesDir();
    const QString path = TextElements::GetLanguageFilesDir() + u'/' + withLngExtension(name);
    // A replaced file is written whole or not at all, so the old one is never deleted first.
    if (QFileInfo::exists(path) && !confirmed("OverwriteFile"))
        return;
    // A fresh table is written with an empty header.
    TextTable table;
    TextElements::NewTextElementTable(table);
    QString header;
    // The row chosen before the write is taken first, because the refill replaces the list.
    const int before = ListChoice::ChosenRow(ListBox_Available);
    TextElements::WriteLanguageFile(TextElements::CurrentMenuLanguage(), path, table, header, 0);
    refillAndSelect(path, before);
}

// Nothing happens when no row is chosen. The save dialog proposes the entry's name in the language
// folder.
void LocalizeSelect::CommandButton_SaveAs_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Available);
    if (ListBox_Available->count() == 0 || row < 0)
        return;
    TextElements::EnsureLanguageFilesDir();
    const QString folder = TextElements::GetLanguageFilesDir();
    const QString entry = ListBox_Available->item(row)->text();
    QString chosen =
        Systemdialoge::SaveFile(entry + QStringLiteral(".lng"), adminText("LanguageFiles"), folder);
    if (chosen.isEmpty())
        return;
    chosen = withLngExtension(chosen);
    const int language = TextElements::CurrentMenuLanguage();
    // A built-in language has no file to copy: its table is loaded by its row number and written
    // out with an empty header.
    if (row <= 1) {
        if (QFileInfo::exists(chosen) && !confirmed("OverwriteFile"))
            return;
        TextTable table;
        QString noFile;
        QString header;
        QString report;
        TextElements::LoadTextElements(row, noFile, table, header, report);
        QString emptyHeader;
        TextElements::WriteLanguageFile(language, chosen, table, emptyHeader, 0);
    } else {
        // A language file is copied to the chosen path.
        const QString source = fileOfEntry(row);
        // A file saved onto itself is already what it should be.
        if (sameFile(source, chosen))
            return;
        if (QFileInfo::exists(chosen) && !confirmed("OverwriteFile"))
            return;
        TextElements::CopyLanguageFile(language, source, chosen);
    }
    // A copy saved outside the language folder is not listed: the copied entry stays selected.
    refillAndSelect(chosen, row);
}

// Built-in rows and an empty list cannot be deleted, and nothing is removed without Yes.
void LocalizeSelect::CommandButton_Delete_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Available);
    if (ListBox_Available->count() == 0 || row <= 1)
        return;
    if (!confirmed("Delete"))
        return;
    const QString path = fileOfEntry(row);
    QFile file(path);
    // A file that is gone already is what the user asked for.
    if (!file.remove() && file.exists()) {
        const int language = TextElements::CurrentMenuLanguage();
        TextElements::MessageText() = adminText("NotDeleted")
                                          .replace(QStringLiteral("{v1}"), QDir::toNativeSeparators(path))
                                          .replace(QStringLiteral("{v2}"), file.errorString());
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
        // The file is still there, so its entry is normally chosen again; otherwise row 0 is
        // chosen.
        refillAndSelect(path, 0);
        return;
    }
    // After deletion the refill chooses row 0.
    GetAvailableLangs();
}

// Closing goes through reject, just as Esc does.
void LocalizeSelect::CommandButton_Close_Click() {
    reject();
}
