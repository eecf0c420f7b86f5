#pragma once

#include <QUrl>

#include <functional>

// Opening a URL or a file with the user's default handler. Tests replace the
// handler so that nothing leaves the test.
namespace DesktopServices {

// True when a handler took the URL.
bool OpenUrl(const QUrl& url);

// Replaces the handler; an empty function restores the desktop's own.
void SetUrlHandler(std::function<bool(const QUrl&)> handler);

} // namespace DesktopServices
