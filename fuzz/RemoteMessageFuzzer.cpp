// The add-in message frame: any bytes a local program sends either are dropped or give a
// message the window can act on (a tag it does not know brings it to the front), and what the
// window then reads of it holds: a text without control characters, and for a search the three
// fields, split as the window splits them, whose language codes it looks up. A message framed
// again reads the same.
// The first byte chooses whether the frame gets its closing NUL appended.
#include "common/Language.h"
#include "common/Variables.h"
#include "fuzz/FuzzSupport.h"
#include "mainwindow/RemoteMessage.h"

namespace {

bool holdsControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    QByteArray frame(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        frame.append('\0');
    const std::optional<RemoteMessage::Parsed> parsed = RemoteMessage::Parse(frame);
    if (!parsed)
        return 0;
    FUZZ_CHECK(frame.size() <= RemoteMessage::MaxFrameBytes && frame.endsWith('\0'));
    FUZZ_CHECK(!parsed->Message.contains(QChar(1)));

    const QString separator = QStringLiteral("\x02");
    if (parsed->Tag == RemoteMessage::Search) {
        FUZZ_CHECK(parsed->Fields.size() == 3);
        FUZZ_CHECK(!holdsControlCharacter(parsed->Message.split(separator).join(QString())));
        for (int field = 1; field <= 3; ++field) {
            // The window splits the text again, the same way.
            const QString text = Variables::GetField(parsed->Message, field, separator);
            FUZZ_CHECK(text == parsed->Fields.at(field - 1));
            FUZZ_CHECK(!holdsControlCharacter(text));
        }
        Language::GetLanguageNameByCode(parsed->Fields.at(1), 0);
        Language::GetLanguageNameByCode(parsed->Fields.at(2), 0);
    } else {
        FUZZ_CHECK(!holdsControlCharacter(parsed->Message));
    }

    const QByteArray again = parsed->Message.toUtf8() + '\x01' + QByteArray::number(parsed->Tag) + '\0';
    if (again.size() <= RemoteMessage::MaxFrameBytes) {
        const std::optional<RemoteMessage::Parsed> reread = RemoteMessage::Parse(again);
        FUZZ_CHECK(reread && reread->Tag == parsed->Tag && reread->Message == parsed->Message &&
                   reread->Fields == parsed->Fields);
    }
    return 0;
}
