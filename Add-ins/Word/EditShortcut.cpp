/*
 * Records the new key combinations for one command of the options dialog. The constructor builds
 * and captions the controls, reads the shortcut presentation setting and routes every key pressed
 * in TextBox_New to TextBox_New_KeyDown. Each key press becomes a host key code, which goes into
 * m_newCodes, while its display text goes into m_newTexts, one entry in each. After each change,
 * GetAssignments looks up what every recorded code is assigned to now, first in List and then in
 * the host. OK writes the codes into the chosen row of List, so List must be set before keys are
 * pressed or OK is clicked.
 */
#include "Add-ins/Word/EditShortcut.h"

#include "Add-ins/Word/DOTOptions.h"
#include "Add-ins/Word/DialogUtilities.h"
#include "Add-ins/Word/ShortcutFunctions.h"
#include "common/ListChoice.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "platform/VirtualKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same widget, so each control is created and named in one
// expression.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

EditShortcut::EditShortcut(Word::IWordHost& word, QWidget* parent)
    : DialogBase(QStringLiteral("EditShortcut"), QStringLiteral("Dialog_EditShortCut"), nullptr, parent),
      m_word(word) {
    Label_Command = named(new QLabel(this), "Label_Command");
    TextBox_Command = named(new QLineEdit(this), "TextBox_Command");
    Label_OLD = named(new QLabel(this), "Label_OLD");
    TextBox_OLD = named(new QLineEdit(this), "TextBox_OLD");
    Label_New = named(new QLabel(this), "Label_New");
    TextBox_New = named(new QLineEdit(this), "TextBox_New");
    Label_Assignment = named(new QLabel(this), "Label_Assignment");
    TextBox_Assignment = named(new QLineEdit(this), "TextBox_Assignment");
    CommandButton_OK = named(new QPushButton(this), "CommandButton_OK");
    CommandButton_Cancel = named(new QPushButton(this), "CommandButton_Cancel");
    CommandButton_Help = named(new QPushButton(this), "CommandButton_Help");
    // Only the texts of the pressed combinations go into the boxes.
    for (QLineEdit* box : {TextBox_Command, TextBox_OLD, TextBox_New, TextBox_Assignment})
        box->setReadOnly(true);
    TextBox_New->setMinimumWidth(300);

    // One row per label and box pair, in the order of rows: the label goes in column 0 and its box
    // in column 1.
    auto* fields = new QGridLayout;
    const QList<std::pair<QLabel*, QLineEdit*>> rows = {{Label_Command, TextBox_Command},
                                                        {Label_OLD, TextBox_OLD},
                                                        {Label_New, TextBox_New},
                                                        {Label_Assignment, TextBox_Assignment}};
    for (int row = 0; row < rows.size(); ++row) {
        fields->addWidget(rows[row].first, row, 0);
        fields->addWidget(rows[row].second, row, 1);
    }
    auto* buttons = new QHBoxLayout;
    // The stretch comes before the buttons, so OK, Cancel and Help sit at the right edge.
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Each row pairs a control with a section and key of the language texts. The shared buttons
    // take their texts from the "Dialogs" section. All rows are listed before FinishControls runs.
    SetCaptionRows({
        {this, QStringLiteral("Dialog_EditShortCut"), QStringLiteral("Caption")},
        {CommandButton_Cancel, QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel")},
        {CommandButton_OK, QStringLiteral("Dialogs"), QStringLiteral("Button_OK")},
        {CommandButton_Help, QStringLiteral("Dialogs"), QStringLiteral("Button_Help")},
        {Label_Command, QStringLiteral("Dialog_EditShortCut"), QStringLiteral("Label_Command")},
        {Label_OLD, QStringLiteral("Dialog_EditShortCut"), QStringLiteral("Label_OldShortcuts")},
        {Label_New, QStringLiteral("Dialog_EditShortCut"), QStringLiteral("Label_NewShortcuts")},
        {Label_Assignment, QStringLiteral("Dialog_EditShortCut"),
         QStringLiteral("Label_CurrentlyAssignedTo")},
    });
    FinishControls();
    DialogUtilities::ApplyVisualStyle(this);
    // Read once, when the dialog is built, and used for every display text it makes. It is "0"
    // when the setting is absent, and toInt also gives 0 for text that is not a number.
    m_presentation = Variables::GetSetting(Variables::SettingInteger, QStringLiteral("General"),
                                           QStringLiteral("ShortcutPresentation"), QStringLiteral("0"))
                         .toInt();
    // Return confirms, as in every dialog, and never becomes part of the shortcut.
    CommandButton_OK->setDefault(true);
    // After the dialog's own key forwarding, so the field's handler gets its keys first. Return,
    // Enter and Escape are not recorded: they press OK or close the dialog.
    VirtualKeys::CaptureKeyDowns(
        TextBox_New, [this](int keyCode, int shift) { TextBox_New_KeyDown(keyCode, shift); },
        VirtualKeys::AfterCapture::DialogKeys);
    // The first key press of the user is recorded at once, without a click into the box.
    TextBox_New->setFocus();

    connect(CommandButton_OK, &QPushButton::clicked, this, &EditShortcut::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &EditShortcut::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
}

void EditShortcut::SetCommandTexts(const QString& command, const QString& oldShortcuts) {
    SetPlainTextWithinBounds(TextBox_Command, command);
    SetPlainTextWithinBounds(TextBox_OLD, oldShortcuts);
}

// Compares whole ";"-separated elements, so with codes "1875;12" the text "75" is not found.
bool EditShortcut::ShortcutExists(const QString& shortcutString) const {
    return m_newCodes.split(u';').contains(shortcutString);
}

void EditShortcut::TextBox_New_KeyDown(int keyCode, int shift) {
    CommonShortcuts(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
    // CommonShortcuts sees every key first, F1 included. F1 stops there and is never recorded.
    if (keyCode == VirtualKeys::F1)
        return;
    // Tab and Shift+Tab move the focus, as everywhere: a word processor needs them for its text.
    if (keyCode == 9 && (shift & ~VirtualKeys::ShiftMask) == 0)
        return;
    // An unmodified Backspace drops the last text and the last code together. For example,
    // "1234;5678" is cut at index 4 to "1234", and "1234" has no ";", so it becomes empty.
    if (keyCode == 8 && shift == 0) {
        if (!m_newTexts.isEmpty())
            m_newTexts.removeLast();
        SetPlainTextWithinBounds(TextBox_New, ShortcutFunctions::FieldsLine(m_newTexts, QStringLiteral(";")));
        const qsizetype codeCut = m_newCodes.lastIndexOf(u';');
        m_newCodes = codeCut < 0 ? QString() : m_newCodes.left(codeCut);
    }
    const qint32 code = ShortcutFunctions::ShortcutFromKeyEvent(m_word, keyCode, shift);
    // A duplicate returns before GetAssignments, so the assignment box keeps its current text.
    if (ShortcutExists(QString::number(code)))
        return;
    // A code of 0 is neither recorded nor shown, but the assignments are still refreshed below.
    if (code != 0) {
        const int language = TextElements::CurrentMenuLanguage();
        m_newTexts << ShortcutFunctions::ShortcutDisplayText(m_word, code, language, m_presentation);
        SetPlainTextWithinBounds(TextBox_New, ShortcutFunctions::FieldsLine(m_newTexts, QStringLiteral(";")));
        // m_newCodes and m_newTexts grow together, so the Backspace branch removes a matching
        // pair.
        m_newCodes = m_newCodes.isEmpty() ? QString::number(code) : m_newCodes + u';' + QString::number(code);
    }
    GetAssignments();
}

void EditShortcut::GetAssignments() {
    QStringList assignments;
    // Each recorded code gives at most one entry, in the order the keys were pressed.
    for (const QString& code : m_newCodes.split(u';')) {
        // An empty m_newCodes splits into one empty element, so nothing is looked up and the box
        // is cleared.
        if (code.isEmpty())
            break;
        QString assignment;
        // List is tested on every pass, so without a list only the host is asked. The list's key
        // column holds the keys as the options dialog has them, which may not yet be confirmed, so
        // it is searched before the host.
        for (int i = 0; List && i < List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = List->topLevelItem(i);
            // Whole codes: 75 is not found inside 1875.
            if (item->text(DOTOptions::ColumnKeysNow).split(u';').contains(code)) {
                // The first row whose keys contain the code wins, and its caption follows a fixed
                // prefix.
                assignment = QStringLiteral("Kalvetrin: ") +
                             ShownText::WholeField(ShownText::WholeCell(item, DOTOptions::ColumnCaption));
                break;
            }
        }
        // Falls back to the host's current binding for the code. An empty answer adds nothing.
        if (assignment.isEmpty())
            assignment = ShownText::WholeField(m_word.FindKey(code.toInt()));
        if (!assignment.isEmpty())
            assignments << assignment;
    }
    // Each command is a field of the line, closed before they are joined; the box shows a line of
    // them and keeps them whole.
    SetPlainTextWithinBounds(TextBox_Assignment, assignments.join(QStringLiteral("; ")));
}

// With no List or no chosen row, the row is -1: nothing is written, but the dialog is still
// accepted.
void EditShortcut::CommandButton_OK_Click() {
    // The row of the command whose shortcut was edited, the chosen one.
    if (const int row = List != nullptr ? ListChoice::ChosenRow(List) : -1; row >= 0) {
        QTreeWidgetItem* item = List->topLevelItem(row);
        // Writes the ";"-joined codes, or an empty text when every key was removed with Backspace.
        item->setText(DOTOptions::ColumnKeysNow, m_newCodes);
        // A line of fields, shown as it stands.
        item->setText(
            DOTOptions::ColumnText,
            ShortcutFunctions::DescribeShortcuts(m_word, m_newCodes, TextElements::CurrentMenuLanguage(), 0));
    }
    accept();
}

// Closes the dialog with nothing written to List.
void EditShortcut::CommandButton_Cancel_Click() {
    reject();
}
