#pragma once

#include <QApplication>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

// One notch of the mouse wheel over the middle of `control` (`notches` below 0 turn it towards the
// member, down a list), delivered as the window system delivers it: Qt gives the focus to a control
// that takes it from the wheel, and hands a turn the control leaves alone on to its parents.
inline void TurnWheel(QWidget* control, int notches) {
    const QPointF at = QRectF(control->rect()).center();
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(control, &wheel);
}
