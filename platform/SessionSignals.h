#pragma once

#include <QObject>

class QSocketNotifier;

// The end of the desktop session as the program learns of it: the signals by which a process is
// asked to end (SIGTERM at logout and shut-down, SIGINT, SIGHUP when its terminal goes away) reach
// the event loop as EndRequested, so that the program can end through its own closing.
//
// The session manager's request to commit the data, where the desktop has one, is no end: it
// comes at a checkpoint that saves the session as well as before a logout, which may still be
// cancelled. It is SaveRequested, for the program to save what it holds and go on; the session's
// end follows as a signal, or as the application's quit.
//
// A signal handler may do next to nothing safely: it only writes a byte into a pipe, whose other
// end the event loop watches. One watcher at a time; destroying it gives the signals back their
// earlier handling. A signal that was ignored when the watcher came (nohup ignores SIGHUP) stays
// ignored.
class SessionSignals : public QObject {
    Q_OBJECT

public:
    explicit SessionSignals(QObject* parent = nullptr);
    ~SessionSignals() override;

    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // Whether an end signal came since the watcher was made. A task that runs long without the
    // event loop (the start loading the archives) asks it, to stop early.
    static bool EndSignalled();

signals:
    void EndRequested();
    // Emitted within the session manager's request: what is saved when it returns is committed.
    void SaveRequested();

private:
    void Drain();

    QSocketNotifier* m_notifier = nullptr;
};
