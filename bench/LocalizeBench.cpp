// The language file editor against the reading of one language file: opening the editor
// on a complete file with another complete file as reference, up to the first element
// shown; deciding for every element whether it needs editing; one report on the element
// shown. Each figure is the median of several runs.

#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "localize/LocalizeEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        times.push_back(elapsedMs(timer));
    }
    return median(times);
}

// A complete file: every key with the built-in text of `language`, marked as this file's.
void writeComplete(int language, const QString& name, int lcid) {
    TextTable table;
    QString noFile;
    QString header;
    QString report;
    TextElements::LoadTextElements(language, noFile, table, header, report);
    for (TextElement& element : table.Elements)
        element.Text += QStringLiteral(" (") + name + u')';
    TextElements::WriteLanguageFile(
        0, TextElements::GetLanguageFilesDir() + u'/' + name + QStringLiteral(".lng"), table, header, lcid);
}

void waitForFirstElement(const LocalizeEdit& editor) {
    while (editor.ListBox_Elements->currentRow() < 0)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("TREVANET_REGISTRY", dir.filePath("registry").toLocal8Bit());
    qputenv("TREVANET_HOME", dir.filePath("program").toLocal8Bit());
    TextElements::EnsureLanguageFilesDir();
    writeComplete(1, QStringLiteral("Edited"), 1036);
    writeComplete(0, QStringLiteral("Reference"), 3082);
    const QString edited = TextElements::GetLanguageFilesDir() + QStringLiteral("/Edited.lng");

    // The reference is the interface language, which the editor offers first.
    BenchSettings::Save(QStringLiteral("General"), QStringLiteral("MenuLanguageFile"),
                        QStringLiteral("Reference"));
    TextElements::SetCurrentMenuLanguage(2);
    TextElements::GetText(2, QStringLiteral("Dialogs"), QStringLiteral("Button_OK"));

    constexpr int Runs = 21;
    int keys = 0;
    const double readMs = medianMs(Runs, [&] {
        TextTable table;
        TextElements::NewTextElementTable(table);
        QString header;
        QString error;
        TextElements::ReadLanguageFile(edited, table, header, error);
        keys = int(table.Elements.size());
    });

    // The editor's work at opening, from the show to the first element shown, with no
    // painting counted; then the whole of it: building the window, showing and painting it.
    // A window kept off the screen is still painted, at once inside its show (that is how it
    // can be grabbed): with its updates off it is laid out and filled but not painted.
    std::vector<double> open, build, whole;
    for (int i = 0; i < Runs; ++i) {
        {
            LocalizeEdit editor(nullptr);
            editor.setAttribute(Qt::WA_DontShowOnScreen);
            editor.setUpdatesEnabled(false);
            editor.FilePath = edited;
            QElapsedTimer timer;
            timer.start();
            editor.show();
            waitForFirstElement(editor);
            open.push_back(elapsedMs(timer));
        }
        QElapsedTimer timer;
        timer.start();
        LocalizeEdit editor(nullptr);
        build.push_back(elapsedMs(timer));
        editor.FilePath = edited;
        editor.show();
        waitForFirstElement(editor);
        whole.push_back(elapsedMs(timer));
    }
    const double openMs = median(open);

    LocalizeEdit editor(nullptr);
    editor.FilePath = edited;
    editor.show();
    waitForFirstElement(editor);
    int toEdit = 0;
    const double checkAllMs = medianMs(Runs, [&] {
        toEdit = 0;
        for (int nr = 0; nr < editor.NoOfElements; ++nr)
            toEdit += editor.EditChecking(nr) ? 1 : 0;
    });
    const double reportMs = medianMs(Runs * 10, [&] { editor.QualityChecking(); });

    std::printf("language file editor, two complete files of %d keys\n", keys);
    std::printf("  ReadLanguageFile:                         %8.3f ms\n", readMs);
    std::printf("  open up to the first element shown:       %8.3f ms  (%.2fx, limit 4x)\n", openMs,
                openMs / readMs);
    std::printf("    with the window built and painted:      %8.3f ms  (building it: %.3f ms)\n",
                median(whole), median(build));
    std::printf("  EditChecking over all %d elements:       %8.3f ms  (%.2fx, limit 2x; %d to edit)\n",
                editor.NoOfElements, checkAllMs, checkAllMs / readMs, toEdit);
    std::printf("  one QualityChecking:                      %8.3f ms  (%.3fx, limit 0.05x)\n", reportMs,
                reportMs / readMs);
    BenchFigure::Print("language editor: open / ReadLanguageFile", openMs, readMs, 4);
    BenchFigure::Print("language editor: EditChecking all / ReadLanguageFile", checkAllMs, readMs, 2);
    BenchFigure::Print("language editor: one QualityChecking / ReadLanguageFile", reportMs, readMs, 0.05);
    return 0;
}
