#pragma once

#include <span>

// The built-in content of the text table: 26 groups of keys, each key with its
// English and German text (UTF-8).
namespace TextTableData {

struct Row {
    const char* Key;
    const char* English;
    const char* German;
};

struct Group {
    const char* Name;
    std::span<const Row> Rows;
};

std::span<const Group> BuiltInGroups();

} // namespace TextTableData
