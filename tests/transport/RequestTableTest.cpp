/*
 * Checks how Internet::AddHTTPRequest fills the connection request table from an EngineQuery, and
 * how the stored proxy settings reach both the records and Internet::MemberProxy. The table is
 * addressed from index 1 up to ConnectionRequestsUpperBound, and SetUp empties it so each test's
 * first append lands at index 1. The query helper fills only the name and URL, leaving every other
 * field at its default.
 */
#include "common/Variables.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/Internet.h"

#include <QNetworkProxy>

#include <optional>

namespace {

class RequestTableTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ResizeConnectionRequests(0);
    }

    static EngineQuery query(const QString& name, const QString& url) {
        EngineQuery q;
        q.Name = name;
        q.URL = url;
        return q;
    }
};

// Slot 0 exists even in an emptied table but takes no request: the first append raises the bound
// to 1 and leaves slot 0's URL empty.
TEST_F(RequestTableTest, AppendingToAnEmptiedTableGivesIndexOne) {
    ConnectionRequests()[0].Name = "untouched";
    ResizeConnectionRequests(0);
    EXPECT_EQ(ConnectionRequestsUpperBound(), 0);
    ASSERT_TRUE(Internet::AddHTTPRequest(query("google", "http://www.google.com/search?q=term")));
    EXPECT_EQ(ConnectionRequestsUpperBound(), 1);
    EXPECT_EQ(ConnectionRequests()[1].Name, "google");
    EXPECT_TRUE(ConnectionRequests()[0].URL.isEmpty());
}

// Growing the table keeps record 1 and adds default records, not finished, up to index 3.
TEST_F(RequestTableTest, ResizeKeepsRecords) {
    AppendConnectionRequest().Name = "first";
    ResizeConnectionRequests(3);
    EXPECT_EQ(ConnectionRequests()[1].Name, "first");
    EXPECT_TRUE(ConnectionRequests()[3].Name.isEmpty());
    EXPECT_FALSE(ConnectionRequests()[3].Finished);
}

TEST_F(RequestTableTest, UrlIsSplitAtQuestionMarks) {
    struct Case {
        QString url, base, post;
    };
    const Case cases[] = {
        {"http://h/p?a=1&b=2", "http://h/p", "a=1&b=2"},
        {"http://h/p", "http://h/p", ""},
        {"http://h/p?a?b", "http://h/p", "a"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Internet::AddHTTPRequest(query("leo", c.url)));
        const ConnectionRequest& r = ConnectionRequests().last();
        EXPECT_EQ(r.URL, c.url);
        EXPECT_EQ(r.BaseURL, c.base);
        EXPECT_EQ(r.PostData, c.post);
        EXPECT_EQ(r.Body, c.post);
    }
}

// Either field empty makes the call fail without appending.
TEST_F(RequestTableTest, EmptyNameOrUrlAppendsNothing) {
    EXPECT_FALSE(Internet::AddHTTPRequest(query("", "http://h/")));
    EXPECT_FALSE(Internet::AddHTTPRequest(query("google", "")));
    EXPECT_EQ(ConnectionRequestsUpperBound(), 0);
}

TEST_F(RequestTableTest, TimeOutAndFlagsAreCopied) {
    EngineQuery q = query("google", "http://h/");
    q.AcceptGzip = true;
    q.IsPost = true;
    ASSERT_TRUE(Internet::AddHTTPRequest(q));
    // 60 is taken while no TimeOut is stored under Connection; once 25 is saved, later requests
    // get 25.
    EXPECT_FLOAT_EQ(ConnectionRequests()[1].TimeOut, 60);
    EXPECT_TRUE(ConnectionRequests()[1].AcceptGzip);
    EXPECT_TRUE(ConnectionRequests()[1].IsPost);
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "25"));
    ASSERT_TRUE(Internet::AddHTTPRequest(query("google", "http://h/")));
    EXPECT_FLOAT_EQ(ConnectionRequests()[2].TimeOut, 25);
}

// The member's proxy settings go into every request while "use a proxy" is on, as they are stored,
// named or not: a request whose proxy names no host and port is then sent nowhere (never past it).
TEST_F(RequestTableTest, TheProxySettingsGoWithEveryRequestWhileSwitchedOn) {
    struct Case {
        const char *use, *server, *port;
        bool expected;
        const char* readAs = nullptr; // the proxy's host as the network access takes it; none: unreadable
    };
    const Case cases[] = {
        {"True", "proxy.local", "3128", true, "proxy.local"},
        {"False", "proxy.local", "3128", false},
        {"True", "", "3128", true},
        {"True", "proxy.invalid:3128", "", true},
        {"True", "", "", true},
        // The network access takes an IPv6 address without its brackets.
        {"True", "::1", "3128", true, "::1"},
        {"True", "[::1]", "3128", true, "::1"},
    };
    // Each case saves all five settings before appending, so each record reads only its own case's
    // settings.
    for (const Case& c : cases) {
        EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", c.use));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", c.server));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPort", c.port));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyUserName", "me"));
        EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "pw"));
        ASSERT_TRUE(Internet::AddHTTPRequest(query("google", "http://h/")));
        const ConnectionRequest& r = ConnectionRequests().last();
        EXPECT_EQ(r.UseProxy, c.expected) << c.use << c.server << c.port;
        // Switched off, the record gets no proxy fields at all, though the texts stay stored.
        EXPECT_EQ(r.ProxyServer, c.expected ? c.server : "");
        EXPECT_EQ(r.ProxyPort, c.expected ? c.port : "");
        EXPECT_EQ(r.ProxyUserName, c.expected ? "me" : "");
        EXPECT_EQ(r.ProxyPassword, c.expected ? "pw" : "");
        // The browser and downloads read the same settings as the record.
        const std::optional<QNetworkProxy> proxy = Internet::MemberProxy();
        // A value comes back when switched off, as NoProxy, or when host and port can be read;
        // cases without readAs expect none.
        EXPECT_EQ(proxy.has_value(), !c.expected || c.readAs != nullptr) << c.use << c.server << c.port;
        if (proxy && c.expected) {
            EXPECT_EQ(proxy->type(), QNetworkProxy::HttpProxy);
            EXPECT_EQ(proxy->hostName(), c.readAs);
            // 3128 is the port in every case whose host can be read.
            EXPECT_EQ(proxy->port(), 3128);
            EXPECT_EQ(proxy->user(), "me");
            EXPECT_EQ(proxy->password(), "pw");
        } else if (proxy) {
            EXPECT_EQ(proxy->type(), QNetworkProxy::NoProxy);
        }
    }
}

} // namespace
