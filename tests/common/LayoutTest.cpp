/*
 * Tests the Miscelleanous helpers that work on Qt forms placed by fixed geometry. FormControls
 * lists a form's named child widgets in a depth-first walk. StoreControlPositions records the
 * form's size and each control's design geometry and column widths in a LayoutTable, and
 * ResizeControlsProportionally later applies that table to the form's current size, so the table
 * must be recorded while the form is at design size. Further tests cover font sizing by kind of
 * control, fitting rows of buttons, adding progress rows from a pattern, and validating numeric
 * input, whose message boxes ModalAnswer answers. The last tests check focusing text controls,
 * moving the mouse and finding windows by title.
 */
#include "common/Miscelleanous.h"
#include "common/Mouse.h"
#include "common/TextElements.h"
#include "common/Window.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

class LayoutTest : public TrevaTest {};

// Creates a child of type T with an object name and geometry; the name matters because
// FormControls skips unnamed widgets.
template <typename T> T* add(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// A form laid out by geometry, as designed.
struct DesignedForm {
    QDialog form;
    QLineEdit* term;
    QTreeWidget* results;
    QComboBox* language;
    QPushButton* ok;
    QGroupBox* frame;
    QLineEdit* inner;
    QWidget* panel;

    DesignedForm() {
        form.resize(400, 300);
        term = add<QLineEdit>(&form, "TextBox_Term", {10, 10, 200, 24});
        results = add<QTreeWidget>(&form, "ListBox_Results", {10, 40, 300, 150});
        results->setColumnCount(3);
        // With stretching off, the last column keeps its 30 px instead of filling the rest of the
        // view, so all three widths are recorded as given.
        results->header()->setStretchLastSection(false);
        results->header()->resizeSection(0, 100);
        results->header()->resizeSection(1, 50);
        results->header()->resizeSection(2, 30);
        language = add<QComboBox>(&form, "ComboBox_Lang", {220, 10, 120, 24});
        ok = add<QPushButton>(&form, "CommandButton_OK", {310, 260, 80, 30});
        add<QLabel>(&form, "Label_Term", {10, 200, 60, 17});
        frame = add<QGroupBox>(&form, "Frame_Options", {200, 195, 190, 60});
        // The inner box's coordinates are relative to the group box.
        inner = add<QLineEdit>(frame, "TextBox_Inner", {5, 20, 100, 24});
        add<QLabel>(&form, "", {0, 0, 5, 5}); // unnamed: not a control
        // Widgets placed by a layout manager are not the form's to place.
        panel = add<QWidget>(&form, "Panel_Buttons", {10, 260, 200, 30});
        auto* row = new QHBoxLayout(panel);
        auto* managed = new QPushButton("Managed", panel);
        managed->setObjectName("CommandButton_Managed");
        row->addWidget(managed);
    }
};

TEST_F(LayoutTest, ControlsAreTheNamedWidgetsOfTheForm) {
    DesignedForm d;
    QStringList names;
    for (QWidget* control : Miscelleanous::FormControls(&d.form))
        names.append(control->objectName());
    // Children follow their parent in creation order: TextBox_Inner comes right after
    // Frame_Options, and the button placed by the layout is still listed.
    EXPECT_EQ(names, QStringList({"TextBox_Term", "ListBox_Results", "ComboBox_Lang", "CommandButton_OK",
                                  "Label_Term", "Frame_Options", "TextBox_Inner", "Panel_Buttons",
                                  "CommandButton_Managed"}));
}

TEST_F(LayoutTest, APageControlsControlsAreItsPagesAndWhatLiesOnThemNotItsTabRow) {
    QDialog form;
    form.resize(200, 150);
    auto* pages = add<QTabWidget>(&form, "MultiPage_Pages", {0, 0, 200, 150});
    for (const char* name : {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"}) {
        auto* page = new QWidget(pages);
        page->setObjectName(name);
        pages->addTab(page, QString(name) + " page with a long caption");
    }
    add<QLineEdit>(pages->widget(0), "TextBox_OnPage", {5, 5, 100, 20});
    // The form is shown, so the tab row is laid out with its long captions; none of its own inner
    // widgets may turn up among the names.
    form.show();
    QStringList names;
    for (QWidget* control : Miscelleanous::FormControls(&form))
        names.append(control->objectName());
    // Sorted, because only the set of controls is checked here, not their order.
    names.sort();
    EXPECT_EQ(names, QStringList({"Fifth", "First", "Fourth", "MultiPage_Pages", "Second", "Sixth",
                                  "TextBox_OnPage", "Third"}));
}

TEST_F(LayoutTest, ControlsRescaleFromTheirDesignGeometry) {
    DesignedForm d;
    LayoutTable table;
    Miscelleanous::StoreControlPositions(&d.form, table);
    // The button under the panel's layout manager is the layout's to place.
    QList<QWidget*> controls = Miscelleanous::FormControls(&d.form);
    // The layout-managed button is the last control; removing it leaves exactly the controls that
    // get entries, and entry 0 holds the form itself.
    ASSERT_EQ(controls.takeLast()->objectName(), "CommandButton_Managed");
    ASSERT_EQ(table.size(), controls.size() + 1);
    EXPECT_EQ(table[0].Width, 400);
    EXPECT_EQ(table[0].Height, 300);
    // Entry 2 is the tree, the second control, and its column widths are stored as text; the text
    // box at entry 1 has none.
    EXPECT_EQ(table[2].ColumnWidths, "100 px;50 px;30 px");
    EXPECT_TRUE(table[1].ColumnWidths.isEmpty());
    QList<QRect> design;
    for (QWidget* control : controls)
        design.append(control->geometry());

    // A control added after the recording has no entry and stays where it is.
    auto* late = add<QLineEdit>(&d.form, "TextBox_Late", {1, 2, 30, 20});

    // Doubling both sides of the form must double every coordinate and size: the OK button at
    // (310, 260, 80, 30) goes to (620, 520, 160, 60).
    d.form.resize(800, 600);
    Miscelleanous::ResizeControlsProportionally(&d.form, table);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect& r = design[i];
        EXPECT_EQ(controls[i]->geometry(), QRect(r.x() * 2, r.y() * 2, r.width() * 2, r.height() * 2))
            << qPrintable(controls[i]->objectName());
    }
    // Column widths scale by the same factor: 100, 50 and 30 become 200, 100 and 60.
    EXPECT_EQ(d.results->header()->sectionSize(0), 200);
    EXPECT_EQ(d.results->header()->sectionSize(1), 100);
    EXPECT_EQ(d.results->header()->sectionSize(2), 60);
    EXPECT_EQ(late->geometry(), QRect(1, 2, 30, 20));

    // Odd ratios leave no rounding behind: back at design size, all is as designed.
    for (const QSize size : {QSize(613, 457), QSize(301, 211), QSize(400, 300)}) {
        // Each resize starts from the recorded design rather than the current geometry, so ratios
        // such as 613/400 leave no rounding error behind.
        d.form.resize(size);
        Miscelleanous::ResizeControlsProportionally(&d.form, table);
    }
    for (qsizetype i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), design[i]) << qPrintable(controls[i]->objectName());
    EXPECT_EQ(d.results->header()->sectionSize(0), 100);
    EXPECT_EQ(d.results->header()->sectionSize(2), 30);
}

