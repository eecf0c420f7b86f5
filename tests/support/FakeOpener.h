#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// The desktop's "xdg-open" played by a script that is first on PATH while this lives: it notes
// each address it is given and exits with `exitStatus` (3 is xdg-open's "no method available
// for opening"). The program's own openers are switched back to the desktop's route, so that
// they meet the script. With `held`, each run waits until release() before it exits, at most
// ten seconds.
class FakeOpener {
public:
    explicit FakeOpener(int exitStatus, bool held = false);
    ~FakeOpener();

    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The addresses the script was given, in order.
    QStringList opened() const;
    // Lets held runs exit.
    void release();

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};
