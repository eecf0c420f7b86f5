// The registry stand-in's file, which another process or a person may have written: any
// bytes read without harm, and a write over the file keeps every value that could be read
// before, and reads back what it wrote. The input is the file of the current user's root.
#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"

#include <QDir>

namespace {

const QString KeyPath = QStringLiteral("Software\\Treva.net1\\General");
const QStringList Names = {QStringLiteral("SavingMode"), QStringLiteral("A"), QString(), QStringLiteral("b")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = Registry::Folder();
    for (const QString& leftover : QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files))
        QFile::remove(folder + u'/' + leftover);
    FuzzSupport::WriteFile(folder + QStringLiteral("/HKEY_CURRENT_USER.reg"),
                           QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    QList<std::optional<Registry::Value>> before;
    const auto key = Registry::Key::Open(Registry::Root::CurrentUser, KeyPath);
    for (const QString& name : Names)
        before.append(key ? key->Query(name) : std::nullopt);

    const auto created = Registry::Key::Create(Registry::Root::CurrentUser, KeyPath);
    FUZZ_CHECK(created.has_value());
    const Registry::Value written = Registry::Value::String(QStringLiteral("fuzz \"\\\n\u00e9"));
    FUZZ_CHECK(created->SetValue(QStringLiteral("Written"), written));
    FUZZ_CHECK(created->Query(QStringLiteral("written")) == written);
    for (qsizetype i = 0; i < Names.size(); ++i)
        if (before[i])
            FUZZ_CHECK(created->Query(Names[i]) == before[i]);
    return 0;
}