TEST_F(LayoutTest, SwitchingPagesBeforeARescaleKeepsEachControlItsOwnEntry) {
    QWidget form;
    form.resize(400, 300);
    auto* pages = add<QTabWidget>(&form, "MultiPage_Pages", {0, 0, 400, 300});
    QList<QLineEdit*> boxes;
    for (int page = 0; page < 3; ++page) {
        auto* widget = new QWidget;
        widget->setObjectName(QString("Page%1").arg(page));
        pages->addTab(widget, widget->objectName());
        boxes << add<QLineEdit>(widget, qPrintable(QString("TextBox_%1").arg(page)),
                                {10 + 50 * page, 20 + 30 * page, 40, 20});
    }
    LayoutTable table;
    Miscelleanous::StoreControlPositions(&form, table);
    // Showing another page raises it among its siblings.
    pages->setCurrentIndex(2);
    pages->setCurrentIndex(1);
    form.resize(800, 600);
    Miscelleanous::ResizeControlsProportionally(&form, table);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(boxes[page]->geometry(), QRect(20 + 100 * page, 40 + 60 * page, 80, 40)) << page;
}

TEST_F(LayoutTest, AZeroRatioKeepsTheDesignInThatDirection) {
    DesignedForm d;
    LayoutTable table;
    Miscelleanous::StoreControlPositions(&d.form, table);
    // A recorded height of 0 gives no vertical ratio, so y and height keep their design values
    // while x and width still scale by 800/400 = 2.
    table[0].Height = 0; // as if recorded from a window without height
    d.form.resize(800, 450);
    Miscelleanous::ResizeControlsProportionally(&d.form, table);
    // The term box at (10, 10, 200, 24) becomes (20, 10, 400, 24): only the horizontal values
    // double.
    EXPECT_EQ(d.term->geometry(), QRect(20, 10, 400, 24));
    EXPECT_EQ(d.ok->geometry(), QRect(620, 260, 160, 30));

    LayoutTable empty;
    // An empty table holds no entry for the form or any control, so geometry stays as the previous
    // resize left it.
    Miscelleanous::ResizeControlsProportionally(&d.form, empty); // nothing recorded: nothing moves
    EXPECT_EQ(d.term->geometry(), QRect(20, 10, 400, 24));
}

