#pragma once

#include "platform/WordHost.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The word processor, held in memory, as its add-ins see it (platform/WordHost.h): one
// document with a selection, templates and global templates, command bars and their
// controls, key bindings per template, COM add-ins. It loads the registered add-ins the
// way the word processor does, runs macros from controls and keys, and tells at its end
// which templates it would offer to save.
class WordTestHost : public QObject, public Word::IWordHost {
    Q_OBJECT

public:
    // `build` is the word processor's build number; builds before "10." refuse pictures
    // on buttons. `programPath` is its program folder.
    explicit WordTestHost(const QString& build = QStringLiteral("10.0.6612"),
                          const QString& programPath = QString());
    ~WordTestHost() override;

    // ---- Life of the word processor ----

    // Loads every COM add-in the current user's registry lists with load behaviour 3, as
    // the word processor does at its start, connects it and then completes the start-up.
    // With `classObjects` the class factories come from that function instead of the
    // registered libraries (for add-ins linked into the test). The number of add-ins
    // connected; what went wrong is in LoadErrors().
    int Start(Com::DllGetClassObjectFunction classObjects = nullptr);
    // Ends the word processor: shuts the add-ins down and releases them. The names of the
    // templates it would then offer to save.
    QStringList Quit();
    QStringList LoadErrors() const { return m_loadErrors; }
    // The loaded add-in object of a ProgID; null when none.
    Word::IWordAddin* AddinObject(const QString& progId) const;
    // What DllCanUnloadNow of each loaded library answered at Quit.
    QList<Com::HRESULT> UnloadAnswers() const { return m_unloadAnswers; }

    // ---- What a user does ----

    // Runs the macro a control's action, a key's command or a name stands for; false
    // when no loaded template has it or its add-in is not loaded.
    bool RunMacro(const QString& command);
    bool ClickControl(Word::ObjectId control);
    // Chooses the item (from 1) of a combo box and runs its action.
    bool ChooseComboItem(Word::ObjectId combo, int index);
    // Runs what the key code is bound to in the loaded templates; false when nothing.
    bool PressKey(qint32 keyCode);
    // Replaces the text of the active document (made when there is none) and selects.
    void SetDocument(const QString& text, qint32 selectionStart, qint32 selectionEnd);
    // Raises the application's window activation for the connected event sinks.
    void ActivateWindow();

    // ---- What a test looks at ----

    Word::ObjectId BarNamed(const QString& name) const;
    Word::ObjectId TemplateNamed(const QString& name) const; // compared without case
    QStringList ControlCaptions(Word::ObjectId container) const;
    QStringList ControlActions(Word::ObjectId container) const;
    bool BeginGroup(Word::ObjectId control) const;
    int ButtonStyle(Word::ObjectId control) const;
    int FaceId(Word::ObjectId control) const;
    QImage Face(Word::ObjectId control) const;
    QStringList ComboItems(Word::ObjectId combo) const;
    int BarProtection(Word::ObjectId bar) const;
    int BarPosition(Word::ObjectId bar) const;
    int SaveCount(Word::ObjectId templ) const;
    // The bindings of a template, whatever the customization context.
    QList<Word::KeyBinding> TemplateKeyBindings(Word::ObjectId templ) const;
    Word::ObjectId CustomizationContext() const { return m_context; }
    QString StatusBar() const { return m_statusBar; }
    bool ScreenUpdating() const { return m_screenUpdating; }
    int Activations() const { return m_activations; }
    int UndoClears() const { return m_undoClears; }
    int EventSinks() const { return int(m_sinks.size()); }
    QString DocumentText() const;

    // Key codes whose binding the word processor refuses.
    QSet<qint32> RefusedKeyCodes;
    // Whether it refuses to delete command bars and controls (a document protected against it).
    bool RefusesDeletions = false;

    // ---- The word processor's interface ----

