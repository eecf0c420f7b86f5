#include "dialogs/SelectTrevaGroup.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/DownloadDialogsWindow.h"
#include "dialogs/MemberId.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ContentViewer.h"
#include "service/AccountCheck.h"
#include "service/QuestionElement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString General = QStringLiteral("General");
constexpr int TickRole = Qt::UserRole;

bool BoolSetting(const char* name, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, General, QString::fromLatin1(name),
                                 QString::fromLatin1(defaultText))
        .toBool();
}

QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QString::fromLatin1(key));
}

// Why OK sends nothing yet; the dialog stays open for the member to mend it.
void TellRefusal(const QString& text) {
    MessageBoxUnicode::MsgBoxW(
        text, MessageBoxUnicode::Exclamation,
        TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
}

void TellNoMemberId(const QString& typed) {
    TellRefusal(OwnText("NoMemberId").replace(QLatin1String("{v1}"), typed));
}

// What the team element says of itself; its child elements are its sub-teams.
QString Attribute(const QDomElement& team, const char* name) {
    return DOM_XML_parser::GetXMLValue(team, QString::fromLatin1(name), DOM_XML_parser::ReadAttributeOnly);
}

// A team's name is the service's text, stored as the reply's header carried it.
QString TeamName(const QDomElement& team) {
    return QuestionElement::ReadText(team, QStringLiteral("name"), QString(), QString());
}

qint64 TeamSize(const QDomElement& team) {
    return Variables::ConvertToType(Attribute(team, "size"), Variables::SettingInteger, "0").toLongLong();
}

// A team as its row names it: its name, a field of the line, and its size.
QString TeamLine(const QDomElement& team) {
    return ShownText::FieldLine(TeamName(team)) + " (" + QString::number(TeamSize(team)) + ")";
}

} // namespace

SelectTrevaGroup::SelectTrevaGroup(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("SelectTrevaGroup"), QStringLiteral("Dialog_SelectTrevaGroup"), host, parent),
      Frame_Options(NamedControl<QGroupBox>(this, "Frame_Options")),
      OptionButton_AllMembers(NamedControl<QRadioButton>(Frame_Options, "OptionButton_AllMembers")),
      OptionButton_SelectedGroups(NamedControl<QRadioButton>(Frame_Options, "OptionButton_SelectedGroups")),
      OptionButton_Individual(NamedControl<QRadioButton>(Frame_Options, "OptionButton_Individual")),
      TextBox_Individual(NamedControl<QLineEdit>(Frame_Options, "TextBox_Individual")),
      Label_AvailableGroups(NamedControl<QLabel>(this, "Label_AvailableGroups")),
      TreeView_Groups(NamedControl<QTreeWidget>(this, "TreeView_Groups")),
      CommandButton_DisplayDetails(NamedControl<QPushButton>(this, "CommandButton_DisplayDetails")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_window(window) {
    TreeView_Groups->setHeaderHidden(true);
    TreeView_Groups->setColumnCount(1);
    TreeView_Groups->setMinimumSize(340, 220);
    TextBox_Individual->setMaximumWidth(110);
    CommandButton_OK->setDefault(true);

    auto* options = new QVBoxLayout(Frame_Options);
    options->addWidget(OptionButton_AllMembers);
    options->addWidget(OptionButton_SelectedGroups);
    auto* individual = new QHBoxLayout;
    individual->addWidget(OptionButton_Individual);
    individual->addWidget(TextBox_Individual);
    individual->addStretch();
    options->addLayout(individual);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_DisplayDetails);
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_Options);
    layout->addWidget(Label_AvailableGroups);
    layout->addWidget(TreeView_Groups, 1);
    layout->addLayout(buttons);

    for (QRadioButton* option :
         {OptionButton_AllMembers, OptionButton_SelectedGroups, OptionButton_Individual})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                SetOptionButtons();
        });
    connect(TreeView_Groups, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
        // The item reports every change of its look too; only a new tick is the member's check.
        const int tick = node->checkState(0);
        if (node->data(0, TickRole).toInt() == tick)
            return;
        node->setData(0, TickRole, tick);
        if (!m_changingTree)
            TreeView_Groups_NodeCheck(node);
    });
    // The details are those of the team chosen in the tree: with none chosen, the button says
    // there are none.
    ListChoice::Keep(TreeView_Groups);
    connect(TextBox_Individual, &QLineEdit::editingFinished, this,
            &SelectTrevaGroup::TextBox_Individual_AfterUpdate);
    connect(CommandButton_DisplayDetails, &QPushButton::clicked, this,
            &SelectTrevaGroup::CommandButton_DisplayDetails_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &SelectTrevaGroup::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &SelectTrevaGroup::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &SelectTrevaGroup::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_SelectGroup")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_DisplayDetails, Group, QStringLiteral("Button_DisplayDetails")},
        {Label_AvailableGroups, Group, QStringLiteral("Label_AvailableGroups")},
        {OptionButton_AllMembers, Group, QStringLiteral("Option_AllMembers")},
        {OptionButton_SelectedGroups, Group, QStringLiteral("Option_SelectedGroups")},
        {OptionButton_Individual, Group, QStringLiteral("Option_Individual")},
    });
    FinishControls();
    UserForm_Initialize();
}

