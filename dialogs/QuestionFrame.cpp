/*
 * Builds the read-only question frame that the answer and information dialogs share. The
 * constructor first makes the Frame_Details group box inside the dialog, then makes every other
 * control inside that box, and lays them out on an eight-row grid. QuestionCaptionRows pairs the
 * frame and its labels with their caption keys in the "Dialog_MorvTreva" group, so the dialog can
 * caption them in the interface language. Nothing here fills the boxes: the dialog does that, or
 * the presentation does by finding the controls by name.
 */
#include "dialogs/QuestionFrame.h"

#include "common/NamedControl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Frame_Details must exist before the other controls, because they are all made inside it. This
// holds because the header declares the members in this same order, and initialisers run in
// declaration order, not in the order they are written.
QuestionFrame::QuestionFrame(QWidget* dialog)
    : Frame_Details(NamedControl<QGroupBox>(dialog, "Frame_Details")),
      Label_Asker(NamedControl<QLabel>(Frame_Details, "Label_Asker")),
      TextBox_Asker(NamedControl<QLineEdit>(Frame_Details, "TextBox_Asker")),
      CommandButton_ViewAsker(NamedControl<QPushButton>(Frame_Details, "CommandButton_ViewAsker")),
      CommandButton_AskerHistory(NamedControl<QPushButton>(Frame_Details, "CommandButton_AskerHistory")),
      TextBox_TimeAsked(NamedControl<QLineEdit>(Frame_Details, "TextBox_TimeAsked")),
      Label_Term(NamedControl<QLabel>(Frame_Details, "Label_Term")),
      TextBox_Term(NamedControl<QLineEdit>(Frame_Details, "TextBox_Term")),
      Label_Context(NamedControl<QLabel>(Frame_Details, "Label_Context")),
      TextBox_Context(NamedControl<QPlainTextEdit>(Frame_Details, "TextBox_Context")),
      Label_Languages(NamedControl<QLabel>(Frame_Details, "Label_Languages")),
      TextBox_SourceLang(NamedControl<QLineEdit>(Frame_Details, "TextBox_SourceLang")),
      Label_gt(NamedControl<QLabel>(Frame_Details, "Label_gt")),
      TextBox_TargetLang(NamedControl<QLineEdit>(Frame_Details, "TextBox_TargetLang")),
      Label_Field(NamedControl<QLabel>(Frame_Details, "Label_Field")),
      TextBox_Field(NamedControl<QLineEdit>(Frame_Details, "TextBox_Field")),
      Label_SpecificFields(NamedControl<QLabel>(Frame_Details, "Label_SpecificFields")),
      TextBox_SpecificFields(NamedControl<QLineEdit>(Frame_Details, "TextBox_SpecificFields")),
      Label_Level(NamedControl<QLabel>(Frame_Details, "Label_Level")),
      TextBox_Level(NamedControl<QLineEdit>(Frame_Details, "TextBox_Level")),
      Label_ExplanationLang(NamedControl<QLabel>(Frame_Details, "Label_ExplanationLang")),
      TextBox_ExplanationLang(NamedControl<QLineEdit>(Frame_Details, "TextBox_ExplanationLang")) {
    // The context box is a QPlainTextEdit, so it cannot join this QLineEdit list and is set
    // read-only on its own below.
    for (QLineEdit* box :
         {TextBox_Asker, TextBox_TimeAsked, TextBox_Term, TextBox_SourceLang, TextBox_TargetLang,
          TextBox_Field, TextBox_SpecificFields, TextBox_Level, TextBox_ExplanationLang})
        box->setReadOnly(true);
    TextBox_Context->setReadOnly(true);
    // At 140 pixels the time asked stays readable even when the first row is crowded by the
    // asker's buttons.
    TextBox_TimeAsked->setMinimumWidth(140);
    // Long labels would otherwise squeeze the asker's name to its first letters.
    TextBox_Asker->setMinimumWidth(120);
    // The asker's name is the caption of the button that shows his profile: a long one would
    // widen the dialog past the screen.
    CommandButton_ViewAsker->setMaximumWidth(150);
    // Tab moves to the next control instead of putting a tab into the read-only context, so
    // keyboard focus is not caught in the box.
    TextBox_Context->setTabChangesFocus(true);
    Label_gt->setText(QStringLiteral(">"));

    // The grid has five columns. Column 0 holds the labels. Row 0 splits columns 1 to 4 among the
    // asker box, the view and history buttons and the time, and every later value spans all four,
    // so each is as wide as the asker row.
    auto* details = new QGridLayout(Frame_Details);
    details->addWidget(Label_Asker, 0, 0);
    details->addWidget(TextBox_Asker, 0, 1);
    details->addWidget(CommandButton_ViewAsker, 0, 2);
    details->addWidget(CommandButton_AskerHistory, 0, 3);
    details->addWidget(TextBox_TimeAsked, 0, 4);
    details->addWidget(Label_Term, 1, 0);
    details->addWidget(TextBox_Term, 1, 1, 1, 4);
    // Top alignment keeps the label beside the first line of the multi-line context box, not
    // centred on its height.
    details->addWidget(Label_Context, 2, 0, Qt::AlignTop);
    details->addWidget(TextBox_Context, 2, 1, 1, 4);
    // The two language boxes and the ">" between them share row 3 through a nested horizontal
    // layout, which the grid spreads over columns 1 to 4.
    auto* languages = new QHBoxLayout;
    languages->addWidget(TextBox_SourceLang);
    languages->addWidget(Label_gt);
    languages->addWidget(TextBox_TargetLang);
    details->addWidget(Label_Languages, 3, 0);
    details->addLayout(languages, 3, 1, 1, 4);
    details->addWidget(Label_Field, 4, 0);
    details->addWidget(TextBox_Field, 4, 1, 1, 4);
    details->addWidget(Label_SpecificFields, 5, 0);
    details->addWidget(TextBox_SpecificFields, 5, 1, 1, 4);
    details->addWidget(Label_Level, 6, 0);
    details->addWidget(TextBox_Level, 6, 1, 1, 4);
    details->addWidget(Label_ExplanationLang, 7, 0);
    details->addWidget(TextBox_ExplanationLang, 7, 1, 1, 4);
}

// Each row gives a control, its caption group and its key. The history button takes the shared
// "Button_History" key, and the level and explanation-language labels take keys named unlike the
// controls. The asker's view button and the value boxes get no row, so their texts are left as
// they are.
QList<CaptionRow> QuestionFrame::QuestionCaptionRows() const {
    const QString group = QStringLiteral("Dialog_MorvTreva");
    return {
        {Frame_Details, group, QStringLiteral("Frame_Question")},
        {Label_Asker, group, QStringLiteral("Label_Asker")},
        {CommandButton_AskerHistory, group, QStringLiteral("Button_History")},
        {Label_Term, group, QStringLiteral("Label_Term")},
        {Label_Languages, group, QStringLiteral("Label_Languages")},
        {Label_Context, group, QStringLiteral("Label_Context")},
        {Label_Field, group, QStringLiteral("Label_Field")},
        {Label_SpecificFields, group, QStringLiteral("Label_SpecificFields")},
        {Label_Level, group, QStringLiteral("Label_LevelOfDifficulty")},
        {Label_ExplanationLang, group, QStringLiteral("Label_PreferredLang")},
    };
}
