// The entry points of the toolbar library: the only symbols it exports.

#include "Add-ins/IE/Identity.h"
#include "Add-ins/IE/ToolbarServer.h"

// The type information the program's installation reads from the file.
[[gnu::used]] static const char TypeLibrary[] = "TREVANET-TYPELIB 1\n"
                                                "library " TREVANET_BAR_LIBRARY_ID "\n"
                                                "class CToolbar " TREVANET_BAR_CLASS_ID "\n";

#define TREVANET_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QString libraryFile() {
    return Com::LibraryFileOf(reinterpret_cast<const void*>(&libraryFile));
}

} // namespace

TREVANET_EXPORT Com::HRESULT DllGetClassObject(const QUuid* classId, const QUuid* interfaceId,
                                               void** object) {
    return ToolbarServer::GetClassObject(classId, interfaceId, object, libraryFile());
}

TREVANET_EXPORT Com::HRESULT DllCanUnloadNow() {
    return ToolbarServer::CanUnloadNow();
}

TREVANET_EXPORT Com::HRESULT DllRegisterServer() {
    return ToolbarServer::RegisterServer(libraryFile());
}

TREVANET_EXPORT Com::HRESULT DllUnregisterServer() {
    return ToolbarServer::UnregisterServer();
}
