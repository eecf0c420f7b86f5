#pragma once

#include "common/DialogBase.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class DownloadDialogsWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Decides to whom the questions of a send go: all members, the member's teams ticked in the
// tree, or one member by his id. OK writes the choice into the request's "header/restrictions"
// and answers the send through `SendQuestionsNow`; the tick of every team is kept as its
// "selected" flag in the teams document, so that the next send starts with the same teams.
class SelectTrevaGroup : public DialogBase {
    Q_OBJECT

public:
    SelectTrevaGroup(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent = nullptr);

    // The send_questions request, set before the dialog is shown; OK only adds to its header.
    QDomDocument DOMRequest;

    QGroupBox* Frame_Options;
    QRadioButton* OptionButton_AllMembers;
    QRadioButton* OptionButton_SelectedGroups;
    QRadioButton* OptionButton_Individual;
    QLineEdit* TextBox_Individual;
    QLabel* Label_AvailableGroups;
    QTreeWidget* TreeView_Groups;
    QPushButton* CommandButton_DisplayDetails;
    QPushButton* CommandButton_OK;
    QPushButton* CommandButton_Cancel;
    QPushButton* CommandButton_Help;

    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();
    void CommandButton_DisplayDetails_Click();
    void TextBox_Individual_AfterUpdate();
    void ChangeLang(int& language) override;

    // The path of a tree node's team element below the teams body ("my_teams/team.2/team.1").
    static QString NodePath(const QTreeWidgetItem* node);

public slots:
    // The close box and Esc answer the send as Cancel does.
    void reject() override;

private:
    void UserForm_Initialize();
    void FillGroupsTree();
    QTreeWidgetItem* AddChild(QTreeWidgetItem* mother, const QString& name, bool selected,
                              const QString& path, bool bold, const QColor& color);
    void SetCheckedNodes();
    void SetOptionButtons();
    void SetAllNodesNotBold();
    void SetNodesBold();
    void TreeView_Groups_NodeCheck(QTreeWidgetItem* node);
    void SetSubNodes(QTreeWidgetItem* mother, Qt::CheckState checked);
    void SetMotherNode(QTreeWidgetItem* node, Qt::CheckState checked);

    DownloadDialogsWindow* m_window;
    // The nodes in the order they were added (their numbers, from 1, less one).
    QList<QTreeWidgetItem*> m_nodes;
    // The sum of the first-level teams' sizes, shown on the root.
    qint64 m_total = 0;
    // The tree is being changed by the dialog itself: ticks are not the member's.
    bool m_changingTree = false;
};
