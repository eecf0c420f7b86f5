/*
 * Records keyboard shortcuts for one external program and shows which listed programs already use
 * them. Each key pressed in TextBox_New is turned into a numeric code by Keyboard. That code is
 * appended both to the visible text and to m_newShortcutCodes, and the two are kept in the same
 * order. GetAssignments then searches the list passed to ListeÜbernehmen. OK copies the codes and
 * their display text into that list's selected row, so ListeÜbernehmen has to be called first for
 * assignments to appear and for anything to be written.
 */
#include "desktop/EditShortCut.h"

#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/Keyboard.h"
#include "desktop/ProgramListBox.h"
#include "platform/VirtualKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Text group for this dialog's own captions and labels; the buttons take theirs from the shared
// "Dialogs" group.
const QString Group = QStringLiteral("Dialog_EditShortCut");
const QString Separator = QStringLiteral(";");

// The ";"-fields of `codes` up to the first empty one.
QStringList fields(const QString& codes) {
    QStringList list;
    // Fields are numbered from 1 to count, so for "13;113" the loop yields "13" and then "113".
    const int count = Variables::CountFields(codes, Separator);
    for (int i = 1; i <= count; ++i) {
        const QString field = Variables::GetField(codes, i, Separator);
        if (field.isEmpty())
            break;
        list << field;
    }
    return list;
}

} // namespace

EditShortCut::EditShortCut(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("EditShortCut"), QStringLiteral("Dialog_EditShortCut"), host, parent),
      Label_Command(NamedControl<QLabel>(this, "Label_Command")),
      TextBox_Command(NamedControl<QLineEdit>(this, "TextBox_Command")),
      Label_Old(NamedControl<QLabel>(this, "Label_Old")),
      TextBox_Old(NamedControl<QLineEdit>(this, "TextBox_Old")),
      Label_New(NamedControl<QLabel>(this, "Label_New")),
      TextBox_New(NamedControl<QLineEdit>(this, "TextBox_New")),
      Label_Assignment(NamedControl<QLabel>(this, "Label_Assignment")),
      TextBox_Assignment(NamedControl<QLineEdit>(this, "TextBox_Assignment")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")) {
    // These fields only display values: the new shortcuts change solely through the key capture
    // set up below, so typed characters never get into them.
    for (QLineEdit* field : {TextBox_Command, TextBox_Old, TextBox_New, TextBox_Assignment})
        field->setReadOnly(true);
    // Return confirms, as in every dialog, and never becomes part of the shortcut.
    CommandButton_OK->setDefault(true);

    auto* fieldsLayout = new QGridLayout;
    fieldsLayout->addWidget(Label_Command, 0, 0);
    fieldsLayout->addWidget(TextBox_Command, 0, 1);
    fieldsLayout->addWidget(Label_Old, 1, 0);
    fieldsLayout->addWidget(TextBox_Old, 1, 1);
    fieldsLayout->addWidget(Label_New, 2, 0);
    fieldsLayout->addWidget(TextBox_New, 2, 1);
    fieldsLayout->addWidget(Label_Assignment, 3, 0);
    fieldsLayout->addWidget(TextBox_Assignment, 3, 1);
    fieldsLayout->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsLayout);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    connect(CommandButton_OK, &QPushButton::clicked, this, &EditShortCut::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &EditShortCut::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &EditShortCut::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {Label_Command, Group, QStringLiteral("Label_Command")},
        {Label_Old, Group, QStringLiteral("Label_OldShortcuts")},
        {Label_New, Group, QStringLiteral("Label_NewShortcuts")},
        {Label_Assignment, Group, QStringLiteral("Label_CurrentlyAssignedTo")},
    });
    FinishControls();
    // After FinishControls: the field's own handler gets its keys first. Return and Escape
    // are not recorded: they press OK or close the dialog.
    VirtualKeys::CaptureKeyDowns(
        TextBox_New, [this](int keyCode, int shift) { TextBox_New_KeyDown(keyCode, shift); },
        VirtualKeys::AfterCapture::DialogKeys);
    // Focus starts in the capture field, so the first key pressed is recorded without a click.
    TextBox_New->setFocus();
}

