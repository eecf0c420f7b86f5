#pragma once

#include <QUrl>

#include <functional>

// Opening a URL or a file with the user's default handler ("xdg-open"). The handler says
// whether it opened the URL only when it has finished (it finds no browser, say), and no
// window waits for that: a failure is reported to the caller's `failed` from the event loop.
// Tests replace the handler so that nothing leaves the test.
namespace DesktopServices {

// Runs when the handler did not open the URL.
using Failed = std::function<void()>;

// Hands the URL to the handler. `failed` runs once when the URL was not opened: within this
// call when no handler took it (the result is then false), or later, from the event loop, when
// the handler gave up or could not be started.
bool OpenUrl(const QUrl& url, Failed failed = {});

// Replaces the handler, which answers at once whether it opened the URL; an empty function
// restores the desktop's own.
void SetUrlHandler(std::function<bool(const QUrl&)> handler);

} // namespace DesktopServices
