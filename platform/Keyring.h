#pragma once

#include <QString>

#include <optional>

// The desktop's secret service (the keyring of the user's session), reached through
// QtKeychain. Secrets are kept under the service name "Treva.NET" and a key of the
// caller's choice. Every call waits for the service's answer in a local event loop that
// lets no user input through; a service that does not answer in time counts as failed.
//
// Whether a service is there is asked once per process; after the first failure of any
// call the keyring counts as missing for the rest of the process, so that a broken
// service costs one wait, not one per call. Callers keep their secrets elsewhere then.
namespace Keyring {

// True while a secret service answers (asked on the first call).
bool Available();

// The secret of `key`; nullopt when there is none, or the service failed.
std::optional<QString> Read(const QString& key);
// Stores `secret` under `key`, replacing an older one. False when the service failed.
bool Write(const QString& key, const QString& secret);
// Removes the secret of `key`; true also when there was none. False when the service failed.
bool Remove(const QString& key);

// The program uses the secret service whenever one answers. Tests of other things switch it
// off so that they never touch the keyring of the user who runs them; switching it on asks
// again whether a service is there.
void SetEnabled(bool enabled);
// How long a call waits for the service (milliseconds).
void SetTimeout(int milliseconds);

} // namespace Keyring
