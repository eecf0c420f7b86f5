// The member id a user types into the addressee dialog: any text reads either as no member id
// or as a whole number within the ids taken, never as what a cast of an overflowing number makes
// of it; and an id written back as digits reads as the same id.
#include "dialogs/MemberId.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const MemberId::Reading reading = MemberId::Read(typed);
    if (reading.id == 0)
        return 0;
    FUZZ_CHECK(reading.isNumber);
    FUZZ_CHECK(reading.id >= 1 && reading.id <= MemberId::Largest);
    FUZZ_CHECK(MemberId::Read(QString::number(reading.id)).id == reading.id);
    return 0;
}
