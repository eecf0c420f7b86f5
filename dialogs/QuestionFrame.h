#pragma once

#include "common/DialogBase.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The question frame that the answer dialog and the information dialog show above their own
// part: the asker with his profile and history buttons, when he asked, the term and its
// context, the languages, the fields, the level and the language of explanation. Its boxes are
// read-only; the dialog (or the presentation, by the controls' names) fills them.
class QuestionFrame {
public:
    // Builds the frame's controls and their layout inside `dialog`; the dialog places the frame.
    explicit QuestionFrame(QWidget* dialog);

    QGroupBox* Frame_Details;
    QLabel* Label_Asker;
    QLineEdit* TextBox_Asker;
    QPushButton* CommandButton_ViewAsker;
    QPushButton* CommandButton_AskerHistory;
    QLineEdit* TextBox_TimeAsked;
    QLabel* Label_Term;
    QLineEdit* TextBox_Term;
    QLabel* Label_Context;
    QPlainTextEdit* TextBox_Context;
    QLabel* Label_Languages;
    QLineEdit* TextBox_SourceLang;
    QLabel* Label_gt;
    QLineEdit* TextBox_TargetLang;
    QLabel* Label_Field;
    QLineEdit* TextBox_Field;
    QLabel* Label_SpecificFields;
    QLineEdit* TextBox_SpecificFields;
    QLabel* Label_Level;
    QLineEdit* TextBox_Level;
    QLabel* Label_ExplanationLang;
    QLineEdit* TextBox_ExplanationLang;

    // The frame's captions in the interface language; its labels read as on the main window's
    // asking page.
    QList<CaptionRow> QuestionCaptionRows() const;
};
