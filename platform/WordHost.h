#pragma once

#include "platform/ComServer.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The word processor as its add-ins see it: the calls the Treva.NET add-in makes on
// the application, and the connection through which the word processor drives an
// add-in. Objects of the word processor (templates, add-ins, command bars, controls,
// documents, shapes) are ids, valid while the object lives; 0 is no object. A call
// that the word processor refuses returns false, 0 or an empty value.
//
// How a COM add-in is loaded: the word processor reads the subkeys of the current
// user's "Software\Microsoft\Office\Word\Addins"; for each ProgID whose
// "LoadBehavior" is 3 it takes the class id (HKEY_CLASSES_ROOT\ProgID\CLSID), the
// library (CLSID\{id}\InprocServer32), loads it, gets the object from its class
// factory as IWordAddin, lists it among its COM add-ins, and calls OnConnection and,
// when its own start-up is complete, OnStartupComplete.
//
// A template file, as this word processor reads it: UTF-8 lines, ";" begins a comment
// line; the first other line is "TREVANET-WORD-TEMPLATE 1"; "macro <name> <ProgID>
// <method>" makes a macro that runs that public method of the COM add-in with that
// ProgID; "key <code> <command>" binds a key code to a macro (the command may name the
// macro qualified, "Module.Macro"). A control's action and a key's command run the
// macro whose name they end with.
namespace Word {

using ObjectId = qint32;

// Control types of command bars.
enum ControlType : int { ControlButton = 1, ControlComboBox = 4, ControlPopup = 10 };
// Button styles.
enum ButtonStyle : int { ButtonIcon = 1, ButtonCaption = 2, ButtonIconAndCaption = 3 };
// Positions of command bars.
enum BarPosition : int { BarTop = 1, BarFloating = 4 };
// Units of Selection.Expand.
enum ExpandUnit : int { UnitWord = 2, UnitSentence = 3, UnitParagraph = 4 };
// Key-binding categories.
enum KeyCategory : int { KeyCategoryMacro = 2 };
// Folders of Options.DefaultFilePath.
enum FilePathType : int { ProgramPath = 9 };
// Remove modes of OnDisconnection: the word processor closes, or the user removed the add-in.
enum RemoveMode : int { HostShutdown = 0, UserClosed = 1 };

// Texts of a command-bar control.
enum class ControlText { Caption, ShortcutText, OnAction, TooltipText, Tag };

struct KeyBinding {
    qint32 KeyCode = 0;
    QString Command; // as the binding names it (a macro may be qualified: "Project.Module.Macro")
};

struct ComAddIn {
    QString ProgId;
    QString Guid; // the class id, braced
};

// The application events an add-in may listen to.
class IApplicationEvents {
public:
    virtual void WindowActivate(ObjectId document, ObjectId window) = 0;

protected:
    ~IApplicationEvents() = default;
};

class IWordHost {
public:
    // ---- Application ----
    virtual QString Build() = 0; // "9.0.3821", "10.0.6612", ...
    virtual QString PathSeparator() = 0;
    virtual void Activate() = 0;
    virtual QString DefaultFilePath(int pathType) = 0;
    virtual void SetStatusBar(const QString& text) = 0;
    virtual void SetScreenUpdating(bool on) = 0;
    // Application events reach `sink` until it is disconnected; one sink per add-in.
    virtual bool ConnectApplicationEvents(IApplicationEvents* sink) = 0;
    virtual void DisconnectApplicationEvents(IApplicationEvents* sink) = 0;

    // ---- Selection (character positions of the active document) ----
    virtual qint32 SelectionStart() = 0;
    virtual qint32 SelectionEnd() = 0;
    virtual QString SelectionText() = 0;
    virtual void ExpandSelection(int unit) = 0;

    // ---- Global templates (AddIns) and loaded templates ----
    virtual QList<ObjectId> AddIns() = 0;
    virtual QString AddInName(ObjectId addIn) = 0; // file name, as "Trevanet.dot"
    virtual bool DeleteAddIn(ObjectId addIn) = 0;
    virtual ObjectId AddAddIn(const QString& file, bool install) = 0;
    virtual QList<ObjectId> Templates() = 0;
    virtual QString TemplateName(ObjectId templ) = 0;
    virtual bool TemplateSaved(ObjectId templ) = 0;
    virtual bool SetTemplateSaved(ObjectId templ, bool saved) = 0;
    virtual bool SaveTemplate(ObjectId templ) = 0;
    // Where command bars and key bindings are changed; refused for a template that is
    // not loaded (0 among them).
    virtual bool SetCustomizationContext(ObjectId templ) = 0;

    // ---- COM add-ins ----
    virtual QList<ComAddIn> ComAddIns() = 0;

