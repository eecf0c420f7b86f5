#pragma once

class QWidget;

namespace Mouse {

// Moves the mouse pointer to the centre of `control`, a control of `form`.
void MoveMouseToControl(QWidget* form, QWidget* control);

} // namespace Mouse
