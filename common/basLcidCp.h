#pragma once

#include <QtGlobal>

// Bit fields of a locale id: the low word is the language id, whose low ten bits are
// the primary language (7 German, 9 English, ...) and whose upper six bits the sublanguage.
namespace basLcidCp {

constexpr qint32 LangIdFromLcid(qint32 lcid) {
    return lcid & 0xFFFF;
}
constexpr qint32 PrimaryLangId(qint32 langId) {
    return langId & 0x3FF;
}

} // namespace basLcidCp
