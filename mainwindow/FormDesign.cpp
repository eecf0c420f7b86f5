#include "mainwindow/FormDesign.h"

#include "common/ListChoice.h"
#include "common/NamedControl.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr double PointsPerInch = 72.0;

// Shares a list's viewport among its columns: each of the other columns is as wide as the layout
// makes it and at least as wide as its texts, and one column takes what they leave. The layout
// and the type size set the columns anew, rows come and go, the list changes its width: the
// columns follow each change. Columns designed without width hold data the list does not show
// and keep none. The texts are measured while the list is shown: a list of thousands of rows
// hidden on another page costs nothing until it is looked at.
class FillingColumn : public QObject {
public:
    FillingColumn(QTreeWidget* list, int column) : QObject(list), m_list(list), m_column(column) {
        for (int other = 0; other < list->header()->count(); ++other)
            if (other != column && list->header()->sectionSize(other) > 0)
                m_measured.insert(other, 0);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        connect(list->header(), &QHeaderView::sectionResized, this, [this] { Fill(); });
        const QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &FillingColumn::TextsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FillingColumn::TextsChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, &FillingColumn::TextsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &FillingColumn::TextsChanged);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_list && event->type() == QEvent::FontChange)
            TextsChanged();
        else if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            Fill();
        return false;
    }

private:
    // Several rows or cells change at once: they are measured once, when the window is idle.
    void TextsChanged() {
        m_stale = true;
        if (!m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                Fill();
            });
        }
    }

    // The width the texts of `column` need, measured over the first rows as the view measures
    // its contents: a list of thousands of rows is not read whole.
    int TextWidth(int column) const {
        constexpr int MeasuredRows = 1000;
        const QFontMetrics metrics = m_list->fontMetrics();
        // A text keeps the focus frame's margin and a pixel on either side.
        const int padding =
            2 * (m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1) + 1;
        int width = 0;
        for (int row = 0; row < qMin(m_list->topLevelItemCount(), MeasuredRows); ++row) {
            const QString text = m_list->topLevelItem(row)->text(column);
            if (!text.isEmpty())
                width = qMax(width, metrics.horizontalAdvance(text) + padding);
        }
        return width;
    }

    void Fill() {
        QHeaderView* header = m_list->header();
        if (m_filling || m_column >= header->count())
            return;
        m_filling = true;
        if (m_stale && m_list->isVisible()) {
            m_stale = false;
            for (auto other = m_measured.begin(); other != m_measured.end(); ++other)
                other.value() = TextWidth(other.key());
        }
        for (auto other = m_measured.cbegin(); other != m_measured.cend(); ++other)
            if (header->sectionSize(other.key()) < other.value())
                header->resizeSection(other.key(), other.value());
        const int others = header->length() - header->sectionSize(m_column);
        // Less than a few letters' room shows no term: the column then takes the list's width.
        const int least = 3 * m_list->fontMetrics().averageCharWidth();
        const int room = m_list->viewport()->width();
        header->resizeSection(m_column, room - others >= least ? room - others : room);
        m_filling = false;
    }

    QTreeWidget* m_list;
    int m_column;
    // The shown columns besides the filling one, with the widths their texts need.
    QMap<int, int> m_measured;
    bool m_stale = true;
    bool m_pending = false;
    bool m_filling = false;
};

} // namespace

FormDesign::FormDesign(const QWidget* form) : m_pixelsPerPoint(form->logicalDpiY() / PointsPerInch) {}

int FormDesign::Pixels(double points) const {
    return qRound(points * m_pixelsPerPoint);
}

void FormDesign::Place(QWidget* control, const QString& name, double left, double top, double width,
                       double height) const {
    control->setObjectName(name);
    TakeWholeLines(control);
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
                                 double height, const QList<double>& columnWidths, int fillColumn) const {
    auto* list = Add<QTreeWidget>(parent, name, left, top, width, height);
    list->setColumnCount(int(qMax<qsizetype>(1, columnWidths.size())));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Which row the list's commands act on is the member's choice alone.
    ListChoice::Keep(list);
    list->header()->setStretchLastSection(false);
    // A column is as narrow as the design or its texts make it, a mark's column narrower than
    // the view's default least width.
    list->header()->setMinimumSectionSize(0);
    for (qsizetype column = 0; column < columnWidths.size(); ++column)
        list->header()->resizeSection(int(column), Pixels(columnWidths[column]));
    if (fillColumn >= 0)
        new FillingColumn(list, fillColumn);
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
