/*
 * Checks where each stored secret ends up, by reading the raw settings and the keyring directly
 * rather than trusting a round trip through StoredCredentials alone. Without a keyring, each
 * secret goes to its old settings entry, and the login name and password rows are scrambled there.
 * With a private keyring session, each secret lives only in the keyring. Old settings are moved
 * into the keyring on the first read, and a value written to the settings while the keyring was
 * switched off wins over the keyring's. The Places table drives every loop, so a new secret needs
 * only a new row.
 */
#include "common/StoredCredentials.h"

#include "common/StringsFunctions.h"
#include "common/Variables.h"
#include "platform/Keyring.h"
#include "platform/Registry.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/TrevaTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using StoredCredentials::Secret;

// One row per secret: the settings section and name it uses without a keyring, whether it is
// scrambled there, and the label its keyring key is built from.
struct Place {
    Secret secret;
    const char* section;
    const char* name;
    bool scrambled;
    const char* keyringName;
};

// The tests address the password row directly as Places[1], so it must stay second.
const Place Places[] = {
    {Secret::LoginName, "General", "1", true, "login name"},
    {Secret::Password, "General", "2", true, "password"},
    {Secret::ProxyPassword, "RAS", "ProxyPassword", false, "proxy password"},
};

// Gives an empty string when the entry is absent, so absence and an empty stored value look alike
// here; the tests use SettingExists to tell them apart.
QString Setting(const Place& place) {
    return Variables::GetSetting(Variables::SettingText, place.section, place.name, QString()).toString();
}

// The form in which the settings have always kept the secret.
QString SettingForm(const Place& place, const QString& value) {
    // Mode 1 scrambles with padding 0; StoredCredentials::Read has to undo exactly this for the
    // values that an older program saved.
    return place.scrambled ? StringsFunctions::ScrambleText(1, value, 0, StoredCredentials::ScrambleKey())
                           : value;
}

// Because Registry::Folder() is part of the key, two settings folders never share keyring entries,
// which EachSettingsFolderHasSecretsOfItsOwn relies on.
QString KeyringKey(const Place& place) {
    return QString::fromLatin1(place.keyringName) + " (" + Registry::Folder() + ")";
}

// What the keyring daemon itself holds, past what this process remembers.
std::optional<QString> InKeyring(const Place& place) {
    // Re-enabling first means the read reaches the keyring even after a test switched the keyring
    // off.
    Keyring::SetEnabled(true);
    return Keyring::Read(KeyringKey(place));
}

// ---- Without a keyring: the settings, in their old form ----

using StoredCredentialsWithoutKeyring = TrevaTest;

TEST_F(StoredCredentialsWithoutKeyring, EachSecretGoesToItsSettingInTheFormTheSettingsAlwaysHad) {
    for (const Place& place : Places) {
        // A blank, '?' and '|' in the value, plus the setting name, give each row a distinct value
        // that is awkward to store.
        const QString value = QString("s3 cr?t|") + place.name;
        EXPECT_TRUE(StoredCredentials::Write(place.secret, value));
        EXPECT_EQ(Setting(place), SettingForm(place, value)) << place.name;
        if (place.scrambled) {
            // Only the scrambled rows must differ from the plain value; the proxy password is kept
            // as it is.
            EXPECT_NE(Setting(place), value) << place.name << " stored in the clear";
        }
        EXPECT_EQ(StoredCredentials::Read(place.secret), value) << place.name;
    }
}

TEST_F(StoredCredentialsWithoutKeyring, ValuesAnOlderProgramStoredAreReadAndAnEmptyWriteEmptiesThem) {
    for (const Place& place : Places) {
        EXPECT_TRUE(Variables::SaveSetting(place.section, place.name, SettingForm(place, "anna")));
        EXPECT_EQ(StoredCredentials::Read(place.secret), "anna") << place.name;
        EXPECT_TRUE(StoredCredentials::Write(place.secret, QString()));
        EXPECT_EQ(StoredCredentials::Read(place.secret), "") << place.name;
    }
    // Checked once more after the loop, so the writes to the other rows have not brought the
    // emptied login name back.
    EXPECT_EQ(StoredCredentials::Read(Secret::LoginName), "");
}

// ---- With the keyring of a private session ----

