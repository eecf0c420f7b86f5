#pragma once

#include <QByteArray>
#include <QString>

namespace Unicode {

// ---- Code pages and setting values ----

// ---- Text decoding ----

} // namespace Unicode
