#include "common/ListChoice.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QWidget>

#include <memory>
#include <utility>

namespace ListChoice {

QModelIndex ChosenIndex(const QAbstractItemView* list) {
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return {};
    const QModelIndex row = current.siblingAtColumn(0);
    return list->selectionModel()->isSelected(row) ? row : QModelIndex();
}

int ChosenRow(const QAbstractItemView* list) {
    const QModelIndex chosen = ChosenIndex(list);
    return chosen.isValid() ? chosen.row() : -1;
}

bool IsSelected(const QAbstractItemView* list, int row) {
    const QAbstractItemModel* model = list->model();
    return row >= 0 && row < model->rowCount() && list->selectionModel()->isSelected(model->index(row, 0));
}

void OnChoice(QAbstractItemView* list, std::function<void(int row)> chosen) {
    // The row reported last, held by what it is: rows removed above it do not make it another.
    struct Reported {
        QPersistentModelIndex row;
        bool any = false;
    };
    auto reported = std::make_shared<Reported>();
    const auto report = [list, reported, chosen = std::move(chosen)] {
        const QModelIndex now = ChosenIndex(list);
        if (now.isValid() ? reported->any && reported->row == now : !reported->any)
            return;
        reported->row = now;
        reported->any = now.isValid();
        chosen(now.isValid() ? now.row() : -1);
    };
    QItemSelectionModel* selection = list->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, list, report);
    QObject::connect(
        selection, &QItemSelectionModel::currentChanged, list, [list, report](const QModelIndex& current) {
            // A click makes its row current before it selects it: what it chose is known
            // once the click is done. Ctrl with an arrow key moves the current row alone.
            if (current.isValid() && !list->selectionModel()->isSelected(current.siblingAtColumn(0)))
                QMetaObject::invokeMethod(list, report, Qt::QueuedConnection);
            else
                report();
        });
}

void EnableWhileChosen(QAbstractItemView* list, const QList<QWidget*>& controls,
                       std::function<bool(int row)> applies) {
    const auto enable = [list, controls, applies = std::move(applies)] {
        const int row = ChosenRow(list);
        const bool enabled = row >= 0 && (!applies || applies(row));
        for (QWidget* control : controls)
            control->setEnabled(enabled);
    };
    // Each step of a click leaves the buttons as that step's choice has it: the last step, as the
    // click has it.
    QItemSelectionModel* selection = list->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, list, enable);
    QObject::connect(selection, &QItemSelectionModel::currentChanged, list, enable);
    enable();
}

} // namespace ListChoice
