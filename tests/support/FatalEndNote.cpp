#include "tests/support/FatalEndNote.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <signal.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define FATAL_END_NOTE_SANITIZER 1
#endif
#endif

namespace FatalEndNote {

namespace {

struct Fatal {
    int number;
    const char* name;
};
constexpr Fatal Fatals[] = {
    {SIGSEGV, "SIGSEGV (a segmentation fault)"},
    {SIGABRT, "SIGABRT (an abort)"},
    {SIGBUS, "SIGBUS (a bus error)"},
    {SIGFPE, "SIGFPE (an arithmetic fault)"},
    {SIGILL, "SIGILL (an illegal instruction)"},
    {SIGTRAP, "SIGTRAP (a trap, as a failed check in the web engine ends)"},
    {SIGTERM, "SIGTERM (a request to end)"},
};
constexpr int FatalCount = int(sizeof Fatals / sizeof Fatals[0]);

// What a handler writes before the cause, made while the tests run: a handler may only write what
// is ready. Of two buffers, the one published is whole; the next note is made in the other.
struct Note {
    char text[1024];
    size_t size = 0;
};
Note notes[2];
std::atomic<int> published{-1};
// The process whose end is noted: not a child a test forked.
pid_t owner = 0;
// Only the first of the causes that may follow each other (a sanitizer's handler ends the process
// through its report) is noted.
std::atomic<bool> noted{false};
// Whether the tests run and googletest has not given its verdict yet: an exit before they run
// (a listing of the tests) or after it is no test's business.
std::atomic<bool> running{false};
struct sigaction previous[FatalCount];
// Room for a handler on a stack that overflowed.
alignas(16) char alternateStack[64 * 1024];

void Publish(const std::string& prefix) {
    const int next = published.load() == 0 ? 1 : 0;
    Note& note = notes[next];
    note.size = std::min(prefix.size(), sizeof note.text);
    std::memcpy(note.text, prefix.data(), note.size);
    published.store(next);
}

void WriteAll(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= size_t(written);
    }
}

// Writes the note with its cause, once, and only in the process it was made for. Safe in a signal
// handler: it writes what is ready and reads nothing that is being made.
void Tell(const char* cause) {
    if (getpid() != owner || noted.exchange(true))
        return;
    const int index = published.load();
    if (index >= 0)
        WriteAll(notes[index].text, notes[index].size);
    WriteAll(cause, std::strlen(cause));
    WriteAll(".\n", 2);
}

void OnFatalSignal(int number, siginfo_t* info, void* context) {
    int index = 0;
    while (index < FatalCount - 1 && Fatals[index].number != number)
        ++index;
    Tell(Fatals[index].name);
    // Then what was to happen: the handler that was there before (a sanitizer's, whose report
    // follows), or the signal's default action once this handler returns.
    const struct sigaction& before = previous[index];
    sigaction(number, &before, nullptr);
    if ((before.sa_flags & SA_SIGINFO) != 0) {
        if (before.sa_sigaction != nullptr)
            before.sa_sigaction(number, info, context);
    } else if (before.sa_handler == SIG_DFL) {
        raise(number);
    } else if (before.sa_handler != SIG_IGN) {
        before.sa_handler(number);
    }
}

void OnExit() {
    if (running.load())
        Tell("an exit before the test program's verdict");
}

#ifdef FATAL_END_NOTE_SANITIZER
void OnSanitizerDeath() {
    Tell("the sanitizer's report above");
}
#endif

class RunningTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        last = std::string(test.test_suite_name()) + '.' + test.name();
        Publish("\n[  ENDED   ] " + last + " was running when the process was ended by ");
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        Publish("\n[  ENDED   ] No test was running (the last was " + last +
                ") when the process was ended by ");
    }
    void OnTestProgramStart(const ::testing::UnitTest&) override { running.store(true); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { running.store(false); }

    std::string last;
};

} // namespace

::testing::TestEventListener* Install() {
    owner = getpid();
    Publish("\n[  ENDED   ] No test had started when the process was ended by ");
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = alternateStack;
        own.ss_size = sizeof alternateStack;
        sigaltstack(&own, nullptr);
    }
    struct sigaction own {};
    own.sa_sigaction = &OnFatalSignal;
    own.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&own.sa_mask);
    for (int i = 0; i < FatalCount; ++i)
        sigaction(Fatals[i].number, &own, &previous[i]);
    std::atexit(&OnExit);
#ifdef FATAL_END_NOTE_SANITIZER
    __sanitizer_set_death_callback(&OnSanitizerDeath);
#endif
    return new RunningTest;
}

} // namespace FatalEndNote
