#include "platform/Registry.h"

#include <QCoreApplication>
#include <QStringList>

// Writes values "<prefix>1" .. "<prefix>N" into one key of HKEY_CURRENT_USER, one write
// at a time, so that tests can run two of it against one registry at once.
// Usage: treva_registry_writer <key path> <prefix> <count>
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const int count = args[3].toInt();
    for (int i = 1; i <= count; ++i) {
        const auto key = Registry::Key::Create(Registry::Root::CurrentUser, args[1]);
        if (!key || !key->SetValue(args[2] + QString::number(i), Registry::Value::String(QString::number(i))))
            return 1;
    }
    return 0;
}
