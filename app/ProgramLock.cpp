#include "app/ProgramLock.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"
#include "platform/PrivateFolder.h"
#include "platform/Registry.h"
#include "platform/RunningProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QThread>

#include <cstdio>

namespace {

// A program that has just taken the lock opens its receiver moments later, and one that is ending
// gives the lock back moments after its receiver closed: a start waits this long for either.
constexpr int WaitMs = 10000;
constexpr int PauseMs = 50;

// The interface language the user chose, read without writing anything: a start that ends here
// leaves the settings as they are. English or German, whose texts are built in.
int refusalLanguage() {
    const QString chosen = Variables::GetSetting(Variables::SettingText, QStringLiteral("General"),
                                                 QStringLiteral("MenuLanguage"), QString())
                               .toString();
    if (chosen == u"0" || chosen == u"1")
        return chosen.toInt();
    return QLocale().language() == QLocale::German ? 1 : 0;
}

// The start is refused: the user, who may have started it from a menu, sees why; the text also
// goes to the standard error stream for a start from a terminal or the session's log.
void tellRefusal(const QString& key) {
    const int language = refusalLanguage();
    const QString text =
        TextElements::GetText(language, QStringLiteral("Miscellaneous"), key)
            .replace(QStringLiteral("{v1}"), QDir::toNativeSeparators(Registry::Folder()))
            .replace(QStringLiteral("{v2}"), QDir::toNativeSeparators(CopyData::RuntimeFolder()));
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(u'\r', u'\n')));
    MessageBoxUnicode::MsgBoxW(text, MessageBoxUnicode::Critical,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

} // namespace

ProgramLock::ProgramLock() : m_lock(RunningProgram::LockFilePath()) {
    // The lock is held as long as the program runs, however long: only its process gone makes it
    // stale.
    m_lock.setStaleLockTime(0);
}

ProgramLock::Start ProgramLock::Take() {
    // The first start over a settings folder makes it, the user's alone.
    PrivateFolder::Make(Registry::Folder());
    const QString bringToFront = QChar(1) + QString::number(RemoteMessage::BringToFront);
    const QDeadlineTimer deadline(WaitMs);
    for (;;) {
        if (m_lock.tryLock(0))
            return Start::Run;
        if (m_lock.error() != QLockFile::LockFailedError) {
            tellRefusal(QStringLiteral("LockNotMade"));
            return Start::Refused;
        }
        if (CopyData::Send(RemoteMessage::ReceiverTitle, bringToFront))
            return Start::Forwarded;
        // Nothing travels through a runtime folder that is not the user's alone: waiting for the
        // running program cannot help, and closing it helps only once the folder is his.
        if (!CopyData::RuntimeFolderUsable()) {
            tellRefusal(QStringLiteral("RunningFolderRefused"));
            return Start::Blocked;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(PauseMs);
    }
    tellRefusal(QStringLiteral("ProgramNotAnswering"));
    return Start::Blocked;
}
