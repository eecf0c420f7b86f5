/*
 * Keeps each started QTimer in a module-wide map under an id counting up from 1, so 0 never names
 * a timer. Stopping a timer takes it out of the map and deletes it.
 */
#include "transport/WinTimer.h"

#include <QHash>
#include <QTimer>

#include <cmath>

namespace WinTimer {

namespace {

struct State {
    QHash<int, QTimer*> timers;
    int lastId = 0;
};

State& state() {
    static State s;
    return s;
}

} // namespace

int StartTimeoutTimer(float Seconds, std::function<void()> callback) {
    // The negated test also turns away NaN.
    if (!(Seconds > 0))
        return 0;
    State& s = state();
    auto* timer = new QTimer;
    // Example: 1.5 seconds gives 1500 ms.
    timer->setInterval(int(std::lround(double(Seconds) * 1000.0)));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
    const int id = ++s.lastId;
    s.timers.insert(id, timer);
    timer->start();
    return id;
}

void StopTimeoutTimer(int TimerId) {
    if (QTimer* timer = state().timers.take(TimerId)) {
        timer->stop();
        // The callback that stops its own timer is still running on it.
        timer->deleteLater();
    }
}

int Interval(int TimerId) {
    const QTimer* timer = state().timers.value(TimerId);
    return timer != nullptr ? timer->interval() : 0;
}

} // namespace WinTimer
