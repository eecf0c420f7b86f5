#include "platform/Keyring.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <functional>

namespace Keyring {

namespace {

const QString Service = QStringLiteral("Treva.NET");
// A secret that nobody stores: reading it tells whether a service answers.
const QString ProbeKey = QStringLiteral("availability probe");

struct State {
    bool enabled = true;
    // What this process read or wrote: nothing else writes the program's secrets, and the
    // transport asks for the proxy password at every request.
    QHash<QString, QString> known;
    std::optional<bool> available; // unknown until asked
    int timeoutMs = 30000;         // long enough for the user to unlock a locked keyring
};

State& state() {
    static State s;
    return s;
}

// Runs `job` to its end and hands it to `done` while it still exists; the job's error, or
// OtherError when the service did not answer in time. A job that outlives the wait deletes
// itself whenever it ends, so that a late answer finds it.
QKeychain::Error run(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& done = {}) {
    QEventLoop loop;
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* ended) {
        finished = true;
        error = ended->error();
        if (done)
            done(*ended);
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->start();
    deadline.start(state().timeoutMs);
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished ? error : QKeychain::OtherError;
}

// Records a failure: the keyring counts as missing from now on.
bool failed() {
    state().available = false;
    return false;
}

} // namespace

bool Available() {
    State& s = state();
    if (!s.enabled)
        return false;
    if (!s.available) {
        auto* probe = new QKeychain::ReadPasswordJob(Service);
        probe->setKey(ProbeKey);
        const QKeychain::Error error = run(probe);
        s.available = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
    }
    return *s.available;
}

std::optional<QString> Read(const QString& key) {
    if (!Available())
        return std::nullopt;
    if (const auto known = state().known.constFind(key); known != state().known.constEnd())
        return *known;
    auto* job = new QKeychain::ReadPasswordJob(Service);
    job->setKey(key);
    QString secret;
    const QKeychain::Error error = run(job, [&](QKeychain::Job& ended) {
        secret = static_cast<QKeychain::ReadPasswordJob&>(ended).textData();
    });
    if (error == QKeychain::NoError) {
        state().known.insert(key, secret);
        return secret;
    }
    if (error != QKeychain::EntryNotFound)
        failed();
    return std::nullopt;
}

bool Write(const QString& key, const QString& secret) {
    if (!Available())
        return false;
    auto* job = new QKeychain::WritePasswordJob(Service);
    job->setKey(key);
    job->setTextData(secret);
    state().known.remove(key);
    if (run(job) != QKeychain::NoError)
        return failed();
    state().known.insert(key, secret);
    return true;
}

bool Remove(const QString& key) {
    if (!Available())
        return false;
    auto* job = new QKeychain::DeletePasswordJob(Service);
    job->setKey(key);
    state().known.remove(key);
    const QKeychain::Error error = run(job);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound || failed();
}

void SetEnabled(bool enabled) {
    state().enabled = enabled;
    state().available.reset();
    state().known.clear();
}

void SetTimeout(int milliseconds) {
    state().timeoutMs = milliseconds;
}

} // namespace Keyring