TEST_F(LayoutTest, FontSizesFollowKindAndHeight) {
    QDialog form;
    const int dpi = form.logicalDpiY();
    // The height in pixels of 20 points at the form's DPI, rounded up: at 96 dpi this is
    // ceil(26.67) = 27 px.
    const int twentyPoints = qCeil(20.0 * dpi / 72); // just over 20 points high
    auto* lowText = add<QLineEdit>(&form, "TextBox_Low", {0, 0, 100, twentyPoints});
    auto* tallText = add<QTextEdit>(&form, "TextBox_Tall", {0, 40, 100, 200});
    // About 6 points high (8 px at 96 dpi), too low for any text, so its font must stay unchanged.
    auto* tinyText = add<QLineEdit>(&form, "TextBox_Tiny", {0, 250, 100, qFloor(6.0 * dpi / 72)});
    auto* fontCombo = add<QComboBox>(&form, "ComboBox_FontSizeTextBoxes", {0, 260, 100, 100});
    auto* hint = add<QLabel>(&form, "Label_TextBoxHint", {0, 370, 100, 100});
    auto* list = add<QTreeWidget>(&form, "ListBox_Results", {110, 0, 100, 200});
    auto* button = add<QPushButton>(&form, "CommandButton_OK", {220, 0, 80, twentyPoints});
    auto* panel = add<QWidget>(&form, "Panel_Search", {0, 480, 300, 100});
    auto* managedText = new QLineEdit(panel);
    managedText->setObjectName("TextBox_Managed");
    (new QHBoxLayout(panel))->addWidget(managedText);
    panel->setFixedHeight(100);
    // A fixed height of 60 gives the layout-managed box room, so it takes the full requested size.
    managedText->setFixedHeight(60);
    const int tinyBefore = tinyText->font().pointSize();
    const int hintBefore = hint->font().pointSize();
    const int comboBefore = fontCombo->font().pointSize();

    Miscelleanous::SetTextBoxFontSize(16, &form);
    // A box just over 20 points high gets 14 rather than the requested 16, while the tall box gets
    // the full 16.
    EXPECT_EQ(lowText->font().pointSize(), 14);
    EXPECT_EQ(tallText->font().pointSize(), 16);
    EXPECT_EQ(managedText->font().pointSize(), 16);      // placed by a layout, still a text box
    EXPECT_EQ(tinyText->font().pointSize(), tinyBefore); // no room for any text: kept
    // This combo box and this label are left alone by the text-box setting; the combo box changes
    // only with the list setting below.
    EXPECT_EQ(fontCombo->font().pointSize(), comboBefore);
    EXPECT_EQ(hint->font().pointSize(), hintBefore);

    Miscelleanous::SetListBoxFontSize(11, &form);
    EXPECT_EQ(list->font().pointSize(), 11);
    EXPECT_EQ(fontCombo->font().pointSize(), 11);
    EXPECT_EQ(lowText->font().pointSize(), 14);

    Miscelleanous::SetCommandButtonFontSize(12, &form);
    // The button is only as high as the low text box, so a request for 12 gives 11, while a
    // request for 10 fits as asked.
    EXPECT_EQ(button->font().pointSize(), 11);
    Miscelleanous::SetCommandButtonFontSize(10, &form);
    EXPECT_EQ(button->font().pointSize(), 10);
}

