#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

QTemporaryDir& workDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/treva-fuzz-XXXXXX"));
    return dir;
}

} // namespace

QString WorkFolder() {
    return workDir().path();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

void Fail(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "fuzz: check failed at %s:%d: %s\n", file, line, condition);
    std::abort();
}

} // namespace FuzzSupport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The application object lives as long as the process: libFuzzer never returns here.
    static QCoreApplication app(*argc, *argv);
    if (!FuzzSupport::workDir().isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::abort();
    }
    const QString home = FuzzSupport::WorkFolder() + QStringLiteral("/home");
    const QString registry = FuzzSupport::WorkFolder() + QStringLiteral("/registry");
    QDir().mkpath(home);
    QDir().mkpath(registry);
    qputenv("TREVANET_HOME", home.toLocal8Bit());
    qputenv("TREVANET_REGISTRY", registry.toLocal8Bit());
    // Qt's warnings about odd input are expected here by the thousand; a fatal message
    // still ends the run.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "fuzz: Qt fatal: %s\n", qPrintable(message));
            std::abort();
        }
    });
    return 0;
}
