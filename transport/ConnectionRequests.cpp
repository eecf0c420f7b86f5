/*
 * Keeps the request table as one static list, created on first use holding only element 0, which
 * every function here reads, resizes or extends.
 */
#include "transport/ConnectionRequests.h"

#include <QProgressBar>

#include "platform/WebBrowser.h"

namespace {

QList<ConnectionRequest>& table() {
    static QList<ConnectionRequest> requests(1);
    return requests;
}

} // namespace

QList<ConnectionRequest>& ConnectionRequests() {
    return table();
}

int ConnectionRequestsUpperBound() {
    return int(table().size()) - 1;
}

void ResizeConnectionRequests(int upperBound) {
    // A negative bound clamps to 0: -3 leaves only element 0.
    table().resize(qMax(0, upperBound) + 1);
}

ConnectionRequest& AppendConnectionRequest() {
    table().append(ConnectionRequest());
    return table().last();
}
