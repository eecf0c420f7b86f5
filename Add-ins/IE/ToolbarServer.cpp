/*
 * Implements the library's component entry points: a class factory that creates CToolbar objects,
 * an unload check, and registration in the registry under the fixed class id and ProgID.
 */
#include "Add-ins/IE/ToolbarServer.h"

#include "Add-ins/IE/CToolbar.h"
#include "Add-ins/IE/Identity.h"
#include "Add-ins/IE/ToolbarSettings.h"

namespace ToolbarServer {

Com::HRESULT GetClassObject(const QUuid* classId, const QUuid* interfaceId, void** object,
                            const QString& libraryFile) {
    // Runs on every class object request, before any band exists, so settings, texts and help are
    // in place before a form reads them.
    ToolbarSettings::Install(libraryFile);
    return Com::GetClassObject(
        classId, interfaceId, object, ToolbarIdentity::ClassId,
        []() -> Com::IUnknown* { return static_cast<Band::IDeskBand*>(new CToolbar); });
}

Com::HRESULT CanUnloadNow() {
    return Com::ModuleInUse() ? Com::S_FALSE : Com::S_OK;
}

Com::HRESULT RegisterServer(const QString& libraryFile) {
    // An empty library path fails without touching the registry.
    if (libraryFile.isEmpty())
        return Com::SELFREG_E_CLASS;
    return Com::RegisterInprocServer(ToolbarIdentity::ClassId, QLatin1String(ToolbarIdentity::ProgId),
                                     QLatin1String(ToolbarIdentity::Description), libraryFile)
               ? Com::S_OK
               : Com::SELFREG_E_CLASS;
}

Com::HRESULT UnregisterServer() {
    return Com::UnregisterInprocServer(ToolbarIdentity::ClassId, QLatin1String(ToolbarIdentity::ProgId))
               ? Com::S_OK
               : Com::SELFREG_E_CLASS;
}

} // namespace ToolbarServer
