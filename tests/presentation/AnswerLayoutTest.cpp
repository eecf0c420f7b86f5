/*
 * Tests the answer-detail layout in two forms. AnswerDetailLayout returns a list of steps, each
 * setting one property of a named control, and ArrangeAnswerDetailControls applies that layout to
 * real widgets. Positions and heights are in points, kept on each widget through NamedControls.
 * The expected numbers are design values at scale 1, less the room a glossary entry takes.
 */
#include "presentation/AnswerLayout.h"

#include "presentation/NamedControls.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/TrevaTest.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Miscelleanous;

// The last value given to a control's property by the steps.
std::optional<double> Points(const QList<LayoutStep>& steps, const QString& control, LayoutStep::Kind kind) {
    // Later steps override earlier ones, so the value kept is the one the control ends with.
    // nullopt means no step touched that property.
    std::optional<double> value;
    for (const LayoutStep& step : steps)
        if (step.Control == control && step.Property == kind)
            value = step.Points;
    return value;
}

class AnswerLayoutTest : public TrevaTest {};

TEST_F(AnswerLayoutTest, MainWindowAtDesignHeightWithoutEntry) {
    // With no glossary entry nothing shifts, so each number is its design value and the frame
    // starts at the given top of 12.
    const QList<LayoutStep> steps = AnswerDetailLayout("", 12, 30, 1, true);
    EXPECT_EQ(*Points(steps, "Frame_Answer", LayoutStep::Top), 12);
    EXPECT_EQ(*Points(steps, "Frame_Answer", LayoutStep::Height), 255);
    EXPECT_DOUBLE_EQ(*Points(steps, "ListBox_Answers", LayoutStep::Height), 246.8);
    EXPECT_EQ(*Points(steps, "TextBox_Explanation", LayoutStep::Height), 74);
    EXPECT_EQ(*Points(steps, "ProgressBar_Confidence", LayoutStep::Top), 114);
    for (const char* button : {"CommandButton_SendReview", "CommandButton_SendRebuttal",
                               "CommandButton_GradeThisAnswer", "CommandButton_SendAddendum"})
        EXPECT_EQ(*Points(steps, button, LayoutStep::Top), 159) << button;
    EXPECT_EQ(*Points(steps, "ListBox_Votes", LayoutStep::Top), 186);
    EXPECT_EQ(*Points(steps, "TextBox_Grade", LayoutStep::Top), 234);
    EXPECT_EQ(*Points(steps, "Label_Grade", LayoutStep::Top), 236);
    EXPECT_EQ(*Points(steps, "Label_Confidence", LayoutStep::Top), 112);
    // The first step writes the glossary text, here empty, and a later step hides the glossary
    // frame.
    ASSERT_EQ(steps[0].Property, LayoutStep::Text);
    EXPECT_EQ(steps[0].Value, "");
    const auto hidden = std::find_if(steps.begin(), steps.end(), [](const LayoutStep& step) {
        return step.Control == "Frame_Glossary" && step.Property == LayoutStep::Visible;
    });
    ASSERT_NE(hidden, steps.end());
    EXPECT_FALSE(hidden->Shown);
}

TEST_F(AnswerLayoutTest, GlossaryEntryMovesTheFrameDownAndKeepsTheControlsInPlace) {
    // An entry shifts the layout by 34. The frame's top goes from 12 to 46 and its height from 255
    // to 221, and each control inside moves up or shrinks by the same 34, for example the
    // explanation box from 74 to 40.
    const QList<LayoutStep> steps = AnswerDetailLayout("a  >  b", 12, 30, 1, true); // g = 34
    EXPECT_EQ(*Points(steps, "Frame_Answer", LayoutStep::Top), 46);
    EXPECT_EQ(*Points(steps, "Frame_Answer", LayoutStep::Height), 221);
    EXPECT_NEAR(*Points(steps, "ListBox_Answers", LayoutStep::Height), 212.8, 1e-9);
    EXPECT_EQ(*Points(steps, "TextBox_Explanation", LayoutStep::Height), 40);
    EXPECT_EQ(*Points(steps, "ProgressBar_Confidence", LayoutStep::Top), 80);
    EXPECT_EQ(*Points(steps, "Label_PeerReviews", LayoutStep::Top), 188 - 34);
    EXPECT_EQ(steps[0].Value, "a  >  b");
}

TEST_F(AnswerLayoutTest, ScaledWindowAndTheDialogColumn) {
    // At scale 1.5 the design values are scaled first and the glossary room, 36 here, is taken off
    // afterwards: 255 × 1.5 − 36 = 346.5.
    const QList<LayoutStep> scaled = AnswerDetailLayout("x", 0, 30, 1.5, true); // g = 30 + 6
    EXPECT_DOUBLE_EQ(*Points(scaled, "Frame_Answer", LayoutStep::Height), 255 * 1.5 - 36);
    EXPECT_DOUBLE_EQ(*Points(scaled, "ProgressBar_Confidence", LayoutStep::Top), 114 * 1.5 - 36);
    EXPECT_DOUBLE_EQ(*Points(scaled, "Label_Grade", LayoutStep::Top), 236 * 1.5 - 36);

    // The dialog form (last argument false) has its own design numbers, 252 and 195. It has no
    // answers list, so no step sets that height.
    const QList<LayoutStep> dialog = AnswerDetailLayout("", 0, 30, 1, false);
    EXPECT_EQ(*Points(dialog, "Frame_Answer", LayoutStep::Height), 252);
    EXPECT_EQ(*Points(dialog, "CommandButton_SendRebuttal", LayoutStep::Top), 195);
    EXPECT_FALSE(Points(dialog, "ListBox_Answers", LayoutStep::Height).has_value());
}

