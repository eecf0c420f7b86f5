// The update download's redirect chain: any chain of responses (separated by two NUL bytes in
// the input) to a download that only update links may serve. Whatever the headers say, the
// request never points outside the rule, a refused hop names an address outside it and leaves
// no file, and a saved file lies in "Downloads".
#include "fuzz/FuzzSupport.h"
#include "service/ProgramUpdate.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"
#include "transport/Internet.h"

#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ConnectionRequest request;
    request.Name = QStringLiteral("Morvane");
    request.URL = QStringLiteral("https://www.morvane.example/setup.exe");
    request.BaseURL = request.URL;
    request.SaveToFile = true;
    request.RedirectAllowed = ProgramUpdate::IsUpdateLink;
    Http::PrepareRequest(request);

    QList<QByteArray> responses;
    for (qsizetype from = 0;;) {
        const qsizetype end = input.indexOf(QByteArrayView("\0\0", 2), from);
        responses << input.mid(from, end < 0 ? -1 : end - from);
        if (end < 0)
            break;
        from = end + 2;
    }
    int hops = 0;
    for (const QByteArray& response : responses) {
        if (hops > Http::MaxRedirects)
            break;
        // The header block may arrive in two pieces.
        const qsizetype cut = response.size() / 2;
        Http::ReceiveData(request, response.left(cut));
        Http::ReceiveData(request, response.mid(cut));
        request.Finished = true;
        const bool follows = Http::GetWinsockResult(request);
        FUZZ_CHECK(ProgramUpdate::IsUpdateLink(request.URL));
        if (!request.Result.RefusedRedirect.isEmpty()) {
            FUZZ_CHECK(!follows);
            FUZZ_CHECK(!ProgramUpdate::IsUpdateLink(request.Result.RefusedRedirect));
            FUZZ_CHECK(request.Result.FileName.isEmpty());
        }
        if (!request.Result.FileName.isEmpty()) {
            FUZZ_CHECK(QFileInfo(request.Result.FileName).absolutePath() ==
                       QFileInfo(Internet::GetDownloadsFolder()).absoluteFilePath());
            QFile::remove(request.Result.FileName);
        }
        if (!follows)
            break;
        ++hops;
    }
    return 0;
}
