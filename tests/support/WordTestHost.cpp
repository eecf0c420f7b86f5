/*
 * Stands in for the word processor's object model inside one process, so that add-ins can be
 * loaded and driven without the real program. Add-ins listed under the user's add-in key are
 * loaded through their class factories and called through IWordAddin; the host answers their calls
 * as the Application. It keeps its state in hashes keyed by object ids, with a separate order list
 * for each kind: templates, command bars, controls, documents and shapes. Each template holds its
 * own macros and key bindings. Calls that change what a window would show emit Changed, and test
 * inspectors such as BarNamed and SaveCount read the same state back. The usual sequence is Start,
 * then the user entry points (RunMacro, ClickControl, PressKey), then Quit.
 */
#include "tests/support/WordTestHost.h"

#include "platform/Registry.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The word processor's own commands on a few keys, for FindKey.
const QHash<qint32, QString> BuiltInKeys = {
    {512 + 'B', QStringLiteral("Bold")},
    {512 + 'I', QStringLiteral("Italic")},
    {512 + 'S', QStringLiteral("FileSave")},
    {512 + 'P', QStringLiteral("FilePrint")},
};

// Letters, digits and underscore make up a word; ExpandSelection treats every other character as a
// boundary.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Gives an empty string when the key or the value is missing, and also when the value has no text,
// so callers only need an isEmpty test.
QString registryText(Registry::Root root, const QString& path, const QString& name) {
    const auto key = Registry::Key::Open(root, path);
    const auto value = key ? key->Query(name) : std::nullopt;
    return value ? value->text : QString();
}

} // namespace

// Every host starts with Normal.dot as its first template and customization context. It also has a
// "Menu Bar" owned by Normal.dot that holds four empty popups, &File, &Edit, &View and &Help. New
// bars and controls belong to whichever template is the context at the moment they are made.
WordTestHost::WordTestHost(const QString& build, const QString& programPath)
    : m_build(build), m_programPath(programPath) {
    m_normal = newId();
    m_templates.insert(m_normal, Template{QString(), QStringLiteral("Normal.dot"), true, 0, false, {}, {}});
    m_templateOrder.append(m_normal);
    m_context = m_normal;
    const Word::ObjectId menuBar = newId();
    m_bars.insert(menuBar, Bar{QStringLiteral("Menu Bar"), m_normal, true, false, true, Word::BarTop, 0});
    m_barOrder.append(menuBar);
    for (const char* caption : {"&File", "&Edit", "&View", "&Help"}) {
        const Word::ObjectId popup = newId();
        Control control;
        control.parent = menuBar;
        control.owner = m_normal;
        control.type = Word::ControlPopup;
        control.texts.insert(int(Word::ControlText::Caption), QLatin1String(caption));
        m_controls.insert(popup, control);
        m_controlOrder.append(popup);
    }
}

// Quit empties m_addins, so a host already shut down by hand is not shut down a second time here.
WordTestHost::~WordTestHost() {
    if (!m_addins.isEmpty())
        Quit();
}

// ---- Life ----

int WordTestHost::Start(Com::DllGetClassObjectFunction classObjects) {
    // Only subkeys whose LoadBehavior is a DWord equal to LoadAtStartup are connected. A missing
    // value, a string, or any other number skips the add-in without recording an error.
    const auto addins = Registry::Key::Open(Registry::Root::CurrentUser, QLatin1String(Word::AddinsKey));
    if (addins) {
        for (const QString& progId : addins->SubKeyNames()) {
            const auto key = Registry::Key::Open(Registry::Root::CurrentUser,
                                                 QLatin1String(Word::AddinsKey) + u'\\' + progId);
            const auto behaviour = key ? key->Query(QStringLiteral("LoadBehavior")) : std::nullopt;
            if (!behaviour || behaviour->type != Registry::ValueType::DWord ||
                behaviour->dword != Word::LoadAtStartup)
                continue;
            connectAddin(progId, classObjects);
        }
    }
    // OnStartupComplete is sent only after every add-in has been connected, so each add-in sees
    // all the others at that point. The return value is the number of add-ins the host holds.
    for (const LoadedAddin& addin : std::as_const(m_addins))
        addin.object->OnStartupComplete();
    emit Changed();
    return int(m_addins.size());
}

