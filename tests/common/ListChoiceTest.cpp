#include "common/ListChoice.h"

#include "tests/support/ListClicks.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A list of single choice as the dialogs have them, with a button offered only while a row is
// chosen, and what the list reported as chosen last.
struct ChoiceList {
    explicit ChoiceList(bool tree) {
        window.resize(300, 400);
        if (tree) {
            auto* t = new QTreeWidget(&window);
            t->setHeaderHidden(true);
            t->setRootIsDecorated(false);
            for (int row = 0; row < 30; ++row)
                t->addTopLevelItem(new QTreeWidgetItem(QStringList{QString("row %1").arg(row)}));
            list = t;
        } else {
            auto* l = new QListWidget(&window);
            for (int row = 0; row < 30; ++row)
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
        // A list of single choice chooses the row that takes the place of its chosen row.
        {"the chosen row removed",
         [](QAbstractItemView* l) {
             l->model()->removeRow(3);
             QCoreApplication::processEvents();
         },
         3, true},
        {"the chosen row's choice taken away, and the row removed",
         [](QAbstractItemView* l) {
             ClickListRow(l, 3, Qt::ControlModifier);
             l->model()->removeRow(3);
             QCoreApplication::processEvents();
         },
         3, true},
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

} // namespace
