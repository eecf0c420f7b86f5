// The editor's ways through the elements: toolbar, keys, stepping, jumping to the
// elements still to be edited, returning to the element shown before, and the search.

#include "localize/Icons.h"
#include "localize/LocalizeEdit.h"
#include "localize/RichTextBoxMakros.h"
#include "localize/SearchText.h"

#include "common/DialogBase.h"
#include "common/MessageBoxUnicode.h"
#include "platform/UnbrokenRuns.h"
#include "platform/VirtualKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Text group for the toolbar tooltips and the "nothing found" message.
const QString Group = QStringLiteral("Dialog_LocalizeEdit");

// What a key does for the editor. PassOn and Nothing do the same in CommonShortcuts; they differ
// only in usesKey, where a Nothing key is kept from the focused control and a PassOn key is not.
enum class Command {
    PassOn, // not the editor's key: the focused control has it
    Nothing,
    Help,
    Undo,
    SaveAndClose,
    OpenTU,
    OpenTUup,
    GotoTU,
    GotoTUup,
    GotoLastTU,
    DeleteTranslation,
    CopySource,
    Search,
    RepeatSearch,
};

// A wildcard in either column of a shortcut row: any shift state, or any key code.
constexpr int Any = -1;
constexpr int Shift = VirtualKeys::ShiftMask;
constexpr int Ctrl = VirtualKeys::CtrlMask;
constexpr int Alt = VirtualKeys::AltMask;

// `shift` is compared by equality with the whole modifier combination, so a Shift|Alt row does not
// match a key pressed with Shift, Ctrl and Alt.
struct Shortcut {
    int shift;
    int keyCode;
    Command command;
};

// In order: the first row that matches decides. The rows that do nothing keep those keys
// from the focused control, as the platform's menu keys would. Ctrl+Alt is passed on:
// it types the third level of many keyboards.
const Shortcut Shortcuts[] = {
    {Any, VirtualKeys::F1, Command::Help},
    {Shift | Ctrl | Alt, 8, Command::Undo},
    {Shift | Ctrl | Alt, 90, Command::SaveAndClose},
    {Shift | Alt, VirtualKeys::Oem102, Command::OpenTUup},
    {Shift | Alt, 40, Command::GotoTU},
    {Shift | Alt, 38, Command::GotoTUup},
    {Shift | Alt, 46, Command::DeleteTranslation},
    {Shift | Alt, 67, Command::Nothing},
    {Shift | Ctrl, 70, Command::RepeatSearch},
    {Ctrl | Alt, Any, Command::PassOn},
    {Shift, 115, Command::RepeatSearch},
    {Alt, VirtualKeys::Oem102, Command::OpenTU},
    {Alt, 40, Command::OpenTU},
    {Alt, 38, Command::OpenTUup},
    {Alt, 34, Command::Nothing},
    {Alt, 33, Command::Nothing},
    {Alt, 36, Command::GotoLastTU},
    {Alt, 35, Command::SaveAndClose},
    {Alt, 67, Command::CopySource},
    {Ctrl, 70, Command::Search},
};

// A linear scan where the first matching row wins, so row order matters. Ctrl+Alt+F1 gives Help
// because the F1 row comes before the Ctrl|Alt row. Ctrl+Alt with key 70 gives PassOn, and Ctrl
// alone with 70 gives Search.
Command shortcutCommand(int keyCode, int shift) {
    for (const Shortcut& row : Shortcuts) {
        if ((row.shift == Any || row.shift == shift) && (row.keyCode == Any || row.keyCode == keyCode))
            return row.command;
    }
    // A key with no row belongs to the focused control.
    return Command::PassOn;
}

// `key` is both the action's object name and the string Toolbar1_ButtonClick dispatches on.
// `image` names the icon, and `tooltip` is a text key within Group.
struct ToolbarButton {
    const char* key; // empty: a separator
    const char* image;
    const char* tooltip;
};

