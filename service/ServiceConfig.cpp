/*
 * Decides which host names belong to the service and lets tests add one.
 */
#include "service/ServiceConfig.h"

namespace ServiceConfig {

namespace {

QString& testHost() {
    static QString host;
    return host;
}

} // namespace

bool IsServiceDomainHost(const QString& host) {
    const QString name = host.toLower();
    if (name.isEmpty())
        return false;
    const QString domain = ServiceDomain.toLower();
    return name == domain || name.endsWith(u'.' + domain) || (!testHost().isEmpty() && name == testHost());
}

void SetTestHost(const QString& host) {
    testHost() = host.toLower();
}

} // namespace ServiceConfig
