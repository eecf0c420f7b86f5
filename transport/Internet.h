#pragma once

#include <QString>

namespace Internet {

// ---- Request table ----

// ---- Browser, download and web-page helpers ----

} // namespace Internet
