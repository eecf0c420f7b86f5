#pragma once

#include <functional>

// The connection time-out timer of the transport dialog: one timer per run, known by
// its identifier, whose callback runs at each interval until the timer is stopped.
namespace WinTimer {

// Starts a timer of `Seconds` (rounded to whole milliseconds) that calls `callback`
// at each interval, and returns its identifier; starts nothing and returns 0 when
// Seconds is 0 or less.
int StartTimeoutTimer(float Seconds, std::function<void()> callback);

// Stops the timer; an unknown identifier (0 included) is ignored. A callback may
// stop its own timer.
void StopTimeoutTimer(int TimerId);

// The interval of the running timer in milliseconds; 0 for an unknown identifier.
int Interval(int TimerId);

} // namespace WinTimer
