#pragma once

#include "platform/ComServer.h"

#include <QString>

// The toolbar library as a component: what its four entry points do.
namespace ToolbarServer {

// The class factory of CToolbar; the library's settings, texts and help are set up
// first, for `libraryFile`.
Com::HRESULT GetClassObject(const QUuid* classId, const QUuid* interfaceId, void** object,
                            const QString& libraryFile);
// S_OK when no object or lock of the library is alive.
Com::HRESULT CanUnloadNow();
// Registers the class with its ProgID and `libraryFile` as its server; registry only.
// S_OK, or SELFREG_E_CLASS when a value could not be written.
Com::HRESULT RegisterServer(const QString& libraryFile);
// Removes the registration; S_OK also when nothing was registered.
Com::HRESULT UnregisterServer();

} // namespace ToolbarServer
