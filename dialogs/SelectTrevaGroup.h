#pragma once

#include "common/DialogBase.h"

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>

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

    // The element a tree node stands for ("my_teams" for the root); null for no node. A node
    // holds its element itself: a path of element names would find another team where names
    // repeat or hold a ".".
    QDomElement NodeTeam(const QTreeWidgetItem* node) const;

    // After OK: one line for each ticked team that was left out, with the reason, for the log of
    // the send.
    QStringList TeamsNotAddressed;

public slots:
    // The close box and Esc answer the send as Cancel does.
    void reject() override;

private:
    void UserForm_Initialize();
    void FillGroupsTree();
    QTreeWidgetItem* AddChild(QTreeWidgetItem* mother, const QString& name, bool selected,
                              const QDomElement& team, bool bold, const QColor& color);
    void SetCheckedNodes();
    void SetOptionButtons();
    void SetAllNodesNotBold();
    void SetNodesBold();
    void TreeView_Groups_NodeCheck(QTreeWidgetItem* node);
    void SetSubNodes(QTreeWidgetItem* mother, Qt::CheckState checked);
    void SetMotherNode(QTreeWidgetItem* node, Qt::CheckState checked);

    DownloadDialogsWindow* m_window;
    // The nodes in the order they were added (their numbers, from 1, less one), and the team
    // element of each.
    QList<QTreeWidgetItem*> m_nodes;
    QList<QDomElement> m_teams;
    // The sum of the first-level teams' sizes, shown on the root.
    qint64 m_total = 0;
    // The tree is being changed by the dialog itself: ticks are not the member's.
    bool m_changingTree = false;
};
