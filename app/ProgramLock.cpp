#include "app/ProgramLock.h"

#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"
#include "platform/Registry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QString>
#include <QThread>

#include <cstdio>

namespace {

// A program that has just taken the lock opens its receiver moments later, and one that is ending
// gives the lock back moments after its receiver closed: a start waits this long for either.
constexpr int WaitMs = 10000;
constexpr int PauseMs = 50;

} // namespace

ProgramLock::ProgramLock() : m_lock(QDir(Registry::Folder()).filePath(QStringLiteral("Trevanet.lock"))) {
    // The lock is held as long as the program runs, however long: only its process gone makes it
    // stale.
    m_lock.setStaleLockTime(0);
}

ProgramLock::Start ProgramLock::Take() {
    // The first start over a settings folder makes it.
    QDir().mkpath(Registry::Folder());
    const QString bringToFront = QChar(1) + QString::number(RemoteMessage::BringToFront);
    const QDeadlineTimer deadline(WaitMs);
    for (;;) {
        if (m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError)
            return Start::Run;
        if (CopyData::Send(RemoteMessage::ReceiverTitle, bringToFront))
            return Start::Forwarded;
        if (deadline.hasExpired())
            break;
        QThread::msleep(PauseMs);
    }
    std::fprintf(stderr, "Treva.NET runs over the settings folder %s already, and does not answer.\n",
                 qPrintable(QDir::toNativeSeparators(Registry::Folder())));
    return Start::Blocked;
}