// The rows appear on the toolbar in this order, each empty row becoming a separator between button
// groups.
const ToolbarButton ToolbarButtons[] = {
    {"Go down", "OpenTU", "OpenTU"},
    {"Go up", "OpenTUup", "OpenTUup"},
    {"", "", ""},
    {"Go down fast", "GotoTU", "GoToTU"},
    {"Go up fast", "GotoTUup", "GotoTUup"},
    {"", "", ""},
    {"Go to last", "GotoLastTU", "GotoLastTU"},
    {"", "", ""},
    {"Copy", "CopySource", "CopySource"},
    {"", "", ""},
    {"Delete", "DeleteTranslation", "DeleteTranslation"},
    {"", "", ""},
    {"Undo", "Undo", "Undo"},
    {"Redo", "Redo", "Redo"},
    {"", "", ""},
    {"Search", "Search", "Search"},
    {"", "", ""},
};

// AssignButton tests only SeparatorStyle; any other style makes a button.
constexpr int ButtonStyle = 0;
constexpr int SeparatorStyle = 3;

// The first row whose text equals `text` exactly; -1 when no row has it.
int rowOf(const QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return row;
    }
    return -1;
}

} // namespace

// Each button's tooltip is looked up in `language` and used as the action's text, tooltip and
// status tip alike. Only the texts depend on `language`.
void LocalizeEdit::InitToolbar(QToolBar* toolbar, int language) {
    for (const ToolbarButton& button : ToolbarButtons) {
        if (*button.key == '\0') {
            AssignButton(toolbar, QString(), QString(), QString(), SeparatorStyle, QString());
            continue;
        }
        const QString tooltip = TextElements::GetText(language, Group, QString::fromLatin1(button.tooltip));
        AssignButton(toolbar, QString::fromLatin1(button.key), tooltip, tooltip, ButtonStyle,
                     QString::fromLatin1(button.image));
    }
}

// The key is set as the object name on both the action and its tool button, so either can be found
// by name. The lambda captures `key` by value, so each button dispatches its own key.
void LocalizeEdit::AssignButton(QToolBar* toolbar, const QString& key, const QString& tooltip,
                                const QString& description, int bType, const QString& nameOfImage) {
    if (bType == SeparatorStyle) {
        toolbar->addSeparator();
        return;
    }
    auto* action = new QAction(Icons::Picture(nameOfImage), description, toolbar);
    action->setObjectName(key);
    action->setToolTip(PlainToolTip(tooltip));
    action->setStatusTip(description);
    toolbar->addAction(action);
    // The tool button exists only once the action has been added.
    toolbar->widgetForAction(action)->setObjectName(key);
    connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
}

// A key that matches no branch does nothing.
void LocalizeEdit::Toolbar1_ButtonClick(const QString& buttonKey) {
    if (buttonKey == u"Go down")
        OpenTU();
    else if (buttonKey == u"Go up")
        OpenTUup();
    else if (buttonKey == u"Go down fast")
        GotoTU();
    else if (buttonKey == u"Go up fast")
        GotoTUup();
    else if (buttonKey == u"Go to last")
        GotoLastTU();
    else if (buttonKey == u"Copy")
        CopySource();
    else if (buttonKey == u"Copy next")
        CopySourceInNextTU();
    else if (buttonKey == u"Delete")
        DeleteTranslation();
    else if (buttonKey == u"Undo")
        Undo();
    else if (buttonKey == u"Redo")
        Redo();
    else if (buttonKey == u"Search")
        Search();
}

// Steps one element down. On the module's last element, or in an empty module, it moves the module
// choice down one row instead and stays put on the last module. Example: with 3 elements and row 2
// chosen, the next module is chosen.
void LocalizeEdit::OpenTU() {
    const int elements = ListBox_Elements->count();
    if (elements == 0 || ListBox_Elements->currentRow() == elements - 1) {
        if (ListBox_Modules->currentRow() != ListBox_Modules->count() - 1)
            ListBox_Modules->setCurrentRow(ListBox_Modules->currentRow() + 1);
        return;
    }
    ListBox_Elements->setCurrentRow(ListBox_Elements->currentRow() + 1);
}

// Steps one element up. With no element chosen (row -1) or the first one chosen, it moves to the
// previous module. It then chooses the last row of the element list as it stands after that
// change; on the first module it does nothing.
void LocalizeEdit::OpenTUup() {
    if (ListBox_Elements->count() == 0 || ListBox_Elements->currentRow() <= 0) {
        if (ListBox_Modules->currentRow() > 0) {
            ListBox_Modules->setCurrentRow(ListBox_Modules->currentRow() - 1);
            ListBox_Elements->setCurrentRow(ListBox_Elements->count() - 1);
        }
        return;
    }
    ListBox_Elements->setCurrentRow(ListBox_Elements->currentRow() - 1);
}

