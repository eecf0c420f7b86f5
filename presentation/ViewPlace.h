#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <utility>

class QAbstractScrollArea;
class QWidget;

namespace Miscelleanous {

// Where the user is in a window: the control that has its focus (in a one-line box, what of its
// text is selected and where its cursor stands) and how far each of its text boxes is scrolled.
// Drawing a question shows it from the top with the focus in its view; taken before a window
// draws the question it shows anew after a change and given back afterwards, it keeps the user
// where he was: what he types next replaces what was selected, as before. The focus goes back
// only to a control that can still take it.
class ViewPlace {
public:
    explicit ViewPlace(QWidget* window);
    void Restore() const;

private:
    QPointer<QWidget> m_focus;
    // The one-line box's text, its selection (start and length) and cursor.
    QString m_text;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
    int m_cursor = 0;
    QList<std::pair<QPointer<QAbstractScrollArea>, int>> m_scrolled;
};

} // namespace Miscelleanous
