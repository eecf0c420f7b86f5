#pragma once

#include "platform/ComServer.h"

#include <QString>

// The add-in library as a component: what its four entry points do.
namespace WordAddinServer {

// The class factory of InterfaceWord.
Com::HRESULT GetClassObject(const QUuid* classId, const QUuid* interfaceId, void** object);
// S_OK when no object or lock of the library is alive.
Com::HRESULT CanUnloadNow();
// Registers the class with `libraryFile` as its server and enters it among the word
// processor's COM add-ins of the current user, loaded at start. Touches nothing but the
// registry, so it may run on any thread. S_OK, or SELFREG_E_CLASS when a value could
// not be written.
Com::HRESULT RegisterServer(const QString& libraryFile);
// Removes all of that; S_OK also when nothing was registered.
Com::HRESULT UnregisterServer();

} // namespace WordAddinServer
