// The settings a benchmark runs with. A store that refuses one ends the run: its figures would not
// measure what they name.
#pragma once

#include "common/Variables.h"

#include <cstdio>
#include <cstdlib>

namespace BenchSettings {

inline void Save(const QString& section, const QString& name, const QString& value) {
    if (Variables::SaveSetting(section, name, value))
        return;
    std::fprintf(stderr, "the setting %s/%s could not be stored\n", qPrintable(section), qPrintable(name));
    std::exit(1);
}

} // namespace BenchSettings
