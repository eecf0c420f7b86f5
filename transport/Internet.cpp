#include "transport/Internet.h"

namespace Internet {

// ---- Request table ----

// ---- Browser, download and web-page helpers ----

} // namespace Internet
