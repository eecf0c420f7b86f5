#include "platform/DesktopServices.h"

#include <QDesktopServices>

namespace DesktopServices {

namespace {

std::function<bool(const QUrl&)>& handler() {
    static std::function<bool(const QUrl&)> h;
    return h;
}

} // namespace

bool OpenUrl(const QUrl& url) {
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void SetUrlHandler(std::function<bool(const QUrl&)> h) {
    handler() = std::move(h);
}

} // namespace DesktopServices