    QString Build() override;
    QString PathSeparator() override;
    void Activate() override;
    QString DefaultFilePath(int pathType) override;
    void SetStatusBar(const QString& text) override;
    void SetScreenUpdating(bool on) override;
    bool ConnectApplicationEvents(Word::IApplicationEvents* sink) override;
    void DisconnectApplicationEvents(Word::IApplicationEvents* sink) override;
    qint32 SelectionStart() override;
    qint32 SelectionEnd() override;
    QString SelectionText() override;
    void ExpandSelection(int unit) override;
    QList<Word::ObjectId> AddIns() override;
    QString AddInName(Word::ObjectId addIn) override;
    bool DeleteAddIn(Word::ObjectId addIn) override;
    Word::ObjectId AddAddIn(const QString& file, bool install) override;
    QList<Word::ObjectId> Templates() override;
    QString TemplateName(Word::ObjectId templ) override;
    bool TemplateSaved(Word::ObjectId templ) override;
    bool SetTemplateSaved(Word::ObjectId templ, bool saved) override;
    bool SaveTemplate(Word::ObjectId templ) override;
    bool SetCustomizationContext(Word::ObjectId templ) override;
    QList<Word::ComAddIn> ComAddIns() override;
    QList<Word::KeyBinding> KeyBindings() override;
    bool ClearKeyBinding(qint32 keyCode) override;
    bool AddKeyBinding(int category, const QString& command, qint32 keyCode) override;
    QString FindKey(qint32 keyCode) override;
    bool ClearFindKey(qint32 keyCode) override;
    qint32 BuildKeyCode(qint32 arg1, qint32 arg2, qint32 arg3, qint32 arg4) override;
    QString KeyString(qint32 keyCode) override;
    QList<Word::ObjectId> CommandBars() override;
    QString BarName(Word::ObjectId bar) override;
    Word::ObjectId AddCommandBar(const QString& name, bool temporary) override;
    bool DeleteCommandBar(Word::ObjectId bar) override;
    bool BarVisible(Word::ObjectId bar) override;
    bool SetBarVisible(Word::ObjectId bar, bool visible) override;
    bool SetBarPosition(Word::ObjectId bar, int position) override;
    bool SetBarProtection(Word::ObjectId bar, int protection) override;
    QList<Word::ObjectId> Controls(Word::ObjectId container) override;
    Word::ObjectId AddControl(Word::ObjectId container, int type, bool temporary) override;
    bool DeleteControl(Word::ObjectId control) override;
    int ControlType(Word::ObjectId control) override;
    QString GetControlText(Word::ObjectId control, Word::ControlText which) override;
    bool SetControlText(Word::ObjectId control, Word::ControlText which, const QString& text) override;
    bool SetBeginGroup(Word::ObjectId control, bool beginGroup) override;
    bool SetButtonStyle(Word::ObjectId control, int style) override;
    bool SetFaceId(Word::ObjectId control, int faceId) override;
    bool SetPicture(Word::ObjectId control, const QImage& picture) override;
    bool CopyFace(Word::ObjectId control) override;
    bool PasteFace(Word::ObjectId control) override;
    bool ClearComboItems(Word::ObjectId combo) override;
    bool AddComboItem(Word::ObjectId combo, const QString& text) override;
    int ComboItemCount(Word::ObjectId combo) override;
    int ListIndex(Word::ObjectId combo) override;
    bool SetListIndex(Word::ObjectId combo, int index) override;
    Word::ObjectId ActionControl() override;
    int DocumentCount() override;
    Word::ObjectId AddDocument() override;
    bool CloseDocument(Word::ObjectId document, bool save) override;
    Word::ObjectId InsertPicture(const QString& file, QString* error) override;
    bool SelectShape(Word::ObjectId shape) override;
    bool CopySelectionAsPicture() override;
    bool DeleteSelection() override;
    bool ClearUndo() override;

signals:
    // Something a window showing the word processor shows has changed.
    void Changed();

private:
    struct Macro {
        QString progId;
        QString method;
    };
    struct Template {
        QString path;
        QString name;
        bool saved = true;
        int saves = 0;
        bool global = false;
        QMap<QString, Macro> macros;
        QList<Word::KeyBinding> keys;
    };
    struct Control {
        Word::ObjectId parent = 0;
        Word::ObjectId owner = 0; // the template it belongs to
        int type = Word::ControlButton;
        bool temporary = false;
        QHash<int, QString> texts;
        bool beginGroup = false;
        int style = 0;
        int faceId = 0;
        QImage face;
        QStringList items;
        int listIndex = 0;
    };
    struct Bar {
        QString name;
        Word::ObjectId owner = 0;
        bool builtIn = false;
        bool temporary = false;
        bool visible = true;
        int position = Word::BarTop;
        int protection = 0;
    };
    struct Shape {
        Word::ObjectId document = 0;
        QImage picture;
    };
    struct Document {
        QString text;
        qint32 start = 0;
        qint32 end = 0;
    };
    struct LoadedAddin {
        QString progId;
        QString classId;
        Word::IWordAddin* object = nullptr;
        void* library = nullptr;
    };

    Word::ObjectId newId() { return m_nextId++; }
    bool parseTemplate(const QString& file, Template& templ) const;
    bool connectAddin(const QString& progId, Com::DllGetClassObjectFunction classObjects);
    void touch(Word::ObjectId owner, bool temporary);
    const Macro* findMacro(const QString& command, QString* progId) const;
    Document* activeDocument();
    QList<Word::ObjectId> childrenOf(Word::ObjectId container) const;
    void removeControl(Word::ObjectId control);

    QString m_build;
    QString m_programPath;
    Word::ObjectId m_nextId = 1;
    Word::ObjectId m_normal = 0;
    Word::ObjectId m_context = 0;
    QMap<Word::ObjectId, Template> m_templates;
    QList<Word::ObjectId> m_templateOrder;
    QMap<Word::ObjectId, Bar> m_bars;
    QList<Word::ObjectId> m_barOrder;
    QMap<Word::ObjectId, Control> m_controls;
    QList<Word::ObjectId> m_controlOrder;
    QMap<Word::ObjectId, Document> m_documents;
    QList<Word::ObjectId> m_documentOrder;
    QMap<Word::ObjectId, Shape> m_shapes;
    Word::ObjectId m_selectedShape = 0;
    QImage m_clipboard;
    QList<LoadedAddin> m_addins;
    QList<Word::IApplicationEvents*> m_sinks;
    QStringList m_loadErrors;
    QList<Com::HRESULT> m_unloadAnswers;
    QString m_statusBar;
    bool m_screenUpdating = true;
    int m_activations = 0;
    int m_undoClears = 0;
    Word::ObjectId m_actionControl = 0;
};
