// An add-in library in miniature: it carries its type information and the two registration
// entry points as the real add-ins do. What it names and how its entry points behave is
// chosen when it is built (see CMakeLists.txt):
//   FIXTURE_CLASS, FIXTURE_CLASS_ID   the class its type information names and registers
//   FIXTURE_REGISTER_FAILS            both entry points fail and write nothing
//   FIXTURE_UNREGISTER_FAILS          only unregistration fails
//   FIXTURE_HELD                      each entry point first waits until the pipe whose reading
//                                     end the environment's TREVA_FIXTURE_HOLD_FD names is closed
//                                     at its other end (ten seconds at most)
#include "platform/ComServer.h"
#include "platform/Registry.h"

#include <cstdlib>

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#define FIXTURE_TEXT(x) #x
#define FIXTURE_STRING(x) FIXTURE_TEXT(x)

[[gnu::used]] static const char typeLib[] =
    "TREVANET-TYPELIB 1\n"
    "library {0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}\n"
    "class " FIXTURE_STRING(FIXTURE_CLASS) " " FIXTURE_STRING(FIXTURE_CLASS_ID) "\n";

namespace {

const QString ServerKey = QStringLiteral("CLSID\\" FIXTURE_STRING(FIXTURE_CLASS_ID) "\\InprocServer32");

void delay() {
#ifdef FIXTURE_HELD
    const char* hold = std::getenv("TREVA_FIXTURE_HOLD_FD");
    if (hold == nullptr)
        return;
    pollfd released{std::atoi(hold), POLLIN, 0};
    char byte = 0;
    while (poll(&released, 1, 10000) > 0 && read(released.fd, &byte, 1) > 0) {
    }
#endif
}

// The path under which the host loaded this library. (The add-ins' own registration
// helpers bring unique symbols, which would keep this library loaded for good; the tests
// watch it being released.) Unused by the fixture whose registration fails.
[[maybe_unused]] QString ownPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownPath), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QString::fromUtf8(info.dli_fname);
}

} // namespace

extern "C" [[gnu::visibility("default")]] Com::HRESULT DllRegisterServer() {
    delay();
#ifdef FIXTURE_REGISTER_FAILS
    return Com::E_FAIL;
#else
    const auto key = Registry::Key::Create(Registry::Root::ClassesRoot, ServerKey);
    return key && key->SetValue(QString(), Registry::Value::String(ownPath())) ? Com::S_OK
                                                                               : Com::SELFREG_E_CLASS;
#endif
}

extern "C" [[gnu::visibility("default")]] Com::HRESULT DllUnregisterServer() {
    delay();
#if defined(FIXTURE_REGISTER_FAILS) || defined(FIXTURE_UNREGISTER_FAILS)
    return Com::E_FAIL;
#else
    // Removing what was never there is no failure.
    if (const auto key = Registry::Key::Open(Registry::Root::ClassesRoot, ServerKey))
        key->DeleteValue(QString());
    return Com::S_OK;
#endif
}
