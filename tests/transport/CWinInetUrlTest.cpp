/*
 * Checks how CWinInet_URL resolves an address against a base, canonicalizes it, splits it into
 * parts and builds it back. Each test uses its own fresh object.
 */
#include "transport/CWinInet_URL.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(CWinInetUrlTest, CombineUrl) {
    const CWinInet_URL url;
    const int style = CWinInet_URL::ICU_NO_ENCODE;
    // An empty base, an empty relative part or a base that is no address each give an empty
    // string, not a partial address.
    EXPECT_EQ(url.CombineUrl("", "/new", style), "");
    EXPECT_EQ(url.CombineUrl("http://h/old?x", "", style), "");
    EXPECT_EQ(url.CombineUrl("not a base", "/new", style), "");
    // A path from the root replaces the whole base path and drops the base's query "?x".
    EXPECT_EQ(url.CombineUrl("http://h/old?x", "/new", style), "http://h/new");
    // "c d" replaces the last segment "b", and its blank comes back as %20 even with
    // ICU_NO_ENCODE.
    EXPECT_EQ(url.CombineUrl("http://h/a/b", "c d", style), "http://h/a/c%20d");
    EXPECT_EQ(url.CombineUrl("http://h/a/b", "http://other/x", style), "http://other/x");
    EXPECT_EQ(url.CombineUrl("http://h/a/b", "c%20d", CWinInet_URL::ICU_DECODE), "http://h/a/c d");
    // Long addresses combine as well as short ones.
    const QString longQuery = "/search?q=" + QString(400, 'x');
    // The tail is 410 characters: 10 for "/search?q=" and 400 of 'x'.
    EXPECT_EQ(url.CombineUrl("http://h/a", longQuery, style), "http://h" + longQuery);
}

TEST(CWinInetUrlTest, CanonicalizeUrl) {
    const CWinInet_URL url;
    EXPECT_EQ(url.CanonicalizeUrl("", 0), "");
    // "." is dropped and ".." removes "b", which leaves /a/c.
    EXPECT_EQ(url.CanonicalizeUrl("http://h/a/./b/../c d", 0), "http://h/a/c%20d");
}

TEST(CWinInetUrlTest, CrackAndCreate) {
    CWinInet_URL url;
    EXPECT_EQ(url.CrackUrl("https://user:pw@host.example:8443/path/file.php?q=1#frag"), 0);
    EXPECT_EQ(url.Scheme(), CWinInet_URL::SchemeHttps);
    EXPECT_EQ(url.HostHame(), "host.example");
    EXPECT_EQ(url.Port(), 8443);
    EXPECT_EQ(url.UserName(), "user");
    EXPECT_EQ(url.Password(), "pw");
    EXPECT_EQ(url.URLPath(), "/path/file.php");
    // ExtraInfo holds the query and the fragment together.
    EXPECT_EQ(url.ExtraInfo(), "?q=1#frag");
    EXPECT_EQ(url.CreateURL(), "https://user:pw@host.example:8443/path/file.php?q=1#frag");

    CWinInet_URL plain;
    plain.CrackUrl("http://h/x");
    EXPECT_EQ(plain.Scheme(), CWinInet_URL::SchemeHttp);
    // Without a port in the address, http's 80 is filled in.
    EXPECT_EQ(plain.Port(), 80);
    EXPECT_EQ(plain.CreateURL(), "http://h/x");
}

TEST(CWinInetUrlTest, UnparsableUrlLeavesBlankBuffers) {
    CWinInet_URL url;
    url.SetScheme(CWinInet_URL::SchemeFtp);
    url.SetPort(21);
    url.CrackUrl("::no url::");
    // A failed crack leaves each text part as 1024 blanks. Scheme and port keep their earlier
    // values, and CreateURL then gives an empty string.
    const QString blanks(1024, ' ');
    EXPECT_EQ(url.HostHame(), blanks);
    EXPECT_EQ(url.UserName(), blanks);
    EXPECT_EQ(url.Password(), blanks);
    EXPECT_EQ(url.URLPath(), blanks);
    EXPECT_EQ(url.ExtraInfo(), blanks);
    EXPECT_EQ(url.Scheme(), CWinInet_URL::SchemeFtp);
    EXPECT_EQ(url.Port(), 21);
    EXPECT_EQ(url.CreateURL(), "");
}

} // namespace