// The add-in's class id comes from its progId in ClassesRoot. With no classObjects, the library
// named under InprocServer32 is opened and its DllGetClassObject is used. A given classObjects
// serves every add-in in place of a library. Each failure records "<progId>: <reason>" in
// m_loadErrors and returns false.
bool WordTestHost::connectAddin(const QString& progId, Com::DllGetClassObjectFunction classObjects) {
    const QString classId =
        registryText(Registry::Root::ClassesRoot, progId + QStringLiteral("\\CLSID"), QString());
    if (classId.isEmpty()) {
        m_loadErrors << progId + QStringLiteral(": no class id");
        return false;
    }
    LoadedAddin addin{progId, classId, nullptr, nullptr};
    if (!classObjects) {
        const QString library =
            registryText(Registry::Root::ClassesRoot,
                         QStringLiteral("CLSID\\") + classId + QStringLiteral("\\InprocServer32"), QString());
        addin.library = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!addin.library) {
            m_loadErrors << progId + QStringLiteral(": ") + QString::fromLocal8Bit(dlerror());
            return false;
        }
        classObjects = reinterpret_cast<Com::DllGetClassObjectFunction>(
            dlsym(addin.library, Com::DllGetClassObjectName));
        if (!classObjects) {
            m_loadErrors << progId + QStringLiteral(": no DllGetClassObject");
            return false;
        }
    }
    const QUuid clsid = QUuid::fromString(classId);
    void* factoryOut = nullptr;
    if (Com::Failed(classObjects(&clsid, &Com::IClassFactory::Iid, &factoryOut))) {
        m_loadErrors << progId + QStringLiteral(": no class factory");
        return false;
    }
    auto factory = Com::Ptr<Com::IClassFactory>::Adopt(static_cast<Com::IClassFactory*>(factoryOut));
    void* object = nullptr;
    if (Com::Failed(factory->CreateInstance(nullptr, Word::IWordAddin::Iid, &object))) {
        m_loadErrors << progId + QStringLiteral(": no add-in object");
        return false;
    }
    addin.object = static_cast<Word::IWordAddin*>(object);
    // The add-in is appended before OnConnection so that AddinObject and ComAddIns already list it
    // while it connects.
    m_addins.append(addin);
    addin.object->OnConnection(this);
    return true;
}

// Shutdown goes in three passes over all add-ins: every OnBeginShutdown, then every
// OnDisconnection, then the releases. m_addins is emptied before anything is released, so no
// release can reach the list while it is being walked. Each unload answer is recorded, with E_FAIL
// when the library has no DllCanUnloadNow. The return value is the names of unsaved templates, in
// template order.
QStringList WordTestHost::Quit() {
    for (const LoadedAddin& addin : std::as_const(m_addins))
        addin.object->OnBeginShutdown();
    for (const LoadedAddin& addin : std::as_const(m_addins))
        addin.object->OnDisconnection(Word::HostShutdown);
    const QList<LoadedAddin> addins = std::exchange(m_addins, {});
    for (const LoadedAddin& addin : addins)
        addin.object->Release();
    // Libraries stay loaded: a library of Qt widgets is not unloaded under a running
    // application; the answer is recorded.
    for (const LoadedAddin& addin : addins) {
        if (!addin.library)
            continue;
        const auto canUnload =
            reinterpret_cast<Com::DllCanUnloadNowFunction>(dlsym(addin.library, Com::DllCanUnloadNowName));
        m_unloadAnswers << (canUnload ? canUnload() : Com::E_FAIL);
    }
    QStringList unsaved;
    for (const Word::ObjectId id : std::as_const(m_templateOrder))
        if (!m_templates.value(id).saved)
            unsaved << m_templates.value(id).name;
    return unsaved;
}

Word::IWordAddin* WordTestHost::AddinObject(const QString& progId) const {
    for (const LoadedAddin& addin : m_addins)
        if (addin.progId == progId)
            return addin.object;
    return nullptr;
}

// ---- User ----

const WordTestHost::Macro* WordTestHost::findMacro(const QString& command, QString* progId) const {
    // Templates are searched in order and the first match wins. A command matches a macro name
    // exactly, or by a dotted prefix: "Module.Lookup" finds a macro named "Lookup".
    for (const Word::ObjectId id : m_templateOrder) {
        const Template& templ = m_templates[id];
        for (auto it = templ.macros.constBegin(); it != templ.macros.constEnd(); ++it) {
            if (command == it.key() || command.endsWith(u'.' + it.key())) {
                *progId = it->progId;
                return &it.value();
            }
        }
    }
    return nullptr;
}

