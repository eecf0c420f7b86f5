/*
 * Plays xdg-open with a shell script written into a temporary folder that is put first on PATH
 * until the destructor puts the saved PATH back. Each run appends its first argument as a line to
 * the "opened" file, which opened() reads back; a held run checks for the "go" file that release()
 * creates, 200 times at 0.05 seconds apart.
 */
#include "tests/support/FakeOpener.h"

#include "platform/DesktopServices.h"
#include "platform/HelpViewer.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

FakeOpener::FakeOpener(int exitStatus, bool held) : m_savedPath(qgetenv("PATH")) {
    const QString script = m_dir.filePath("xdg-open");
    QFile file(script);
    // On failure PATH and the program's openers stay as they were.
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write the stand-in xdg-open";
        return;
    }
    const QByteArray folder = QFile::encodeName(m_dir.path());
    QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + folder + "/opened'\n";
    if (held)
        text +=
            "i=0\nwhile [ ! -e '" + folder + "/go' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n";
    text += "exit " + QByteArray::number(exitStatus) + "\n";
    file.write(text);
    file.close();
    // Without the execute bit the shell could not run the script.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", folder + ":" + m_savedPath);
    DesktopServices::SetUrlHandler({});
    HelpViewer::SetViewer({});
}

FakeOpener::~FakeOpener() {
    // Held runs are let go before PATH changes back.
    release();
    qputenv("PATH", m_savedPath);
}

QStringList FakeOpener::opened() const {
    QFile file(m_dir.filePath("opened"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void FakeOpener::release() {
    QFile go(m_dir.filePath("go"));
    if (!go.exists() && go.open(QIODevice::WriteOnly))
        go.close();
}
