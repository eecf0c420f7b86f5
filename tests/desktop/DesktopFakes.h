#pragma once

#include "common/DialogBase.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/FakeWindowSystem.h"
#include "tests/support/TrevaTest.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Records the main window's reports of the open dialog.
class RecordingHost : public DialogHost {
public:
    void SetCurrentDialogName(const QString& name) override { names << name; }
    QStringList names;
};

// Answers every message box that opens while it lives, also those opened from inside
// another modal dialog, and keeps what each showed.
class MessageBoxWatch {
public:
    explicit MessageBoxWatch(QMessageBox::StandardButton answer = QMessageBox::Ok);

    QStringList texts;
    QStringList titles;
    QList<QMessageBox::Icon> icons;

private:
    ArrangedAnswer m_arranged;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_seen;
};

// A test of launching: the platform's start, windows, keystrokes and key state are
// fakes; launches wait only briefly for windows.
class LaunchTest : public TrevaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Start {
        QString Program;
        QString WorkingFolder;
        qint64 ProcessId = 0;
    };
    struct Step {
        QString Keys;
        QString ActiveTitle; // the title of the window that was active when it was typed
    };

    // An executable file in the program folder (a subfolder is created when named).
    QString makeProgram(const QString& relativePath);
    static void setPrograms(const QString& setting);
    static QString definition(const QString& file, const QString& title, const QString& commands);
    QStringList sentKeys() const;

    FakeWindowSystem windows;
    QList<Start> starts;
    QList<Step> sent;
    bool startSucceeds = true;
    // The title of the window that a started program shows (a moment after the start);
    // none is shown when empty.
    QString startedWindowTitle = QStringLiteral("Stand-in Dictionary");
    // Runs after each step has been typed.
    std::function<void(const QString& step)> afterStep;

private:
    // Windows still to come die with the test.
    QObject m_pending;
};