// A row of buttons lays its shown buttons over its whole room by the lengths of their captions,
// hidden ones giving their room; where the captions cannot fit, the row's type gets smaller, as far
// as they need. Each caption is whole inside its button's frame, the buttons apart and in the row.
TEST_F(LayoutTest, AButtonRowGivesEachShownCaptionItsWholeWidth) {
    QWidget form;
    form.resize(600, 100);
    QFont font = form.font();
    font.setPointSize(10);
    const struct {
        const char* name;
        QStringList captions;
        QList<bool> shown;
        int room;
        bool smaller; // the type must shrink
    } cases[] = {
        {"roomy", {"Send", "Begutachtung senden", "Nachtrag senden"}, {true, true, true}, 500, false},
        {"one hidden gives room",
         {"Diese Antwort bewerten", "Erwiderung senden", "Nachtrag"},
         {true, false, true},
         0,
         false},
        {"too narrow",
         {"Diese Antwort bewerten", "Erwiderung senden", "Nachtrag senden"},
         {true, true, true},
         0,
         true},
    };
    for (const auto& c : cases) {
        QList<QPushButton*> buttons;
        QList<QWidget*> row;
        for (qsizetype i = 0; i < c.captions.size(); ++i) {
            // The starting geometry is a placeholder 48 px wide; FitRow must set each button's
            // final place and width.
            buttons << add<QPushButton>(&form, "CommandButton_Row", {int(i) * 50, 20, 48, 24});
            buttons.last()->setText(c.captions[i]);
            buttons.last()->setFont(font);
            buttons.last()->setVisible(c.shown[i]);
            row << buttons.last();
        }
        // Without a room given, the row is as wide as the shown captions need at the type given,
        // less a fifth.
        int room = c.room;
        if (room == 0) {
            const QFontMetrics metrics(font);
            for (qsizetype i = 0; i < c.captions.size(); ++i)
                if (c.shown[i])
                    room += metrics.horizontalAdvance(c.captions[i]) + 10;
            room = c.smaller ? room * 4 / 5 : room;
        }
        const int left = 20, gap = 3;
        Miscelleanous::FitRow(row, left, left + room, gap, font);
        const QPushButton* before = nullptr;
        for (QPushButton* button : buttons) {
            const std::string where = std::string(c.name) + ", " + button->text().toStdString();
            // The shrink applies to every button of the row, hidden ones included, and happens
            // only in the case that needs it.
            EXPECT_EQ(button->font().pointSizeF() < font.pointSizeF(), c.smaller) << where;
            // The type never goes below 6 points.
            EXPECT_GE(button->font().pointSizeF(), 6) << where;
            if (button->isHidden())
                continue;
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            // The caption plus the frame on both sides must fit inside the button's width.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 2 * frame, button->width())
                << where;
            EXPECT_EQ(button->y(), 20) << where;
            // right() is the last pixel inside a rectangle, so the next button starts gap pixels
            // after right() + 1.
            const int expectedLeft = before == nullptr ? left : before->geometry().right() + 1 + gap;
            EXPECT_EQ(button->x(), expectedLeft) << where;
            before = button;
        }
        ASSERT_NE(before, nullptr);
        // The last shown button must end exactly at the room's right edge, so the whole room is
        // used.
        EXPECT_EQ(before->geometry().right() + 1, left + room) << c.name;
        // The buttons are deleted so the next case starts with a fresh row under the same reused
        // name.
        qDeleteAll(buttons);
    }
}

