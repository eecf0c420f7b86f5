#include "common/ListChoice.h"

#include "tests/support/ListClicks.h"

#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A list of single choice as the dialogs have them, with a button offered only while a row is
// chosen, and what the list reported as chosen last.
struct ChoiceList {
    explicit ChoiceList(bool tree, int rows = 30) {
        window.resize(300, 400);
        if (tree) {
            auto* t = new QTreeWidget(&window);
            t->setHeaderHidden(true);
            t->setRootIsDecorated(false);
            for (int row = 0; row < rows; ++row)
                t->addTopLevelItem(new QTreeWidgetItem(QStringList{QString("row %1").arg(row)}));
            list = t;
        } else {
            auto* l = new QListWidget(&window);
            for (int row = 0; row < rows; ++row)
                l->addItem(QString("row %1").arg(row));
            list = l;
        }
        list->setGeometry(0, 0, 300, 300);
        command = new QPushButton("Act", &window);
        command->setGeometry(0, 310, 100, 30);
        ListChoice::OnChoice(list, [this](int row) { reported = row; });
        ListChoice::EnableWhileChosen(list, {command});
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    QAbstractItemView* list = nullptr;
    QPushButton* command = nullptr;
    int reported = -2;
    bool exposed = false;
};

struct Gesture {
    const char* name;
    // Run on a list whose row 3 the user chose by a click.
    std::function<void(QAbstractItemView*)> make;
    // The row chosen afterwards; -1 for none, -2 for whichever the list's height makes it.
    int chosen;
    // A change of the rows: a row reported before or while the rows change keeps the number it
    // had then, and what the list reported tells only whether a row is chosen.
    bool rowsChanged = false;
};

void Press(QAbstractItemView* list, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    PressInList(list, key, modifiers);
}

// Every gesture a user makes on a list leaves the row he sees chosen as the one acted on, or none:
// what the list reports, what the button offers and what the list says it chose agree.
TEST(ListChoice, EveryGestureLeavesTheReportTheButtonAndTheChoiceAgreed) {
    const Gesture gestures[] = {
        {"a click on another row", [](QAbstractItemView* l) { ClickListRow(l, 5); }, 5},
        {"a Ctrl+click on the row", [](QAbstractItemView* l) { ClickListRow(l, 3, Qt::ControlModifier); },
         -1},
        {"a Shift+click on another row", [](QAbstractItemView* l) { ClickListRow(l, 6, Qt::ShiftModifier); },
         6},
        {"a right click on another row",
         [](QAbstractItemView* l) {
             const QRect rect = l->visualRect(l->model()->index(7, 0));
             QTest::mouseClick(l->viewport(), Qt::RightButton, {}, rect.center());
             QCoreApplication::processEvents();
         },
         7},
        {"a double click on another row",
         [](QAbstractItemView* l) {
             const QRect rect = l->visualRect(l->model()->index(8, 0));
             QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, rect.center());
             QCoreApplication::processEvents();
         },
         8},
        {"Ctrl+A", [](QAbstractItemView* l) { Press(l, Qt::Key_A, Qt::ControlModifier); }, 3},
        {"Space", [](QAbstractItemView* l) { Press(l, Qt::Key_Space); }, 3},
        {"Ctrl+Space", [](QAbstractItemView* l) { Press(l, Qt::Key_Space, Qt::ControlModifier); }, -1},
        {"Home", [](QAbstractItemView* l) { Press(l, Qt::Key_Home); }, 0},
        {"End", [](QAbstractItemView* l) { Press(l, Qt::Key_End); }, 29},
        {"Page down", [](QAbstractItemView* l) { Press(l, Qt::Key_PageDown); }, -2},
        {"Ctrl+Down", [](QAbstractItemView* l) { Press(l, Qt::Key_Down, Qt::ControlModifier); }, 4},
        {"Ctrl+Down, Space",
         [](QAbstractItemView* l) {
             Press(l, Qt::Key_Down, Qt::ControlModifier);
             Press(l, Qt::Key_Space);
         },
         4},
        {"Ctrl+Down, Ctrl+Space",
         [](QAbstractItemView* l) {
             Press(l, Qt::Key_Down, Qt::ControlModifier);
             Press(l, Qt::Key_Space, Qt::ControlModifier);
         },
         -1},
        {"a click below the rows",
         [](QAbstractItemView* l) {
             // Only four rows: the room below them is empty.
             for (int row = l->model()->rowCount() - 1; row > 4; --row)
                 l->model()->removeRow(row);
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(20, l->viewport()->height() - 5));
             QCoreApplication::processEvents();
         },
         -1},
        // Qt hands the choice of a removed row to the row that takes its place: that is not the
        // member's choice, and no row is chosen until he chooses one.
        {"the chosen row removed",
         [](QAbstractItemView* l) {
             l->model()->removeRow(3);
             QCoreApplication::processEvents();
         },
         -1},
        {"the chosen row's choice taken away, and the row removed",
         [](QAbstractItemView* l) {
             ClickListRow(l, 3, Qt::ControlModifier);
             l->model()->removeRow(3);
             QCoreApplication::processEvents();
         },
         -1},
        {"a row above removed",
         [](QAbstractItemView* l) {
             l->model()->removeRow(0);
             QCoreApplication::processEvents();
         },
         2, true},
    };
    for (const bool tree : {false, true}) {
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(std::string(g.name) + (tree ? " (tree)" : " (list)"));
            ChoiceList c(tree);
            ASSERT_TRUE(c.exposed);
            ClickListRow(c.list, 3);
            ASSERT_EQ(ListChoice::ChosenRow(c.list), 3);
            ASSERT_EQ(c.reported, 3);
            ASSERT_TRUE(c.command->isEnabled());
            g.make(c.list);
            const int chosen = ListChoice::ChosenRow(c.list);
            if (g.chosen >= -1) {
                EXPECT_EQ(chosen, g.chosen);
            }
            // Where the gesture's row depends on the list's height, what counts is that the three
            // agree.
            if (g.rowsChanged) {
                EXPECT_EQ(c.reported >= 0, chosen >= 0) << c.reported;
            } else {
                EXPECT_EQ(c.reported, chosen);
            }
            EXPECT_EQ(c.command->isEnabled(), chosen >= 0);
            if (chosen >= 0) {
                EXPECT_TRUE(c.list->selectionModel()->isSelected(c.list->model()->index(chosen, 0)));
            }
        }
    }
}

