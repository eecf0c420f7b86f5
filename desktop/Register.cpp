#include "desktop/Register.h"

#include "platform/ComServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <dlfcn.h>

namespace Register {

namespace {

constexpr int DefaultWaitMs = 10000;
std::atomic<int> waitMs = DefaultWaitMs;

// What the waiting thread and the worker share. Whoever is last to need the library
// releases it: the waiting thread when the worker ended in time, else the worker.
struct Run {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    bool abandoned = false;
    Com::HRESULT status = 0;
};

} // namespace

bool RegisterComServer(const QString& filePath, bool doRegister) {
    const QByteArray path = filePath.toUtf8();
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    // Both entry points have the same type.
    const char* name = doRegister ? Com::DllRegisterServerName : Com::DllUnregisterServerName;
    const auto entry = reinterpret_cast<Com::DllRegisterServerFunction>(dlsym(library, name));
    if (entry == nullptr) {
        dlclose(library);
        return false;
    }

    auto run = std::make_shared<Run>();
    std::thread worker;
    try {
        worker = std::thread([run, entry, library] {
            const Com::HRESULT status = entry();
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
    const Com::HRESULT status = run->status;
    lock.unlock();
    worker.join();
    dlclose(library);
    return !Com::Failed(status);
}

void SetWaitMilliseconds(int milliseconds) {
    waitMs = milliseconds > 0 ? milliseconds : DefaultWaitMs;
}

} // namespace Register
