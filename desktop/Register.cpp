#include "desktop/Register.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <dlfcn.h>

namespace Register {

namespace {

constexpr int DefaultWaitMs = 10000;
std::atomic<int> waitMs = DefaultWaitMs;

using EntryPoint = std::int32_t (*)();

// What the waiting thread and the worker share. Whoever is last to need the library
// releases it: the waiting thread when the worker ended in time, else the worker.
struct Run {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    bool abandoned = false;
    std::int32_t status = 0;
};

} // namespace

bool RegisterComServer(const QString& filePath, bool doRegister) {
    const QByteArray path = filePath.toUtf8();
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    const char* name = doRegister ? "DllRegisterServer" : "DllUnregisterServer";
    const auto entry = reinterpret_cast<EntryPoint>(dlsym(library, name));
    if (entry == nullptr) {
        dlclose(library);
        return false;
    }

    auto run = std::make_shared<Run>();
    std::thread worker;
    try {
        worker = std::thread([run, entry, library] {
            const std::int32_t status = entry();
            bool release = false;
            {
                std::lock_guard lock(run->mutex);
                run->finished = true;
                run->status = status;
                release = run->abandoned;
            }
            run->ended.notify_all();
            // Nobody waits any more: the library is the worker's to release, now that
            // no code of it runs.
            if (release)
                dlclose(library);
        });
    } catch (const std::system_error&) {
        dlclose(library);
        return false;
    }

    std::unique_lock lock(run->mutex);
    const bool inTime =
        run->ended.wait_for(lock, std::chrono::milliseconds(waitMs.load()), [&] { return run->finished; });
    if (!inTime) {
        run->abandoned = true;
        lock.unlock();
        worker.detach();
        return false;
    }
    const std::int32_t status = run->status;
    lock.unlock();
    worker.join();
    dlclose(library);
    // Failure codes of the entry point have the sign bit set.
    return status >= 0;
}

void SetWaitMilliseconds(int milliseconds) {
    waitMs = milliseconds > 0 ? milliseconds : DefaultWaitMs;
}

} // namespace Register