void EditShortCut::ListeÜbernehmen(ProgramListBox* externeListe) {
    // Held as a QPointer, so a list destroyed while the dialog is open reads as null, and
    // GetAssignments and OK then skip it.
    m_targetList = externeListe;
}

bool EditShortCut::ShortcutExists(const QString& shortcutString) const {
    // Compares whole codes, not substrings: with "113" captured, "13" is not found.
    return fields(m_newShortcutCodes).contains(shortcutString);
}

// Only the first row that uses a captured code is reported for it. A code shared by two programs
// therefore names just one of them, and a program using two captured codes is named twice.
// Example: with "13;113" captured, a row "Dict" whose codes are "113" gives "Treva.NET: Dict".
void EditShortCut::GetAssignments() {
    QString assignments;
    if (m_targetList != nullptr) {
        for (const QString& code : fields(m_newShortcutCodes)) {
            for (int row = 0; row < m_targetList->ListCount(); ++row) {
                // Whole codes only: 13 (Return) is not 113 (F2).
                const QStringList used =
                    m_targetList->List(row, ProgramListBox::CodesColumn).split(Separator, Qt::SkipEmptyParts);
                if (used.contains(code)) {
                    const QString assignment =
                        QStringLiteral("Treva.NET: ") + m_targetList->List(row, ProgramListBox::NameColumn);
                    assignments =
                        assignments.isEmpty() ? assignment : assignments + QStringLiteral("; ") + assignment;
                    break;
                }
            }
        }
    }
    // With no list or no match the field is cleared rather than left showing an earlier result.
    TextBox_Assignment->setText(assignments);
}

void EditShortCut::TextBox_New_KeyDown(int keyCode, int shift) {
    // Dialog-wide keys are handled first; F1 then stops here, so it is never recorded as a
    // shortcut.
    CommonShortcuts(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
    if (keyCode == VirtualKeys::F1)
        return;
    // Key code 8 pressed without Shift, Ctrl or Alt drops the last step from both the shown text
    // and m_newShortcutCodes, so the two stay aligned.
    if (keyCode == 8 &&
        (shift & (VirtualKeys::ShiftMask | VirtualKeys::CtrlMask | VirtualKeys::AltMask)) == 0) {
        TextBox_New->setText(Keyboard::WithoutLastStep(Keyboard::ShownSteps(TextBox_New->text())));
        m_newShortcutCodes = Variables::TextBeforeLast(m_newShortcutCodes, Separator);
    }
    // When the key gives code 0 nothing is appended, but the assignments below are still
    // refreshed.
    const qint32 code =
        Keyboard::ShortcutFromKeyEvent(static_cast<qint16>(keyCode), static_cast<qint16>(shift)).Code;
    const QString codeText = QString::number(code);
    // A code already captured is neither added a second time nor followed by a refresh of the
    // assignments.
    if (ShortcutExists(codeText))
        return;
    if (code != 0) {
        const QString display = Keyboard::ShortcutText(code, TextElements::CurrentMenuLanguage());
        // Display text and codes each grow by one step: with "13" captured, code 113 makes the
        // codes "13;113".
        TextBox_New->setText(TextBox_New->text().isEmpty() ? display
                                                           : TextBox_New->text() + Separator + display);
        m_newShortcutCodes =
            m_newShortcutCodes.isEmpty() ? codeText : m_newShortcutCodes + Separator + codeText;
    }
    GetAssignments();
}

void EditShortCut::CommandButton_OK_Click() {
    if (m_targetList != nullptr) {
        // With no row selected nothing is written, yet the dialog still closes as accepted.
        const int row = m_targetList->ListIndex();
        if (row >= 0) {
            m_targetList->SetList(row, ProgramListBox::CodesColumn, m_newShortcutCodes);
            m_targetList->SetList(
                row, ProgramListBox::ShortcutTextColumn,
                Keyboard::ShortcutListText(m_newShortcutCodes, TextElements::CurrentMenuLanguage()));
        }
    }
    // Once the list is dropped, a reused dialog writes nowhere until ListeÜbernehmen is called
    // again.
    m_targetList = nullptr;
    accept();
}

void EditShortCut::CommandButton_Cancel_Click() {
    reject();
}