    // ---- Key bindings (of the customization context) ----
    virtual QList<KeyBinding> KeyBindings() = 0;
    virtual bool ClearKeyBinding(qint32 keyCode) = 0;
    virtual bool AddKeyBinding(int category, const QString& command, qint32 keyCode) = 0;
    // The command a key runs now in any context (the context's own bindings, then the word
    // processor's); empty when none.
    virtual QString FindKey(qint32 keyCode) = 0;
    // Clears the key's binding in the customization context (FindKey(code).Clear).
    virtual bool ClearFindKey(qint32 keyCode) = 0;
    virtual qint32 BuildKeyCode(qint32 arg1, qint32 arg2 = 0, qint32 arg3 = 0, qint32 arg4 = 0) = 0;
    // The word processor's text of a key code; "." for a key it has no name for.
    virtual QString KeyString(qint32 keyCode) = 0;

    // ---- Command bars ----
    virtual QList<ObjectId> CommandBars() = 0;
    virtual QString BarName(ObjectId bar) = 0;
    // A bar of the customization context.
    virtual ObjectId AddCommandBar(const QString& name, bool temporary) = 0;
    virtual bool DeleteCommandBar(ObjectId bar) = 0;
    virtual bool BarVisible(ObjectId bar) = 0;
    virtual bool SetBarVisible(ObjectId bar, bool visible) = 0;
    virtual bool SetBarPosition(ObjectId bar, int position) = 0;
    virtual bool SetBarProtection(ObjectId bar, int protection) = 0;

    // ---- Controls of a bar or of a popup control ----
    virtual QList<ObjectId> Controls(ObjectId container) = 0;
    virtual ObjectId AddControl(ObjectId container, int type, bool temporary) = 0;
    virtual bool DeleteControl(ObjectId control) = 0;
    virtual int ControlType(ObjectId control) = 0;
    virtual QString GetControlText(ObjectId control, ControlText which) = 0;
    virtual bool SetControlText(ObjectId control, ControlText which, const QString& text) = 0;
    virtual bool SetBeginGroup(ObjectId control, bool beginGroup) = 0;
    virtual bool SetButtonStyle(ObjectId control, int style) = 0;
    virtual bool SetFaceId(ObjectId control, int faceId) = 0;
    // Refused by builds before "10.": they cannot set a picture on a button.
    virtual bool SetPicture(ObjectId control, const QImage& picture) = 0;
    virtual bool CopyFace(ObjectId control) = 0;
    virtual bool PasteFace(ObjectId control) = 0;
    virtual bool ClearComboItems(ObjectId combo) = 0;
    virtual bool AddComboItem(ObjectId combo, const QString& text) = 0;
    virtual int ComboItemCount(ObjectId combo) = 0;
    // 1-based; 0 when no item is chosen.
    virtual int ListIndex(ObjectId combo) = 0;
    virtual bool SetListIndex(ObjectId combo, int index) = 0;
    // The control whose action runs the macro now running; 0 outside such a macro.
    virtual ObjectId ActionControl() = 0;

    // ---- Documents (what the add-in needs of them to make button faces) ----
    virtual int DocumentCount() = 0;
    virtual ObjectId AddDocument() = 0;
    virtual bool CloseDocument(ObjectId document, bool save) = 0;
    // Inserts the picture file into the active document; the new shape, or 0 with the
    // reason in `error`.
    virtual ObjectId InsertPicture(const QString& file, QString* error) = 0;
    virtual bool SelectShape(ObjectId shape) = 0;
    virtual bool CopySelectionAsPicture() = 0;
    virtual bool DeleteSelection() = 0;
    virtual bool ClearUndo() = 0;

protected:
    ~IWordHost() = default;
};

// The add-in side: the connection events and the public methods, which the word
// processor's macros run by name.
class IWordAddin : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0xA88C4611, 0xB41F, 0x450C, 0xBB, 0x20, 0xCD, 0xC4, 0x17, 0xBF, 0x55, 0xB2};

    virtual Com::HRESULT OnConnection(IWordHost* application) = 0;
    virtual Com::HRESULT OnStartupComplete() = 0;
    virtual Com::HRESULT OnBeginShutdown() = 0;
    virtual Com::HRESULT OnDisconnection(int removeMode) = 0;
    // Runs the public method of that name; DISP_E_UNKNOWNNAME for a name it lacks.
    virtual Com::HRESULT Invoke(const QString& method) = 0;

protected:
    ~IWordAddin() = default;
};

// Where the word processor's registry lists its COM add-ins, and the value that loads one at start.
inline constexpr char AddinsKey[] = "Software\\Microsoft\\Office\\Word\\Addins";
constexpr quint32 LoadAtStartup = 3;

} // namespace Word
