#include "desktop/ExternalPrograms.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/ExternalProgramRecord.h"
#include "desktop/Keyboard.h"
#include "desktop/ShowMessages.h"
#include "platform/ForeignWindows.h"
#include "platform/KeystrokeInjector.h"
#include "platform/ProcessStart.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace ExternalPrograms {

namespace {

const QString Group = QStringLiteral("ExternalPrograms");
const QString StepSeparator = QStringLiteral(";");

WindowWaits& windowWaits() {
    static WindowWaits waits;
    return waits;
}

// While a sequence is typed the event loop runs, and with it the launcher's key
// handlers; a second launch then would type into the first program's keystrokes.
bool sending = false;

class SendingScope {
public:
    SendingScope() { sending = true; }
    ~SendingScope() { sending = false; }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;
};

// Lets the event loop run for about `ms` milliseconds.
void yieldFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Brings the program's window up until it is the active one, at most `limitMs`.
bool bringUp(const QString& windowTitle, qint64 processId, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        ActivateProgramWindow(windowTitle, processId);
        // Activation through a window manager takes effect a moment later.
        const QDeadlineTimer settle(qMin<qint64>(100, deadline.remainingTime()));
        for (;;) {
            if (ForeignWindows::IsActive(processId, windowTitle))
                return true;
            if (settle.hasExpired())
                break;
            yieldFor(10);
        }
        if (deadline.hasExpired())
            return false;
    }
}

// Whether the user was told that keystrokes need X11: once per run is enough.
bool toldKeystrokesNeedX11 = false;

void showMessage(const QString& key, int style, const QString& named = QString()) {
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() =
        TextElements::GetText(language, Group, key).replace(QStringLiteral("{v1}"), named);
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), style,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

} // namespace

bool LaunchByShortcut(qint16 keyCode, qint16 shift, DialogHost* host) {
    if (sending)
        return false;
    const qint32 code = Keyboard::ShortcutFromKeyEvent(keyCode, shift).Code;
    if (code == 0)
        return false;
    const QString codeText = QString::number(code);
    for (const ExternalProgramRecord::Record& record : ExternalProgramRecord::ReadUserDefinedPrograms()) {
        const int count = Variables::CountFields(record.ShortcutCodes, StepSeparator);
        for (int i = 1; i <= count; ++i) {
            if (Variables::GetField(record.ShortcutCodes, i, StepSeparator) == codeText) {
                LaunchExternalProgram(record.DefinitionOfCommand, host);
                return true;
            }
        }
    }
    return false;
}

void LaunchExternalProgram(const QString& definition, DialogHost* host) {
    if (sending)
        return;
    // The clipboard stays as it is: a sequence that pastes pastes what the user copied.
    const ExternalProgramRecord::Definition fields = ExternalProgramRecord::SplitDefinition(definition);
    if (ActivateProgramWindow(fields.WindowTitle, 0)) {
        StartProgram(fields.ProgramFile, fields.WindowTitle, fields.Commands);
        return;
    }
    auto* busy = new ShowMessages(host);
    busy->Procedure = QStringLiteral("ExternesProgramm");
    busy->Parameter = definition;
    const QString text =
        TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QStringLiteral("StartingExtProg"));
    busy->setWindowTitle(text);
    busy->Label_Meldungen->setText(text);
    busy->ShowModal();
    ActivateProgramWindow(fields.WindowTitle, 0);
}

void StartProgram(const QString& programFile, const QString& windowTitle, const QString& commands) {
    if (sending)
        return;
    if (!ProgramFileExists(programFile)) {
        ShowProgramDoesNotExist();
        return;
    }
    if (ActivateProgramWindow(windowTitle, 0)) {
        SendKeySequence(commands, windowTitle, 0);
        return;
    }
    // The program starts in its own folder, where it may look for its files.
    const QString folder = QFileInfo(programFile).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isExecutable())
        return;
    qint64 processId = 0;
    if (!ProcessStart::Start(programFile, folder, &processId)) {
        ShowProgTestFailed();
        return;
    }
    SendKeySequence(commands, windowTitle, processId);
}

bool ActivateProgramWindow(const QString& windowTitle, qint64 processId) {
    if (processId > 0 && ForeignWindows::ActivateProcessWindow(processId))
        return true;
    if (windowTitle.isEmpty())
        return false;
    const ForeignWindows::WindowId window = ForeignWindows::FindWindowByTitle(windowTitle);
    if (window == 0)
        return false;
    // A window that was hidden is shown; its program runs all the same and needs no
    // second start.
    ForeignWindows::ActivateWindow(window);
    return true;
}

void SendKeySequence(const QString& commands, const QString& windowTitle, qint64 processId) {
    if (commands.isEmpty())
        return;
    if (!ForeignWindows::Available()) {
        // Without X11 no program's window can be found, so nothing is typed: the user must
        // not wait for keys that never come.
        if (!toldKeystrokesNeedX11) {
            toldKeystrokesNeedX11 = true;
            showMessage(QStringLiteral("KeystrokesNeedX11"), MessageBoxUnicode::Information);
        }
        return;
    }
    SendingScope scope;
    WaitWhileKeysDown(10.0f);
    const QStringList steps = Keyboard::KeystrokeSteps(commands);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString& step = steps[i];
        // A fresh program needs time to show its window; until then any other window
        // would get the keys.
        const int limit = i == 0 && processId > 0 ? windowWaits().AfterStartMs : windowWaits().BeforeStepMs;
        if (!bringUp(windowTitle, processId, limit)) {
            // Any other window would get the keys; the user must know they never came.
            showMessage(QStringLiteral("KeystrokesNotSent"), MessageBoxUnicode::Exclamation);
            return;
        }
        WaitWhileKeysDown(0.1f);
        if (!KeystrokeInjector::SendStep(step)) {
            // The steps after it make no sense without it.
            showMessage(QStringLiteral("KeystrokeNotTyped"), MessageBoxUnicode::Exclamation, step);
            return;
        }
    }
}

void WaitWhileKeysDown(float seconds) {
    if (!(seconds > 0.0f))
        seconds = 0.01f;
    const QDeadlineTimer deadline(qint64(std::ceil(std::min(seconds, 86400.0f) * 1000.0f)));
    while (Keyboard::AnyKeyDown() && !deadline.hasExpired())
        yieldFor(10);
}

void ShowProgramDoesNotExist() {
    showMessage(QStringLiteral("ProgramDoesNotExist"), MessageBoxUnicode::Exclamation);
}

void ShowProgTestFailed() {
    showMessage(QStringLiteral("ProgTestFailed"), MessageBoxUnicode::Information);
}

bool ProgramFileExists(const QString& programFile) {
    const QFileInfo file(programFile);
    return !programFile.isEmpty() && file.isAbsolute() && file.isFile();
}

void SetWindowWaits(WindowWaits waits) {
    windowWaits() = waits;
}

void ResetKeystrokeNotice() {
    toldKeystrokesNeedX11 = false;
}

} // namespace ExternalPrograms
