// The check and decoding of a service reply: any body for the script extensions "php"
// (Base64), "gzip" (CompressedString) and "xml" (plain), chosen by the first byte, gives
// one of the reply codes, and a loaded reply is a document with a root element.
#include "fuzz/FuzzSupport.h"
#include "service/ServiceExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const QString extensions[] = {QStringLiteral("php"), QStringLiteral("gzip"),
                                         QStringLiteral("xml")};
    const QString& extension = extensions[data[0] % 3];
    // The transport hands the body over with one character per byte.
    QString response = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QDomDocument reply;
    const ServiceExchange::ReplyCheck check = ServiceExchange::CheckReply(response, extension, reply);
    switch (check.code) {
    case ServiceExchange::ReplyLoaded:
        FUZZ_CHECK(!reply.documentElement().isNull());
        FUZZ_CHECK(check.failureKey.isEmpty() && check.parseError.isEmpty());
        break;
    case ServiceExchange::ReplyNotWellFormed:
        FUZZ_CHECK(reply.isNull() || reply.documentElement().isNull());
        FUZZ_CHECK(check.parseError.startsWith("XML error: "));
        break;
    case ServiceExchange::ServiceFailed:
    case ServiceExchange::AuthenticationFailed:
        FUZZ_CHECK(reply.documentElement().isNull());
        break;
    default:
        FUZZ_CHECK(!"unknown reply code");
    }
    return 0;
}
