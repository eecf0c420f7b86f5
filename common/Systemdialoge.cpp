#include "common/Systemdialoge.h"

#include "common/Window.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace Systemdialoge {

namespace {

const QString DefaultFilter = QStringLiteral("Alle Dateien (*.*)|*.*");

// "Programs|*.exe;*.com|All|*.*" as Qt name filters. The description is shown alone;
// the patterns go in parentheses, where Qt reads them.
QStringList nameFilters(const QString& filter) {
    QStringList parts = (filter.isEmpty() ? DefaultFilter : filter).split(QLatin1Char('|'));
    if (parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString patterns =
            i + 1 < parts.size()
                ? parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '))
                : QString();
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

// The first selected path when the user accepts, else empty. The dialog may die with
// its parent while it is open; either way it is gone afterwards.
QString execFileDialog(QPointer<QFileDialog> dialog) {
    QString chosen;
    if (Window::ExecOwned(dialog) == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().first();
    delete dialog;
    return chosen;
}

QString runFileDialog(QFileDialog::AcceptMode mode, const QString& defaultFileName, const QString& filter,
                      const QString& startFolder) {
    auto* dialog = new QFileDialog;
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                       QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDirectory(startFolder.isEmpty() ? QDir::currentPath() : startFolder);
    const QStringList filters = nameFilters(filter);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    if (!defaultFileName.isEmpty())
        dialog->selectFile(defaultFileName);
    return execFileDialog(dialog);
}

} // namespace

// The initial colour is only the answer to a cancel: the dialog opens on its own
// default colour.
quint32 ShowColorDialog(quint32 initialColor) {
    QPointer<QColorDialog> dialog = new QColorDialog;
    dialog->setOptions(QColorDialog::DontUseNativeDialog);
    quint32 result = initialColor;
    if (Window::ExecOwned(dialog) == QDialog::Accepted && dialog) {
        const QColor chosen = dialog->selectedColor();
        if (chosen.isValid())
            result = quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
    }
    delete dialog;
    return result;
}

QString BrowseForFolder(const QString& title) {
    auto* dialog = new QFileDialog(nullptr, title);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    return execFileDialog(dialog);
}

QString VerzeichnisAuswählen() {
    return BrowseForFolder(QStringLiteral("Bitte wählen Sie ein DirPath aus..."));
}

QString OpenFile(const QString& filter, const QString& startFolder) {
    return runFileDialog(QFileDialog::AcceptOpen, QString(), filter, startFolder);
}

QString SaveFile(const QString& defaultFileName, const QString& filter, const QString& startFolder) {
    return runFileDialog(QFileDialog::AcceptSave, defaultFileName, filter, startFolder);
}

} // namespace Systemdialoge
