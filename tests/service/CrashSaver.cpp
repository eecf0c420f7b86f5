// The child of the crash-safety test: saves a large archive and a large setting again and
// again, generation after generation, until it is killed or has saved the last generation it
// was asked for. After each completed save it reports the generation on standard output.
//   treva_crash_saver FIRST LAST
#include "common/DOM_XML_parser.h"
#include "common/Variables.h"
#include "service/LocalArchives.h"
#include "tests/service/CrashSaverContent.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const int first = args[1].toInt();
    const int last = args[2].toInt();
    const QString path = CrashSaverContent::ArchivePath();
    for (int generation = first; generation <= last; ++generation) {
        QString error;
        if (!LocalArchives::SaveArchive(CrashSaverContent::Archive(generation), path, error)) {
            std::fprintf(stderr, "archive not saved: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("archive %d\n", generation);
        std::fflush(stdout);
        if (!Variables::SaveSetting(CrashSaverContent::SettingSection, CrashSaverContent::SettingName,
                                    CrashSaverContent::Setting(generation))) {
            std::fprintf(stderr, "setting not saved\n");
            return 1;
        }
        std::printf("setting %d\n", generation);
        std::fflush(stdout);
    }
    return 0;
}
