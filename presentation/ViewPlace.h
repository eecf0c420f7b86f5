#pragma once

#include <QList>
#include <QPointer>

#include <utility>

class QAbstractScrollArea;
class QWidget;

namespace Miscelleanous {

// Where the user is in a window: the control that has its focus and how far each of its text
// boxes is scrolled. Drawing a question shows it from the top with the focus in its view; taken
// before a window draws the question it shows anew after a change and given back afterwards, it
// keeps the user where he was. The focus goes back only to a control that can still take it.
class ViewPlace {
public:
    explicit ViewPlace(QWidget* window);
    void Restore() const;

private:
    QPointer<QWidget> m_focus;
    QList<std::pair<QPointer<QAbstractScrollArea>, int>> m_scrolled;
};

} // namespace Miscelleanous
