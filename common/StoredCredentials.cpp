/*
 * Maps each secret to a settings place and a keyring entry, then reads and writes it there. Read
 * prefers a value still found in the settings: it moves that value into the keyring and deletes
 * the setting only once the keyring has taken it. Write tries the keyring first and falls back to
 * the settings. Scrambled places pass through ScrambleText with ScrambleKey in both directions.
 */
#include "common/StoredCredentials.h"

#include "common/StringsFunctions.h"
#include "common/Variables.h"
#include "platform/Keyring.h"
#include "platform/Registry.h"

#include <stdexcept>

namespace StoredCredentials {

namespace {

struct Place {
    QString section;
    QString name;
    bool scrambled;
    QString keyringName;
};

Place PlaceOf(Secret secret) {
    switch (secret) {
    case Secret::LoginName:
        return {QStringLiteral("General"), QStringLiteral("1"), true, QStringLiteral("login name")};
    case Secret::Password:
        return {QStringLiteral("General"), QStringLiteral("2"), true, QStringLiteral("password")};
    case Secret::ProxyPassword:
        break;
    }
    // ProxyPassword reaches this place through the switch's break; it is stored as typed,
    // unscrambled.
    return {QStringLiteral("RAS"), QStringLiteral("ProxyPassword"), false, QStringLiteral("proxy password")};
}

QString KeyringKey(const Place& place) {
    // For example, the password's entry is "password (" followed by the settings folder and ")".
    return place.keyringName + QStringLiteral(" (") + Registry::Folder() + u')';
}

QString FromSetting(const Place& place) {
    const QString stored =
        Variables::GetSetting(Variables::SettingText, place.section, place.name, QString()).toString();
    if (!place.scrambled)
        return stored;
    // A key field that is not a number from 0 to 255 makes ScrambleText throw; the secret then
    // reads as empty instead of failing.
    try {
        return StringsFunctions::ScrambleText(0, stored, 0, ScrambleKey());
    } catch (const std::invalid_argument&) {
        return {};
    }
}

bool ToSetting(const Place& place, const QString& value) {
    return Variables::SaveSetting(place.section, place.name,
                                  place.scrambled ? StringsFunctions::ScrambleText(1, value, 0, ScrambleKey())
                                                  : value);
}

} // namespace

QString ScrambleKey() {
    return QStringLiteral("7|3|9|2");
}

QString Read(Secret secret) {
    const Place place = PlaceOf(secret);
    if (Keyring::Available()) {
        if (Variables::SettingExists(place.section, place.name)) {
            const QString value = FromSetting(place);
            // When the keyring refuses the value, the setting stays, so the value is not lost; it
            // is returned either way.
            if (Keyring::Write(KeyringKey(place), value))
                Variables::DeleteSetting(place.section, place.name);
            return value;
        }
        if (const auto value = Keyring::Read(KeyringKey(place)))
            return *value;
        // A keyring that failed has left the settings as the only place; they hold nothing.
    }
    return FromSetting(place);
}

bool Write(Secret secret, const QString& value) {
    const Place place = PlaceOf(secret);
    if (!Keyring::Write(KeyringKey(place), value))
        return ToSetting(place, value);
    // Once the keyring holds the value, the settings copy is removed, so that Read does not take
    // it as newer.
    Variables::DeleteSetting(place.section, place.name);
    return true;
}

} // namespace StoredCredentials