// Where Qt moves the selection by itself, the move is taken back: no row is chosen, none is
// selected, the button is off, and a command that removes the chosen row, given twice, removes one.
TEST(ListChoice, QtsOwnMovesOfTheSelectionChooseNothing) {
    const struct {
        const char* name;
        std::function<void(QAbstractItemView*)> move;
    } moves[] = {
        {"the chosen row removed", [](QAbstractItemView* l) { l->model()->removeRow(3); }},
        {"the chosen row and the one after it removed",
         [](QAbstractItemView* l) { l->model()->removeRows(3, 2); }},
        {"the list cleared",
         [](QAbstractItemView* l) {
             if (auto* tree = qobject_cast<QTreeWidget*>(l))
                 tree->clear();
             else
                 static_cast<QListWidget*>(l)->clear();
         }},
    };
    for (const bool tree : {false, true}) {
        for (const auto& m : moves) {
            SCOPED_TRACE(std::string(m.name) + (tree ? " (tree)" : " (list)"));
            ChoiceList c(tree);
            ASSERT_TRUE(c.exposed);
            ClickListRow(c.list, 3);
            ASSERT_EQ(c.reported, 3);
            c.reported = -2;
            m.move(c.list);
            QCoreApplication::processEvents();
            EXPECT_EQ(ListChoice::ChosenRow(c.list), -1);
            EXPECT_EQ(c.reported, -1);
            EXPECT_FALSE(c.command->isEnabled());
            EXPECT_TRUE(c.list->selectionModel()->selectedIndexes().isEmpty());
        }
    }

    // A command that removes the chosen row, given twice in a row.
    ChoiceList c(false, 5);
    ASSERT_TRUE(c.exposed);
    QObject::connect(c.command, &QPushButton::clicked, c.list, [&c] {
        if (const int row = ListChoice::ChosenRow(c.list); row >= 0)
            c.list->model()->removeRow(row);
    });
    ClickListRow(c.list, 1);
    c.command->click();
    c.command->click();
    EXPECT_EQ(c.list->model()->rowCount(), 4);
    EXPECT_EQ(static_cast<QListWidget*>(c.list)->item(1)->text(), "row 2");
    // The row Qt made current in its place is where the member stands: the first arrow chooses it.
    PressInList(c.list, Qt::Key_Down);
    EXPECT_EQ(ListChoice::ChosenRow(c.list), 1);
    EXPECT_TRUE(c.command->isEnabled());
    // Once he has chosen there, it is his row like any other: taken away by Ctrl+click, the next
    // arrow moves on from it as Qt's arrows do.
    ClickListRow(c.list, 1, Qt::ControlModifier);
    ASSERT_EQ(ListChoice::ChosenRow(c.list), -1);
    PressInList(c.list, Qt::Key_Up);
    EXPECT_EQ(ListChoice::ChosenRow(c.list), 0);

    // A model reset leaves nothing chosen either.
    QWidget window;
    QStringListModel model(QStringList{"a", "b", "c"});
    auto* view = new QListView(&window);
    view->setModel(&model);
    auto* command = new QPushButton("Act", &window);
    ListChoice::EnableWhileChosen(view, {command});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ClickListRow(view, 1);
    ASSERT_TRUE(command->isEnabled());
    model.setStringList({"x", "y", "z"});
    EXPECT_EQ(ListChoice::ChosenRow(view), -1);
    EXPECT_FALSE(command->isEnabled());
}

