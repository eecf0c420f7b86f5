/*
 * Records, when constructed, which control of a window has the focus, the text, selection and
 * cursor of a one-line box, and each text box's scroll value. Restore gives these back: scroll
 * values first, then focus, then the selection, only while the box still holds the recorded text.
 */
#include "presentation/ViewPlace.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace Miscelleanous {

ViewPlace::ViewPlace(QWidget* window) : m_focus(window->focusWidget()) {
    if (const auto* line = qobject_cast<const QLineEdit*>(m_focus.data())) {
        m_text = line->text();
        m_selectionStart = line->selectionStart();
        m_selectionLength = line->selectionLength();
        m_cursor = line->cursorPosition();
    }
    // Only plain and rich text boxes are recorded; other scroll areas are left as they are.
    for (QAbstractScrollArea* box : window->findChildren<QAbstractScrollArea*>())
        if (qobject_cast<QPlainTextEdit*>(box) != nullptr || qobject_cast<QTextEdit*>(box) != nullptr)
            m_scrolled.append({box, box->verticalScrollBar()->value()});
}

void ViewPlace::Restore() const {
    for (const auto& [box, value] : m_scrolled)
        if (box != nullptr)
            box->verticalScrollBar()->setValue(value);
    // QPointer turns null once the control is destroyed.
    if (m_focus == nullptr || !m_focus->isVisible() || !m_focus->isEnabled())
        return;
    m_focus->setFocus();
    // The focus passing elsewhere and back took the selection away; a text drawn anew has none.
    if (auto* line = qobject_cast<QLineEdit*>(m_focus.data()); line != nullptr && line->text() == m_text) {
        // A negative start means nothing was selected. A cursor at the selection's start means it
        // was made backwards, so it is set from its end with a negative length, leaving the cursor
        // where it stood.
        if (m_selectionStart < 0)
            line->setCursorPosition(m_cursor);
        else if (m_cursor == m_selectionStart)
            line->setSelection(m_selectionStart + m_selectionLength, -m_selectionLength);
        else
            line->setSelection(m_selectionStart, m_selectionLength);
    }
}

} // namespace Miscelleanous
