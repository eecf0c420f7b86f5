/*
 * Gives the question dialogs a main window made of real widgets: two history lists, a set of
 * caption labels and three buttons, each under a fixed object name and each a child of the window,
 * so they are deleted with it. The same object serves as the presentation fake and the
 * question-dialog window, and it returns no dialog host. The archive bodies, the question to
 * answer and the count of Answer clicks live in public fields that tests set or read. fill
 * prepares a history list's rows and selection before a dialog reads it.
 */
#pragma once

#include "dialogs/QuestionDialogsWindow.h"
#include "tests/presentation/PresentationFakes.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// The main window as the question dialogs see it: the presentation's fake with the two history
// lists, the captions the dialogs copy and the bodies of the member's own archives.
class FakeQuestionDialogsWindow : public FakeMainWindow, public QuestionDialogsWindow {
public:
    FakeQuestionDialogsWindow() {
        // Both lists get six columns and multi-selection, so fill can select several rows in
        // either.
        for (QTreeWidget** list : {&myQuestions, &myAnswers}) {
            *list = new QTreeWidget(this);
            (*list)->setColumnCount(6);
            (*list)->setSelectionMode(QAbstractItemView::MultiSelection);
        }
        myQuestions->setObjectName("ListBox_MyQuestions");
        myAnswers->setObjectName("ListBox_MyAnswers");
        const std::pair<const char*, const char*> captions[] = {
            {"Label_TermAsked", "Term asked:"},
            {"Label_Languages", "Languages:"},
            {"Label_Context", "Context:"},
            {"Label_Field", "Field:"},
            {"Label_SpecificFields", "Specific field:"},
            {"Label_Level", "Level:"},
            {"Label_ExplanationLang", "Explanation in:"},
            {"Label_TermAsked2", "Term"},
            {"Label_SourceLang2", "From"},
            {"Label_TargetLang2", "To"},
            {"Label_Graded", "Graded"},
            {"Label_NoOfAnswers", "Answers"},
            {"Label_MyAnswer", "My answer"},
            {"Label_Grade", "Grade"},
            {"Label_SourceLangAnswer", "From"},
            {"Label_TargetLangAnswer", "To"},
            {"Label_TermAsked3", "Term"},
        };
        // Each label takes its caption from the table and its object name from the first entry.
        for (const auto& [name, text] : captions) {
            auto* label = new QLabel(QString::fromUtf8(text), this);
            label->setObjectName(QLatin1String(name));
        }
        for (const auto& [name, text] :
             {std::pair{"CommandButton_Close", "Close"}, std::pair{"CommandButton_Help", "Help"},
              std::pair{"CommandButton_ViewSelectedMyQues", "Details"}}) {
            auto* button = new QPushButton(QString::fromUtf8(text), this);
            button->setObjectName(QLatin1String(name));
        }
    }

    // Returns this object itself through its FakeMainWindow base.
    PresentationWindow& Presentation() override { return *this; }
    DialogHost* Host() override { return nullptr; }
    QDomElement MyQuestionsNode() const override { return myQuestionsBody; }
    QDomElement MyAnswersNode() const override { return myAnswersBody; }
    // Counts the calls, so a test can check that a dialog triggered Answer without the real
    // handler running.
    void CommandButton_Answer_Click() override { ++answerClicks; }
    QDomElement QuestionToAnswer() const override { return questionToAnswer; }

    // Fills a history list with one row per id (column 5) and selects the rows given.
    static void fill(QTreeWidget* list, const QStringList& ids, const QList<int>& selected) {
        // Clearing first makes the list hold only the given ids, one row each, in the given order.
        list->clear();
        for (const QString& id : ids)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{"t", "", "", "", "", id}));
        // Each selected index must name a row just added.
        for (int row : selected)
            list->topLevelItem(row)->setSelected(true);
        // The first selected row becomes the current item. NoUpdate moves the current item without
        // changing the selection, and an empty selection leaves the current item as clear() left
        // it.
        if (!selected.isEmpty())
            list->setCurrentItem(list->topLevelItem(selected.first()), 0, QItemSelectionModel::NoUpdate);
    }

    QTreeWidget* myQuestions = nullptr;
    QTreeWidget* myAnswers = nullptr;
    QDomElement myQuestionsBody;
    QDomElement myAnswersBody;
    int answerClicks = 0;
    QDomElement questionToAnswer;
};
