#pragma once

#include <QAbstractButton>
#include <QTest>

// Clicks a check box or option button on its box, where the member clicks: a button stretched by
// its layout takes no click in the empty space right of its caption.
inline void ClickIndicator(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}
