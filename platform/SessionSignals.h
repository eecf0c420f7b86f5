#pragma once

#include <QObject>

class QSocketNotifier;

// The end of the desktop session as the program learns of it: the signals by which a process is
// asked to end (SIGTERM at logout and shut-down, SIGINT, SIGHUP when its terminal goes away) and
// the session manager's request to commit the data, where the desktop has one. Each reaches the event loop
// as EndRequested, so that the program can end through its own closing.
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

signals:
    void EndRequested();

private:
    void Drain();

    QSocketNotifier* m_notifier = nullptr;
};
