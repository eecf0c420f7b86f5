/*
 * Provides the add-in library's component entry points. The class factory makes a new
 * InterfaceWord for the add-in's class id, and unloading is allowed only while no object or lock
 * is alive. Registration writes the in-process server entry and the word processor's add-in key
 * under the current user, and unregistration deletes both.
 */
#include "Add-ins/Word/WordAddinServer.h"

#include "Add-ins/Word/Identity.h"
#include "Add-ins/Word/InterfaceWord.h"
#include "platform/Registry.h"
#include "platform/WordHost.h"

namespace WordAddinServer {

namespace {

// The add-in's key under the word processor's add-ins key, named by the ProgId: AddinsKey, a
// backslash, then the ProgId.
QString addinKey() {
    return QLatin1String(Word::AddinsKey) + u'\\' + QLatin1String(WordAddinIdentity::ProgId);
}

} // namespace

Com::HRESULT GetClassObject(const QUuid* classId, const QUuid* interfaceId, void** object) {
    // Com::GetClassObject matches the requested class against the add-in's ClassId, and the lambda
    // makes a new InterfaceWord each time it is called.
    return Com::GetClassObject(classId, interfaceId, object, WordAddinIdentity::ClassId,
                               []() -> Com::IUnknown* { return new InterfaceWord; });
}

Com::HRESULT CanUnloadNow() {
    return Com::ModuleInUse() ? Com::S_FALSE : Com::S_OK;
}

Com::HRESULT RegisterServer(const QString& libraryFile) {
    using Registry::Value;
    if (libraryFile.isEmpty())
        return Com::SELFREG_E_CLASS;
    bool ok = Com::RegisterInprocServer(WordAddinIdentity::ClassId, QLatin1String(WordAddinIdentity::ProgId),
                                        QLatin1String(WordAddinIdentity::ClassName), libraryFile);
    const auto key = Registry::Key::Create(Registry::Root::CurrentUser, addinKey());
    // The class registration's result comes last in the chain, so a failed class registration
    // still lets the add-in values be written. If the key cannot be made, or any one SetValue
    // fails, the values after it are skipped.
    ok = key &&
         key->SetValue(QStringLiteral("FriendlyName"),
                       Value::String(QLatin1String(WordAddinIdentity::DisplayName))) &&
         key->SetValue(QStringLiteral("Description"), Value::String(QString())) &&
         key->SetValue(QStringLiteral("LoadBehavior"), Value::DWord(Word::LoadAtStartup)) && ok;
    return ok ? Com::S_OK : Com::SELFREG_E_CLASS;
}

Com::HRESULT UnregisterServer() {
    // Both removals run before their results are combined, so a failed class removal still deletes
    // the add-in key.
    const bool classGone =
        Com::UnregisterInprocServer(WordAddinIdentity::ClassId, QLatin1String(WordAddinIdentity::ProgId));
    const bool addinGone = Registry::DeleteTree(Registry::Root::CurrentUser, addinKey());
    return classGone && addinGone ? Com::S_OK : Com::SELFREG_E_CLASS;
}

} // namespace WordAddinServer
