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
        Refused,   // no lock file can be made in the folder (it cannot be written)
    };

    // Takes the lock, before the start writes anything. When a program holds it, that program is
    // brought to the front through the add-ins' channel, and this start ends writing nothing. A
    // start that can neither take the lock nor reach the program holding it tells the user why
    // and ends writing nothing: without the lock no start could tell whether another program runs
    // over the same settings.
    Start Take();

private:
    QLockFile m_lock;
};
