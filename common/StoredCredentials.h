#pragma once

#include <QString>

// The member's login and the proxy password, kept in the keyring of the user's session
// when a secret service answers, else in the settings as the program has always kept them:
// the login name and the password scrambled under General/"1" and "2", the proxy password
// as typed under RAS/"ProxyPassword".
//
// A value found in the settings while the keyring answers is newer than the keyring's (it
// was written while no keyring answered, or by a program that had none): it is moved into
// the keyring and removed from the settings. Each secret is filed in the keyring together
// with the settings folder it belongs to, so that two setting stores never share one.
namespace StoredCredentials {

enum class Secret { LoginName, Password, ProxyPassword };

// The key with which the login name and the password are scrambled in the settings.
QString ScrambleKey();

// The stored secret; empty when none is stored.
QString Read(Secret secret);
// Stores the secret (an empty text too): when the keyring fails, the settings take the value.
// False when the settings refused it too.
[[nodiscard]] bool Write(Secret secret, const QString& value);

} // namespace StoredCredentials
