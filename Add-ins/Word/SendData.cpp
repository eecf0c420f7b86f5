#include "Add-ins/Word/SendData.h"

#include "Add-ins/Word/ExtProgs.h"
#include "common/Directories.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/CopyData.h"
#include "platform/RunningProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace SendData {

namespace {

const QChar Separator1(1);
const QChar Separator2(2);

// The whole wait after a start: 10 s and 0.1 s for the title while starting, 5 s and
// 0.1 s for it again, 5 s for the start-up flag.
constexpr double StartWaitSeconds = 10 + 0.1 + 5 + 0.1 + 5;
// How long a program that runs may take to open its receiver.
constexpr double ReceiverWaitSeconds = 5;

struct State {
    HostHooks host;
    // Set while a command waits for the program it started; commands that come
    // meanwhile wait until then instead of starting it again.
    std::optional<QDeadlineTimer> startWait;
};

State& state() {
    static State s;
    return s;
}

// The program's start-up flag, "1" once it is ready to receive.
const QString FlagKey = QStringLiteral("Software\\Treva.NET\\General");
const QString FlagName = QStringLiteral("StartUpComplete");

QString startUpFlag() {
    return Variables::RegReadValue(Registry::Root::CurrentUser, FlagKey, FlagName);
}

void yieldPass() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Starts the program and waits for its start-up to complete, as far as the flag tells.
void startAndWait() {
    state().startWait = QDeadlineTimer(qint64(ExtProgs::ScaledMilliseconds(StartWaitSeconds)));
    // No program runs (none holds the lock): a "1" is what a program that crashed left behind, and
    // would end the wait before the new one is ready. The user did not ask for this write: a
    // refusal is told once, saying what it costs.
    SettingsWrites::NoteOwnWrite(
        Variables::RegSetString(Registry::Root::CurrentUser, FlagKey, FlagName, QStringLiteral("0")),
        QStringLiteral("StartUpFlagNotSaved"));
    // Where the active window's title cannot be read, the flag alone tells that the program is
    // ready: the waits for the title end with it.
    const auto ready = [] { return startUpFlag() == u"1"; };
    ExtProgs::StartMainProgram(state().host.pathSeparator, ready);
    ExtProgs::WaitForWindow(5, 0.1, QLatin1String(MainWindowTitle), nullptr, ready);
    const QDeadlineTimer flagWait(qint64(ExtProgs::ScaledMilliseconds(5)));
    while (startUpFlag() != u"1" && !flagWait.hasExpired())
        yieldPass();
    state().startWait.reset();
}

// A command that comes while another waits for the start: waits as long as that one
// does at most, until the program's receiver is there.
void waitAlong(const QDeadlineTimer& until) {
    while (!until.hasExpired() &&
           !(startUpFlag() == u"1" && CopyData::WindowExists(QLatin1String(ReceiverTitle))))
        yieldPass();
}

// Tells the connection's failure: the host comes to the front and shows the text `key` of the
// add-in's texts, its {v1} being `detail`.
void tellFailure(const QString& key, const QString& detail = QString()) {
    if (state().host.activate)
        state().host.activate();
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, QStringLiteral("Miscellaneous"), key)
                                      .replace(QStringLiteral("{v1}"), detail);
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

// A program that runs opens its receiver moments after it has taken its lock: waits that long at
// most for it.
bool waitForReceiver() {
    const QDeadlineTimer until(qint64(ExtProgs::ScaledMilliseconds(ReceiverWaitSeconds)));
    while (!CopyData::WindowExists(QLatin1String(ReceiverTitle))) {
        if (until.hasExpired())
            return false;
        yieldPass();
    }
    return true;
}

} // namespace

QString ActivationMessage() {
    return QString(Separator1) + u'1';
}

QString SearchMessage(const QString& term, const QString& sourceCode, const QString& targetCode) {
    return term + Separator2 + sourceCode + Separator2 + targetCode + Separator1 + u'2';
}

QString SearchTerm(const QString& text) {
    QString term = text;
    term.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // The line and paragraph separators break a line as CR and LF do: the term is one line.
    for (QChar& c : term)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = u' ';
    qsizetype first = 0;
    qsizetype last = term.size();
    while (first < last && term.at(first) == u' ')
        ++first;
    while (last > first && term.at(last - 1) == u' ')
        --last;
    return term.mid(first, last - first);
}

QString FitMessage(const QString& message) {
    if (message.toUtf8().size() <= CopyData::MaxMessageBytes)
        return message;
    const qsizetype lastSeparator = message.lastIndexOf(Separator1);
    const qsizetype termEnd = message.indexOf(Separator2);
    if (lastSeparator < 0 || message.mid(lastSeparator + 1) != u"2" ||
        message.indexOf(Separator1) != lastSeparator || termEnd < 0 || termEnd > lastSeparator)
        return {};
    const QString rest = message.mid(termEnd);
    qsizetype room = CopyData::MaxMessageBytes - rest.toUtf8().size();
    if (room < 0)
        return {};
    // Whole characters from the start of the term while their bytes fit.
    QString term;
    const QStringView whole = QStringView(message).left(termEnd);
    for (qsizetype i = 0; i < whole.size();) {
        const qsizetype length = whole.at(i).isHighSurrogate() && i + 1 < whole.size() ? 2 : 1;
        const qsizetype bytes = whole.mid(i, length).toUtf8().size();
        if (bytes > room)
            break;
        room -= bytes;
        term += whole.mid(i, length);
        i += length;
    }
    return term + rest;
}

QString GetMainProgramDir() {
    return Variables::RegReadValue(Registry::Root::LocalMachine, Directories::ProgramFolderKey,
                                   Directories::ProgramFolderValue);
}

void SetHost(HostHooks hooks) {
    state().host = std::move(hooks);
}

bool SendToMainProgram(const QString& text, bool quiet) {
    if (text.isEmpty())
        return false;
    const QString message = FitMessage(text);
    if (message.isEmpty())
        return false;
    const QString receiver = QLatin1String(ReceiverTitle);
    // Nothing travels through a runtime folder that is not the user's alone, and a program started
    // now could not be reached through it either: the user learns which folder it is and what
    // makes it his, also after a quiet command, which would otherwise do nothing without a word.
    if (!CopyData::RuntimeFolderUsable()) {
        tellFailure(QStringLiteral("TrevaFolderRefused"),
                    QDir::toNativeSeparators(CopyData::RuntimeFolder()));
        return false;
    }
    bool exists = CopyData::WindowExists(receiver);
    if (!exists && state().startWait && !state().startWait->hasExpired()) {
        waitAlong(*state().startWait);
        if (startUpFlag() != u"1")
            return false;
        exists = CopyData::WindowExists(receiver);
    } else if (!exists && RunningProgram::IsRunning()) {
        // A program runs over these settings but does not answer: its start-up flag is its own,
        // and a second program would only find it running. The user learns what helps.
        if (!waitForReceiver()) {
            tellFailure(QStringLiteral("TrevaNotReachable"));
            return false;
        }
        exists = true;
    } else if (!exists) {
        startAndWait();
        if (startUpFlag() != u"1")
            return false;
        exists = CopyData::WindowExists(receiver);
    }
    if (exists)
        return CopyData::Send(receiver, message);
    if (!quiet)
        tellFailure(QStringLiteral("TrevaConnectionFailed"));
    return false;
}

} // namespace SendData
