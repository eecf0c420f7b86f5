#include "presentation/ViewPlace.h"

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace Miscelleanous {

ViewPlace::ViewPlace(QWidget* window) : m_focus(window->focusWidget()) {
    for (QAbstractScrollArea* box : window->findChildren<QAbstractScrollArea*>())
        if (qobject_cast<QPlainTextEdit*>(box) != nullptr || qobject_cast<QTextEdit*>(box) != nullptr)
            m_scrolled.append({box, box->verticalScrollBar()->value()});
}

void ViewPlace::Restore() const {
    for (const auto& [box, value] : m_scrolled)
        if (box != nullptr)
            box->verticalScrollBar()->setValue(value);
    if (m_focus != nullptr && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus();
}

} // namespace Miscelleanous
