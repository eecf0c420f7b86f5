// Reads settings from a store of 300 values in 10 sections. The store has no cache:
// every read opens the registry file afresh, so this is the cost of each read.

#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include "common/Unicode.h"
#include "common/Variables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// The working folder must exist before TREVANET_REGISTRY is pointed at it, so a failed
// QTemporaryDir ends the run with 1 before any value is saved or read.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("TREVANET_REGISTRY", dir.path().toLocal8Bit());

    Unicode::DetermineSavingMode(false);
    constexpr int Sections = 10;
    constexpr int PerSection = 30;
    constexpr int Reads = 1000;

    QElapsedTimer timer;
    timer.start();
    // This saves 10 × 30 = 300 values, and the write time covers all of them. Odd v stores a
    // number (v = 3 gives "21") and even v stores text with a non-ASCII letter (v = 4 gives "Text
    // value 4 with é").
    for (int s = 0; s < Sections; ++s)
        for (int v = 0; v < PerSection; ++v)
            BenchSettings::Save(QString("Section%1").arg(s), QString("Value%1").arg(v),
                                v % 2 ? QString::number(v * 7) : QString("Text value %1 with \u00e9").arg(v));
    const double writeMs = timer.nsecsElapsed() / 1e6;

    int found = 0;
    timer.restart();
    // 7 is coprime to 10 and 13 is coprime to 30, so the pairs repeat every 30 reads and cover 30
    // distinct values. For example, i = 1 reads Section7/Value13 and i = 2 reads Section4/Value26.
    for (int i = 0; i < Reads; ++i) {
        const int s = (i * 7) % Sections;
        const int v = (i * 13) % PerSection;
        // The first argument follows the same odd/even split as the saved values, and "-1" comes
        // back when a value is not found.
        const QVariant value = Variables::GetSetting(v % 2 ? 3 : 8, QString("Section%1").arg(s),
                                                     QString("Value%1").arg(v), "-1");
        found += value.toString() != "-1";
    }
    const double readNs = double(timer.nsecsElapsed());

    std::printf("settings store: %d values in %d sections (%d found of %d reads)\n", Sections * PerSection,
                Sections, found, Reads);
    std::printf("  read:  %.1f us per GetSetting\n", readNs / Reads / 1000.0);
    std::printf("  write: %.2f ms per SaveSetting (locked, atomic replace of the file)\n",
                writeMs / (Sections * PerSection));
    BenchFigure::Print("settings: one GetSetting", readNs / Reads / 1000.0, 0, 0, "us");
    BenchFigure::Print("settings: one SaveSetting", writeMs / (Sections * PerSection), 0, 0);
    // The exit code is 0 only when every one of the 1000 reads found its value.
    return found == Reads ? 0 : 1;
}