class StoredCredentialsInKeyring : public TrevaTest {
protected:
    // When no private keyring starts, every test of this fixture is skipped instead of failing,
    // while the settings tests above still run.
    void SetUp() override {
        TrevaTest::SetUp();
        QString reason;
        if (!PrivateKeyring::Start(reason))
            GTEST_SKIP() << "no keyring for the test, only the settings are tested: " << reason.toStdString();
        Keyring::SetTimeout(5000);
        Keyring::SetEnabled(true);
        ASSERT_TRUE(Keyring::Available());
    }
};

// After a write, the settings entry must be absent and the keyring must hold the value.
TEST_F(StoredCredentialsInKeyring, SecretsLiveInTheKeyringAndNotInTheSettings) {
    for (const Place& place : Places) {
        const QString value = QString("s3 cr?t|") + place.name;
        EXPECT_TRUE(StoredCredentials::Write(place.secret, value));
        EXPECT_FALSE(Variables::SettingExists(place.section, place.name)) << place.name;
        EXPECT_EQ(InKeyring(place), value) << place.name;
        EXPECT_EQ(StoredCredentials::Read(place.secret), value) << place.name;
    }
    // An empty secret is stored as such and reads back empty.
    EXPECT_TRUE(StoredCredentials::Write(Secret::Password, QString()));
    EXPECT_EQ(InKeyring(Places[1]), "");
    EXPECT_EQ(StoredCredentials::Read(Secret::Password), "");
    EXPECT_FALSE(Variables::SettingExists("General", "2"));
}

// The first Read finds the old scrambled setting, returns it, copies it into the keyring and
// deletes the setting; the second Read then gets it from the keyring alone.
TEST_F(StoredCredentialsInKeyring, OldSettingsAreMovedIntoTheKeyringOnceAndRemoved) {
    for (const Place& place : Places)
        EXPECT_TRUE(Variables::SaveSetting(place.section, place.name,
                                           SettingForm(place, QString("old ") + place.name)));
    for (const Place& place : Places) {
        EXPECT_EQ(StoredCredentials::Read(place.secret), QString("old ") + place.name) << place.name;
        EXPECT_FALSE(Variables::SettingExists(place.section, place.name)) << place.name;
        EXPECT_EQ(InKeyring(place), QString("old ") + place.name) << place.name;
        EXPECT_EQ(StoredCredentials::Read(place.secret), QString("old ") + place.name) << place.name;
    }
}

// Sequence: "before" goes to the keyring, the keyring is switched off, and "" goes to the
// settings. Re-enabling then makes Read prefer the setting's "" over "before", copy it into the
// keyring and remove the setting.
TEST_F(StoredCredentialsInKeyring, AValueWrittenToTheSettingsWhileNoKeyringAnsweredWinsOverTheKeyrings) {
    EXPECT_TRUE(StoredCredentials::Write(Secret::Password, "before"));
    Keyring::SetEnabled(false);
    EXPECT_TRUE(StoredCredentials::Write(Secret::Password, QString()));
    EXPECT_TRUE(Variables::SettingExists("General", "2"));

    Keyring::SetEnabled(true);
    EXPECT_EQ(StoredCredentials::Read(Secret::Password), "");
    EXPECT_EQ(InKeyring(Places[1]), "");
    EXPECT_FALSE(Variables::SettingExists("General", "2"));
}

TEST_F(StoredCredentialsInKeyring, EachSettingsFolderHasSecretsOfItsOwn) {
    EXPECT_TRUE(StoredCredentials::Write(Secret::LoginName, "anna"));
    const QByteArray first = qgetenv("TREVANET_REGISTRY");
    const QString other = QDir(registryRoot()).filePath("other");
    qputenv("TREVANET_REGISTRY", other.toLocal8Bit());
    // Re-enabled after each switch of TREVANET_REGISTRY, as InKeyring does, before the next read.
    Keyring::SetEnabled(true);
    // The other folder starts empty even though the first one holds "anna", and its "bert" must
    // not overwrite that "anna".
    EXPECT_EQ(StoredCredentials::Read(Secret::LoginName), "");
    EXPECT_TRUE(StoredCredentials::Write(Secret::LoginName, "bert"));
    qputenv("TREVANET_REGISTRY", first);
    Keyring::SetEnabled(true);
    EXPECT_EQ(StoredCredentials::Read(Secret::LoginName), "anna");
}

} // namespace
