/*
 * A dialog standing in for a question window. It creates every named control the question and
 * answer fillers look up by name, stacked in 22-pixel steps, and wires the two list widgets to
 * handlers that show the chosen answer or review. Before changing a list's row, a test sets
 * Question, AnswerNodes, VoteNodes and the two language fields, which the handlers index by row.
 * text() and shown() read a control back by object name.
 */
#pragma once

#include "presentation/AnswerLists.h"
#include "presentation/PresentationWindow.h"
#include "presentation/QuestionRendering.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

// A question window as the details dialogs build theirs: every control the question and
// answer fillers address by name, placed by geometry, and the two list handlers that show the
// chosen answer and review. Controls named in `leaveOut` are not built.
class AnswerWindowForm : public QDialog {
public:
    explicit AnswerWindowForm(PresentationWindow& main, const QStringList& leaveOut = {}) : m_main(main) {
        resize(700, 600);
        int y = 0;
        // The name is set before leaveOut is checked. A left-out control is deleted and null is
        // returned, so callers must check the result. Only kept controls take a 22-pixel slot.
        auto add = [&]<typename T>(T* control, const char* name) -> T* {
            control->setObjectName(QLatin1String(name));
            if (leaveOut.contains(QLatin1String(name))) {
                delete control;
                return nullptr;
            }
            control->setParent(this);
            control->setGeometry(10, y, 300, 20);
            y += 22;
            return control;
        };
        for (const char* name :
             {"TextBox_Asker", "TextBox_TimeAsked", "TextBox_Term", "TextBox_SourceLang",
              "TextBox_TargetLang", "TextBox_ExplanationLang", "TextBox_Field", "TextBox_SpecificFields",
              "TextBox_Level", "TextBox_GlossaryEntry", "TextBox_Answerer", "TextBox_TimeAnswer",
              "TextBox_Answer", "TextBox_References1", "TextBox_References2", "TextBox_User",
              "TextBox_Glossary"})
            add(new QLineEdit, name);
        for (const char* name :
             {"TextBox_Context", "TextBox_Info", "TextBox_Explanation", "TextBox_Grade", "TextBox_Comment"})
            add(new QPlainTextEdit, name);
        for (const char* name : {"Label_Asker", "Label_GlossaryEntry", "Label_Field", "Label_SpecificFields",
                                 "Label_ExplanationLang", "Label_Level"})
            add(new QLabel, name);
        for (const char* name :
             {"CommandButton_ViewAsker", "CommandButton_AskerHistory", "CommandButton_SendInfo",
              "CommandButton_RequestInfo", "CommandButton_ViewAnswerer", "CommandButton_ViewCommentator",
              "CommandButton_SendAddendum", "CommandButton_SendReview", "CommandButton_SendRebuttal",
              "CommandButton_GradeThisAnswer"})
            add(new QPushButton, name);
        add(new QProgressBar, "ProgressBar_Confidence");
        // Looked up by name because add returns null when the bar is left out.
        if (auto* bar = findChild<QProgressBar*>("ProgressBar_Confidence"))
            bar->setRange(0, 5);
        answers = add(new QListWidget, "ListBox_Answers");
        votes = add(new QListWidget, "ListBox_Votes");
        // Left-out lists get no connection, since add returned null for them.
        if (answers)
            connect(answers, &QListWidget::currentRowChanged, this, &AnswerWindowForm::ListBox_Answers_Click);
        if (votes)
            connect(votes, &QListWidget::currentRowChanged, this, &AnswerWindowForm::ListBox_Votes_Click);
    }

    // Tries a line edit, then a plain text edit, then a button under the name. Labels, progress
    // bars, lists and missing controls give an empty string.
    QString text(const char* name) const {
        if (auto* line = findChild<QLineEdit*>(name))
            return line->text();
        if (auto* plain = findChild<QPlainTextEdit*>(name))
            return plain->toPlainText();
        if (auto* button = findChild<QPushButton*>(name))
            return button->text();
        return {};
    }
    bool shown(const char* name) const {
        const QWidget* control = findChild<QWidget*>(name);
        // A missing control counts as not shown. isHidden reflects only explicit hiding, so a
        // control can count as shown while the dialog itself is not visible.
        return control && !control->isHidden();
    }

    void ListBox_Answers_Click(int row) {
        // currentRowChanged sends -1 when the selection is cleared, and rows beyond the node lists
        // are ignored too.
        if (row < 0 || row >= AnswerNodes.size())
            return;
        // The chosen answer is stored in Members first, and Members' active answer is what
        // ShowAnswerDetails is given.
        Members.ActiveAnswerNode = AnswerNodes[row];
        Miscelleanous::ShowAnswerDetails(m_main, this, Question, Members.ActiveAnswerNode,
                                         Members.ActiveVoteNode, VoteNodes, Members.VotesNode, SourceLang,
                                         TargetLang);
    }
    void ListBox_Votes_Click(int row) {
        if (row < 0 || row >= VoteNodes.size())
            return;
        // The chosen review is stored in Members before ShowVoteDetails is called with it.
        Members.ActiveVoteNode = VoteNodes[row];
        Miscelleanous::ShowVoteDetails(this, Members.ActiveVoteNode, SourceLang, TargetLang);
    }

    QDomElement Question;
    QList<QDomElement> AnswerNodes;
    QList<QDomElement> VoteNodes;
    // Holds the active answer, active vote and votes node that the two handlers pass on.
    Miscelleanous::AnswerWindowMembers Members;
    QString SourceLang, TargetLang;
    QListWidget* answers = nullptr;
    QListWidget* votes = nullptr;

private:
    PresentationWindow& m_main;
};
