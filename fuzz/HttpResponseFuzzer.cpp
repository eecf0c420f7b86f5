// A raw HTTP/1.1 response as the transport receives it over a socket, in pieces: status
// line, header lines, Content-Length, chunked and gzip bodies, redirects, authentication
// demands and downloads. The first byte chooses how the bytes arrive and whether the
// record saves its body as a download; the rest is the response.
#include "fuzz/FuzzSupport.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"

#include <QFile>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool saveToFile = data[0] & 1;
    const qsizetype piece = (data[0] >> 1) + 1;
    const QByteArray response(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    ConnectionRequest request;
    request.URL = QStringLiteral("http://example.test/files/setup?x=1");
    request.BaseURL = QStringLiteral("http://example.test/files/setup");
    request.AcceptGzip = true;
    request.SaveToFile = saveToFile;
    Http::PrepareRequest(request);

    for (qsizetype at = 0; at < response.size(); at += piece) {
        const Http::Reception reception = Http::ReceiveData(request, response.mid(at, piece));
        FUZZ_CHECK(reception.progress >= -1 && reception.progress <= 100);
        if (!reception.keepReceiving)
            break;
    }

    if (Http::GetWinsockResult(request)) {
        // A redirect that is followed leads to a web address and starts the record afresh.
        const QString scheme = QUrl(request.URL).scheme();
        FUZZ_CHECK(scheme == "http" || scheme == "https");
        FUZZ_CHECK(request.Received.isEmpty() && !request.HeaderComplete && !request.Processed);
        FUZZ_CHECK(request.RedirectCount == 1);
        FUZZ_CHECK(!request.RequestText.isEmpty());
        return 0;
    }
    // Only a redirect without a Location stays unprocessed, with its own body as the response.
    FUZZ_CHECK(request.Processed || response.isEmpty() ||
               Http::GetStatusCode(request.Result.ResponseHeaders) / 100 == 3);
    // The body stays a byte text: one character per byte.
    for (const QChar c : request.Result.Response)
        FUZZ_CHECK(c.unicode() <= 0xFF);
    if (!request.Result.FileName.isEmpty()) {
        QFile file(request.Result.FileName);
        FUZZ_CHECK(file.open(QIODevice::ReadOnly));
        FUZZ_CHECK(file.readAll() == request.Result.Response.toLatin1());
        file.remove();
    }
    return 0;
}