// The method name is copied before Invoke, because the add-in's code may delete the template that
// owns the Macro. AddRef and Release keep the object alive through the call. The result is false
// when no macro matches, when its add-in is not loaded, or when Invoke fails.
bool WordTestHost::RunMacro(const QString& command) {
    QString progId;
    const Macro* macro = findMacro(command, &progId);
    if (!macro)
        return false;
    const QString method = macro->method;
    Word::IWordAddin* object = AddinObject(progId);
    if (!object)
        return false;
    object->AddRef();
    const Com::HRESULT result = object->Invoke(method);
    object->Release();
    emit Changed();
    return !Com::Failed(result);
}

// While the macro runs, ActionControl reports this control, so that a shared macro can tell which
// button or combo box called it. Afterwards it goes back to 0.
bool WordTestHost::ClickControl(Word::ObjectId control) {
    if (!m_controls.contains(control))
        return false;
    m_actionControl = control;
    const bool ran = RunMacro(m_controls[control].texts.value(int(Word::ControlText::OnAction)));
    m_actionControl = 0;
    return ran;
}

// The index counts from 1, so index 2 picks the second item. An index that SetListIndex refuses
// runs nothing.
bool WordTestHost::ChooseComboItem(Word::ObjectId combo, int index) {
    if (!SetListIndex(combo, index))
        return false;
    return ClickControl(combo);
}

bool WordTestHost::PressKey(qint32 keyCode) {
    const QString command = FindKey(keyCode);
    // A key bound to one of the built-in commands never runs a macro here, even when a template
    // binds that key code to one.
    return !command.isEmpty() && !BuiltInKeys.contains(keyCode) && RunMacro(command);
}

// With no document open, a document is created first. The selection is clamped into the text and
// end never falls before start. For text of length 10, start -3 and end 20 become 0 and 10.
void WordTestHost::SetDocument(const QString& text, qint32 selectionStart, qint32 selectionEnd) {
    Document* document = activeDocument();
    if (!document)
        document = &m_documents[AddDocument()];
    document->text = text;
    document->start = qBound(0, selectionStart, int(text.size()));
    document->end = qBound(document->start, selectionEnd, int(text.size()));
}

void WordTestHost::ActivateWindow() {
    // The sinks are copied first, so a sink may disconnect itself during WindowActivate. The
    // window id passed is the last document's, or 0 when none is open.
    const QList<Word::IApplicationEvents*> sinks = m_sinks;
    for (Word::IApplicationEvents* sink : sinks)
        sink->WindowActivate(m_documentOrder.isEmpty() ? 0 : m_documentOrder.last(), 0);
}

// ---- Looking ----

Word::ObjectId WordTestHost::BarNamed(const QString& name) const {
    // Names are compared with case, unlike TemplateNamed, which ignores case. 0 means no bar has
    // the name.
    for (const Word::ObjectId id : m_barOrder)
        if (m_bars[id].name == name)
            return id;
    return 0;
}

Word::ObjectId WordTestHost::TemplateNamed(const QString& name) const {
    for (const Word::ObjectId id : m_templateOrder)
        if (m_templates[id].name.compare(name, Qt::CaseInsensitive) == 0)
            return id;
    return 0;
}

QStringList WordTestHost::ControlCaptions(Word::ObjectId container) const {
    QStringList captions;
    for (const Word::ObjectId id : childrenOf(container))
        captions << m_controls[id].texts.value(int(Word::ControlText::Caption));
    return captions;
}

QStringList WordTestHost::ControlActions(Word::ObjectId container) const {
    QStringList actions;
    for (const Word::ObjectId id : childrenOf(container))
        actions << m_controls[id].texts.value(int(Word::ControlText::OnAction));
    return actions;
}

bool WordTestHost::BeginGroup(Word::ObjectId control) const {
    return m_controls.value(control).beginGroup;
}

int WordTestHost::ButtonStyle(Word::ObjectId control) const {
    return m_controls.value(control).style;
}

int WordTestHost::FaceId(Word::ObjectId control) const {
    return m_controls.value(control).faceId;
}

QImage WordTestHost::Face(Word::ObjectId control) const {
    return m_controls.value(control).face;
}

QStringList WordTestHost::ComboItems(Word::ObjectId combo) const {
    return m_controls.value(combo).items;
}

int WordTestHost::BarProtection(Word::ObjectId bar) const {
    return m_bars.value(bar).protection;
}

int WordTestHost::BarPosition(Word::ObjectId bar) const {
    return m_bars.value(bar).position;
}

int WordTestHost::SaveCount(Word::ObjectId templ) const {
    return m_templates.value(templ).saves;
}

