#include "common/Unicode.h"

namespace Unicode {

// ---- Code pages and setting values ----

// ---- Text decoding ----

} // namespace Unicode
