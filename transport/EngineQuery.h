#pragma once

#include <QString>

// One web lookup to make for a question, built by the search from the URL builders
// of the web lookup; `Internet::AddHTTPRequest` turns it into a request record.
struct EngineQuery {
    QString Name;       // the engine's key, such as "google"
    QString URL;        // the complete query URL, query part after "?"
    QString SourceLang; // 3-letter codes; swapped for the reverse query of a two-way search
    QString TargetLang;
    bool IsPost = false;
    bool AcceptGzip = false;
};