QList<Word::KeyBinding> WordTestHost::TemplateKeyBindings(Word::ObjectId templ) const {
    return m_templates.value(templ).keys;
}

// The active document is always the last one in m_documentOrder; this reads its text, or an empty
// string when none is open.
QString WordTestHost::DocumentText() const {
    return m_documentOrder.isEmpty() ? QString() : m_documents.value(m_documentOrder.last()).text;
}

// ---- Application ----

QString WordTestHost::Build() {
    return m_build;
}

QString WordTestHost::PathSeparator() {
    return QStringLiteral("/");
}

void WordTestHost::Activate() {
    ++m_activations;
}

// Only ProgramPath has an answer here; every other path type gives an empty string.
QString WordTestHost::DefaultFilePath(int pathType) {
    return pathType == Word::ProgramPath ? m_programPath : QString();
}

void WordTestHost::SetStatusBar(const QString& text) {
    m_statusBar = text;
}

void WordTestHost::SetScreenUpdating(bool on) {
    m_screenUpdating = on;
}

// A null sink, or one already connected, is refused, so no sink receives an event twice.
bool WordTestHost::ConnectApplicationEvents(Word::IApplicationEvents* sink) {
    if (!sink || m_sinks.contains(sink))
        return false;
    m_sinks.append(sink);
    return true;
}

void WordTestHost::DisconnectApplicationEvents(Word::IApplicationEvents* sink) {
    m_sinks.removeAll(sink);
}

// ---- Selection ----

WordTestHost::Document* WordTestHost::activeDocument() {
    return m_documentOrder.isEmpty() ? nullptr : &m_documents[m_documentOrder.last()];
}

qint32 WordTestHost::SelectionStart() {
    const Document* document = activeDocument();
    return document ? document->start : 0;
}

qint32 WordTestHost::SelectionEnd() {
    const Document* document = activeDocument();
    return document ? document->end : 0;
}

QString WordTestHost::SelectionText() {
    const Document* document = activeDocument();
    return document ? document->text.mid(document->start, document->end - document->start) : QString();
}

void WordTestHost::ExpandSelection(int unit) {
    Document* document = activeDocument();
    if (!document)
        return;
    const QString& text = document->text;
    qint32 start = document->start;
    qint32 end = document->end;
    const qint32 length = qint32(text.size());
    // In "Das Haus steht" with the caret at 5, inside "Haus", start moves back to 4 and end
    // forward to 8. The trailing blank is then taken, so the selection is "Haus " from 4 to 9. A
    // caret just after a word takes that word. Any other character that is not a CR is selected on
    // its own.
    if (unit == Word::UnitWord) {
        // A word with the blanks behind it, as the word processor selects words.
        if (start < length && isWordCharacter(text.at(start))) {
            while (start > 0 && isWordCharacter(text.at(start - 1)))
                --start;
            while (end < length && isWordCharacter(text.at(end)))
                ++end;
        } else if (start > 0 && isWordCharacter(text.at(start - 1))) {
            while (start > 0 && isWordCharacter(text.at(start - 1)))
                --start;
        } else if (start < length && text.at(start) != u'\r') {
            end = start + 1;
        }
        while (end < length && text.at(end) == u' ')
            ++end;
    } else if (unit == Word::UnitSentence) {
        // The sentence runs from just after the previous '.', '!', '?' or CR, with leading blanks
        // skipped. It ends with its own mark, then any blanks after the mark. A closing CR is left
        // outside the selection.
        const auto endsSentence = [&](qint32 i) {
            return text.at(i) == u'.' || text.at(i) == u'!' || text.at(i) == u'?' || text.at(i) == u'\r';
        };
        while (start > 0 && !endsSentence(start - 1))
            --start;
        while (start < length && text.at(start) == u' ')
            ++start;
        while (end < length && !endsSentence(end))
            ++end;
        if (end < length && text.at(end) != u'\r')
            ++end;
        while (end < length && text.at(end) == u' ')
            ++end;
    } else if (unit == Word::UnitParagraph) {
        // The paragraph runs from just after the previous CR and includes the CR that ends it.
        while (start > 0 && text.at(start - 1) != u'\r')
            --start;
        while (end < length && text.at(end) != u'\r')
            ++end;
        if (end < length)
            ++end;
    }
    document->start = start;
    document->end = std::max(start, end);
}

// ---- Templates ----

