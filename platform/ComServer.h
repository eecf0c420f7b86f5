#pragma once

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

// In-process components, as the word processor and the browser load the add-in
// libraries and as the program registers them. A component library exports exactly
// four C entry points:
//
//   HRESULT DllGetClassObject(const QUuid* classId, const QUuid* interfaceId, void** object);
//   HRESULT DllCanUnloadNow();
//   HRESULT DllRegisterServer();
//   HRESULT DllUnregisterServer();
//
// A host finds the library of a class through the registry (ProgID\CLSID, then
// CLSID\{id}\InprocServer32), loads it, asks DllGetClassObject for the class factory
// and lets the factory make the object. Objects are reference counted and hand out
// their interfaces by interface id. Everything but the registration entry points runs
// on the host's user-interface thread.
namespace Com {

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
constexpr HRESULT E_POINTER = HRESULT(0x80004003);
constexpr HRESULT E_FAIL = HRESULT(0x80004005);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111);
constexpr HRESULT SELFREG_E_CLASS = HRESULT(0x80040201);
constexpr HRESULT DISP_E_UNKNOWNNAME = HRESULT(0x80020006);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);

constexpr bool Failed(HRESULT result) {
    return result < 0;
}

// Names of the entry points and their types.
inline constexpr char DllGetClassObjectName[] = "DllGetClassObject";
inline constexpr char DllCanUnloadNowName[] = "DllCanUnloadNow";
inline constexpr char DllRegisterServerName[] = "DllRegisterServer";
inline constexpr char DllUnregisterServerName[] = "DllUnregisterServer";
using DllGetClassObjectFunction = HRESULT (*)(const QUuid* classId, const QUuid* interfaceId, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();

class IUnknown {
public:
    static constexpr QUuid Iid{0xDCF37785, 0xBEAA, 0x43B9, 0xBA, 0x55, 0x65, 0x94, 0x8A, 0x2F, 0x31, 0xBB};

    // On success *object holds the interface with one reference more; on failure null.
    virtual HRESULT QueryInterface(const QUuid& interfaceId, void** object) = 0;
    virtual quint32 AddRef() = 0;
    virtual quint32 Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    static constexpr QUuid Iid{0x69BC33A3, 0xCE1B, 0x41C1, 0xBF, 0x9E, 0xA8, 0x91, 0xB5, 0x6D, 0x95, 0x35};

    virtual HRESULT CreateInstance(IUnknown* outer, const QUuid& interfaceId, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// A counted reference that releases what it holds; for hosts and objects that keep
// interfaces of others.
template <typename Interface> class Ptr {
public:
    Ptr() = default;
    // Takes over a reference the caller already holds.
    static Ptr Adopt(Interface* object) {
        Ptr p;
        p.m_object = object;
        return p;
    }
    // Adds a reference of its own.
    explicit Ptr(Interface* object) : m_object(object) {
        if (m_object)
            m_object->AddRef();
    }
    Ptr(const Ptr& other) : Ptr(other.m_object) {}
    Ptr(Ptr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ptr& operator=(Ptr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ptr() {
        if (m_object)
            m_object->Release();
    }

    // The interface `interfaceId` of `object`; empty when it offers none.
    static Ptr Query(IUnknown* object, const QUuid& interfaceId = Interface::Iid) {
        void* out = nullptr;
        if (!object || Failed(object->QueryInterface(interfaceId, &out)))
            return {};
        return Adopt(static_cast<Interface*>(out));
    }

    Interface* get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset() { *this = Ptr(); }

private:
    Interface* m_object = nullptr;
};

// The count of one object's references; an object deletes itself when it reaches 0.
class RefCount {
public:
    quint32 add() { return ++m_count; }
    // The count left; the caller deletes the object at 0.
    quint32 release() { return --m_count; }

private:
    std::atomic<quint32> m_count{1};
};

// Live objects and server locks of the library this is compiled into, for
// DllCanUnloadNow. Each object counts itself while it lives.
void LockModule();
void UnlockModule();
bool ModuleInUse();

// A class factory for one class of the library: `create` makes a new object with one
// reference, or null.
class ClassFactory final : public IClassFactory {
public:
    using Creator = std::function<IUnknown*()>;
    explicit ClassFactory(Creator create);

    HRESULT QueryInterface(const QUuid& interfaceId, void** object) override;
    quint32 AddRef() override;
    quint32 Release() override;
    HRESULT CreateInstance(IUnknown* outer, const QUuid& interfaceId, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    ~ClassFactory();
    RefCount m_refs;
    Creator m_create;
};

// DllGetClassObject of a library with one class: the factory of `classId`, asked for
// as `interfaceId`.
HRESULT GetClassObject(const QUuid* requestedClass, const QUuid* interfaceId, void** object,
                       const QUuid& classId, ClassFactory::Creator create);

// ---- Registration ----

// The braced, upper-case text of an id, as the registry holds it.
QString IdText(const QUuid& id);

// Writes the registration of an in-process server class, all under HKEY_CLASSES_ROOT:
// progId (default value `description`) with its subkey "CLSID" (default value the class
// id), and "CLSID\{id}" (default value `description`) with "InprocServer32" (default
// value `libraryFile`, "ThreadingModel" "Apartment") and "ProgID" (default value progId).
// False when a value could not be written.
bool RegisterInprocServer(const QUuid& classId, const QString& progId, const QString& description,
                          const QString& libraryFile);
// Removes both keys with everything below them; false when one is still there.
bool UnregisterInprocServer(const QUuid& classId, const QString& progId);

// The class id that HKEY_CLASSES_ROOT\progId\CLSID names; null when none does.
QUuid ClassIdOfProgId(const QString& progId);

// The library file that holds `address` (a function or object of the library), as the
// loader knows it; empty when the address lies in no loaded file.
QString LibraryFileOf(const void* address);

} // namespace Com
