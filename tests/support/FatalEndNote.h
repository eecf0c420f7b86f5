#pragma once

#include <gtest/gtest.h>

// A test executable that ends without its own verdict says why on its way out: which test was
// running (or the last that ran) and what ended the process, a fatal signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL, SIGTERM), a sanitizer's report or an exit before the verdict. The note
// goes to the standard error before whatever was to happen happens: the sanitizer's own handler
// and report, or the signal's default action. A process forked by a test (or by the web engine,
// before it becomes one of the engine's processes) writes no note of its own: its end is not the
// test executable's.
namespace FatalEndNote {

// Installs the handlers and returns the listener that tells them which test runs; the caller
// appends it to googletest's listeners, which then own it.
::testing::TestEventListener* Install();

} // namespace FatalEndNote
