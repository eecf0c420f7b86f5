/*
 * Turns fixed design values into an ordered list of control assignments, then applies that list to
 * named controls. AnswerDetailLayout only computes: from the glossary line, the glossary frame's
 * top and height in points, the scale and the mode, it returns the steps.
 * ArrangeAnswerDetailControls reads the glossary frame's geometry through NamedControls, asks for
 * the steps and applies each to the control of its name. AnswerDetailControlNames lists every name
 * a step uses, so AnswerDetailControlsOf collects exactly the controls the steps can reach.
 */
#include "presentation/AnswerLayout.h"

#include "presentation/NamedControls.h"

#include <QWidget>

namespace Miscelleanous {

namespace {

// Design values in points: the main window's column, then the information dialog's.
struct Design {
    const char* Control;
    LayoutStep::Kind Property;
    double MainWindow;
    double Dialog;
};

// Frame_Answer gets its height from here, but its top comes from the glossary frame's top, not
// from a design value.
const Design FrameHeight{"Frame_Answer", LayoutStep::Height, 255, 252};
const Design AnswersHeight{"ListBox_Answers", LayoutStep::Height, 246.8, 243};
const Design ExplanationHeight{"TextBox_Explanation", LayoutStep::Height, 74, 74};

// The controls placed inside the answer frame, in the order they are placed.
const Design Tops[] = {
    {"ProgressBar_Confidence", LayoutStep::Top, 114, 123},
    {"TextBox_References1", LayoutStep::Top, 124, 135},
    {"TextBox_References2", LayoutStep::Top, 141, 153},
    {"CommandButton_ViewRef1", LayoutStep::Top, 124, 135},
    {"CommandButton_ViewRef2", LayoutStep::Top, 141, 153},
    {"CommandButton_SendReview", LayoutStep::Top, 159, 90},
    {"CommandButton_SendRebuttal", LayoutStep::Top, 159, 195},
    {"CommandButton_GradeThisAnswer", LayoutStep::Top, 159, 90},
    {"CommandButton_SendAddendum", LayoutStep::Top, 159, 90},
    {"ListBox_Votes", LayoutStep::Top, 186, 177},
    {"TextBox_User", LayoutStep::Top, 186, 177},
    {"CommandButton_ViewCommentator", LayoutStep::Top, 186, 177},
    {"CommandButton_VoterHistory", LayoutStep::Top, 186, 177},
    {"TextBox_Comment", LayoutStep::Top, 204, 196.5},
    {"TextBox_Grade", LayoutStep::Top, 234, 228},
};

// The labels follow their controls, 2 points above or below.
struct LabelDesign {
    const char* Control;
    Design Of;
    double Offset;
};
// Each label copies its anchor from Tops by index, so reordering Tops moves the labels too. For
// example, Label_PeerReviews follows Tops[9] (ListBox_Votes, 186 in the main window) and lands at
// 186 + 2 = 188 points before scaling and the shift by g.
const LabelDesign Labels[] = {
    {"Label_Confidence", Tops[0], -2},
    {"Label_References", Tops[1], 2},
    {"Label_PeerReviews", Tops[9], 2},
    {"Label_Grade", Tops[14], 2},
};

} // namespace

QList<LayoutStep> AnswerDetailLayout(const QString& glossaryText, double glossaryFrameTop,
                                     double glossaryFrameHeight, double scale, bool mainWindowMode) {
    const double s = scale;
    // Picks the main window's or the dialog's column by mode, then scales it: SendRebuttal at
    // scale 1.25 is 159 × 1.25 = 198.75 in the main window and 195 × 1.25 = 243.75 in a dialog.
    auto scaled = [&](const Design& design) {
        return (mainWindowMode ? design.MainWindow : design.Dialog) * s;
    };
    auto step = [](const char* control, LayoutStep::Kind kind, double points) {
        LayoutStep result;
        result.Control = QLatin1String(control);
        result.Property = kind;
        result.Points = points;
        return result;
    };
    auto visible = [](const char* control, bool shown) {
        LayoutStep result;
        result.Control = QLatin1String(control);
        result.Property = LayoutStep::Visible;
        result.Shown = shown;
        return result;
    };
    QList<LayoutStep> steps;
    // The text step comes first, so the glossary box's text is set even when a later missing
    // control stops the layout.
    LayoutStep text;
    text.Control = QStringLiteral("TextBox_Glossary");
    text.Property = LayoutStep::Text;
    text.Value = glossaryText;
    steps << text;

    const bool withEntry = !glossaryText.isEmpty();
    // Worked example: a glossary frame 20 points high at scale 1 gives g = 20 + 4 = 24. In the
    // main window SendReview then sits at 159 − 24 = 135 and Frame_Answer becomes 255 − 24 = 231
    // high, starting 24 below the glossary frame's top.
    const double g = withEntry ? glossaryFrameHeight + 4 * s : 0;
    auto placeAll = [&] {
        for (const Design& design : Tops)
            steps << step(design.Control, LayoutStep::Top, scaled(design) - g);
        for (const LabelDesign& label : Labels)
            steps << step(label.Control, LayoutStep::Top, scaled(label.Of) + label.Offset * s - g);
    };
    // The two branches order their steps differently: with an entry the glossary frame is shown
    // and the controls moved before the answer frame shrinks and moves; without one the frame is
    // placed and grown first, and the glossary frame is hidden before the controls are placed.
    if (withEntry) {
        steps << visible("Frame_Glossary", true);
        steps << step(ExplanationHeight.Control, LayoutStep::Height, scaled(ExplanationHeight) - g);
        placeAll();
        steps << step(FrameHeight.Control, LayoutStep::Height, scaled(FrameHeight) - g);
        steps << step(FrameHeight.Control, LayoutStep::Top, glossaryFrameTop + g);
        // The answers list is sized only in main window mode, so AnswersHeight's dialog value
        // (243) never reaches a step.
        if (mainWindowMode)
            steps << step(AnswersHeight.Control, LayoutStep::Height, scaled(AnswersHeight) - g);
    } else {
        steps << step(FrameHeight.Control, LayoutStep::Top, glossaryFrameTop);
        steps << step(FrameHeight.Control, LayoutStep::Height, scaled(FrameHeight));
        if (mainWindowMode)
            steps << step(AnswersHeight.Control, LayoutStep::Height, scaled(AnswersHeight));
        steps << step(ExplanationHeight.Control, LayoutStep::Height, scaled(ExplanationHeight));
        steps << visible("Frame_Glossary", false);
        placeAll();
    }
    return steps;
}

QStringList AnswerDetailControlNames() {
    QStringList names = {QStringLiteral("TextBox_Glossary"), QStringLiteral("Frame_Glossary"),
                         QLatin1String(FrameHeight.Control), QLatin1String(AnswersHeight.Control),
                         QLatin1String(ExplanationHeight.Control)};
    for (const Design& design : Tops)
        names << QLatin1String(design.Control);
    for (const LabelDesign& label : Labels)
        names << QLatin1String(label.Control);
    return names;
}

AnswerDetailControls AnswerDetailControlsOf(const QWidget* Dialog) {
    AnswerDetailControls controls;
    // A name the dialog lacks is left out of the hash, so Controls.value returns nullptr for it
    // later.
    for (const QString& name : AnswerDetailControlNames())
        if (QWidget* control = NamedControls::Find(Dialog, name))
            controls.insert(name, control);
    return controls;
}

void ArrangeAnswerDetailControls(const QString& GlossaryText, const AnswerDetailControls& Controls,
                                 double Scale, bool MainWindowMode, bool SkipMissing) {
    QWidget* glossaryFrame = Controls.value(QStringLiteral("Frame_Glossary"));
    // Without SkipMissing, a missing glossary box changes nothing, and a missing glossary frame
    // only sets the text, with no layout.
    if (!SkipMissing) {
        QWidget* glossaryBox = Controls.value(QStringLiteral("TextBox_Glossary"));
        if (glossaryBox == nullptr)
            return;
        if (glossaryFrame == nullptr) {
            NamedControls::SetValue(glossaryBox, GlossaryText);
            return;
        }
    }
    const QList<LayoutStep> steps =
        AnswerDetailLayout(GlossaryText, NamedControls::TopPoints(glossaryFrame),
                           NamedControls::HeightPoints(glossaryFrame), Scale, MainWindowMode);
    for (const LayoutStep& step : steps) {
        QWidget* control = Controls.value(step.Control);
        // Without SkipMissing the loop stops at the first missing control, and the steps already
        // applied stay as they are.
        if (control == nullptr) {
            if (SkipMissing)
                continue;
            return;
        }
        switch (step.Property) {
        case LayoutStep::Text:
            NamedControls::SetValue(control, step.Value);
            break;
        case LayoutStep::Visible:
            control->setVisible(step.Shown);
            break;
        case LayoutStep::Top:
            NamedControls::SetTopPoints(control, step.Points);
            break;
        case LayoutStep::Height:
            NamedControls::SetHeightPoints(control, step.Points);
            break;
        }
    }
}

} // namespace Miscelleanous