void LocalizeEdit::GotoTU() {
    GoToElement(0, false);
}

void LocalizeEdit::GotoTUup() {
    GoToElement(1, false);
}

// Two loops make the circle. Forward with 10 elements and element 7 shown, it tests 8, 9, then 0
// to 7. Backward with 3 shown, it tests 2, 1, 0, then 9 down to 3. With nothing shown (-1),
// forward tests 0 to 9; backward tests 9 to 0, by the qMax in the second loop.
void LocalizeEdit::GoToElement(int richtung, bool search) {
    const int shown = shownElement();
    // The search predicate when searching, otherwise the check for elements still to be edited.
    const auto passes = [this, search](int nr) { return search ? SearchChecking(nr) : EditChecking(nr); };
    int target = -1;
    if (richtung == 0) {
        for (int nr = shown + 1; nr < NoOfElements && target < 0; ++nr)
            target = passes(nr) ? nr : -1;
        for (int nr = 0; nr <= shown && target < 0; ++nr)
            target = passes(nr) ? nr : -1;
    } else {
        for (int nr = shown - 1; nr >= 0 && target < 0; --nr)
            target = passes(nr) ? nr : -1;
        for (int nr = NoOfElements - 1; nr >= qMax(shown, 0) && target < 0; --nr)
            target = passes(nr) ? nr : -1;
    }
    // The message goes through the shared message text before it is shown.
    if (target < 0) {
        const int language = TextElements::CurrentMenuLanguage();
        QString& message = TextElements::MessageText();
        message = TextElements::GetText(language, Group, QStringLiteral("NoItemFound"));
        MessageBoxUnicode::MsgBoxW(message, MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // The target's module is the group whose FirstIndex to LastIndex range holds it, both ends
    // included. The module is chosen by its name and the element by its key. When no group holds
    // the target, nothing moves.
    for (const TextGroup& group : m_source.Groups) {
        if (target < group.FirstIndex || target > group.LastIndex)
            continue;
        // Selecting the module must not show its first element on the way to the target.
        m_skipFirstElement = true;
        ListBox_Modules->setCurrentRow(rowOf(ListBox_Modules, group.Name));
        m_skipFirstElement = false;
        ListBox_Elements->setCurrentRow(rowOf(ListBox_Elements, m_source.Elements.at(target).Key));
        return;
    }
}

// The stored rows are read into locals before any selection moves, so the rows used are the ones
// stored when the call was made.
void LocalizeEdit::GotoLastTU() {
    const int module = m_lastModule;
    const int element = m_lastElement;
    m_skipFirstElement = true;
    ListBox_Modules->setCurrentRow(module);
    m_skipFirstElement = false;
    ListBox_Elements->setCurrentRow(element);
}

// The dialog calls back ExecuteSearch(false) with its input. m_searchDialog is a QPointer, so it
// reads as null once the dialog has been deleted.
void LocalizeEdit::Search() {
    auto* dialog = new SearchText(
        Host(), [this] { ExecuteSearch(false); }, this);
    dialog->FromLocalizeEdit = true;
    m_searchDialog = dialog;
    dialog->ShowModal();
}

// Tab 0 searches one text in both reference and translation; any other tab searches separate
// reference and translation texts. Only the chosen mode's texts are overwritten, and the options
// are kept so the repeat keys reuse the last search.
void LocalizeEdit::ExecuteSearch(bool wiederholen) {
    if (!wiederholen) {
        if (m_searchDialog.isNull())
            return;
        // Any tab other than the first gives mode 1.
        m_searchMode = m_searchDialog->MultiPage1->currentIndex() == 0 ? 0 : 1;
        if (m_searchMode == 0) {
            m_searchedText = m_searchDialog->TextBox_TextSearched->text();
        } else {
            m_searchedSourceText = m_searchDialog->TextBox_TextSearched1->text();
            m_searchedTranslationText = m_searchDialog->TextBox_TextSearched2->text();
        }
        m_searchCaseSensitive = m_searchDialog->CheckBox_CaseSensitive->isChecked();
        m_searchWholeWords = m_searchDialog->CheckBox_WholeWordsOnly->isChecked();
    }
    // An empty search moves nothing. Otherwise it searches forward from the element after the one
    // shown.
    const bool somethingToFind =
        m_searchMode == 0 ? !m_searchedText.isEmpty()
                          : !m_searchedSourceText.isEmpty() || !m_searchedTranslationText.isEmpty();
    if (somethingToFind)
        GoToElement(0, true);
}

// Out-of-range numbers never match. In mode 0, either text may hold the search. In mode 1 with
// both texts given, both must match. With one text given, only that side is tested.
bool LocalizeEdit::SearchChecking(int nr) const {
    if (nr < 0 || nr >= NoOfElements)
        return false;
    const QString& source = m_source.Elements.at(nr).Text;
    const QString& translation = m_translation.Elements.at(nr).Text;
    const auto found = [this](const QString& text, const QString& searched) {
        return RichTextBoxMakros::FindInText(text, searched, m_searchCaseSensitive, m_searchWholeWords);
    };
    if (m_searchMode == 0)
        return found(source, m_searchedText) || found(translation, m_searchedText);
    const bool inSource = !m_searchedSourceText.isEmpty();
    const bool inTranslation = !m_searchedTranslationText.isEmpty();
    if (inSource && inTranslation)
        return found(source, m_searchedSourceText) && found(translation, m_searchedTranslationText);
    if (inSource)
        return found(source, m_searchedSourceText);
    if (inTranslation)
        return found(translation, m_searchedTranslationText);
    return false;
}

// Steps down first, so at a module's last element the copy lands in whatever OpenTU has chosen
// next.
void LocalizeEdit::CopySourceInNextTU() {
    OpenTU();
    CopySource();
}

// A step through the history is an edit of the box, as a step of its own undo is: the caret stands
// where the step changed the text, and the view stays where the member was.
RichTextBoxMakros::TextBoxAccess LocalizeEdit::historyAccess() {
    // A reader and a writer of the translation box, through which RichTextBoxMakros steps
    // m_undoList at m_undoPosition.
    return {[this] { return boxText(TextBox_Translation); },
            [this](const QString& text) { EditPlainText(TextBox_Translation, text); }};
}

// Nothing happens while no element is shown; the history belongs to the element shown.
void LocalizeEdit::Undo() {
    if (shownElement() < 0)
        return;
    RichTextBoxMakros::UndoFromList(historyAccess(), m_undoPosition, m_undoList, m_undoRedoInProgress);
}

void LocalizeEdit::Redo() {
    if (shownElement() < 0)
        return;
    RichTextBoxMakros::RedoFromList(historyAccess(), m_undoPosition, m_undoList, m_undoRedoInProgress);
}

// Only an element that is shown can have its translation emptied.
void LocalizeEdit::DeleteTranslation() {
    if (shownElement() < 0)
        return;
    setTranslationBox(QString());
}

// True for every key with a row other than PassOn, including the Nothing rows.
bool LocalizeEdit::usesKey(int keyCode, int shift) {
    return shortcutCommand(keyCode, shift) != Command::PassOn;
}

// Repeat search is bound to Shift with 115 and to Shift+Ctrl with 70. It reuses the stored search
// without reading the dialog.
void LocalizeEdit::CommonShortcuts(qint16 keyCode, qint16 shift) {
    switch (shortcutCommand(keyCode, shift)) {
    case Command::PassOn:
    case Command::Nothing:
        break;
    case Command::Help:
        CommandButton_Help_Click();
        break;
    case Command::Undo:
        Undo();
        break;
    case Command::SaveAndClose:
        CommandButton_Close_Click();
        break;
    case Command::OpenTU:
        OpenTU();
        break;
    case Command::OpenTUup:
        OpenTUup();
        break;
    case Command::GotoTU:
        GotoTU();
        break;
    case Command::GotoTUup:
        GotoTUup();
        break;
    case Command::GotoLastTU:
        GotoLastTU();
        break;
    case Command::DeleteTranslation:
        DeleteTranslation();
        break;
    case Command::CopySource:
        CopySource();
        break;
    case Command::Search:
        Search();
        break;
    case Command::RepeatSearch:
        ExecuteSearch(true);
        break;
    }
}