bool WordTestHost::parseTemplate(const QString& file, Template& templ) const {
    // The file is UTF-8 with trimmed lines; blank lines and lines starting with ';' are skipped.
    // The first remaining line must be exactly the header. After it, only "macro" lines with 4
    // fields and "key" lines with 3 fields are allowed, and any other line rejects the whole file.
    // A file with no header gives false.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    bool headerSeen = false;
    for (const QString& raw : QString::fromUtf8(in.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (!headerSeen) {
            if (line != u"TREVANET-WORD-TEMPLATE 1")
                return false;
            headerSeen = true;
            continue;
        }
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // The macro name is the key; the next two fields fill Macro in order. Fields are split on
        // blanks, so none of them can contain one.
        if (fields.size() == 4 && fields[0] == u"macro")
            templ.macros.insert(fields[1], Macro{fields[2], fields[3]});
        else if (fields.size() == 3 && fields[0] == u"key")
            templ.keys.append(Word::KeyBinding{fields[1].toInt(), fields[2]});
        else
            return false;
    }
    return headerSeen;
}

QList<Word::ObjectId> WordTestHost::AddIns() {
    QList<Word::ObjectId> ids;
    for (const Word::ObjectId id : std::as_const(m_templateOrder))
        if (m_templates[id].global)
            ids << id;
    return ids;
}

QString WordTestHost::AddInName(Word::ObjectId addIn) {
    return m_templates.contains(addIn) && m_templates[addIn].global ? m_templates[addIn].name : QString();
}

// Controls owned by the add-in are removed wherever they sit, on Normal.dot's menu bar too, and
// then its own bars. Copies of the order lists are walked because removal edits them. The contains
// check skips controls that went with a popup removed earlier in the same loop. A removed context
// falls back to Normal.dot.
bool WordTestHost::DeleteAddIn(Word::ObjectId addIn) {
    if (!m_templates.contains(addIn) || !m_templates[addIn].global)
        return false;
    // Its command bars and controls go with it.
    for (const Word::ObjectId control : QList<Word::ObjectId>(m_controlOrder))
        if (m_controls.contains(control) && m_controls[control].owner == addIn)
            removeControl(control);
    for (const Word::ObjectId bar : QList<Word::ObjectId>(m_barOrder))
        if (m_bars[bar].owner == addIn)
            DeleteCommandBar(bar);
    m_templates.remove(addIn);
    m_templateOrder.removeAll(addIn);
    if (m_context == addIn)
        m_context = m_normal;
    emit Changed();
    return true;
}

// Without install, or when the file does not parse, nothing is added and 0 is returned. The name
// is the file name only, so "/t/Treva.dot" is listed as "Treva.dot".
Word::ObjectId WordTestHost::AddAddIn(const QString& file, bool install) {
    Template templ;
    templ.path = file;
    templ.name = QFileInfo(file).fileName();
    templ.global = true;
    if (!install || !parseTemplate(file, templ))
        return 0;
    const Word::ObjectId id = newId();
    m_templates.insert(id, templ);
    m_templateOrder.append(id);
    emit Changed();
    return id;
}

QList<Word::ObjectId> WordTestHost::Templates() {
    return m_templateOrder;
}

QString WordTestHost::TemplateName(Word::ObjectId templ) {
    return m_templates.value(templ).name;
}

bool WordTestHost::TemplateSaved(Word::ObjectId templ) {
    return m_templates.value(templ).saved;
}

bool WordTestHost::SetTemplateSaved(Word::ObjectId templ, bool saved) {
    if (!m_templates.contains(templ))
        return false;
    m_templates[templ].saved = saved;
    return true;
}

bool WordTestHost::SaveTemplate(Word::ObjectId templ) {
    if (!m_templates.contains(templ))
        return false;
    m_templates[templ].saved = true;
    ++m_templates[templ].saves;
    return true;
}

bool WordTestHost::SetCustomizationContext(Word::ObjectId templ) {
    if (!m_templates.contains(templ))
        return false;
    m_context = templ;
    return true;
}

// Only a lasting change to an existing template clears its saved flag; temporary bars and controls
// leave it saved.
void WordTestHost::touch(Word::ObjectId owner, bool temporary) {
    if (!temporary && m_templates.contains(owner))
        m_templates[owner].saved = false;
}

QList<Word::ComAddIn> WordTestHost::ComAddIns() {
    QList<Word::ComAddIn> list;
    for (const LoadedAddin& addin : std::as_const(m_addins))
        list << Word::ComAddIn{addin.progId, addin.classId};
    return list;
}

// ---- Keys ----

QList<Word::KeyBinding> WordTestHost::KeyBindings() {
    return m_templates.value(m_context).keys;
}

// Only the context template loses the binding. The template is marked unsaved only when a binding
// was actually removed.
bool WordTestHost::ClearKeyBinding(qint32 keyCode) {
    QList<Word::KeyBinding>& keys = m_templates[m_context].keys;
    const qsizetype removed =
        keys.removeIf([keyCode](const Word::KeyBinding& b) { return b.KeyCode == keyCode; });
    touch(m_context, removed == 0);
    return removed > 0;
}

// Only macro commands are accepted, and only with a positive key code that is not in
// RefusedKeyCodes and a command that findMacro resolves. An existing binding of the same code in
// the context template is replaced, so each template keeps at most one binding per code.
bool WordTestHost::AddKeyBinding(int category, const QString& command, qint32 keyCode) {
    QString progId;
    if (category != Word::KeyCategoryMacro || keyCode <= 0 || RefusedKeyCodes.contains(keyCode) ||
        !findMacro(command, &progId))
        return false;
    QList<Word::KeyBinding>& keys = m_templates[m_context].keys;
    keys.removeIf([keyCode](const Word::KeyBinding& b) { return b.KeyCode == keyCode; });
    keys.append(Word::KeyBinding{keyCode, command});
    touch(m_context, false);
    return true;
}

// The context template is asked first, then the other templates in order, then the built-in keys.
// An empty result means the key is bound to nothing.
QString WordTestHost::FindKey(qint32 keyCode) {
    QList<Word::ObjectId> order{m_context};
    for (const Word::ObjectId id : std::as_const(m_templateOrder))
        if (id != m_context)
            order << id;
    for (const Word::ObjectId id : order)
        for (const Word::KeyBinding& binding : m_templates.value(id).keys)
            if (binding.KeyCode == keyCode)
                return binding.Command;
    return BuiltInKeys.value(keyCode);
}

bool WordTestHost::ClearFindKey(qint32 keyCode) {
    ClearKeyBinding(keyCode);
    return true;
}

// The parts are simply added, for example 512 + 256 + 'T' for Ctrl+Shift+T.
qint32 WordTestHost::BuildKeyCode(qint32 arg1, qint32 arg2, qint32 arg3, qint32 arg4) {
    return arg1 + arg2 + arg3 + arg4;
}

// 512, 256 and 1024 give the Ctrl, Shift and Alt prefixes in that order; the low byte names the
// key. 512+256+1024+'S' reads "Ctrl+Shift+Alt+S", and 112 to 127 read F1 to F16. A key with no
// name gives "." with no prefix at all.
QString WordTestHost::KeyString(qint32 keyCode) {
    QString prefix;
    if (keyCode & 512)
        prefix += QStringLiteral("Ctrl+");
    if (keyCode & 256)
        prefix += QStringLiteral("Shift+");
    if (keyCode & 1024)
        prefix += QStringLiteral("Alt+");
    const int key = keyCode & 255;
    static const QHash<int, QString> Names = {
        {8, "Backspace"}, {9, "Tab"},   {13, "Enter"}, {19, "Pause"}, {27, "Esc"},  {32, "Space"},
        {33, "PgUp"},     {34, "PgDn"}, {35, "End"},   {36, "Home"},  {37, "Left"}, {38, "Up"},
        {39, "Right"},    {40, "Down"}, {45, "Ins"},   {46, "Del"},
    };
    QString name;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        name = QChar(key);
    else if (key >= 112 && key <= 127)
        name = u'F' + QString::number(key - 111);
    else
        name = Names.value(key);
    return name.isEmpty() ? QStringLiteral(".") : prefix + name;
}

// ---- Command bars ----

QList<Word::ObjectId> WordTestHost::CommandBars() {
    return m_barOrder;
}

QString WordTestHost::BarName(Word::ObjectId bar) {
    return m_bars.value(bar).name;
}

// The new bar belongs to the current context, is visible and sits at the top. Names are compared
// without case, so "treva" is refused while "Treva" exists.
Word::ObjectId WordTestHost::AddCommandBar(const QString& name, bool temporary) {
    // The word processor refuses a second bar of a name.
    for (const Word::ObjectId id : std::as_const(m_barOrder))
        if (m_bars[id].name.compare(name, Qt::CaseInsensitive) == 0)
            return 0;
    const Word::ObjectId id = newId();
    m_bars.insert(id, Bar{name, m_context, false, temporary, true, Word::BarTop, 0});
    m_barOrder.append(id);
    touch(m_context, temporary);
    emit Changed();
    return id;
}

// Built-in bars are refused, and so is every deletion while RefusesDeletions is set. Controls on
// the bar go with it, their popups' contents included, and the owner is marked unsaved unless the
// bar is temporary.
bool WordTestHost::DeleteCommandBar(Word::ObjectId bar) {
    if (!m_bars.contains(bar) || m_bars[bar].builtIn || RefusesDeletions)
        return false;
    for (const Word::ObjectId control : childrenOf(bar))
        removeControl(control);
    touch(m_bars[bar].owner, m_bars[bar].temporary);
    m_bars.remove(bar);
    m_barOrder.removeAll(bar);
    emit Changed();
    return true;
}

bool WordTestHost::BarVisible(Word::ObjectId bar) {
    return m_bars.value(bar).visible;
}

bool WordTestHost::SetBarVisible(Word::ObjectId bar, bool visible) {
    if (!m_bars.contains(bar))
        return false;
    m_bars[bar].visible = visible;
    emit Changed();
    return true;
}

bool WordTestHost::SetBarPosition(Word::ObjectId bar, int position) {
    if (!m_bars.contains(bar))
        return false;
    m_bars[bar].position = position;
    return true;
}

bool WordTestHost::SetBarProtection(Word::ObjectId bar, int protection) {
    if (!m_bars.contains(bar))
        return false;
    m_bars[bar].protection = protection;
    return true;
}

// ---- Controls ----

QList<Word::ObjectId> WordTestHost::childrenOf(Word::ObjectId container) const {
    QList<Word::ObjectId> children;
    for (const Word::ObjectId id : m_controlOrder)
        if (m_controls[id].parent == container)
            children << id;
    return children;
}

// Children are removed before their parent, down through nested popups.
void WordTestHost::removeControl(Word::ObjectId control) {
    for (const Word::ObjectId child : childrenOf(control))
        removeControl(child);
    m_controls.remove(control);
    m_controlOrder.removeAll(control);
}

QList<Word::ObjectId> WordTestHost::Controls(Word::ObjectId container) {
    return childrenOf(container);
}

// Only a bar or a popup can take a control, and only buttons, combo boxes and popups are made.
// Anything else returns 0. The control belongs to the current context template.
Word::ObjectId WordTestHost::AddControl(Word::ObjectId container, int type, bool temporary) {
    const bool isBar = m_bars.contains(container);
    const bool isPopup = m_controls.contains(container) && m_controls[container].type == Word::ControlPopup;
    if ((!isBar && !isPopup) ||
        (type != Word::ControlButton && type != Word::ControlComboBox && type != Word::ControlPopup))
        return 0;
    Control control;
    control.parent = container;
    control.owner = m_context;
    control.type = type;
    control.temporary = temporary;
    const Word::ObjectId id = newId();
    m_controls.insert(id, control);
    m_controlOrder.append(id);
    touch(m_context, temporary);
    emit Changed();
    return id;
}

bool WordTestHost::DeleteControl(Word::ObjectId control) {
    if (!m_controls.contains(control) || RefusesDeletions)
        return false;
    touch(m_controls[control].owner, m_controls[control].temporary);
    removeControl(control);
    emit Changed();
    return true;
}

int WordTestHost::ControlType(Word::ObjectId control) {
    return m_controls.value(control).type;
}

QString WordTestHost::GetControlText(Word::ObjectId control, Word::ControlText which) {
    return m_controls.value(control).texts.value(int(which));
}

bool WordTestHost::SetControlText(Word::ObjectId control, Word::ControlText which, const QString& text) {
    if (!m_controls.contains(control))
        return false;
    m_controls[control].texts.insert(int(which), text);
    touch(m_controls[control].owner, m_controls[control].temporary);
    emit Changed();
    return true;
}

bool WordTestHost::SetBeginGroup(Word::ObjectId control, bool beginGroup) {
    if (!m_controls.contains(control))
        return false;
    m_controls[control].beginGroup = beginGroup;
    return true;
}

bool WordTestHost::SetButtonStyle(Word::ObjectId control, int style) {
    if (!m_controls.contains(control) || m_controls[control].type != Word::ControlButton)
        return false;
    m_controls[control].style = style;
    emit Changed();
    return true;
}

bool WordTestHost::SetFaceId(Word::ObjectId control, int faceId) {
    if (!m_controls.contains(control))
        return false;
    m_controls[control].faceId = faceId;
    return true;
}

// Only builds beginning with '1' accept a picture: "10.0.6612" does, "9.0.3821" does not. A null
// image is refused.
bool WordTestHost::SetPicture(Word::ObjectId control, const QImage& picture) {
    if (!m_controls.contains(control) || !m_build.startsWith(u'1') || picture.isNull())
        return false;
    m_controls[control].face = picture;
    touch(m_controls[control].owner, m_controls[control].temporary);
    emit Changed();
    return true;
}

bool WordTestHost::CopyFace(Word::ObjectId control) {
    if (!m_controls.contains(control) || m_controls[control].face.isNull())
        return false;
    m_clipboard = m_controls[control].face;
    return true;
}

// This shares one clipboard with CopyFace and CopySelectionAsPicture, so a copied shape picture
// can be pasted as a face.
bool WordTestHost::PasteFace(Word::ObjectId control) {
    if (!m_controls.contains(control) || m_clipboard.isNull())
        return false;
    m_controls[control].face = m_clipboard;
    touch(m_controls[control].owner, m_controls[control].temporary);
    emit Changed();
    return true;
}

bool WordTestHost::ClearComboItems(Word::ObjectId combo) {
    if (!m_controls.contains(combo) || m_controls[combo].type != Word::ControlComboBox)
        return false;
    m_controls[combo].items.clear();
    m_controls[combo].listIndex = 0;
    return true;
}

bool WordTestHost::AddComboItem(Word::ObjectId combo, const QString& text) {
    if (!m_controls.contains(combo) || m_controls[combo].type != Word::ControlComboBox)
        return false;
    m_controls[combo].items.append(text);
    return true;
}

int WordTestHost::ComboItemCount(Word::ObjectId combo) {
    return int(m_controls.value(combo).items.size());
}

int WordTestHost::ListIndex(Word::ObjectId combo) {
    return m_controls.value(combo).listIndex;
}

// The index counts from 1 and 0 means no item. An index from 0 up to the number of items is
// accepted, so with 3 items 3 is accepted and 4 is refused.
bool WordTestHost::SetListIndex(Word::ObjectId combo, int index) {
    if (!m_controls.contains(combo) || index < 0 || index > m_controls[combo].items.size())
        return false;
    m_controls[combo].listIndex = index;
    emit Changed();
    return true;
}

Word::ObjectId WordTestHost::ActionControl() {
    return m_actionControl;
}

// ---- Documents ----

int WordTestHost::DocumentCount() {
    return int(m_documentOrder.size());
}

Word::ObjectId WordTestHost::AddDocument() {
    const Word::ObjectId id = newId();
    m_documents.insert(id, Document{});
    m_documentOrder.append(id);
    return id;
}

// Pictures inserted into the closed document are removed along with it.
bool WordTestHost::CloseDocument(Word::ObjectId document, bool save) {
    Q_UNUSED(save);
    if (!m_documents.contains(document))
        return false;
    m_documents.remove(document);
    m_documentOrder.removeAll(document);
    for (auto it = m_shapes.begin(); it != m_shapes.end();)
        it = it->document == document ? m_shapes.erase(it) : std::next(it);
    return true;
}

// The picture goes into the last document opened. Failure returns 0 and, when error is given, a
// message.
Word::ObjectId WordTestHost::InsertPicture(const QString& file, QString* error) {
    if (m_documentOrder.isEmpty()) {
        if (error)
            *error = QStringLiteral("No document is open.");
        return 0;
    }
    QImage picture;
    if (!picture.load(file)) {
        if (error)
            *error = QStringLiteral("The picture \"%1\" cannot be inserted.").arg(file);
        return 0;
    }
    const Word::ObjectId id = newId();
    m_shapes.insert(id, Shape{m_documentOrder.last(), picture});
    return id;
}

bool WordTestHost::SelectShape(Word::ObjectId shape) {
    if (!m_shapes.contains(shape))
        return false;
    m_selectedShape = shape;
    return true;
}

bool WordTestHost::CopySelectionAsPicture() {
    if (!m_shapes.contains(m_selectedShape))
        return false;
    m_clipboard = m_shapes[m_selectedShape].picture;
    return true;
}

// Fails when the selected id is not a shape, including after the shape's document was closed.
bool WordTestHost::DeleteSelection() {
    if (!m_shapes.remove(m_selectedShape))
        return false;
    m_selectedShape = 0;
    return true;
}

bool WordTestHost::ClearUndo() {
    ++m_undoClears;
    return true;
}
