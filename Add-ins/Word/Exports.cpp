// The entry points of the add-in library: the only symbols it exports.

#include "Add-ins/Word/Identity.h"
#include "Add-ins/Word/WordAddinServer.h"

// The type information the program's installation reads from the file.
[[gnu::used]] static const char TypeLibrary[] = "TREVANET-TYPELIB 1\n"
                                                "library " TREVANET_WORD_LIBRARY_ID "\n"
                                                "class InterfaceWord " TREVANET_WORD_CLASS_ID "\n";

#define TREVANET_EXPORT extern "C" __attribute__((visibility("default")))

TREVANET_EXPORT Com::HRESULT DllGetClassObject(const QUuid* classId, const QUuid* interfaceId,
                                               void** object) {
    return WordAddinServer::GetClassObject(classId, interfaceId, object);
}

TREVANET_EXPORT Com::HRESULT DllCanUnloadNow() {
    return WordAddinServer::CanUnloadNow();
}

TREVANET_EXPORT Com::HRESULT DllRegisterServer() {
    return WordAddinServer::RegisterServer(
        Com::LibraryFileOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

TREVANET_EXPORT Com::HRESULT DllUnregisterServer() {
    return WordAddinServer::UnregisterServer();
}
