/*
 * Tests how DesktopServices::OpenUrl and HelpViewer::HtmlHelp hand a URL to the desktop's handler
 * and report failure through a callback. With the default handler the call returns before the
 * handler finishes, and a failure is reported later from the event loop, once, whether the handler
 * exits unsuccessfully or cannot be started at all. A handler installed with SetUrlHandler answers
 * at once, and both the return value and the callback follow its answer.
 */
#include "platform/DesktopServices.h"

#include "platform/HelpViewer.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/QtPrinters.h"

#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Long enough for a handler that starts at once and exits at once, on a loaded machine.
constexpr int HandlerLimitMs = 10000;

// The opener holds the handler until release(), so the first wait sees the URL recorded while no
// failure has been reported yet.
TEST(DesktopServicesTest, AHandlerThatGivesUpIsReportedOnceWithoutWaitingForIt) {
    FakeOpener opener(3, true);
    int failures = 0;
    const QUrl page("https://dict.example/entry?q=a%20b#sense-2");
    EXPECT_TRUE(DesktopServices::OpenUrl(page, [&failures] { ++failures; }));
    // The handler is still running: the caller went on without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.opened().size() == 1; }, HandlerLimitMs));
    EXPECT_EQ(failures, 0);
    opener.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, HandlerLimitMs));
    // The extra wait gives a second report time to arrive, so the count of exactly 1 means once.
    QTest::qWait(50);
    EXPECT_EQ(failures, 1);
    // The query's escapes and the fragment reach the handler unchanged.
    EXPECT_EQ(opener.opened(), QStringList({"https://dict.example/entry?q=a%20b#sense-2"}));
}

TEST(DesktopServicesTest, AHandlerThatOpensReportsNothing) {
    FakeOpener opener(0);
    int failures = 0;
    EXPECT_TRUE(
        DesktopServices::OpenUrl(QUrl::fromLocalFile("/tmp/Help/English.html"), [&failures] { ++failures; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.opened().size() == 1; }, HandlerLimitMs));
    // The script has written its note; give its exit the time to arrive.
    QTest::qWait(300);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(opener.opened(), QStringList({"file:///tmp/Help/English.html"}));
}

TEST(DesktopServicesTest, NoHandlerToStartIsReportedFromTheEventLoop) {
    FakeOpener opener(0);
    const QByteArray path = qgetenv("PATH");
    // With no folder in PATH that holds a handler, none can be started; PATH is restored right
    // after the call.
    qputenv("PATH", "/nonexistent");
    int failures = 0;
    DesktopServices::OpenUrl(QUrl("https://dict.example/"), [&failures] { ++failures; });
    qputenv("PATH", path);
    // Still 0 just after the call: the failure is reported from the event loop, not from inside
    // OpenUrl.
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, HandlerLimitMs));
    EXPECT_EQ(failures, 1);
}

TEST(DesktopServicesTest, AReplacedHandlerThatRefusesIsReportedAtOnce) {
    // Runs once with a handler that takes the URL and once with one that refuses; when it refuses,
    // the callback runs before the call returns.
    for (const bool takes : {true, false}) {
        DesktopServices::SetUrlHandler([takes](const QUrl&) { return takes; });
        int failures = 0;
        EXPECT_EQ(DesktopServices::OpenUrl(QUrl("https://dict.example/"), [&failures] { ++failures; }),
                  takes);
        EXPECT_EQ(failures, takes ? 0 : 1);
        // The help viewer reports the same way.
        failures = 0;
        EXPECT_EQ(HelpViewer::HtmlHelp("/tmp/Help/English.html", HelpViewer::HelpContext, 500,
                                       [&failures] { ++failures; }),
                  takes);
        EXPECT_EQ(failures, takes ? 0 : 1);
    }
    // An empty handler puts the default handler back for later tests.
    DesktopServices::SetUrlHandler({});
}

TEST(DesktopServicesTest, TheHelpViewerGivesTheDesktopTheSectionAndHearsItsFailure) {
    FakeOpener opener(3);
    int failures = 0;
    HelpViewer::HtmlHelp("/tmp/Help/English.html", HelpViewer::HelpContext, 500, [&failures] { ++failures; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, HandlerLimitMs));
    // The help context 500 is passed as the fragment "#context-500" of the file URL.
    EXPECT_EQ(opener.opened(), QStringList({"file:///tmp/Help/English.html#context-500"}));
}

} // namespace