// The answering page's classic view: a glossary frame with the answer frame below it.
class ClassicViewTest : public AnswerLayoutTest {
protected:
    void SetUp() override {
        AnswerLayoutTest::SetUp();
        // Only the controls the layout reads are built, each at a design top and height in points.
        main.resize(800, 700);
        glossaryFrame = add<QFrame>(&main, "Frame_Glossary", 20, 30);
        add<QLineEdit>(glossaryFrame, "TextBox_Glossary", 2, 20);
        answerFrame = add<QFrame>(&main, "Frame_Answer", 20, 255);
        add<QListWidget>(&main, "ListBox_Answers", 20, 246.8);
        for (const char* name :
             {"TextBox_Explanation", "TextBox_References1", "TextBox_Comment", "TextBox_Grade"})
            add<QLineEdit>(answerFrame, name, 0, 15);
        add<QProgressBar>(answerFrame, "ProgressBar_Confidence", 0, 10);
        add<QPushButton>(answerFrame, "CommandButton_SendReview", 0, 20);
    }
    template <typename T> T* add(QWidget* parent, const char* name, double top, double height) {
        auto* control = new T(parent);
        control->setObjectName(name);
        control->setGeometry(10, 0, 100, 10);
        NamedControls::SetTopPoints(control, top);
        NamedControls::SetHeightPoints(control, height);
        return control;
    }
    void arrange(const QString& glossary) {
        // The layout is applied with the window's answer controls and its current scale.
        ArrangeAnswerDetailControls(glossary, main.ClassicAnswerControls(), main.WindowScale(), true, true);
    }
    double top(const char* name) { return NamedControls::TopPoints(main.findChild<QWidget*>(name)); }
    double height(const char* name) { return NamedControls::HeightPoints(main.findChild<QWidget*>(name)); }

    FakeMainWindow main;
    QFrame* glossaryFrame = nullptr;
    QFrame* answerFrame = nullptr;
};

TEST_F(ClassicViewTest, MainWindowSkipsWhatItLacks) {
    arrange("heart  >  Herz");
    EXPECT_FALSE(glossaryFrame->isHidden());
    EXPECT_EQ(main.findChild<QLineEdit*>("TextBox_Glossary")->text(), "heart  >  Herz");
    // Within 0.8 points, the frame moves from 20 to 54, and every dependent control shrinks or
    // rises by 34, for example the grade box from 234 to 200.
    EXPECT_NEAR(top("Frame_Answer"), 20 + 34, 0.8);
    EXPECT_NEAR(height("Frame_Answer"), 221, 0.8);
    EXPECT_NEAR(height("ListBox_Answers"), 212.8, 0.8);
    EXPECT_NEAR(height("TextBox_Explanation"), 40, 0.8);
    EXPECT_NEAR(top("ProgressBar_Confidence"), 80, 0.8);
    EXPECT_NEAR(top("TextBox_Grade"), 200, 0.8);

    // The next question without an entry puts everything back, at the window's new scale.
    main.scale = 1.5;
    // The second pass restores design values times the new scale, not the values left by the first
    // pass: 159 × 1.5 = 238.5 for the review button.
    arrange("");
    EXPECT_TRUE(glossaryFrame->isHidden());
    EXPECT_NEAR(top("Frame_Answer"), 20, 0.8);
    EXPECT_NEAR(height("Frame_Answer"), 255 * 1.5, 0.8);
    EXPECT_NEAR(top("CommandButton_SendReview"), 159 * 1.5, 0.8);
}

TEST_F(ClassicViewTest, AControlOfTheSameNameThatWasNotHandedInStaysWhereItIs) {
    // Another page's column head shares the name of the answer view's grade label.
    auto* head = add<QLabel>(&main, "Label_Grade", 4, 12);
    AnswerDetailControls controls = main.ClassicAnswerControls();
    controls.remove("Label_Grade");
    for (const QString glossary : {"heart  >  Herz", ""}) {
        // With Label_Grade taken out of the controls, both an entry and no entry leave the head at
        // 4, while the grade box still gets its layout position.
        ArrangeAnswerDetailControls(glossary, controls, 1, true, true);
        EXPECT_NEAR(NamedControls::TopPoints(head), 4, 0.8) << glossary.toStdString();
    }
    EXPECT_NEAR(top("TextBox_Grade"), 234, 0.8);
    // Handed in, the same label is the layout's and follows its box.
    ArrangeAnswerDetailControls("", main.ClassicAnswerControls(), 1, true, true);
    // Handed in with the full set, the same widget is moved to 236, two points below the grade box
    // at 234.
    EXPECT_NEAR(NamedControls::TopPoints(head), 236, 0.8);
}

TEST_F(ClassicViewTest, SmallerWindowStopsAtItsFirstMissingControl) {
    QWidget dialog;
    auto* frame = add<QFrame>(&dialog, "Frame_Glossary", 20, 30);
    frame->setVisible(false);
    auto* box = add<QLineEdit>(&dialog, "TextBox_Glossary", 2, 20);
    auto* answers = add<QFrame>(&dialog, "Frame_Answer", 20, 100);
    // The controls are collected from the dialog's named children. The glossary frame and box are
    // still handled although most answer controls are absent.
    ArrangeAnswerDetailControls("a  >  b", AnswerDetailControlsOf(&dialog), 1, false, false);
    EXPECT_EQ(box->text(), "a  >  b");
    EXPECT_FALSE(frame->isHidden());
    // No explanation box: nothing after it changes.
    EXPECT_NEAR(NamedControls::HeightPoints(answers), 100, 0.8);
}

} // namespace
