/*
 * Implements the component plumbing that a library built from ComServer.h shares. A count of
 * module locks, raised by each live factory and each server lock, tells DllCanUnloadNow whether
 * the library is still used. GetClassObject makes a fresh factory for each request, and the
 * factory makes objects through its creator. Every path hands the caller an interface with exactly
 * one reference of its own. The registration functions write and read the keys a host follows to
 * find a class's library.
 */
#include "platform/ComServer.h"

#include "platform/Registry.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace Com {

namespace {

// A function-local static, made on first use, so the count exists before any factory is built,
// whatever order the library's globals start in.
std::atomic<int>& moduleLocks() {
    static std::atomic<int> locks{0};
    return locks;
}

bool setDefault(Registry::Root root, const QString& path, const QString& name, const QString& text) {
    const auto key = Registry::Key::Create(root, path);
    return key && key->SetValue(name, Registry::Value::String(text));
}

} // namespace

void LockModule() {
    ++moduleLocks();
}

void UnlockModule() {
    --moduleLocks();
}

bool ModuleInUse() {
    return moduleLocks() > 0;
}

// Each live factory counts as a module lock, so the library stays loaded while a host still holds
// one; the destructor gives the lock back.
ClassFactory::ClassFactory(Creator create) : m_create(std::move(create)) {
    LockModule();
}

ClassFactory::~ClassFactory() {
    UnlockModule();
}

HRESULT ClassFactory::QueryInterface(const QUuid& interfaceId, void** object) {
    if (!object)
        return E_POINTER;
    if (interfaceId == IUnknown::Iid || interfaceId == IClassFactory::Iid) {
        AddRef();
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

quint32 ClassFactory::AddRef() {
    return m_refs.add();
}

quint32 ClassFactory::Release() {
    const quint32 left = m_refs.release();
    if (left == 0)
        delete this;
    return left;
}

// The creator's object starts with one reference, and a successful QueryInterface adds one.
// Releasing the creator's reference then leaves the caller the only one; on failure no reference
// is left.
HRESULT ClassFactory::CreateInstance(IUnknown* outer, const QUuid& interfaceId, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    IUnknown* created = m_create();
    if (!created)
        return E_FAIL;
    const HRESULT result = created->QueryInterface(interfaceId, object);
    created->Release();
    return result;
}

// A host that locks must unlock once for ModuleInUse to fall back.
HRESULT ClassFactory::LockServer(bool lock) {
    if (lock)
        LockModule();
    else
        UnlockModule();
    return S_OK;
}

HRESULT GetClassObject(const QUuid* requestedClass, const QUuid* interfaceId, void** object,
                       const QUuid& classId, ClassFactory::Creator create) {
    if (!object || !requestedClass || !interfaceId)
        return E_POINTER;
    *object = nullptr;
    // Only the library's one class is served; for any other id, *object is already null.
    if (*requestedClass != classId)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory starts with one reference; the query adds the caller's, and Release drops the
    // first, so a failed query ends the factory at once.
    auto* factory = new ClassFactory(std::move(create));
    const HRESULT result = factory->QueryInterface(*interfaceId, object);
    factory->Release();
    return result;
}

QString IdText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toUpper();
}

bool RegisterInprocServer(const QUuid& classId, const QString& progId, const QString& description,
                          const QString& libraryFile) {
    using Registry::Root;
    const QString clsidKey = QStringLiteral("CLSID\\") + IdText(classId);
    // Each `&& ok` comes after the call, so every value is still written after an earlier one
    // failed; the result is false if any failed.
    bool ok = setDefault(Root::ClassesRoot, progId, QString(), description);
    ok = setDefault(Root::ClassesRoot, progId + QStringLiteral("\\CLSID"), QString(), IdText(classId)) && ok;
    ok = setDefault(Root::ClassesRoot, clsidKey, QString(), description) && ok;
    const QString server = clsidKey + QStringLiteral("\\InprocServer32");
    ok = setDefault(Root::ClassesRoot, server, QString(), libraryFile) && ok;
    ok = setDefault(Root::ClassesRoot, server, QStringLiteral("ThreadingModel"),
                    QStringLiteral("Apartment")) &&
         ok;
    ok = setDefault(Root::ClassesRoot, clsidKey + QStringLiteral("\\ProgID"), QString(), progId) && ok;
    return ok;
}

bool UnregisterInprocServer(const QUuid& classId, const QString& progId) {
    using Registry::Root;
    // Both trees are deleted before the results are combined, so a failure of the first still
    // removes the ProgID key.
    const bool classGone =
        Registry::DeleteTree(Root::ClassesRoot, QStringLiteral("CLSID\\") + IdText(classId));
    const bool progIdGone = Registry::DeleteTree(Root::ClassesRoot, progId);
    return classGone && progIdGone;
}

// A missing key, a value that is not a string, or text that is no id all give the null id.
QUuid ClassIdOfProgId(const QString& progId) {
    const auto key = Registry::Key::Open(Registry::Root::ClassesRoot, progId + QStringLiteral("\\CLSID"));
    if (!key)
        return {};
    const auto value = key->Query(QString());
    if (!value || value->type != Registry::ValueType::String)
        return {};
    return QUuid::fromString(value->text);
}

QString LibraryFileOf(const void* address) {
    Dl_info info{};
    // dladdr gives 0 when the address lies in no loaded object; the name it reports is made
    // absolute against the current directory.
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

} // namespace Com
