#include "tests/support/TrevaTest.h"

#include "common/Language.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "common/Variables.h"
#include "platform/DesktopServices.h"
#include "platform/Keyring.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>

void TrevaTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    QDir(m_dir.path()).mkpath("registry");
    QDir(m_dir.path()).mkpath("program");
    // Windows found by title (local servers) live in the runtime folder; one per test
    // keeps a test's windows from meeting another's or the user's.
    QDir(m_dir.path()).mkpath("runtime");
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_savedRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    qputenv("TREVANET_REGISTRY", registryRoot().toLocal8Bit());
    qputenv("TREVANET_HOME", programDir().toLocal8Bit());
    m_savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The text table follows the interface language of the settings just replaced.
    TextElements::ResetState();
    // A test reads only the language table it fills itself: one filled by a test before would
    // let it pass in its executable and fail alone.
    Language::ResetLanguageTable();
    // Someone answers the boxes, whatever a test before ended with.
    Unattended::Reset();
    // A refusal of the test before is not told in this one, and this session has told nothing.
    SettingsWrites::ResetState();
    // Secrets stay in the test's settings: no test touches the keyring of whoever runs it,
    // unless it brings a keyring of its own and switches it on.
    Keyring::SetEnabled(false);
    // Nothing a test opens leaves it, and no desktop's answer comes back into a later test.
    DesktopServices::SetUrlHandler([](const QUrl&) { return true; });
}

void TrevaTest::TearDown() {
    TextElements::ResetState();
    Language::ResetLanguageTable();
    Unattended::Reset();
    QLocale::setDefault(m_savedLocale);
    qunsetenv("TREVANET_REGISTRY");
    qunsetenv("TREVANET_HOME");
    if (m_savedRuntimeDir.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_savedRuntimeDir);
}

QString TrevaTest::registryRoot() const {
    return m_dir.filePath("registry");
}

QString TrevaTest::runtimeDir() const {
    return m_dir.filePath("runtime");
}

QString TrevaTest::programDir() const {
    return m_dir.filePath("program");
}

void TrevaTest::refuseSettingsWrites() {
    const QString plain = m_dir.filePath("plain");
    writeFile(plain, "a file, not a folder");
    qputenv("TREVANET_REGISTRY", QDir(plain).filePath("registry").toLocal8Bit());
}

void TrevaTest::allowSettingsWrites() {
    qputenv("TREVANET_REGISTRY", registryRoot().toLocal8Bit());
}

QString TrevaTest::refusedSettingsText(int language) {
    return refusedSettingsText(Registry::Folder(), qt_error_string(ENOTDIR), language);
}

QString TrevaTest::refusedSettingsText(const QString& file, const QString& cause, int language) {
    return TextElements::GetText(language, "Miscellaneous", "SettingsNotSaved")
        .replace("{v1}", QDir::toNativeSeparators(file) + ": " + cause);
}

QByteArray TrevaTest::utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

void TrevaTest::useLanguageFile(const QString& name, const QString& text) {
    QDir().mkpath(TextElements::GetLanguageFilesDir());
    writeFile(TextElements::GetLanguageFilesDir() + '/' + name + ".lng", utf16le(text));
    if (!Variables::SaveSetting("General", "MenuLanguageFile", name))
        ADD_FAILURE() << "cannot choose the language file " << name.toStdString();
    TextElements::SetCurrentMenuLanguage(2);
    Language::FillLanguageTable(0, 2, true);
}

void TrevaTest::writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray TrevaTest::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}
