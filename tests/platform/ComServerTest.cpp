/*
 * Tests the in-process COM server support against the program's own registry: registering and
 * unregistering a class and its ProgID, the class object that makes instances, and finding the
 * library file that holds an address. Counted ties each instance to a shared live count and to a
 * module lock for its whole life, so the test can watch both the object and ModuleInUse as
 * references come and go.
 */
#include "platform/ComServer.h"

#include "platform/Registry.h"
#include "tests/support/TrevaTest.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Registry::Key;
using Registry::Root;

class ComServerTest : public TrevaTest {};

const QUuid ClassId{0x5055A497, 0xF209, 0x492A, 0x98, 0xB2, 0x3A, 0x7C, 0x49, 0xBD, 0xA4, 0x75};
const QUuid OtherInterface{0x63C291CA, 0x97FB, 0x4177, 0xA4, 0xD6, 0x21, 0xB1, 0x80, 0x02, 0xAE, 0x99};

// Opens the key and reads the named value, where an empty name is the key's default value; the two
// marker strings keep a missing key apart from a missing value in a failed expectation.
QString defaultValue(Root root, const QString& path, const QString& name = QString()) {
    const auto key = Key::Open(root, path);
    if (!key)
        return QStringLiteral("<no key>");
    const auto value = key->Query(name);
    return value ? value->text : QStringLiteral("<no value>");
}

// An object that raises the caller's counter and locks the module when made, and undoes both when
// its last reference goes.
class Counted final : public Com::IUnknown {
public:
    explicit Counted(int* alive) : m_alive(alive) {
        ++*m_alive;
        Com::LockModule();
    }
    // Answers only IUnknown; for any other id it clears the out pointer and refuses, otherwise it
    // adds the reference that the caller then owns.
    Com::HRESULT QueryInterface(const QUuid& iid, void** object) override {
        if (iid != IUnknown::Iid) {
            *object = nullptr;
            return Com::E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return Com::S_OK;
    }
    quint32 AddRef() override { return m_refs.add(); }
    quint32 Release() override {
        // The count left is kept before any delete, since the members are gone once the object
        // deletes itself.
        const quint32 left = m_refs.release();
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Private, so the only way to end the object is the last Release.
    ~Counted() {
        --*m_alive;
        Com::UnlockModule();
    }
    Com::RefCount m_refs;
    int* m_alive;
};

TEST_F(ComServerTest, RegistrationWritesTheClassAndItsProgIdAndRemovesBoth) {
    ASSERT_TRUE(Com::RegisterInprocServer(ClassId, "Sample.Class", "Sample", "/opt/x/Sample.so"));
    // The class id in the braced, upper-case text form under which the class key is written.
    const QString clsid = "CLSID\\{5055A497-F209-492A-98B2-3A7C49BDA475}";
    EXPECT_EQ(defaultValue(Root::ClassesRoot, "Sample.Class\\CLSID"),
              "{5055A497-F209-492A-98B2-3A7C49BDA475}");
    EXPECT_EQ(defaultValue(Root::ClassesRoot, clsid + "\\InprocServer32"), "/opt/x/Sample.so");
    // ThreadingModel is a named value beside the default one under InprocServer32.
    EXPECT_EQ(defaultValue(Root::ClassesRoot, clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(defaultValue(Root::ClassesRoot, clsid + "\\ProgID"), "Sample.Class");
    // The ProgID is looked up without regard to case.
    EXPECT_EQ(Com::ClassIdOfProgId("sample.class"), ClassId);

    // An unrelated sibling class key, which unregistering must leave in place.
    ASSERT_TRUE(Key::Create(Root::ClassesRoot, "CLSID\\{OTHER}"));
    ASSERT_TRUE(Com::UnregisterInprocServer(ClassId, "Sample.Class"));
    EXPECT_FALSE(Key::Open(Root::ClassesRoot, clsid));
    EXPECT_FALSE(Key::Open(Root::ClassesRoot, "Sample.Class"));
    EXPECT_TRUE(Key::Open(Root::ClassesRoot, "CLSID\\{OTHER}"));
    EXPECT_TRUE(Com::ClassIdOfProgId("Sample.Class").isNull());
    // Removing what is not there succeeds.
    EXPECT_TRUE(Com::UnregisterInprocServer(ClassId, "Sample.Class"));
}

TEST_F(ComServerTest, ClassObjectMakesObjectsOfItsClassOnlyAndCountsThem) {
    int alive = 0;
    const auto create = [&alive]() -> Com::IUnknown* { return new Counted(&alive); };
    // A non-null start value, so the test sees GetClassObject clear it on failure.
    void* out = reinterpret_cast<void*>(1);
    // A class id other than the one served is refused, and no module lock is left behind.
    EXPECT_EQ(Com::GetClassObject(&OtherInterface, &Com::IClassFactory::Iid, &out, ClassId, create),
              Com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(Com::ModuleInUse());

    ASSERT_EQ(Com::GetClassObject(&ClassId, &Com::IClassFactory::Iid, &out, ClassId, create), Com::S_OK);
    // From here `factory` holds the reference handed out; while it lives the module counts as in
    // use.
    auto factory = Com::Ptr<Com::IClassFactory>::Adopt(static_cast<Com::IClassFactory*>(out));
    EXPECT_TRUE(Com::ModuleInUse());

    // The factory makes the object but its QueryInterface refuses the id, so the factory releases
    // it and the live count falls back to 0.
    EXPECT_EQ(factory->CreateInstance(nullptr, OtherInterface, &out), Com::E_NOINTERFACE);
    EXPECT_EQ(alive, 0) << "an object nobody took is released";
    // A non-null outer object asks for aggregation, which is refused.
    EXPECT_EQ(factory->CreateInstance(factory.get(), Com::IUnknown::Iid, &out), Com::CLASS_E_NOAGGREGATION);

    ASSERT_EQ(factory->CreateInstance(nullptr, Com::IUnknown::Iid, &out), Com::S_OK);
    EXPECT_EQ(alive, 1);
    // Dropping the factory leaves the live object, whose own module lock still holds.
    factory.reset();
    EXPECT_TRUE(Com::ModuleInUse()) << "a live object keeps the library in use";
    // The last reference runs the private destructor: the count drops to 0 and the module is
    // unlocked.
    static_cast<Com::IUnknown*>(out)->Release();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(Com::ModuleInUse());
}

TEST_F(ComServerTest, LibraryFileOfAnAddressIsTheFileThatHoldsIt) {
    // The address of LibraryFileOf itself, so the answer must be the file holding this code; a
    // null address gives an empty string.
    const QString file = Com::LibraryFileOf(reinterpret_cast<const void*>(&Com::LibraryFileOf));
    EXPECT_TRUE(QFileInfo(file).isAbsolute());
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(Com::LibraryFileOf(nullptr), QString());
}

} // namespace