void SelectTrevaGroup::UserForm_Initialize() {
    FillGroupsTree();
    SetCheckedNodes();
    // The last stored option that is set wins, as a group of options allows only one.
    OptionButton_AllMembers->setChecked(BoolSetting("SendToAll", "True"));
    if (BoolSetting("SendToSelected", "False"))
        OptionButton_SelectedGroups->setChecked(true);
    if (BoolSetting("SendToIndividual", "False"))
        OptionButton_Individual->setChecked(true);
    SetOptionButtons();
}

void SelectTrevaGroup::ChangeLang(int& language) {
    DialogBase::ChangeLang(language);
    if (!m_nodes.isEmpty())
        m_nodes.first()->setText(0, TextElements::GetText(language, Group, QStringLiteral("MyTeams")) + " (" +
                                        QString::number(m_total) + ")");
}

QDomElement SelectTrevaGroup::NodeTeam(const QTreeWidgetItem* node) const {
    const qsizetype number = m_nodes.indexOf(node);
    return number < 0 ? QDomElement() : m_teams.at(number);
}

QTreeWidgetItem* SelectTrevaGroup::AddChild(QTreeWidgetItem* mother, const QString& name, bool selected,
                                            const QDomElement& team, bool bold, const QColor& color) {
    auto* node = mother == nullptr ? new QTreeWidgetItem(TreeView_Groups) : new QTreeWidgetItem(mother);
    node->setText(0, name);
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, Qt::Unchecked);
    node->setData(0, TickRole, int(Qt::Unchecked));
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
    node->setForeground(0, color);
    if (selected)
        TreeView_Groups->setCurrentItem(node);
    m_nodes.append(node);
    m_teams.append(team);
    return node;
}

void SelectTrevaGroup::FillGroupsTree() {
    m_changingTree = true;
    TreeView_Groups->clear();
    m_nodes.clear();
    m_teams.clear();
    m_total = 0;
    const QDomElement myTeams = DOM_XML_parser::GetXMLNode(m_window->TeamsBody(), "my_teams");
    if (!myTeams.isNull()) {
        const int language = TextElements::CurrentMenuLanguage();
        QTreeWidgetItem* root = AddChild(nullptr, TextElements::GetText(language, Group, "MyTeams"), false,
                                         myTeams, true, QColor(153, 0, 0));
        const std::function<void(QTreeWidgetItem*, const QDomElement&, int)> addTeams =
            [&](QTreeWidgetItem* mother, const QDomElement& parent, int level) {
                for (QDomElement team = parent.firstChildElement(); !team.isNull();
                     team = team.nextSiblingElement()) {
                    const bool selected = Variables::ConvertToType(Attribute(team, "selected"),
                                                                   Variables::SettingBoolean, "False")
                                              .toBool();
                    QTreeWidgetItem* node =
                        AddChild(mother, TeamLine(team), selected, team, level == 1, QColor(Qt::black));
                    if (level == 1)
                        m_total += TeamSize(team);
                    if (level < 3)
                        addTeams(node, team, level + 1);
                }
            };
        addTeams(root, myTeams, 1);
        root->setText(0, root->text(0) + " (" + QString::number(m_total) + ")");
    }
    TreeView_Groups->expandAll();
    m_changingTree = false;
}