TEST_F(LayoutTest, ProgressRowsAreAddedBelowThePattern) {
    QDialog form;
    form.resize(320, 60);
    auto* pattern = add<QProgressBar>(&form, "ProgressBar1", {10, 20, 200, 16});
    pattern->setRange(0, 100);
    pattern->setValue(40);
    add<QLabel>(&form, "Label_Progress", {220, 20, 80, 16});

    // The number gives the new bar's name, ProgressBar2 or ProgressBar3, and the text gives its
    // label's caption.
    QProgressBar* second = Miscelleanous::AddProgressBar(&form, 2, "glossary");
    QProgressBar* third = Miscelleanous::AddProgressBar(&form, 3, "google");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(second, form.findChild<QProgressBar*>("ProgressBar2"));
    EXPECT_EQ(third, form.findChild<QProgressBar*>("ProgressBar3"));
    // Rows are spaced by more than a bar's height, so added bars never overlap.
    const int step = second->y() - pattern->y();
    EXPECT_GT(step, pattern->height());
    // Row n sits (n - 1) steps below the pattern, with the pattern's size and x.
    EXPECT_EQ(third->geometry(), pattern->geometry().translated(0, 2 * step));
    // A new bar starts at 0 and keeps the pattern's maximum of 100, not its current value of 40.
    EXPECT_EQ(second->value(), 0);
    EXPECT_EQ(second->maximum(), 100);
    // The form grows by one step for each added row.
    EXPECT_EQ(form.height(), 60 + 2 * step);

    auto* label2 = form.findChild<QLabel*>("Label2");
    auto* label3 = form.findChild<QLabel*>("Label3");
    ASSERT_NE(label2, nullptr);
    ASSERT_NE(label3, nullptr);
    EXPECT_EQ(label2->text(), "Glossary:");
    EXPECT_EQ(label3->text(), "Google:");
    // Labels follow the pattern label's geometry in the same way, and their captions are the text
    // given, capitalized and followed by a colon.
    EXPECT_EQ(label3->geometry(), QRect(220, 20 + 2 * step, 80, 16));

    QDialog withoutPattern;
    // Without a ProgressBar1 to copy, nothing is added and the result is null.
    EXPECT_EQ(Miscelleanous::AddProgressBar(&withoutPattern, 2, "glossary"), nullptr);
}

