#pragma once

#include <QLatin1String>
#include <QString>

#include <cstddef>

// The code tables of the engines: a program code (a 3-letter language code, or a
// source and target code joined by "_") and what the site takes for it.
namespace CodeTable {

struct CodeRow {
    const char* program;
    const char* site;
};

// The site's code of the first row whose program code equals `code` exactly; "" when
// no row has it.
template <std::size_t N> QString LookUp(const CodeRow (&table)[N], const QString& code) {
    for (const CodeRow& row : table)
        if (code == QLatin1String(row.program))
            return QLatin1String(row.site);
    return {};
}

} // namespace CodeTable