void SelectTrevaGroup::SetCheckedNodes() {
    m_changingTree = true;
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        const bool ticked = AccountCheck::TeamChosen(m_teams.at(i));
        m_nodes.at(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    m_changingTree = false;
}

void SelectTrevaGroup::SetOptionButtons() {
    for (QRadioButton* option :
         {OptionButton_AllMembers, OptionButton_SelectedGroups, OptionButton_Individual}) {
        QFont font = option->font();
        font.setBold(option->isChecked());
        option->setFont(font);
    }
    TreeView_Groups->setEnabled(OptionButton_SelectedGroups->isChecked());
    if (OptionButton_SelectedGroups->isChecked())
        SetNodesBold();
    else
        SetAllNodesNotBold();
    TextBox_Individual->setEnabled(OptionButton_Individual->isChecked());
}

void SelectTrevaGroup::SetAllNodesNotBold() {
    m_changingTree = true;
    for (QTreeWidgetItem* node : m_nodes) {
        QFont font = node->font(0);
        font.setBold(false);
        node->setFont(0, font);
    }
    m_changingTree = false;
}

void SelectTrevaGroup::SetNodesBold() {
    m_changingTree = true;
    for (int i = 0; i < TreeView_Groups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = TreeView_Groups->topLevelItem(i);
        QList<QTreeWidgetItem*> bold{top};
        for (int c = 0; c < top->childCount(); ++c)
            bold << top->child(c);
        for (QTreeWidgetItem* node : bold) {
            QFont font = node->font(0);
            font.setBold(true);
            node->setFont(0, font);
        }
    }
    m_changingTree = false;
}

void SelectTrevaGroup::TreeView_Groups_NodeCheck(QTreeWidgetItem* node) {
    if (TreeView_Groups->currentItem() != node)
        TreeView_Groups->setCurrentItem(node);
    const Qt::CheckState checked = node->checkState(0);
    m_changingTree = true;
    SetSubNodes(node, checked);
    SetMotherNode(node, checked);
    m_changingTree = false;
}

void SelectTrevaGroup::SetSubNodes(QTreeWidgetItem* mother, Qt::CheckState checked) {
    for (int i = 0; i < mother->childCount(); ++i) {
        mother->child(i)->setCheckState(0, checked);
        SetSubNodes(mother->child(i), checked);
    }
}

void SelectTrevaGroup::SetMotherNode(QTreeWidgetItem* node, Qt::CheckState checked) {
    // Clearing a team clears the team above it; ticking never ticks a team above.
    QTreeWidgetItem* mother = node->parent();
    if (checked == Qt::Unchecked && mother != nullptr && mother->checkState(0) == Qt::Checked)
        mother->setCheckState(0, Qt::Unchecked);
}

void SelectTrevaGroup::TextBox_Individual_AfterUpdate() {
    const QString text = TextBox_Individual->text().trimmed();
    const MemberId::Reading member = MemberId::Read(text);
    // Leaving the box says nothing, so that the click that left it (on Cancel, say) is not lost
    // to a message: a number that is no member id stays as typed, for OK to refuse by name.
    if (member.id != 0)
        TextBox_Individual->setText(QString::number(member.id));
    else
        TextBox_Individual->setText(member.isNumber ? text : QString());
}

void SelectTrevaGroup::CommandButton_DisplayDetails_Click() {
    QString text;
    const QTreeWidgetItem* node = TreeView_Groups->itemFromIndex(ListChoice::ChosenIndex(TreeView_Groups));
    const QDomElement team = NodeTeam(node);
    if (!team.isNull()) {
        // The document keeps no order of attributes: the ones that say who the team is come
        // first, the others by name.
        const QStringList first = {"name", "id", "type", "size"};
        QStringList names;
        const QDomNamedNodeMap attributes = team.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.item(i).nodeName();
            if (name.toLower() != QLatin1String("selected"))
                names << name;
        }
        std::sort(names.begin(), names.end(), [&first](const QString& a, const QString& b) {
            const auto rank = [&first](const QString& n) {
                const int r = int(first.indexOf(n.toLower()));
                return r < 0 ? int(first.size()) : r;
            };
            return rank(a) != rank(b) ? rank(a) < rank(b) : a.toLower() < b.toLower();
        });
        // Each value is a field of its line, shown whole: a line break in it writes no line that
        // reads as another value, and its directions end with it.
        for (const QString& name : names)
            text += name.toUpper() + ":  " +
                    ShownText::WholeField(QuestionElement::ReadText(team, name, QString(), QString())) +
                    "\r\n\r\n";
    }
    const int language = TextElements::CurrentMenuLanguage();
    if (!text.isEmpty())
        // Named from the team itself, never from what its row shows.
        Miscelleanous::ShowTextInContentDialog(text, TeamLine(team), Host());
    else
        MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, Group, "NoDetailsAvailable"),
                                   MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