TEST_F(LayoutTest, NumericInputIsCorrectedWithTheMessagesOfTheTextTable) {
    QDialog form;
    auto* box = add<QLineEdit>(&form, "TextBox_TimeOut", {0, 0, 80, 24});
    const QString invalid =
        "The value entered is not valid. The value must be bigger than 1, and smaller than "
        "999.\n\nThe default value 60 will be set.";
    const QString small =
        "The value entered is very small.\n\nIt is recommended to choose a value bigger than 30.";
    const QString errorTitle = TextElements::GetMsgBoxTitle(TextElements::TitleError, 0);
    const struct {
        const char* typed;
        const char* expected;
        QString message;
    } cases[] = {
        {"abc", "60", invalid}, {"", "60", invalid},   {"0", "1", {}},         {"12abc", "12", small},
        {"5000", "999", {}},    {"45", "45", {}},      {"45.5", "46", {}},     {"44.5", "44", {}},
        {"1,000", "999", {}},   {" 7 0 x", "70", {}},  {"-3", "1", {}},        {"99999999999", "999", {}},
        {"2e2 kB", "200", {}},  {"3.7.1", "4", small}, {"nan", "60", invalid}, {"-inf", "60", invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(c.typed);
        // ModalAnswer answers any message box with Ok and records its text and title; answered()
        // stays false when no box opened.
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_EQ(Miscelleanous::ValidateNumericInput(box, 1, 999, 60, 30, ""), c.expected);
        EXPECT_EQ(box->text(), c.expected);
        EXPECT_EQ(answer.answered(), !c.message.isEmpty());
        if (answer.answered()) {
            EXPECT_EQ(answer.text(), c.message);
            EXPECT_EQ(answer.title(), errorTitle);
        }
    }
}

TEST_F(LayoutTest, YearsWithoutUpperBoundAreWrittenBackAsNumbers) {
    QLineEdit box;
    box.setObjectName("TextBox_FromYear");
    const struct {
        const char* typed;
        const char* expected;
        bool message;
    } cases[] = {
        {"2024x", "2024", false}, {"1980", "1990", false}, {"2100", "2100", false}, {"x", "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box.setText(c.typed);
        ModalAnswer answer(QMessageBox::Ok);
        // A maximum of 0 means no upper bound. 1980 is raised silently to the minimum of 1990, and
        // text with no number gives the default 0 with a message.
        EXPECT_EQ(Miscelleanous::ValidateNumericInput(&box, 1990, 0, 0, 0, ""), c.expected);
        EXPECT_EQ(answer.answered(), c.message);
    }

    box.setText("50");
    // The suffix is appended to the text written back into the box.
    EXPECT_EQ(Miscelleanous::ValidateNumericInput(&box, 1, 100, 20, 0, " %"), "50 %");
    // The user's locale reads the number; a half goes to the even neighbour.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    box.setText("12,5");
    // Under the German locale "12,5" reads as 12.5, which goes to the even neighbour 12.
    EXPECT_EQ(Miscelleanous::ValidateNumericInput(&box, 1, 100, 20, 0, ""), "12");
}

TEST_F(LayoutTest, FocusAndScrollToTopShowsTheBeginningOfATextControl) {
    QDialog form;
    form.resize(300, 200);
    auto* view = add<QTextEdit>(&form, "TextBox_Context", {0, 0, 200, 80});
    auto* empty = add<QLineEdit>(&form, "TextBox_Empty", {0, 100, 200, 24});
    auto* other = add<QLineEdit>(&form, "TextBox_Other", {0, 130, 200, 24});
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QString("line %1").arg(i));
    view->setPlainText(lines.join('\n'));
    form.show();
    // The form is made active so that setFocus really moves focusWidget.
    QApplication::setActiveWindow(&form);
    other->setFocus();
    view->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    // The view must start scrolled away from the top, or the later check would prove nothing.
    ASSERT_GT(view->verticalScrollBar()->value(), 0);

    Miscelleanous::FocusAndScrollToTop(empty, &form);
    // An empty text control is skipped: focus stays where it was.
    EXPECT_EQ(form.focusWidget(), other);

    // A control with text gets focus, and its cursor and scroll bar go back to the start.
    Miscelleanous::FocusAndScrollToTop(view, &form);
    QApplication::processEvents();
    EXPECT_EQ(form.focusWidget(), view);
    EXPECT_EQ(view->textCursor().position(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST_F(LayoutTest, MouseMovesToTheCentreOfTheControl) {
    QDialog form;
    form.resize(300, 200);
    auto* ok = add<QPushButton>(&form, "CommandButton_OK", {200, 150, 80, 30});
    form.show();
    Mouse::MoveMouseToControl(&form, ok);
    // The centre of an 80×30 button is (40, 15) in its own coordinates, mapped to the screen.
    EXPECT_EQ(QCursor::pos(), ok->mapToGlobal(QPoint(40, 15)));
}

TEST_F(LayoutTest, WindowsAreFoundByAnyPartOfTheirTitle) {
    QWidget first;
    first.setWindowTitle("Treva Alpha - Connecting to the service");
    QWidget second;
    second.setWindowTitle("Second TREVA ALPHA window");
    QWidget hidden;
    hidden.setWindowTitle("Hidden helper window");
    first.show();
    second.show();

    // Matching ignores case and accepts any part of the title.
    EXPECT_EQ(Window::FindWindowByTitle("treva alpha - conn"), &first);
    EXPECT_EQ(Window::FindWindowByTitle("SECOND treva"), &second);
    EXPECT_EQ(Window::FindWindowByTitle("treva ALPHA"), &first); // both match: the earlier window
    // A window that was never shown is still found.
    EXPECT_EQ(Window::FindWindowByTitle("HELPER win"), &hidden);
    EXPECT_EQ(Window::FindWindowByTitle("no window has this title"), nullptr);
    // Called here when there is no entry to remove, and the window titles must stay as they were.
    Window::RemoveSystemMenuEntry(); // nothing to remove, nothing changes
    EXPECT_EQ(first.windowTitle(), "Treva Alpha - Connecting to the service");
}

} // namespace
