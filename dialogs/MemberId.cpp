#include "dialogs/MemberId.h"

#include <QLocale>

#include <cmath>

namespace MemberId {

Reading Read(const QString& typed) {
    const QString text = typed.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    // A number too large for a double fails to convert, as an infinity.
    if (!ok)
        return {std::isinf(value), 0};
    const double whole = std::trunc(value);
    if (!(whole >= 1 && whole <= double(Largest)))
        return {true, 0};
    return {true, qint64(whole)};
}

} // namespace MemberId
