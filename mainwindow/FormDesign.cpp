#include "mainwindow/FormDesign.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr double PointsPerInch = 72.0;

} // namespace

FormDesign::FormDesign(const QWidget* form) : m_pixelsPerPoint(form->logicalDpiY() / PointsPerInch) {}

int FormDesign::Pixels(double points) const {
    return qRound(points * m_pixelsPerPoint);
}

void FormDesign::Place(QWidget* control, const QString& name, double left, double top, double width,
                       double height) const {
    control->setObjectName(name);
    control->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

QWidget* FormDesign::AddPage(QTabWidget* pages, const QString& name) {
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    // Pages and frames share one plain background, so that a frame can cover what lies under it.
    page->setAutoFillBackground(true);
    pages->addTab(page, name);
    return page;
}

QTreeWidget* FormDesign::AddList(QWidget* parent, const QString& name, double left, double top, double width,
                                 double height, const QList<double>& columnWidths) const {
    auto* list = Add<QTreeWidget>(parent, name, left, top, width, height);
    list->setColumnCount(int(qMax<qsizetype>(1, columnWidths.size())));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    for (qsizetype column = 0; column < columnWidths.size(); ++column)
        list->header()->resizeSection(int(column), Pixels(columnWidths[column]));
    return list;
}

QPlainTextEdit* FormDesign::AddMultiLine(QWidget* parent, const QString& name, double left, double top,
                                         double width, double height) const {
    auto* box = Add<QPlainTextEdit>(parent, name, left, top, width, height);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every box of the program; it types no tab.
    box->setTabChangesFocus(true);
    return box;
}

QGroupBox* FormDesign::AddFrame(QWidget* parent, const QString& name, double left, double top, double width,
                                double height) const {
    auto* frame = Add<QGroupBox>(parent, name, left, top, width, height);
    // Column heads beside a list that a view narrows lie under the frames beside it.
    frame->setAutoFillBackground(true);
    return frame;
}

QLabel* FormDesign::AddLabel(QWidget* parent, const QString& name, double left, double top, double width,
                             double height, const QString& designCaption) const {
    auto* label = Add<QLabel>(parent, name, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setText(designCaption);
    return label;
}
