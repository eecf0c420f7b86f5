#pragma once

#include "lookup/SearchHit.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Text routines of the result-page scrapers and the URL builders: cutting sections out
// of a downloaded page, removing tags, finding the character set a page declares,
// percent-encoding a query term, and harvesting the result links of a search-engine
// page into the hit list that all engines of one search share.
//
// Every routine works on its arguments alone. Positions are 0-based; -1 means that
// nothing was found. Marker searches are case-sensitive; where a routine tolerates
// other letter cases it tries the marker as given, then upper-cased, then lower-cased.
namespace SearchFunctions {

// The first of six searches from `from` that finds anything: first marker as given,
// upper-cased, lower-cased, then the second marker the same way. So a late occurrence
// of the first marker wins over an early one of the second.
qsizetype FindEitherMarker(const QString& text, const QString& first, const QString& second, qsizetype from);

// The text from the first start marker after the anchor through the end of the first
// end marker after that start marker; "" when the anchor or a marker is missing. Each
// marker is found as given, else upper-cased, else lower-cased. An empty anchor is
// found at the start of a non-empty text; an empty start or end marker gives the text
// from the anchor to the end.
QString CutSection(const QString& text, const QString& anchor, const QString& start, const QString& end);

// The value after "charset=" (or "CHARSET=") up to the next double quote, lower-cased;
// "" when there is none. Meant for the inside of a META tag.
QString GetCharsetParameter(const QString& tagText);

// The charset that the page declares in its first META tag that has one, lower-cased;
// "" when none does.
QString GetPageCharset(const QString& page);

// Removes every section from an occurrence of `start` through the first `end` after
// it (both exact case). A start marker without an end marker after it stays, and so
// does everything after it.
QString RemoveSections(const QString& text, const QString& start, const QString& end);

// An HTML fragment as the text of the element "body" of a "treva" document: line
// breaks become CR, the tags of links, fonts, bold, italic and underlined text and of
// the empty elements are removed. Entities are neither decoded nor escaped, so the
// result may not load; the caller deals with that.
QString HtmlToXml(const QString& html);

// Upper-case hexadecimal form of a code, at least two digits.
QString HexByte(int code);

// Percent-encodes every byte except A-Z, a-z, 0-9, "-", ".", "_" and "~". The caller
// converts the text to the wanted byte encoding first.
QString URLEncode(const QByteArray& bytes);

// Turns "+" into a blank, then each "%" with two hexadecimal digits (or one at the
// end of the text) into its byte; the bytes of consecutive escapes are read as UTF-8
// where they are valid UTF-8, else each as the character of the system code page. A
// "%" that begins no such escape stays as it is.
QString URLDecode(const QString& text);

// The form in which two addresses of one page read alike, for comparing them only: a page may
// write "Gew%C3%A4hr" where a redirect's decoded target or a browser reads "Gewähr", or escape
// in small letters what another escapes in capitals. Escapes are read as URLDecode reads them;
// what they give beyond ASCII, and letters, digits and "-._~", stand as characters; an escaped
// delimiter stays escaped, for "%26" and "&" are two addresses; a character no address holds
// bare (a blank, a lone "%") is escaped. Escapes are written in capitals.
QString ComparableLink(const QString& link);

// ---- Result links of a search-engine page ----

// One result link of a page: the unwrapped address and the anchor text as plain text.
struct HarvestedLink {
    QString link;
    QString title;
    // Its place among the page's links, from 1; 0 for its place in the list it stands in.
    int position = 0;
};

// The link of the anchor that follows each section marker (found with
// FindEitherMarker), in page order, at most one per marker, with its entities decoded.
// `cutAfter` and `cutBefore` unwrap redirect links: the link becomes the part after the
// first `cutAfter`, and the part before a `cutBefore` that does not open it (each found
// as written, else where the link's escapes hide it). Only a target that a redirect
// carries escaped is decoded (URLDecode), once: one behind a `cutAfter` that does not
// open the link and either names a parameter (ends in "=") or was found only through
// the link's escapes. Any other link keeps its escapes, "%26" and "%23" among them: a
// link of the page's own, a target set into a redirect's path as it is ("/*http://",
// "/http/"), and the escapes of a target that the redirect escaped again. A link
// without a scheme gets "http://" in front; a protocol-relative one ("//host/page")
// stays so, for WithPageScheme.
QList<HarvestedLink> HarvestResultLinks(const QString& page, const QString& marker1, const QString& marker2,
                                        const QString& cutAfter, const QString& cutBefore);

// A protocol-relative link ("//host/page") made absolute with the scheme of the page it
// stands on, `pageUrl` ("http" when that names none); any other link as it is.
QString WithPageScheme(const QString& link, const QString& pageUrl);

// Merges the links of one page into the hit list. The first link scores `scoreStart`,
// each later one a point less, never below 1 (a link's place is its `position` when it
// has one). A link equal to a hit's link, or with
// the hit's title and the same path after the host, adds to that hit; any other link
// becomes a new hit. Links are equal when they read alike with their escapes read
// ("Gew%C3%A4hr" and "Gewähr"), an escaped delimiter ("%26") still differing from a
// bare one ("&"); a hit keeps its first link as that link was written. The engine key
// is recorded with the link's 1-based position.
void MergeResultLinks(SearchHits& hits, const QString& engineKey, const QList<HarvestedLink>& links,
                      int scoreStart);

// Harvests the page (a page of no known address: protocol-relative links take "http") and
// merges its links; returns the number of links found.
int ExtractResultLinks(SearchHits& hits, const QString& engineKey, const QString& page,
                       const QString& marker1, const QString& marker2, const QString& cutAfter,
                       const QString& cutBefore, int scoreStart);

} // namespace SearchFunctions
