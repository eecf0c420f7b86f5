#pragma once

// A message box that comes up while no test stands ready to answer it fails the running test at
// once, with its title and text, and is closed: left open, it would hold the test in its exec()
// until the watchdog gave up on it, long after the step that opened it.
//
// Whatever answers message boxes in a test holds an ArrangedAnswer while it stands ready:
// ModalAnswer until it has answered, MessageBoxes and MessageBoxRecorder while they live, and a
// test's own answering timer beside it.
class ArrangedAnswer {
public:
    ArrangedAnswer();
    ~ArrangedAnswer();

    ArrangedAnswer(const ArrangedAnswer&) = delete;
    ArrangedAnswer& operator=(const ArrangedAnswer&) = delete;

    // From now on a modal message box shown while no ArrangedAnswer lives fails the running test
    // and is closed. The test main calls it once.
    static void GuardUnarrangedBoxes();
};
