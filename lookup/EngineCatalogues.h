#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// The built-in content of the two engine catalogues, "TranslationEngines.xml" and
// "InternetSearchEngines.xml": documents laid out as the local archives, whose body lists the
// engines a search may query. The start-up completes each catalogue with the built-in engines
// when its header names another version than the built-in one; entries that exist keep their
// attributes ("selected" above all), and nothing is saved here.
namespace TranslationEngines {

// The version of the built-in translation engines.
inline constexpr char DefaultsVersion[] = "1.84";

// When the catalogue's "header/version" is not the built-in version: sets it, and adds every
// built-in language-pair entry (body/source/target/Engine with its "type") that is missing.
// A catalogue without a body gets the version and no entries.
void UpdateTranslationEnginesDefaults(QDomDocument& doc);

// When nothing lies at `path` below `parent`, creates the missing elements of the path and
// puts a copy of `node` (its name, attributes and content) at the path's end: appended with
// `addMode` 0; with `addMode` 1 inserted before the child at `position` (0-based), or appended
// when there is no such child. Otherwise nothing changes.
void AddNodeIfMissing(QDomDocument doc, const QDomNode& parent, const QString& path, int attributeFlag,
                      const QDomNode& node, int addMode, int position);

} // namespace TranslationEngines

namespace SearchEngines {

// The version of the built-in search engines.
inline constexpr char DefaultsVersion[] = "0.92";

// When the catalogue's "header/version" is not the built-in version: sets it, removes the
// body's children that are no built-in engine (names compared in lower case) and inserts the
// missing built-in engines in their order. A missing body is created.
void UpdateSearchEnginesDefaults(QDomDocument& doc);

} // namespace SearchEngines
