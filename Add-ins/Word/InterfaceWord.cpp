/*
 * Holds the add-in object that the host creates, with reference counting and the host's connection
 * events. OnConnection stores the host and resets the menu and language state. OnStartupComplete
 * runs the add-in's start-up and then connects a DocumentEvents object to the host's application
 * events. Invoke maps a macro's method name to a member function, and every such method uses the
 * host stored by OnConnection. The module stays locked from construction to destruction, and the
 * last Release deletes the object.
 */
#include "Add-ins/Word/InterfaceWord.h"

#include "Add-ins/Word/AddinSettings.h"
#include "Add-ins/Word/AddinStartup.h"
#include "Add-ins/Word/DOTOptions.h"
#include "Add-ins/Word/Diverse.h"
#include "Add-ins/Word/Info.h"
#include "Add-ins/Word/Menu.h"
#include "Add-ins/Word/WordLanguage.h"
#include "common/Help.h"
#include "common/TextElements.h"

#include <QHash>

#include <functional>

// Disconnects only when connected, so a never-connected object leaves the host untouched.
DocumentEvents::~DocumentEvents() {
    if (App)
        App->DisconnectApplicationEvents(this);
}

// Detaches from the previous application first, so events never arrive twice. Passing null only
// detaches.
void DocumentEvents::Connect(Word::IWordHost* application) {
    if (App)
        App->DisconnectApplicationEvents(this);
    App = application;
    if (App)
        App->ConnectApplicationEvents(this);
}

// The event is received and ignored.
void DocumentEvents::WindowActivate(Word::ObjectId, Word::ObjectId) {}

InterfaceWord::InterfaceWord() {
    // Paired with UnlockModule at the very end of the destructor.
    Com::LockModule();
}

InterfaceWord::~InterfaceWord() {
    // The template is marked saved while the host is still known, before the events object is
    // released.
    if (m_word)
        AddinStartup::MarkTemplateSaved(*m_word);
    m_events.reset();
    Com::UnlockModule();
}

Com::HRESULT InterfaceWord::QueryInterface(const QUuid& interfaceId, void** object) {
    if (!object)
        return Com::E_POINTER;
    // Both interfaces give the same pointer. Each success adds one reference, which the caller
    // must release.
    if (interfaceId == Com::IUnknown::Iid || interfaceId == Word::IWordAddin::Iid) {
        AddRef();
        *object = static_cast<Word::IWordAddin*>(this);
        return Com::S_OK;
    }
    *object = nullptr;
    return Com::E_NOINTERFACE;
}

quint32 InterfaceWord::AddRef() {
    return m_refs.add();
}

quint32 InterfaceWord::Release() {
    // The count is taken before deletion, so no member is touched after delete this.
    const quint32 left = m_refs.release();
    if (left == 0)
        delete this;
    return left;
}

Com::HRESULT InterfaceWord::OnConnection(Word::IWordHost* application) {
    if (!application)
        return Com::E_POINTER;
    m_word = application;
    // Reset before the settings are installed, so a new connection starts from empty command and
    // language state.
    Menu::ResetState();
    Language::ResetListedLanguages();
    AddinSettings::Install(*m_word);
    return Com::S_OK;
}

Com::HRESULT InterfaceWord::OnStartupComplete() {
    // Start-up needs OnConnection first. Without a host it fails before doing anything.
    if (!m_word)
        return Com::E_FAIL;
    AddinStartup::OnStartupComplete(*m_word);
    ActivateEventHandling();
    return Com::S_OK;
}

Com::HRESULT InterfaceWord::OnBeginShutdown() {
    if (m_word)
        AddinStartup::MarkTemplateSaved(*m_word);
    return Com::S_OK;
}

Com::HRESULT InterfaceWord::OnDisconnection(int removeMode) {
    // Only when the user closed the add-in. Other remove modes leave the template's saved state
    // alone.
    if (m_word && removeMode == Word::UserClosed)
        AddinStartup::MarkTemplateSaved(*m_word);
    return Com::S_OK;
}

Com::HRESULT InterfaceWord::Invoke(const QString& method) {
    // Built on the first call and shared by every later call.
    static const QHash<QString, void (InterfaceWord::*)()> Methods = {
        {QStringLiteral("ActivateEventHandling"), &InterfaceWord::ActivateEventHandling},
        {QStringLiteral("ActivateTrevaNETX"), &InterfaceWord::ActivateTrevaNETX},
        {QStringLiteral("SearchSelectionX"), &InterfaceWord::SearchSelectionX},
        {QStringLiteral("SaveSourceLangX"), &InterfaceWord::SaveSourceLangX},
        {QStringLiteral("SaveTargetLangX"), &InterfaceWord::SaveTargetLangX},
        {QStringLiteral("ShowOptionsX"), &InterfaceWord::ShowOptionsX},
        {QStringLiteral("StartHelpX"), &InterfaceWord::StartHelpX},
        {QStringLiteral("AboutTrevanetX"), &InterfaceWord::AboutTrevanetX},
    };
    const auto found = Methods.constFind(method);
    // An unknown name is reported even without a host. A known name needs a host and otherwise
    // gives E_FAIL.
    if (found == Methods.constEnd())
        return Com::DISP_E_UNKNOWNNAME;
    if (!m_word)
        return Com::E_FAIL;
    // The object stays alive while its method runs, whatever the macro's host does meanwhile.
    AddRef();
    std::invoke(*found, this);
    Release();
    return Com::S_OK;
}

void InterfaceWord::ActivateEventHandling() {
    // Created on the first call only. Later calls reconnect the same object to the stored host.
    if (!m_events)
        m_events = std::make_unique<DocumentEvents>();
    m_events->Connect(m_word);
}

void InterfaceWord::ActivateTrevaNETX() {
    Diverse::ActivateMainProgram();
}

void InterfaceWord::SearchSelectionX() {
    Diverse::SearchSelection(*m_word);
}

void InterfaceWord::SaveSourceLangX() {
    AddinStartup::SaveSourceLanguage(*m_word);
}

void InterfaceWord::SaveTargetLangX() {
    AddinStartup::SaveTargetLanguage(*m_word);
}

void InterfaceWord::ShowOptionsX() {
    ShowOptionsDialog(*m_word);
}

void InterfaceWord::StartHelpX() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), QString());
}

void InterfaceWord::AboutTrevanetX() {
    ShowAboutBox(AddinStartup::GetAddinFolder(*m_word));
}
