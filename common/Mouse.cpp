#include "common/Mouse.h"

#include <QCursor>
#include <QWidget>

namespace Mouse {

void MoveMouseToControl(QWidget* form, QWidget* control) {
    // Qt maps the control's own geometry to the screen, so neither the form's frame nor
    // the screen's resolution needs the fixed point-to-pixel factors of a form designer.
    if (form == nullptr || control == nullptr || !form->isAncestorOf(control))
        return;
    QCursor::setPos(control->screen(),
                    control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2)));
}

} // namespace Mouse
