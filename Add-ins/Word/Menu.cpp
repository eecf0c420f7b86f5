/*
 * Builds the add-in's menu popup and its toolbar in the host. The command table and the cache of
 * key bindings are shared module state, which ResetState empties. InstallMenus sets the
 * customization context, fills the table with captions and current keys, and then reinstalls the
 * menu entry, the toolbar or both. AddCommandButton turns one table row into a button and picks
 * its face by the host's build: a picture set directly, or a face copied from a hidden icons bar.
 * CreateIconsBar makes that bar, exporting each face through a picture in a document. Buttons are
 * made only from rows already in the table.
 */
#include "Add-ins/Word/Menu.h"

#include "Add-ins/Word/AddinPictures.h"
#include "Add-ins/Word/AddinStartup.h"
#include "Add-ins/Word/ShortcutFunctions.h"
#include "Add-ins/Word/WordLanguage.h"
#include "common/DialogBase.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"

#include <QFile>
#include <QStringList>

#include <utility>

namespace Menu {

namespace {

struct State {
    QList<AddinCommand> commands;
    // (command after its last ".", key code) of every binding of the customization context.
    QList<std::pair<QString, qint32>> keyBindings;
};

// Function-local static, created on first use and shared by every function of the namespace.
State& state() {
    static State s;
    return s;
}

const QString General = QStringLiteral("General");

// toInt gives 0 for a setting that is not a number, as well as for the default "0".
qint32 longSetting(const char* name, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingInteger, General, QLatin1String(name),
                                 QLatin1String(defaultText))
        .toInt();
}

// True for any build text whose first character is "1", such as "12" or "16.0".
bool firstBuild(Word::IWordHost& word) {
    return word.Build().startsWith(u'1');
}

// The first bar whose name matches, or 0. Callers pass that 0 on to the host unchecked.
Word::ObjectId barNamed(Word::IWordHost& word, const QString& name, Qt::CaseSensitivity cs) {
    for (const Word::ObjectId bar : word.CommandBars())
        if (word.BarName(bar).compare(name, cs) == 0)
            return bar;
    return 0;
}

QString withoutAccessKeys(QString caption) {
    return caption.remove(u'&');
}

// Strips the access keys and lowers the case, so "T&reva.NET" and "&TREVA.NET" both match.
bool isOwnPopup(Word::IWordHost& word, Word::ObjectId control) {
    return withoutAccessKeys(word.GetControlText(control, Word::ControlText::Caption)).toLower() ==
           u"treva.net";
}

void reportDeletionFailed(int language) {
    // The text is stored in the shared message text before it is shown.
    TextElements::MessageText() =
        TextElements::GetText(language, QStringLiteral("Menu"), QStringLiteral("DeletionFailed"));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

bool hasControlWithAction(Word::IWordHost& word, Word::ObjectId container, const QString& action) {
    for (const Word::ObjectId control : word.Controls(container))
        if (word.GetControlText(control, Word::ControlText::OnAction) == action)
            return true;
    return false;
}

int buttonStyleOf(int styleMode) {
    switch (styleMode) {
    case PictureAndCaption:
        return Word::ButtonIconAndCaption;
    case PictureOnly:
        return Word::ButtonIcon;
    // Every other mode, CaptionOnly included, gives a caption-only button.
    default:
        return Word::ButtonCaption;
    }
}

Word::ObjectId addLanguageCombo(Word::IWordHost& word, Word::ObjectId bar, bool beginGroup,
                                const char* tooltip, const char* action, const char* setting) {
    const Word::ObjectId combo = word.AddControl(bar, Word::ControlComboBox, false);
    if (!combo)
        return 0;
    word.SetBeginGroup(combo, beginGroup);
    word.SetControlText(combo, Word::ControlText::TooltipText, QLatin1String(tooltip));
    word.SetControlText(combo, Word::ControlText::OnAction, QLatin1String(action));
    // The tag repeats the action, because ToolbarLanguage finds the combo by its tag.
    word.SetControlText(combo, Word::ControlText::Tag, QLatin1String(action));
    Language::FillLanguageList(word, combo);
    const int position = Language::FindLanguageListIndex(longSetting(setting, "0"));
    // A position of 0 or below leaves the combo's own selection unchanged.
    if (position > 0)
        word.SetListIndex(combo, position);
    return combo;
}

// Step 3 of AddCommandButton with export: the face goes from a bitmap file through a
// picture in the active document onto the button. False when the button was removed.
bool exportFace(Word::IWordHost& word, Word::ObjectId button, const QString& action) {
    const QString file =
        AddinStartup::GetAddinFolder(word) + word.PathSeparator() + action + QStringLiteral(".bmp");
    const QImage picture = AddinPictures::CommandFace(action);
    // Without a picture, the half-made button is deleted. The false result makes AddCommandButton
    // stop before setting a style.
    if (picture.isNull() || !picture.save(file, "BMP")) {
        word.DeleteControl(button);
        return false;
    }
    QString error;
    const Word::ObjectId shape = word.InsertPicture(file, &error);
    // The file is only a carrier and is removed whether or not the insert worked.
    QFile::remove(file);
    // On a failed insert, the host's error is shown and the button stays, without a face.
    if (!shape) {
        MessageBoxUnicode::MsgBoxW(error, MessageBoxUnicode::OKOnly, QString());
        return true;
    }
    // Copying the selected picture and then deleting it takes the picture out of the document
    // again, before it is pasted as the face.
    word.SelectShape(shape);
    word.CopySelectionAsPicture();
    word.DeleteSelection();
    word.PasteFace(button);
    return true;
}

} // namespace

QList<AddinCommand>& Commands() {
    return state().commands;
}

void ResetState() {
    state() = State{};
}

QString CacheTemplateKeyBindings(Word::IWordHost& word, const QString& command, bool refresh) {
    State& s = state();
    // The host is read only when the cache is empty or a refresh is asked for. Each command is
    // stored after its last ".", so "Project.Module.ShowOptions" becomes "ShowOptions".
    if (s.keyBindings.isEmpty() || refresh) {
        s.keyBindings.clear();
        for (const Word::KeyBinding& binding : word.KeyBindings())
            s.keyBindings.append(
                {Variables::TextAfterLast(binding.Command, QStringLiteral(".")), binding.KeyCode});
    }
    // An empty command only fills the cache.
    if (command.isEmpty())
        return {};
    QStringList codes;
    // Every binding of the command counts, so commands bound twice give something like
    // "1103;2127".
    for (const auto& [name, code] : s.keyBindings)
        if (name == command)
            codes << QString::number(code);
    return codes.join(u';');
}

void BuildCommandTable(Word::IWordHost& word, QList<AddinCommand>& table, int language, bool withKeys,
                       int presentation) {
    struct Row {
        const char* command;
        bool beginGroup;
        qint32 faceId;
        qint32 key; // 0: no default key
    };
    static constexpr Row Rows[] = {
        {"ActivateTrevaNET", true, 0, 84}, {"SearchSelection", true, 23, 83}, {"ShowOptions", true, 20, 79},
        {"StartHelp", false, 983, 112},    {"AboutTrevanet", false, 0, 0},
    };
    table.clear();
    // The first row refreshes the cache from the host. The later rows reuse it, so the host is
    // read once per table.
    bool refresh = true;
    for (const Row& row : Rows) {
        AddinCommand command;
        command.Command = QLatin1String(row.command);
        command.BeginGroup = row.beginGroup;
        command.Caption = TextElements::GetText(language, QStringLiteral("Menu"), command.Command);
        command.FaceId = row.faceId;
        // Rows with key 0 keep an empty DefaultKey.
        if (row.key != 0)
            command.DefaultKey = QString::number(word.BuildKeyCode(1024, 256, 512, row.key));
        if (withKeys) {
            command.CurrentKeys = CacheTemplateKeyBindings(word, command.Command, refresh);
            refresh = false;
            command.KeysDisplay =
                ShortcutFunctions::DescribeShortcuts(word, command.CurrentKeys, language, presentation);
        }
        table.append(command);
    }
}

void InstallMenus(Word::IWordHost& word, int mode, bool quiet) {
    const int presentation = longSetting("ShortcutPresentation", "0");
    const Word::ObjectId addinTemplate = AddinStartup::FindAddinTemplate(word);
    // A failed context change returns before anything else, so the template is not marked saved
    // either.
    if (!word.SetCustomizationContext(addinTemplate))
        return;
    const int language = TextElements::CurrentMenuLanguage();
    BuildCommandTable(word, Commands(), language, true, presentation);
    // A missing template still gets a built table, but no menus and an error message instead.
    if (addinTemplate) {
        if (mode == MenuAndToolbar || mode == MenuOnly)
            ReinstallMainMenuEntry(word, language, quiet);
        if (mode == MenuAndToolbar || mode == ToolbarOnly)
            ReinstallToolbar(word, language, quiet);
    } else {
        TextElements::MessageText() =
            TextElements::GetText(language, QStringLiteral("Menu"), QStringLiteral("TrevanetNotActive"));
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
    }
    // Marked saved in both branches, so the host does not treat the template changes as unsaved.
    AddinStartup::MarkTemplateSaved(word);
}

void ReinstallMainMenuEntry(Word::IWordHost& word, int language, bool quiet) {
    RemoveMainMenuEntry(word, language);
    InstallMainMenuEntry(word, language, true, quiet);
}

void InstallMainMenuEntry(Word::IWordHost& word, int language, bool temporary, bool quiet) {
    Q_UNUSED(language);
    // Added to the bar found by name, or to 0 when there is none. A failed add returns quietly.
    const Word::ObjectId popup = word.AddControl(
        barNamed(word, QLatin1String(MenuBarName), Qt::CaseSensitive), Word::ControlPopup, temporary);
    if (!popup)
        return;
    word.SetControlText(popup, Word::ControlText::Caption, QLatin1String(PopupCaption));
    // Every table row becomes one entry with picture and caption, in table order.
    for (int row = 0; row < Commands().size(); ++row)
        AddCommandButton(word, PictureAndCaption, row, popup, temporary, false);
    if (quiet)
        word.SetStatusBar(QString());
}

void RemoveMainMenuEntry(Word::IWordHost& word, int language) {
    const Word::ObjectId menuBar = barNamed(word, QLatin1String(MenuBarName), Qt::CaseSensitive);
    // Every matching popup is removed, and each failed deletion gets its own message.
    for (const Word::ObjectId control : word.Controls(menuBar))
        if (isOwnPopup(word, control) && !word.DeleteControl(control))
            reportDeletionFailed(language);
}

void ReinstallToolbar(Word::IWordHost& word, int language, bool quiet) {
    RemoveToolbar(word, language);
    // The toolbar is shown when the setting is absent, because the default is "True".
    const bool visible = Variables::GetSetting(Variables::SettingBoolean, General,
                                               QStringLiteral("ToolbarVisible"), QStringLiteral("True"))
                             .toBool();
    InstallToolbar(word, visible, language, true, quiet, false);
}

void InstallToolbar(Word::IWordHost& word, bool visible, int language, bool temporary, bool quiet,
                    bool ignoreContent) {
    Q_UNUSED(language);
    const Word::ObjectId bar = word.AddCommandBar(QLatin1String(ToolbarName), false);
    if (!bar)
        return;
    word.SetBarVisible(bar, visible);
    word.SetBarPosition(bar, Word::BarTop);
    const QList<AddinCommand>& table = Commands();
    // The first command's button always comes first, ahead of the source combo, the ">" button and
    // the target combo.
    if (!table.isEmpty())
        AddCommandButton(word, PictureOnly, 0, bar, temporary, false);
    addLanguageCombo(word, bar, true, "Source language", "SaveSourceLang", "SourceLang");
    if (const Word::ObjectId between = word.AddControl(bar, Word::ControlButton, temporary)) {
        word.SetBeginGroup(between, false);
        word.SetControlText(between, Word::ControlText::Caption, QStringLiteral(">"));
        word.SetControlText(between, Word::ControlText::ShortcutText, QStringLiteral(">"));
        word.SetControlText(between, Word::ControlText::OnAction, QString());
        word.SetControlText(between, Word::ControlText::TooltipText, QStringLiteral(">"));
        word.SetFaceId(between, 0);
        word.SetButtonStyle(between, Word::ButtonCaption);
    }
    addLanguageCombo(word, bar, false, "Target language", "SaveTargetLang", "TargetLang");

    const QString content =
        Variables::GetSetting(Variables::SettingText, General, QStringLiteral("ToolbarContent"), QString())
            .toString();
    // Default content: rows from 1 on, skipping rows without a face unless the command contains
    // "Option", and rows already on the bar. With the current table, SearchSelection, ShowOptions
    // and StartHelp are added, and AboutTrevanet is skipped.
    if (content.isEmpty() || ignoreContent) {
        for (int row = 1; row < table.size(); ++row) {
            const AddinCommand& command = table.at(row);
            if (command.FaceId == 0 && !command.Command.contains(QStringLiteral("Option")))
                continue;
            if (hasControlWithAction(word, bar, command.Command))
                continue;
            AddCommandButton(word, PictureOnly, row, bar, temporary, false);
        }
    } else {
        // Saved content: buttons follow the saved order of "|"-separated names. A name that
        // matches no command adds nothing, and a name listed twice adds two buttons.
        for (const QString& name : content.split(u'|')) {
            for (int row = 0; row < table.size(); ++row) {
                if (table.at(row).Command == name) {
                    AddCommandButton(word, PictureOnly, row, bar, temporary, false);
                    break;
                }
            }
        }
    }
    word.SetBarProtection(bar, 1);
    if (quiet)
        word.SetStatusBar(QString());
}

void RemoveToolbar(Word::IWordHost& word, int language) {
    // Compares names without regard to case and removes every matching bar, reporting each failed
    // deletion.
    for (const Word::ObjectId bar : word.CommandBars())
        if (word.BarName(bar).compare(QLatin1String(ToolbarName), Qt::CaseInsensitive) == 0 &&
            !word.DeleteCommandBar(bar))
            reportDeletionFailed(language);
}

void ShowToolbar(Word::IWordHost& word, bool visible) {
    if (visible) {
        // A new toolbar is installed with its saved visibility, but the line below makes it
        // visible anyway.
        if (!ToolbarExists(word)) {
            const bool shown = Variables::GetSetting(Variables::SettingBoolean, General,
                                                     QStringLiteral("ToolbarVisible"), QStringLiteral("True"))
                                   .toBool();
            InstallToolbar(word, shown, TextElements::CurrentMenuLanguage(), true, false, false);
        }
        word.SetBarVisible(barNamed(word, QLatin1String(ToolbarName), Qt::CaseInsensitive), true);
    } else if (ToolbarExists(word)) {
        word.SetBarVisible(barNamed(word, QLatin1String(ToolbarName), Qt::CaseInsensitive), false);
    }
}

bool ToolbarExists(Word::IWordHost& word) {
    return barNamed(word, QLatin1String(ToolbarName), Qt::CaseInsensitive) != 0;
}

std::optional<qint32> ToolbarLanguage(Word::IWordHost& word, bool source) {
    const QString action = QLatin1String(source ? "SaveSourceLang" : "SaveTargetLang");
    // Finds the combo by its type and tag. The result is empty when there is no toolbar or no such
    // combo.
    for (const Word::ObjectId control :
         word.Controls(barNamed(word, QLatin1String(ToolbarName), Qt::CaseInsensitive)))
        if (word.ControlType(control) == Word::ControlComboBox &&
            word.GetControlText(control, Word::ControlText::Tag) == action)
            return Language::GetComboLanguageLCID(word, control);
    return std::nullopt;
}

bool MainMenuEntryExists(Word::IWordHost& word) {
    const Word::ObjectId menuBar = barNamed(word, QLatin1String(MenuBarName), Qt::CaseSensitive);
    for (const Word::ObjectId control : word.Controls(menuBar))
        if (isOwnPopup(word, control))
            return true;
    return false;
}

void AddCommandButton(Word::IWordHost& word, int styleMode, int row, Word::ObjectId container, bool temporary,
                      bool exportFace) {
    // Rows outside the table are ignored.
    if (row < 0 || row >= Commands().size())
        return;
    const AddinCommand& command = Commands().at(row);
    // The caption comes from a language file and the keys' names partly from the host: each is
    // one field of the line the host shows, its line breaks blanks and its directions ended.
    const QString caption = ShownText::FieldLine(command.Caption);
    Word::ObjectId button = word.AddControl(container, Word::ControlButton, temporary);
    // When the host refuses a new control, a control with the same caption is reused. With none,
    // nothing is made.
    if (!button) {
        for (const Word::ObjectId control : word.Controls(container))
            if (word.GetControlText(control, Word::ControlText::Caption) == caption) {
                button = control;
                break;
            }
        if (!button)
            return;
    }
    word.SetBeginGroup(button, command.BeginGroup);
    word.SetControlText(button, Word::ControlText::Caption, caption);
    // The keys' texts are a line of fields already (ShortcutFunctions::FieldsLine).
    word.SetControlText(button, Word::ControlText::ShortcutText, command.KeysDisplay);
    word.SetControlText(button, Word::ControlText::OnAction, command.Command);
    // Its tooltip shows it as written, never as markup.
    word.SetControlText(button, Word::ControlText::TooltipText, PlainToolTip(caption));

    if (exportFace) {
        if (!Menu::exportFace(word, button, command.Command))
            return;
    } else if (firstBuild(word)) {
        if (!word.SetPicture(button, AddinPictures::CommandFace(command.Command))) {
            if (command.FaceId == 0)
                styleMode = CaptionOnly;
            else
                word.SetFaceId(button, command.FaceId);
        }
    } else {
        // The icons bar is created and the template saved only once. Later calls find the bar and
        // skip this.
        if (!barNamed(word, QLatin1String(IconsBarName), Qt::CaseSensitive)) {
            CreateIconsBar(word);
            word.SaveTemplate(AddinStartup::FindAddinTemplate(word));
        }
        Word::ObjectId source = 0;
        for (const Word::ObjectId control :
             word.Controls(barNamed(word, QLatin1String(IconsBarName), Qt::CaseSensitive)))
            if (word.GetControlText(control, Word::ControlText::OnAction) == command.Command) {
                source = control;
                break;
            }
        // On this path a stock face makes the button picture-only, even when the menu asked for
        // picture and caption.
        if (source) {
            word.CopyFace(source);
            word.PasteFace(button);
        } else if (command.FaceId == 0) {
            styleMode = CaptionOnly;
        } else {
            styleMode = PictureOnly;
            word.SetFaceId(button, command.FaceId);
        }
    }
    word.SetButtonStyle(button, buttonStyleOf(styleMode));
}

void CreateIconsBar(Word::IWordHost& word) {
    // Screen updates stay off until the bar is done, and a scratch document is added only when
    // none is open, because exportFace inserts its picture into the active document.
    word.SetScreenUpdating(false);
    Word::ObjectId scratch = 0;
    if (word.DocumentCount() == 0)
        scratch = word.AddDocument();
    Word::ObjectId bar = barNamed(word, QLatin1String(IconsBarName), Qt::CaseSensitive);
    if (!bar) {
        bar = word.AddCommandBar(QLatin1String(IconsBarName), false);
        word.SetBarVisible(bar, false);
        word.SetBarPosition(bar, Word::BarFloating);
        word.SetBarProtection(bar, 31);
    }
    // Only commands missing from the bar get a button, so repeated calls add nothing twice.
    for (int row = 0; row < Commands().size(); ++row)
        if (!hasControlWithAction(word, bar, Commands().at(row).Command))
            AddCommandButton(word, PictureOnly, row, bar, false, true);
    // Removes the picture steps from the undo list, before the scratch document is closed unsaved.
    word.ClearUndo();
    if (scratch)
        word.CloseDocument(scratch, false);
    word.SetScreenUpdating(true);
}

void SaveToolbarContent(Word::IWordHost& word) {
    QStringList actions;
    // Every control counts, combos and the ">" button included. The ">" button's empty action
    // gives an empty name, which InstallToolbar matches to no row.
    for (const Word::ObjectId control :
         word.Controls(barNamed(word, QLatin1String(ToolbarName), Qt::CaseInsensitive))) {
        const QString action = word.GetControlText(control, Word::ControlText::OnAction);
        actions << Variables::TextAfterLast(action, QStringLiteral("."));
    }
    SettingsWrites::Note(
        Variables::SaveSetting(General, QStringLiteral("ToolbarContent"), actions.join(u'|')));
}

void ShowIconsBarForEditing(Word::IWordHost& word) {
    const Word::ObjectId bar = barNamed(word, QLatin1String(IconsBarName), Qt::CaseSensitive);
    // Shown unprotected for editing. HideIconsBar hides it again with the protection value that
    // CreateIconsBar gives it.
    word.SetBarProtection(bar, 0);
    word.SetBarVisible(bar, true);
}

void HideIconsBar(Word::IWordHost& word) {
    const Word::ObjectId bar = barNamed(word, QLatin1String(IconsBarName), Qt::CaseSensitive);
    word.SetBarVisible(bar, false);
    word.SetBarProtection(bar, 31);
}

} // namespace Menu