// Those told of a change of the selection before the list's choice is held ask it while Qt still
// moves the selection for a removal: the row Qt selects in place of the chosen one is none of the
// member's, then as afterwards.
TEST(ListChoice, WhileRowsGoTheRowQtSelectsIsChosenForNobody) {
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "list");
        QWidget window;
        QAbstractItemView* list = nullptr;
        if (tree) {
            auto* t = new QTreeWidget(&window);
            for (int row = 0; row < 5; ++row)
                t->addTopLevelItem(new QTreeWidgetItem(QStringList{QString("row %1").arg(row)}));
            list = t;
        } else {
            auto* l = new QListWidget(&window);
            for (int row = 0; row < 5; ++row)
                l->addItem(QString("row %1").arg(row));
            list = l;
        }
        QList<int> seen;
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                         [&seen, list] { seen << ListChoice::ChosenRow(list); });
        QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list,
                         [&seen, list] { seen << ListChoice::ChosenRow(list); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ClickListRow(list, 2);
        ASSERT_EQ(ListChoice::ChosenRow(list), 2);
        seen.clear();
        list->model()->removeRow(2);
        QCoreApplication::processEvents();
        ASSERT_FALSE(seen.isEmpty());
        for (const int row : seen)
            EXPECT_EQ(row, -1);
        EXPECT_EQ(ListChoice::ChosenRow(list), -1);
    }
}

// A list reached by Tab has no current row, and the first key chooses the row a member expects:
// Space, an arrow, Home and Page Up the first, End and Page Down the last, also in a list of one row.
TEST(ListChoice, TheKeyboardChoosesWhereNoRowIsChosen) {
    const struct {
        const char* name;
        int rows;
        Qt::Key key;
        int chosen;
    } cases[] = {
        {"one row, Home", 1, Qt::Key_Home, 0},
        {"one row, End", 1, Qt::Key_End, 0},
        {"one row, Down", 1, Qt::Key_Down, 0},
        {"one row, Up", 1, Qt::Key_Up, 0},
        {"one row, Space", 1, Qt::Key_Space, 0},
        {"five rows, Down", 5, Qt::Key_Down, 0},
        {"five rows, Up", 5, Qt::Key_Up, 0},
        {"five rows, End", 5, Qt::Key_End, 4},
        {"five rows, Home", 5, Qt::Key_Home, 0},
        {"five rows, Space", 5, Qt::Key_Space, 0},
        {"five rows, Page down", 5, Qt::Key_PageDown, 4},
    };
    for (const bool tree : {false, true}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (tree ? " (tree)" : " (list)"));
            ChoiceList c(tree, k.rows);
            ASSERT_TRUE(c.exposed);
            c.command->setFocus();
            QTest::keyClick(c.command, Qt::Key_Backtab);
            QCoreApplication::processEvents();
            ASSERT_TRUE(c.list->hasFocus());
            ASSERT_FALSE(c.list->currentIndex().isValid());
            ASSERT_FALSE(c.command->isEnabled());
            QTest::keyClick(c.list, k.key);
            QCoreApplication::processEvents();
            EXPECT_EQ(ListChoice::ChosenRow(c.list), k.chosen);
            EXPECT_EQ(c.reported, k.chosen);
            EXPECT_TRUE(c.command->isEnabled());
            // The next arrow moves on as usual.
            PressInList(c.list, Qt::Key_Up);
            EXPECT_EQ(ListChoice::ChosenRow(c.list), std::max(k.chosen - 1, 0));
        }
    }

    // A row made current by the program and not chosen: Home on it, the first row, chooses it.
    ChoiceList c(false, 3);
    ASSERT_TRUE(c.exposed);
    c.list->selectionModel()->setCurrentIndex(c.list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(ListChoice::ChosenRow(c.list), -1);
    PressInList(c.list, Qt::Key_Home);
    EXPECT_EQ(ListChoice::ChosenRow(c.list), 0);
    EXPECT_TRUE(c.command->isEnabled());
}

// In a list of several choices, Ctrl with an arrow key moves the current row alone: the row chosen
// stays chosen while it stays selected, and its commands stay on.
TEST(ListChoice, AMoveOfTheCurrentRowAloneKeepsTheChoice) {
    ChoiceList c(true, 6);
    ASSERT_TRUE(c.exposed);
    c.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ClickListRow(c.list, 2);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End}) {
        PressInList(c.list, key, Qt::ControlModifier);
        EXPECT_EQ(ListChoice::ChosenRow(c.list), 2);
        EXPECT_EQ(c.reported, 2);
        EXPECT_TRUE(c.command->isEnabled());
    }
    EXPECT_EQ(c.list->currentIndex().row(), 5);
    // Ctrl+Space on the current row chooses it, beside the row chosen before.
    PressInList(c.list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(ListChoice::ChosenRow(c.list), 5);
    EXPECT_EQ(c.reported, 5);
    // A Ctrl+click that takes the chosen row's choice away leaves none chosen.
    ClickListRow(c.list, 5, Qt::ControlModifier);
    EXPECT_EQ(ListChoice::ChosenRow(c.list), -1);
    EXPECT_FALSE(c.command->isEnabled());
}

} // namespace
