#pragma once

#include "transport/ConnectionRequests.h"
#include "transport/Http.h"

#include <QByteArray>
#include <QString>

// The record of a fetch of `url` once the transport has read a response "200 OK" with `headers`
// (each line ending in CRLF) and `body` over its socket and the peer closed: its result as the
// transport tells it.
inline ConnectionRequest ReadResponse(const QString& url, const QByteArray& headers, const QByteArray& body) {
    ConnectionRequest record;
    record.URL = url;
    Http::PrepareRequest(record);
    Http::ReceiveData(record, "HTTP/1.1 200 OK\r\n" + headers + "\r\n" + body);
    record.Finished = true;
    Http::GetWinsockResult(record);
    return record;
}
