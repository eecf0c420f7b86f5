#include "common/ListChoice.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaObject>
#include <QObject>
#include <QPersistentModelIndex>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace ListChoice {

namespace {

const char* const KeeperName = "ListChoiceKeeper";

// Qt tells only the view itself that rows are being removed, through its state: the moves of the
// current row and the selection that the view and its selection model make for a removal are
// made in that state, from the moment the rows are about to go until they are gone.
struct ViewState : QAbstractItemView {
    static bool Removing(const QAbstractItemView* view) {
        return (view->*&ViewState::state)() == QAbstractItemView::CollapsingState;
    }
};

class Keeper : public QObject {
public:
    explicit Keeper(QAbstractItemView* list) : QObject(list), m_list(list) {
        setObjectName(QString::fromLatin1(KeeperName));
        const QModelIndex current = list->currentIndex();
        if (current.isValid() && Selected(current))
            m_chosen = current.siblingAtColumn(0);
        QItemSelectionModel* selection = list->selectionModel();
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected) { SelectionChanged(selected); });
        connect(selection, &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { CurrentChanged(current); });
        // The view's own slots run first: once the rows are gone, the view is out of that state.
        QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { TakeBack(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            NoCurrentOnFocus();
            TakeBack();
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Follow(); });
        list->installEventFilter(this);
        NoCurrentOnFocus();
    }

    // The current row where it is selected (a click, a key, the program's selection), else the row
    // chosen before while it stays selected (a move of the current row alone), else none. Asked of
    // the list itself, so that it holds also for those told of a change before this keeper: the
    // row Qt selects while rows go is not chosen.
    QModelIndex Chosen() const {
        if (!Living())
            return {};
        const QModelIndex current = m_list->currentIndex();
        if (!ViewState::Removing(m_list) && current.isValid() && Selected(current))
            return current.siblingAtColumn(0);
        return m_chosen.isValid() && Selected(m_chosen) ? QModelIndex(m_chosen) : QModelIndex();
    }

    void AddFollower(std::function<void()> follower) { m_followers.push_back(std::move(follower)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_list && event->type() == QEvent::KeyPress)
            return KeyPressed(static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    // The list's model and selection still signal while the list is being destroyed, once it is
    // no longer a view.
    bool Living() const { return m_list->inherits("QAbstractItemView"); }

    bool Selected(const QModelIndex& index) const {
        return m_list->selectionModel()->isSelected(index.siblingAtColumn(0));
    }

    void SelectionChanged(const QItemSelection& selected) {
        if (!Living())
            return;
        if (ViewState::Removing(m_list)) {
            // What Qt selects for a removal is its own choice, not the member's.
            for (const QModelIndex& index : selected.indexes())
                if (index.column() == 0)
                    m_takenBack.append(index);
            return;
        }
        Follow();
    }

    void CurrentChanged(const QModelIndex& current) {
        // A row Qt makes current by itself in place of a row removed is no place the member moved
        // to.
        if (Living())
            m_qtCurrent =
                ViewState::Removing(m_list) ? QPersistentModelIndex(current) : QPersistentModelIndex();
        Follow();
    }

    // A view without a current row makes its first row current as it takes the focus, and a
    // window that shows the current row's item would show it: the view is told that its current
    // row was set, to none, so that the focus leaves the list without a current row.
    void NoCurrentOnFocus() {
        if (Living() && !m_list->currentIndex().isValid() && !m_list->selectionModel()->hasSelection())
            m_list->setCurrentIndex(QModelIndex());
    }

    // The choice is kept after each change of the selection or of the current row.
    void Follow() {
        if (!Living() || ViewState::Removing(m_list))
            return;
        m_chosen = Chosen();
        // Once the member has chosen, the row Qt put in place of a removed one is his like any other.
        if (m_chosen.isValid())
            m_qtCurrent = QPersistentModelIndex();
        // A follower may change the selection, which follows again: each runs on its own copy.
        const std::vector<std::function<void()>> followers = m_followers;
        for (const auto& follower : followers)
            follower();
    }

    // The rows Qt selected while rows went are let go; a chosen row that went is chosen no more.
    void TakeBack() {
        if (!Living())
            return;
        QItemSelection back;
        for (const QPersistentModelIndex& row : std::exchange(m_takenBack, {}))
            if (row.isValid() && row != m_chosen)
                back.select(row, row);
        if (!back.isEmpty())
            m_list->selectionModel()->select(back, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        Follow();
    }

    bool KeyPressed(const QKeyEvent* key) {
        if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier ||
            m_list->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        const QModelIndex current = m_list->currentIndex();
        if (!current.isValid())
            return ChooseWithoutCurrent(key->key());
        if (Selected(current))
            return false;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The first arrow chooses the row Qt made current by itself in place of a removed
            // row where it stands: the member sees it as his place in the list.
            if (current == m_qtCurrent) {
                Choose(current);
                return true;
            }
            [[fallthrough]];
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The key chooses the row it reaches; where that is the current row, Qt moves nothing
            // and chooses nothing.
            const QPersistentModelIndex before = current;
            QMetaObject::invokeMethod(
                this,
                [this, before] {
                    if (before.isValid() && m_list->currentIndex() == before && !Selected(before))
                        Choose(before);
                },
                Qt::QueuedConnection);
            return false;
        }
        default:
            return false;
        }
    }

    // Qt's keys start from the first row whatever they are: End and the next page choose the last.
    bool ChooseWithoutCurrent(int key) {
        const QAbstractItemModel* model = m_list->model();
        const int rows = model->rowCount(m_list->rootIndex());
        if (rows == 0)
            return false;
        switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            Choose(model->index(0, 0, m_list->rootIndex()));
            return true;
        case Qt::Key_End:
        case Qt::Key_PageDown:
            Choose(model->index(rows - 1, 0, m_list->rootIndex()));
            return true;
        default:
            return false;
        }
    }

    void Choose(const QModelIndex& index) {
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    }

    QAbstractItemView* m_list;
    QPersistentModelIndex m_chosen;
    QList<QPersistentModelIndex> m_takenBack;
    QPersistentModelIndex m_qtCurrent;
    std::vector<std::function<void()>> m_followers;
};

