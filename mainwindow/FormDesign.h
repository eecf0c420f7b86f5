#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QWidget;

// Builds the controls of a form at their design geometry. Positions and sizes are given in
// points, as the window's layout is recorded and rescaled in them; they become pixels at the
// form's logical resolution, so the design keeps its proportions to the text on any screen.
class FormDesign {
public:
    explicit FormDesign(const QWidget* form);

    int Pixels(double points) const;

    // A control of kind `Control` named `name`, a child of `parent`, at the given geometry.
    template <typename Control>
    Control* Add(QWidget* parent, const QString& name, double left, double top, double width,
                 double height) const {
        auto* control = new Control(parent);
        Place(control, name, left, top, width, height);
        return control;
    }

    // A page of a page control; the page carries the page's name.
    static QWidget* AddPage(QTabWidget* pages, const QString& name);

    // A list box with columns of the given widths (points); its column heads are labels of
    // the form, so the list shows none of its own. Column `fillColumn`, when given, takes the room
    // the other columns leave at every width of the list and of its columns; where they leave
    // none, it takes the list's visible width and the others lie beyond it.
    QTreeWidget* AddList(QWidget* parent, const QString& name, double left, double top, double width,
                         double height, const QList<double>& columnWidths, int fillColumn = -1) const;
    // A multi-line text box that wraps its lines and scrolls vertically.
    QPlainTextEdit* AddMultiLine(QWidget* parent, const QString& name, double left, double top, double width,
                                 double height) const;
    // A frame; it hides what the design lays under it.
    QGroupBox* AddFrame(QWidget* parent, const QString& name, double left, double top, double width,
                        double height) const;
    QLabel* AddLabel(QWidget* parent, const QString& name, double left, double top, double width,
                     double height, const QString& designCaption = QString()) const;

private:
    void Place(QWidget* control, const QString& name, double left, double top, double width,
               double height) const;

    double m_pixelsPerPoint;
};
