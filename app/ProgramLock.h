#pragma once

#include <QLockFile>

// One running program per settings folder. Two programs over the same settings and archives
// would each save their own copy over the other's at closing, and the work of one would be lost.
// The program holds a lock file in the settings folder while it runs; a program that died leaves
// its lock behind, and the next start takes it over.
class ProgramLock {
public:
    ProgramLock();

    enum class Start {
        Run,       // this process holds the lock: the program starts
        Forwarded, // a program runs over the folder and was brought to the front
        Blocked,   // a program holds the lock but could not be reached
    };

    // Takes the lock, before the start writes anything. When a program holds it, that program is
    // brought to the front through the add-ins' channel, and this start ends writing nothing. A
    // folder where no lock file can be made takes no settings either: the program starts as
    // before, and tells what it cannot save.
    Start Take();

private:
    QLockFile m_lock;
};