void SelectTrevaGroup::CommandButton_OK_Click() {
    // The choice is kept for the next time; a store that refuses it does not stop the sending.
    const SettingsWrites::Action writes;
    SettingsWrites::Note(
        Variables::SaveSetting(General, "SendToAll", TrueFalse(OptionButton_AllMembers->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(General, "SendToSelected",
                                                TrueFalse(OptionButton_SelectedGroups->isChecked())));
    SettingsWrites::Note(
        Variables::SaveSetting(General, "SendToIndividual", TrueFalse(OptionButton_Individual->isChecked())));

    QDomDocument teams = m_window->TeamsDocument();
    bool anyTicked = false;
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        const bool ticked = m_nodes.at(i)->checkState(0) == Qt::Checked;
        anyTicked = anyTicked || ticked;
        DOM_XML_parser::SetXMLValue(teams, m_teams.at(i), "selected", DOM_XML_parser::WriteAttribute,
                                    ticked ? "1" : "0");
    }
    if (!m_nodes.isEmpty())
        m_window->ArchiveChanged("TrevaGroups.xml");

    TeamsNotAddressed.clear();
    const QDomElement root = DOMRequest.documentElement();
    if (OptionButton_SelectedGroups->isChecked()) {
        if (!anyTicked) {
            TellRefusal(OwnText("NoTeamTicked"));
            return;
        }
        // A name or type the service gave is a field of the log's line: its line breaks and
        // directions end with it.
        const auto logged = [](const QString& field) { return ShownText::FieldLine(field); };
        // Every addressed team is an entry of its own, even where two share a type. A team below
        // an addressed team is addressed through it; every other ticked team is addressed itself,
        // or the log says why it is not.
        QList<QPair<QString, QString>> entries;
        QList<QDomElement> addressed;
        const auto reached = [&addressed, &myTeams = m_teams.first()](const QDomElement& team) {
            for (QDomNode above = team.parentNode(); !above.isNull() && above != myTeams;
                 above = above.parentNode())
                if (addressed.contains(above.toElement()))
                    return true;
            return false;
        };
        for (qsizetype i = 1; i < m_nodes.size(); ++i) {
            if (m_nodes.at(i)->checkState(0) != Qt::Checked)
                continue;
            const QDomElement team = m_teams.at(i);
            if (reached(team))
                continue;
            const QString id = DOM_XML_parser::GetXMLValue(team, "id");
            const QString type = DOM_XML_parser::GetXMLValue(team, "type");
            if (id.isEmpty() || type.isEmpty()) {
                TeamsNotAddressed
                    << OwnText("TeamWithoutId").replace(QLatin1String("{v1}"), logged(TeamName(team)));
                continue;
            }
            // The type names the entry's element: a type that is no plain XML name (blanks,
            // markup, a namespace prefix the request never declares) would break the request or
            // write into it what the service never sent as a team.
            if (!DOM_XML_parser::IsXMLName(type) || type.contains(u':')) {
                TeamsNotAddressed << OwnText("TeamNotAddressed")
                                         .replace(QLatin1String("{v1}"), logged(TeamName(team)))
                                         .replace(QLatin1String("{v2}"), logged(type));
                continue;
            }
            entries.append({type, id});
            addressed.append(team);
        }
        if (entries.isEmpty()) {
            // Restrictions without a team would not send the questions to the teams chosen.
            TellRefusal(OwnText("NoTeamAddressed"));
            return;
        }
        QDomElement restrictions = DOM_XML_parser::CreateXMLPath(DOMRequest, root, "header/restrictions", 1);
        for (const auto& [type, id] : entries) {
            QDomElement entry = DOMRequest.createElement(type);
            entry.setAttribute("id", id);
            restrictions.appendChild(entry);
        }
    } else if (OptionButton_Individual->isChecked()) {
        const QString text = TextBox_Individual->text().trimmed();
        const MemberId::Reading member = MemberId::Read(text);
        if (member.id == 0) {
            // Nobody is addressed: OK says what is missing, and the dialog stays open.
            if (text.isEmpty())
                TellRefusal(OwnText("NoMemberIdEntered"));
            else
                TellNoMemberId(text);
            return;
        }
        const QDomElement restrictions =
            DOM_XML_parser::CreateXMLPath(DOMRequest, root, "header/restrictions", 1);
        DOM_XML_parser::SetXMLValue(DOMRequest, restrictions, "individual/id", DOM_XML_parser::WriteAttribute,
                                    QString::number(member.id));
    }
    m_window->SetSendQuestionsNow(true);
    accept();
}

void SelectTrevaGroup::CommandButton_Cancel_Click() {
    reject();
}

void SelectTrevaGroup::reject() {
    m_window->SetSendQuestionsNow(false);
    DialogBase::reject();
}