Keeper* KeeperOf(const QAbstractItemView* list) {
    auto* view = const_cast<QAbstractItemView*>(list);
    if (auto* kept = view->findChild<QObject*>(QString::fromLatin1(KeeperName), Qt::FindDirectChildrenOnly))
        return static_cast<Keeper*>(kept);
    return new Keeper(view);
}

const char* const WheelGuardName = "ListChoiceWheelGuard";

// Lets a combo box have the wheel only while it has the focus; a turn over it without the focus goes
// on to the window below it, as it would over a label.
class WheelGuard : public QObject {
public:
    explicit WheelGuard(QComboBox* combo) : QObject(combo) {
        setObjectName(QString::fromLatin1(WheelGuardName));
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void KeepComboChoices(QWidget* window) {
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (combo->findChild<QObject*>(QString::fromLatin1(WheelGuardName), Qt::FindDirectChildrenOnly) != nullptr)
            continue;
        new WheelGuard(combo);
        // Qt gives a combo box the focus on the wheel, and with it the next turn.
        if (combo->focusPolicy() == Qt::WheelFocus)
            combo->setFocusPolicy(Qt::StrongFocus);
    }
}

void Keep(QAbstractItemView* list) {
    KeeperOf(list);
}

QModelIndex ChosenIndex(const QAbstractItemView* list) {
    return KeeperOf(list)->Chosen();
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
    Keeper* keeper = KeeperOf(list);
    reported->row = keeper->Chosen();
    reported->any = reported->row.isValid();
    keeper->AddFollower([keeper, reported, chosen = std::move(chosen)] {
        const QModelIndex now = keeper->Chosen();
        if (now.isValid() ? reported->any && reported->row == now : !reported->any)
            return;
        reported->row = now;
        reported->any = now.isValid();
        chosen(now.isValid() ? now.row() : -1);
    });
}

void EnableWhileChosen(QAbstractItemView* list, const QList<QWidget*>& controls,
                       std::function<bool(int row)> applies) {
    Keeper* keeper = KeeperOf(list);
    const auto enable = [keeper, controls, applies = std::move(applies)] {
        const QModelIndex chosen = keeper->Chosen();
        const bool enabled = chosen.isValid() && (!applies || applies(chosen.row()));
        for (QWidget* control : controls)
            control->setEnabled(enabled);
    };
    keeper->AddFollower(enable);
    enable();
}

} // namespace ListChoice
