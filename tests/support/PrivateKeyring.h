#pragma once

#include <QString>

// A secret service of the test process's own: a session bus and a keyring daemon that only
// this process talks to, with their files in a temporary folder. Started on first use, once
// per process (the bus connection of the secret-service library lives as long as the
// process); both end with the process. Nothing of the user's session is touched.
namespace PrivateKeyring {

// Starts the bus and the keyring unless they run already, and points this process at them.
// False, with the reason, when they cannot be started here (a tool missing, a daemon that
// does not come up).
bool Start(QString& reason);

} // namespace PrivateKeyring
