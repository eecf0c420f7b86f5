#pragma once

#include "common/TextTableData.h"

#include <QString>

#include <span>

// The built-in texts of the add-in libraries (the word-processor add-in and the browser
// toolbar carry the same table), and the maker's web addresses the texts and windows
// name.
namespace AddinTexts {

// The groups in the order every table of the add-ins has them.
std::span<const TextTableData::Group> BuiltInGroups();

// Makes them the built-in texts of the text table of the library this runs in.
void Install();

// The maker's home page, and the author's profile page on it.
QString HomePage();
QString AuthorPage();
// The author credit the about boxes show.
QString AuthorCredit();

} // namespace AddinTexts
