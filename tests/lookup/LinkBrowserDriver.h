#pragma once

#include "common/Variables.h"
#include "lookup/MiniBrowser.h"
#include "platform/BrowserControl.h"
#include "presentation/NamedControls.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

// Drives the link browser as the member does, and reads what its engine shows.
namespace LinkBrowserDriver {

// Shows the dialog and lets its first activation run.
inline void open(QDialog& dialog) {
    dialog.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Chooses a row of the link browser's list, as the member does.
inline void chooseRow(MiniBrowser& dialog, int row) {
    NamedControls::SelectRow(dialog.ListBox_Links, row);
}

// Entries of sites, one for each address, in this order, for the link browser's list; `docs` keeps
// the document they live in for as long as the list reads them.
inline QDomElement siteEntries(QList<QDomDocument>& docs, const QStringList& addresses) {
    QDomDocument doc;
    QDomElement internet = doc.createElement("internet");
    doc.appendChild(internet);
    for (const QString& address : addresses) {
        QDomElement site = doc.createElement("site");
        site.setAttribute("url", address);
        internet.appendChild(site);
    }
    docs << doc;
    return internet;
}

// The member's proxy setting names the proxy at `server` and `port`.
inline void useProxy(const QString& server, const QString& port) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", "True"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", server));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPort", port));
}

// Waits until the browser has loaded a page; a page of megabytes may take the engine longer on a
// busy machine.
inline void waitForPage(MiniBrowser& dialog, int milliseconds = 10000) {
    QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
    if (dialog.WebBrowser1->Busy()) {
        ASSERT_TRUE(complete.wait(milliseconds));
    }
    QCoreApplication::processEvents();
}

// Shows the browser at its first row and waits for that row's page.
inline void openAtTheFirstRow(MiniBrowser& dialog, int milliseconds = 10000) {
    dialog.StartIndex = 0;
    open(dialog);
    waitForPage(dialog, milliseconds);
}

// Runs `script` in the page shown and gives its value; none when no value came within the wait. A
// reply that comes after the wait finds nothing of this call but what it shares with it.
inline std::optional<QVariant> tryRunInPage(MiniBrowser& dialog, const QString& script, int milliseconds) {
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    if (!view)
        return std::nullopt;
    struct Reply {
        QVariant value;
        bool done = false;
    };
    const auto reply = std::make_shared<Reply>();
    view->page()->runJavaScript(script, [reply](const QVariant& result) {
        reply->value = result;
        reply->done = true;
    });
    if (!QTest::qWaitFor([&] { return reply->done; }, milliseconds))
        return std::nullopt;
    return reply->value;
}

inline QVariant runInPage(MiniBrowser& dialog, const QString& script) {
    const std::optional<QVariant> value = tryRunInPage(dialog, script, 5000);
    EXPECT_TRUE(value.has_value()) << script.toStdString();
    return value.value_or(QVariant());
}

// The text of the page shown, as the engine holds it.
inline QString pageText(MiniBrowser& dialog) {
    return runInPage(dialog, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString()
        .trimmed();
}

// A page of two links side by side, each as large as half the page, for clicks that cannot miss.
inline QByteArray halves(const QByteArray& left, const QByteArray& right, const QByteArray& target = "") {
    const QByteArray style = "position:fixed;top:0;width:50%;height:100%;display:block";
    return "<html><body style=\"margin:0\"><a href=\"" + left + "\"" + target + " style=\"left:0;" + style +
           "\">left</a><a href=\"" + right + "\" style=\"left:50%;" + style + "\">right</a></body></html>";
}

// What the engine draws the page on, which takes the member's mouse and keys.
inline QWidget* pageSurface(MiniBrowser& dialog) {
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    return view ? view->focusProxy() : nullptr;
}

// Clicks the page with the mouse, as the member does, at a share of its width, half way down; true
// when a link lies there and the click arrived. A click sent before the engine takes input is lost:
// the click waits for what it needs (the page loaded and painted, the link at that place) and knows
// whether it arrived by what it starts (the page's mouse event, or a navigation); one that did not
// arrive is sent again. All within `milliseconds`.
inline bool clickLink(MiniBrowser& dialog, double x, int milliseconds = 15000) {
    const QDeadlineTimer deadline(milliseconds);
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    if (!view)
        return false;
    bool navigated = false;
    QObject guard;
    QObject::connect(view->page(), &QWebEnginePage::loadStarted, &guard, [&navigated] { navigated = true; });
    QObject::connect(view->page(), &QWebEnginePage::urlChanged, &guard, [&navigated] { navigated = true; });
    // The page counts the presses that reach it, and tells once two frames have been drawn since it
    // was asked first, with the link in place.
    const QString ready =
        QString(
            "(function() { if (document.readyState != 'complete') return -1;"
            " if (window.trevaPresses === undefined) { window.trevaPresses = 0; window.trevaPainted = false;"
            "  document.addEventListener('mousedown', function() { window.trevaPresses++; }, true);"
            "  requestAnimationFrame(function() { requestAnimationFrame(function() {"
            "   window.trevaPainted = true; }); }); }"
            " var e = document.elementFromPoint(window.innerWidth * %1, window.innerHeight / 2);"
            " while (e && e.tagName != 'A') e = e.parentElement;"
            " return e && window.trevaPainted ? window.trevaPresses : -1; })()")
            .arg(x);
    const auto remaining = [&deadline] { return int(std::max<qint64>(deadline.remainingTime(), 1)); };
    while (!deadline.hasExpired()) {
        const std::optional<QVariant> presses = tryRunInPage(dialog, ready, remaining());
        if (!presses || presses->toInt() < 0) {
            QTest::qWait(20);
            continue;
        }
        QWidget* surface = view->focusProxy();
        if (!surface) {
            QTest::qWait(20);
            continue;
        }
        navigated = false;
        QTest::mouseClick(surface, Qt::LeftButton, {},
                          QPoint(qRound(surface->width() * x), surface->height() / 2));
        // Arrived: the page counted the press, or began to go elsewhere.
        const QDeadlineTimer arrival(std::min(5000, remaining()));
        while (!arrival.hasExpired()) {
            if (navigated)
                return true;
            const std::optional<QVariant> now = tryRunInPage(
                dialog, "window.trevaPresses", int(std::max<qint64>(arrival.remainingTime(), 1)));
            if (navigated || (now && now->toInt() > presses->toInt()))
                return true;
            QTest::qWait(20);
        }
    }
    return false;
}

// Clicks as clickLink does and waits for the page the click leads to.
inline void clickPage(MiniBrowser& dialog, double x) {
    QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
    ASSERT_TRUE(clickLink(dialog, x));
    ASSERT_TRUE(complete.count() > 0 || complete.wait(10000));
    QCoreApplication::processEvents();
}

} // namespace LinkBrowserDriver
