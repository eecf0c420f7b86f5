// Language files from disk (written by any editor, or damaged): any bytes read into the
// text table without harm, and what was read, written as a language file and read again,
// gives the same texts.
#include "common/TextElements.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::WorkFolder() + QStringLiteral("/fuzz.lng");
    FuzzSupport::WriteFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    static TextTable empty = [] {
        TextTable table;
        TextElements::NewTextElementTable(table);
        return table;
    }();

    TextTable read = empty;
    QString header;
    QString error;
    TextElements::ReadLanguageFile(path, read, header, error);
    FUZZ_CHECK(error.isEmpty() || (size == 0 && error == "File empty"));
    FUZZ_CHECK(read.Elements.size() == empty.Elements.size());

    FUZZ_CHECK(TextElements::WriteLanguageFile(0, path, read, header, 1031));
    TextTable again = empty;
    QString headerAgain;
    error.clear();
    TextElements::ReadLanguageFile(path, again, headerAgain, error);
    FUZZ_CHECK(error.isEmpty());
    for (qsizetype i = 0; i < read.Elements.size(); ++i)
        FUZZ_CHECK(again.Elements.at(i).Text == read.Elements.at(i).Text);
    return 0;
}
