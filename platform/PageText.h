#pragma once

#include <QByteArray>
#include <QString>

// The text of a page's bytes as a browser reads it: in the charset the answer's Content-Type names,
// else by the page's byte order mark, else in the charset its META tag declares (in its first
// kilobytes); ISO-8859-1 and ASCII read as the Western Windows code page, as browsers read them;
// without a usable charset as UTF-8 when the bytes are valid UTF-8, else as that code page. The
// browser control reads every page so, and what is told of a server's error page is read so too,
// whichever way it came.
QString PageText(const QByteArray& body, const QByteArray& contentType);
