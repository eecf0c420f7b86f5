#include "dialogs/SelectTrevaGroup.h"

#include "common/DOM_XML_parser.h"
#include "common/Help.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "service/AccountCheck.h"
#include "tests/dialogs/ClickIndicator.h"
#include "tests/dialogs/FakeDownloadWindow.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Team 5 ("Legal") with the sub-teams "Patents" (3, with one sub-sub-team) and "Contracts" (3),
// and team 2 ("Engineering"); a fourth level that the dialog does not show.
const QString Teams =
    "<team name='Legal' size='5' id='1' type='team'>"
    "<team name='Patents' size='3' id='11' type='subteam'>"
    "<team name='EPO' size='1' id='111' type='subteam'><team name='Deep' size='1' id='1111'/></team>"
    "</team>"
    "<team name='Contracts' size='3' id='12' type='subteam'/>"
    "</team>"
    "<team name='Engineering' size='2' id='2' type='team' selected='1'/>";

class SelectTrevaGroupTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        window.SetTeams(Teams);
        request = DOM_XML_parser::CreateXMLDocument("treva");
        DOM_XML_parser::CreateXMLPath(request, request.documentElement(), "header/type", 0);
    }

    std::unique_ptr<SelectTrevaGroup> Open() {
        auto dialog = std::make_unique<SelectTrevaGroup>(&window, &window);
        dialog->DOMRequest = request;
        dialog->show();
        return dialog;
    }

    // The tree's nodes in the order they were added.
    static QList<QTreeWidgetItem*> Nodes(QTreeWidget* tree) {
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            nodes << *it;
        return nodes;
    }

    // Ticks or clears a node as the member does: the node made current, then the space bar.
    static void Toggle(QTreeWidget* tree, QTreeWidgetItem* node) {
        tree->setCurrentItem(node);
        QTest::keyClick(tree, Qt::Key_Space);
    }

    static QStringList Ticks(QTreeWidget* tree) {
        QStringList ticks;
        for (QTreeWidgetItem* node : Nodes(tree))
            ticks << (node->checkState(0) == Qt::Checked ? "x" : "-");
        return ticks;
    }

    QDomElement Restrictions() const {
        return DOM_XML_parser::GetXMLNode(request.documentElement(), "header/restrictions");
    }

    QString Selected(const QString& path) const {
        return DOM_XML_parser::GetXMLValue(window.teamsBody, path + "/selected");
    }

    FakeDownloadWindow window;
    QDomDocument request;
};

TEST_F(SelectTrevaGroupTest, TheTreeShowsThreeLevelsOfTeamsWithTheTotalOfTheFirst) {
    auto dialog = Open();
    const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
    QStringList texts;
    for (QTreeWidgetItem* node : nodes)
        texts << node->text(0);
    EXPECT_EQ(texts, QStringList({"My teams (7)", "Legal (5)", "Patents (3)", "EPO (1)", "Contracts (3)",
                                  "Engineering (2)"}));
    EXPECT_EQ(dialog->NodeTeam(nodes[0]).tagName(), "my_teams");
    EXPECT_EQ(dialog->NodeTeam(nodes[5]).attribute("id"), "2");
    EXPECT_EQ(dialog->NodeTeam(nodes[3]).attribute("id"), "111");
    // The stored flag ticks a team and makes the last such team the current node.
    EXPECT_EQ(Ticks(dialog->TreeView_Groups), QStringList({"-", "-", "-", "-", "-", "x"}));
    EXPECT_EQ(dialog->TreeView_Groups->currentItem(), nodes[5]);
    EXPECT_EQ(nodes[0]->foreground(0).color(), QColor(153, 0, 0));
    EXPECT_TRUE(nodes[2]->isExpanded());

    int german = 1;
    dialog->ChangeLang(german);
    EXPECT_EQ(nodes[0]->text(0), "Meine Teams (7)");
    EXPECT_EQ(dialog->windowTitle(), "Adressat bestimmen");
}

// A team's name of a megabyte, as a reply may bring it, shows its first part and "…" before the
// team's size: the row would hold the tree for seconds. Three times the bound first, as above.
TEST_F(SelectTrevaGroupTest, ATeamsNameOfAMegabyteShowsItsFirstPart) {
    for (const qsizetype size : {3 * ShownText::LineBound, qsizetype(1024) * 1024}) {
        SCOPED_TRACE(size);
        const QString name = QString("Recht").repeated(size / 5);
        window.SetTeams("<team name='" + name + "' size='4' id='1' type='team'/>");
        auto dialog = Open();
        const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
        ASSERT_EQ(nodes.size(), 2);
        const QString shown = nodes[1]->text(0);
        // Compared as truths: a failure prints no megabytes.
        ASSERT_TRUE(shown.size() <= ShownText::LineBound + 10) << shown.size();
        EXPECT_TRUE(shown == name.left(ShownText::LineBound) + QChar(0x2026) + " (4)")
            << shown.right(20).toStdString();
    }
}

// The most teams a stored list holds, at its three levels and all chosen: the dialog opens and
// a tick of "My teams" reaches every one at once.
TEST_F(SelectTrevaGroupTest, TheMostTeamsAListHoldsOpenAndTickAtOnce) {
    // Teams of 9 sub-teams of 10 each, a hundred teams for each: 10 of them are 1,000 teams.
    static_assert(10 * (1 + 9 + 9 * 10) == AccountCheck::MaxTeams);
    const auto teams = [](int count) {
        const QString leaf = "<team name='Leaf' size='1' id='3' type='t' selected='1'/>";
        const QString sub =
            "<team name='Sub' size='10' id='2' type='t' selected='1'>" + leaf.repeated(10) + "</team>";
        return ("<team name='Top' size='90' id='1' type='t' selected='1'>" + sub.repeated(9) + "</team>")
            .repeated(count);
    };
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToSelected", "True"));
    // Opening the dialog and ticking "My teams" for eight times the teams costs about eight times
    // as much (CPU time, whatever else the machine does); a tree that grows with the square of its
    // nodes, sixty-four times.
    const auto openingAndTicking = [this, &teams](int count) -> CostWorkMaker {
        return [this, &teams, count]() -> CostWork {
            window.SetTeams(teams(count));
            return [this] {
                auto dialog = Open();
                QCoreApplication::processEvents();
                Toggle(dialog->TreeView_Groups, dialog->TreeView_Groups->topLevelItem(0));
                QCoreApplication::processEvents();
            };
        };
    };
    constexpr double bound = 24.0;
    EXPECT_LT(CostGrowth(openingAndTicking(1), openingAndTicking(8), bound), bound);

    window.SetTeams(teams(10));
    auto dialog = Open();
    QCoreApplication::processEvents();
    const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
    ASSERT_EQ(nodes.size(), AccountCheck::MaxTeams + 1);
    Toggle(dialog->TreeView_Groups, nodes[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(Ticks(dialog->TreeView_Groups), QStringList(nodes.size(), "x"));
}

// A team is ticked by the choice the dialog writes, its attribute "selected" (read in any spelling);
// an element below it is a team, never its choice, whatever it is named.
TEST_F(SelectTrevaGroupTest, OnlyATeamsOwnChoiceTicksIt) {
    window.SetTeams("<team name='A' size='1' id='1' type='team' SELECTED='1'/>"
                    "<team name='B' size='1' id='2' type='team'><selected>1</selected></team>"
                    "<team name='C' size='1' id='3' type='team'><prop type='selected'>1</prop></team>");
    auto dialog = Open();
    EXPECT_EQ(Ticks(dialog->TreeView_Groups), QStringList({"-", "x", "-", "-", "-", "-"}));
}

TEST_F(SelectTrevaGroupTest, TheFirstShowingAddressesAllMembersWithTreeAndIdDisabled) {
    auto dialog = Open();
    EXPECT_TRUE(dialog->OptionButton_AllMembers->isChecked());
    EXPECT_TRUE(dialog->OptionButton_AllMembers->font().bold());
    EXPECT_FALSE(dialog->TreeView_Groups->isEnabled());
    EXPECT_FALSE(dialog->TextBox_Individual->isEnabled());
    for (QTreeWidgetItem* node : Nodes(dialog->TreeView_Groups))
        EXPECT_FALSE(node->font(0).bold()) << node->text(0).toStdString();

    ClickIndicator(dialog->OptionButton_SelectedGroups);
    EXPECT_TRUE(dialog->TreeView_Groups->isEnabled());
    EXPECT_FALSE(dialog->OptionButton_AllMembers->font().bold());
    const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
    EXPECT_TRUE(nodes[0]->font(0).bold());
    EXPECT_TRUE(nodes[1]->font(0).bold());
    EXPECT_FALSE(nodes[2]->font(0).bold());
    EXPECT_TRUE(nodes[5]->font(0).bold());
}

TEST_F(SelectTrevaGroupTest, TicksReachTheTeamsBelowAndClearingATeamClearsOnlyTheOneAbove) {
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToAll", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToSelected", "True"));
    auto dialog = Open();
    QTreeWidget* tree = dialog->TreeView_Groups;
    const QList<QTreeWidgetItem*> nodes = Nodes(tree);

    Toggle(tree, nodes[1]);
    EXPECT_EQ(Ticks(tree), QStringList({"-", "x", "x", "x", "x", "x"}));
    Toggle(tree, nodes[3]);
    EXPECT_EQ(Ticks(tree), QStringList({"-", "x", "-", "-", "x", "x"}));
    // Ticking a team never ticks the one above it.
    Toggle(tree, nodes[3]);
    EXPECT_EQ(Ticks(tree), QStringList({"-", "x", "-", "x", "x", "x"}));
    Toggle(tree, nodes[0]);
    EXPECT_EQ(Ticks(tree), QStringList({"x", "x", "x", "x", "x", "x"}));
}

TEST_F(SelectTrevaGroupTest, TheMemberIdIsTrimmedToAWholeNumberOrEmptied) {
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToAll", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToIndividual", "True"));
    auto dialog = Open();
    ASSERT_TRUE(dialog->TextBox_Individual->isEnabled());
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{" 4711 ", "4711"}, {"12.9", "12"}, {"abc", ""}, {"47x", ""}};
    for (const auto& c : cases) {
        dialog->TextBox_Individual->setText(c.typed);
        emit dialog->TextBox_Individual->editingFinished();
        EXPECT_EQ(dialog->TextBox_Individual->text(), c.kept) << c.typed;
    }
}

// A number the member id cannot be ("1e30" would overflow the whole number it is cut to, and
// send some other id) is said to be none on OK and never sent. Leaving the box tells nothing: the
// number stays as typed, and what is no number at all just empties the box.
TEST_F(SelectTrevaGroupTest, AMemberIdOutOfRangeIsRefusedWithAMessageOnOk) {
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToAll", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToIndividual", "True"));
    auto dialog = Open();
    const struct {
        const char* typed;
        const char* kept;
        bool refused;
    } cases[] = {
        {"1e30", "1e30", true},
        {" -1e30 ", "-1e30", true},
        {"1e400", "1e400", true},
        {"9223372036854775808", "9223372036854775808", true},
        {"1000000000000000", "1000000000000000", true},
        {"-4711", "-4711", true},
        {"0", "0", true},
        {"0.5", "0.5", true},
        {"inf", "inf", true},
        {"nan", "nan", true},
        {"999999999999999", "999999999999999", false},
        {"1e3", "1000", false},
        {"+42", "42", false},
        {"4711.99", "4711", false},
        {"0x10", "", false},
        {"", "", false},
    };
    const QString message =
        TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", "NoMemberId");
    for (const auto& c : cases) {
        dialog->TextBox_Individual->setText(c.typed);
        {
            MessageBoxRecorder leaving;
            emit dialog->TextBox_Individual->editingFinished();
            EXPECT_TRUE(leaving.texts.isEmpty()) << c.typed;
        }
        EXPECT_EQ(dialog->TextBox_Individual->text(), c.kept) << c.typed;
        if (!c.refused)
            continue;
        // OK reads the box itself, and the dialog stays open.
        ModalAnswer told(QMessageBox::Ok);
        dialog->CommandButton_OK_Click();
        EXPECT_TRUE(told.answered()) << c.typed;
        EXPECT_EQ(told.text(), QString(message).replace("{v1}", c.kept)) << c.typed;
        EXPECT_TRUE(dialog->isVisible()) << c.typed;
    }
    EXPECT_EQ(window.sendQuestionsNowCalls, 0);
    EXPECT_TRUE(Restrictions().isNull());
}

// A message on leaving the box would take the click that left it: Cancel must close at once.
TEST_F(SelectTrevaGroupTest, CancelClickedRightAfterTypingANumberThatIsNoIdClosesWithoutAMessage) {
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToAll", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToIndividual", "True"));
    window.sendQuestionsNow = true;
    auto dialog = Open();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->TextBox_Individual->setFocus();
    ASSERT_TRUE(dialog->TextBox_Individual->hasFocus());
    QTest::keyClicks(dialog->TextBox_Individual, "0");

    MessageBoxRecorder boxes;
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(window.sendQuestionsNow);
    EXPECT_TRUE(Restrictions().isNull());
}

// "Individual" without a member id addresses nobody: OK, pressed or by Enter in the box, says that
// the id is missing, sends nothing and leaves the dialog open for the member to type it. Text that
// is no number is emptied as the box is left, and so is missing too.
TEST_F(SelectTrevaGroupTest, OkWithoutAMemberIdSaysThatTheIdIsMissing) {
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        const QString expected =
            ModalAnswer::asShown(TextElements::GetText(language, "Dialog_MorvTreva", "NoMemberIdEntered"));
        ASSERT_NE(expected, "NoMemberIdEntered");
        const struct {
            const char* name;
            const char* typed;
            std::function<void(SelectTrevaGroup&)> press;
        } ways[] = {
            {"OK", "", [](SelectTrevaGroup& d) { QTest::mouseClick(d.CommandButton_OK, Qt::LeftButton); }},
            {"Enter", "", [](SelectTrevaGroup& d) { QTest::keyClick(d.TextBox_Individual, Qt::Key_Return); }},
            {"Enter after a word", "Bea",
             [](SelectTrevaGroup& d) { QTest::keyClick(d.TextBox_Individual, Qt::Key_Return); }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            window.sendQuestionsNowCalls = 0;
            auto dialog = Open();
            QApplication::setActiveWindow(dialog.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
            ClickIndicator(dialog->OptionButton_Individual);
            dialog->TextBox_Individual->setFocus();
            QTest::keyClicks(dialog->TextBox_Individual, way.typed);
            {
                ModalAnswer told([](QWidget* box) {
                    Grab(box, "addressee-no-member-id-told");
                    ModalAnswer::clickButton(box, QMessageBox::Ok);
                });
                way.press(*dialog);
                EXPECT_TRUE(told.answered());
                EXPECT_EQ(told.text(), expected);
            }
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(window.sendQuestionsNowCalls, 0);
            EXPECT_TRUE(Restrictions().isNull());
            Grab(dialog.get(), "addressee-no-member-id");
        }
    }
}

TEST_F(SelectTrevaGroupTest, OneMemberIsAddressedByHisId) {
    auto dialog = Open();
    ClickIndicator(dialog->OptionButton_Individual);
    // An empty id keeps the dialog open, and says so.
    {
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_TRUE(told.answered());
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(window.sendQuestionsNowCalls, 0);

    dialog->TextBox_Individual->setText(" 4711 ");
    emit dialog->TextBox_Individual->editingFinished();
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.sendQuestionsNow);
    ASSERT_FALSE(Restrictions().isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(Restrictions(), "individual/id"), "4711");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "SendToIndividual", "").toString(),
              "True");
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "SendToAll", "").toString(), "False");
}

TEST_F(SelectTrevaGroupTest, EveryTickedTeamIsAnElementOfItsOwnAndTheFlagsAreKept) {
    window.SetTeams(
        "<team name='A' size='4' id='1' type='team'/><team name='B' size='2' id='2' type='team'/>"
        "<team name='C' size='2' id='3' type='group'/><team name='D' size='2' id='4' type='group'/>");
    auto dialog = Open();
    ClickIndicator(dialog->OptionButton_SelectedGroups);
    // Nothing ticked keeps the dialog open, and says so.
    {
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_TRUE(told.answered());
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Restrictions().isNull());

    const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
    Toggle(dialog->TreeView_Groups, nodes[1]);
    Toggle(dialog->TreeView_Groups, nodes[2]);
    Toggle(dialog->TreeView_Groups, nodes[3]);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.sendQuestionsNow);

    QStringList entries;
    for (QDomElement e = Restrictions().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries << e.tagName() + "=" + e.attribute("id");
    EXPECT_EQ(entries, QStringList({"team=1", "team=2", "group=3"}));
    EXPECT_EQ(Selected("my_teams"), "0");
    EXPECT_EQ(Selected("my_teams/team.1"), "1");
    EXPECT_EQ(Selected("my_teams/team.2"), "1");
    EXPECT_EQ(Selected("my_teams/team.3"), "1");
    EXPECT_EQ(Selected("my_teams/team.4"), "0");
}

// The path layer reads "legal.de.1" as the first "legal": a tree that found its teams by paths of
// element names showed and addressed the wrong team. Names with blanks and markup are only texts.
TEST_F(SelectTrevaGroupTest, TeamsAreTheirOwnElementsWhateverTheirNamesHold) {
    window.SetTeams("<legal.de name='legal.de' size='3' id='1' type='team'/>"
                    "<legal name='Legal' size='4' id='2' type='team' selected='1'/>"
                    "<team name='&lt;b&gt;R&amp;D&lt;/b&gt; team' size='1' id='3' type='team'/>");
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToAll", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToSelected", "True"));
    auto dialog = Open();
    QTreeWidget* tree = dialog->TreeView_Groups;
    const QList<QTreeWidgetItem*> nodes = Nodes(tree);
    ASSERT_EQ(nodes.size(), 4);
    EXPECT_EQ(nodes[1]->text(0), "legal.de (3)");
    EXPECT_EQ(nodes[3]->text(0), "<b>R&D</b> team (1)");
    EXPECT_EQ(Ticks(tree), QStringList({"-", "-", "x", "-"}));

    Toggle(tree, nodes[1]);
    Toggle(tree, nodes[2]);
    Toggle(tree, nodes[3]);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    QStringList entries;
    for (QDomElement e = Restrictions().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries << e.tagName() + "=" + e.attribute("id");
    EXPECT_EQ(entries, QStringList({"team=1", "team=3"}));
    const QDomElement myTeams = window.teamsBody.firstChildElement("my_teams");
    EXPECT_EQ(myTeams.firstChildElement("legal.de").attribute("selected"), "1");
    EXPECT_EQ(myTeams.firstChildElement("legal").attribute("selected"), "0");
    EXPECT_EQ(myTeams.firstChildElement("team").attribute("selected"), "1");
    // The teams ticked reach their file within seconds.
    EXPECT_EQ(window.calls.filter("ArchiveChanged"), QStringList{"ArchiveChanged(TrevaGroups.xml)"});
}

// A team's type names an element of the request. One that is no plain XML name would break the
// request or write into it what the service never sent: such a team is left out, and the log of
// the send says which and why.
TEST_F(SelectTrevaGroupTest, ATeamWhoseTypeCannotNameAnElementIsLeftOutWithItsReason) {
    window.SetTeams(
        "<team name='Good' size='1' id='1' type='team'/>"
        "<team name='Blank' size='1' id='2' type='team x=&quot;9&quot;'/>"
        "<team name='Markup' size='1' id='3' type='a&gt;&lt;individual id=&quot;9&quot;/&gt;&lt;b'/>"
        "<team name='Prefix' size='1' id='4' type='xi:include'/>"
        "<team name='Digit' size='1' id='5' type='1team'/>"
        "<team name='Ordinal' size='1' id='6' type='ordª'/>"
        "<team name='Superscript' size='1' id='7' type='x²'/>"
        "<team name='Fraction' size='1' id='8' type='team½'/>"
        "<team name='Greek' size='1' id='9' type='ομάδα'/>");
    auto dialog = Open();
    ClickIndicator(dialog->OptionButton_SelectedGroups);
    Toggle(dialog->TreeView_Groups, Nodes(dialog->TreeView_Groups)[0]);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.sendQuestionsNow);

    // What the service receives reads back with the good teams only.
    QDomDocument sent;
    ASSERT_TRUE(sent.setContent(request.toString(-1)));
    const QDomElement restrictions =
        DOM_XML_parser::GetXMLNode(sent.documentElement(), "header/restrictions");
    QStringList entries;
    for (QDomElement e = restrictions.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries << e.tagName() + "=" + e.attribute("id");
    EXPECT_EQ(entries, QStringList({"team=1", "ομάδα=9"}));
    EXPECT_EQ(restrictions.childNodes().size(), 2);

    ASSERT_EQ(dialog->TeamsNotAddressed.size(), 7);
    EXPECT_EQ(dialog->TeamsNotAddressed[0],
              "The team \"Blank\" was left out: the service gave it the type \"team x=\"9\"\", which "
              "cannot be sent.");
    EXPECT_TRUE(dialog->TeamsNotAddressed[1].contains("\"Markup\""));
    EXPECT_TRUE(dialog->TeamsNotAddressed[2].contains("\"xi:include\""));
    EXPECT_TRUE(dialog->TeamsNotAddressed[3].contains("\"Digit\""));
    // Letters and digits to Qt, but no name characters of XML: a strict reader refuses them.
    EXPECT_TRUE(dialog->TeamsNotAddressed[4].contains("\"ordª\""));
    EXPECT_TRUE(dialog->TeamsNotAddressed[5].contains("\"x²\""));
    EXPECT_TRUE(dialog->TeamsNotAddressed[6].contains("\"team½\""));
}

// Every ticked team is addressed, or the log of the send names it with the reason. A team below a
// team that is itself addressed is reached through it; a ticked team below an unticked team, or
// below one that cannot be addressed, is addressed itself.
TEST_F(SelectTrevaGroupTest, EveryTickedTeamIsAddressedOrItsLineSaysWhy) {
    // Nodes: 0 the root, 1 Legal, 2 Patents, 3 Contracts, 4 Engineering, 5 Unnumbered, 6 Sub,
    // 7 Untyped.
    const QString teams = "<team name='Legal' size='5' id='1' type='team'>"
                          "<team name='Patents' size='3' id='11' type='subteam'/>"
                          "<team name='Contracts' size='3' id='12' type='subteam'/>"
                          "</team>"
                          "<team name='Engineering' size='2' id='2' type='team'/>"
                          "<team name='Unnumbered' size='1' type='team'>"
                          "<team name='Sub' size='1' id='31' type='subteam'/></team>"
                          "<team name='Untyped' size='1' id='4'/>";
    const struct {
        const char* name;
        QList<int> ticked;
        QStringList entries;
        QStringList log;
    } cases[] = {
        {"a sub-team under an unticked team, and teams without id or type",
         {3, 4, 5, 7},
         {"subteam=12", "team=2", "subteam=31"},
         {"The team \"Unnumbered\" was left out: the service gave it no id or no type.",
          "The team \"Untyped\" was left out: the service gave it no id or no type."}},
        {"a team with its sub-teams", {1}, {"team=1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request = DOM_XML_parser::CreateXMLDocument("treva");
        DOM_XML_parser::CreateXMLPath(request, request.documentElement(), "header/type", 0);
        window.SetTeams(teams);
        auto dialog = Open();
        ClickIndicator(dialog->OptionButton_SelectedGroups);
        const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
        for (const int node : c.ticked)
            Toggle(dialog->TreeView_Groups, nodes[node]);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        QStringList entries;
        for (QDomElement e = Restrictions().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            entries << e.tagName() + "=" + e.attribute("id");
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(dialog->TeamsNotAddressed, c.log);
    }
}

// "Selected teams" with ticked teams none of which can be named in the request: restrictions
// without a team would not address the teams chosen. The member is told; nothing is sent.
TEST_F(SelectTrevaGroupTest, TickedTeamsThatYieldNoEntryAreRefusedWithAMessage) {
    const QString fixtures[] = {
        "<team name='No id' size='1' type='team'/><team name='Empty id' size='1' id='' type='team'/>",
        "<team name='Bad type' size='1' id='7' type='a b'/>",
    };
    for (const QString& teams : fixtures) {
        window.SetTeams(teams);
        window.sendQuestionsNowCalls = 0;
        auto dialog = Open();
        ClickIndicator(dialog->OptionButton_SelectedGroups);
        Toggle(dialog->TreeView_Groups, Nodes(dialog->TreeView_Groups)[0]);
        {
            ModalAnswer told(QMessageBox::Ok);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
            EXPECT_TRUE(told.answered()) << teams.toStdString();
            EXPECT_EQ(told.text(),
                      ModalAnswer::asShown(TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                                 "Dialog_MorvTreva", "NoTeamAddressed")));
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(window.sendQuestionsNowCalls, 0);
        EXPECT_TRUE(Restrictions().isNull()) << teams.toStdString();
    }
}

// "Selected teams" without a ticked team addresses nobody: OK, pressed or by Enter, says what is
// missing, sends nothing and leaves the dialog open for the member to tick a team.
TEST_F(SelectTrevaGroupTest, OkWithoutATickedTeamSaysThatATeamIsMissing) {
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        const QString expected =
            ModalAnswer::asShown(TextElements::GetText(language, "Dialog_MorvTreva", "NoTeamTicked"));
        ASSERT_NE(expected, "NoTeamTicked");
        const struct {
            const char* name;
            std::function<void(SelectTrevaGroup&)> press;
        } ways[] = {
            {"OK", [](SelectTrevaGroup& d) { QTest::mouseClick(d.CommandButton_OK, Qt::LeftButton); }},
            {"Enter", [](SelectTrevaGroup& d) { QTest::keyClick(d.TreeView_Groups, Qt::Key_Return); }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            window.SetTeams("<team name='Legal' size='5' id='1' type='team'/>");
            window.sendQuestionsNowCalls = 0;
            auto dialog = Open();
            ClickIndicator(dialog->OptionButton_SelectedGroups);
            ASSERT_EQ(Ticks(dialog->TreeView_Groups), QStringList({"-", "-"}));
            dialog->TreeView_Groups->setFocus();
            {
                ModalAnswer told([](QWidget* box) {
                    Grab(box, "addressee-no-team-ticked-told");
                    ModalAnswer::clickButton(box, QMessageBox::Ok);
                });
                way.press(*dialog);
                EXPECT_TRUE(told.answered());
                EXPECT_EQ(told.text(), expected);
            }
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(window.sendQuestionsNowCalls, 0);
            EXPECT_TRUE(Restrictions().isNull());
            Grab(dialog.get(), "addressee-no-team-ticked");
        }
    }
}

// A team name the service gave with a line break and a direction is one field of its line of the
// send log: the log's words after it read as ever, and no line of it stands apart.
TEST_F(SelectTrevaGroupTest, ATeamsNameInTheLogIsOneFieldOfItsLine) {
    window.SetTeams("<team name='Un&#10;numbered &#x202e;&#x5d0;&#x5d1;' size='1' type='team'/>"
                    "<team name='Typed &#x202b;&#x5d0;&#x5d1;&#13;&#10;x' size='1' id='2' type='a b'/>");
    auto dialog = Open();
    ClickIndicator(dialog->OptionButton_SelectedGroups);
    const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);
    Toggle(dialog->TreeView_Groups, nodes[1]);
    Toggle(dialog->TreeView_Groups, nodes[2]);
    {
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    }
    ASSERT_EQ(dialog->TeamsNotAddressed.size(), 2);
    for (const QString& line : dialog->TeamsNotAddressed) {
        SCOPED_TRACE(line.toStdString());
        for (const QChar c : line)
            EXPECT_FALSE(c == u'\r' || c == u'\n');
        const qsizetype nameEnd = line.indexOf("\" was left out");
        ASSERT_GT(nameEnd, 0);
        EXPECT_TRUE(ReadsOnPast(line, nameEnd, dialog->font()));
    }
}

TEST_F(SelectTrevaGroupTest, CancelAndTheCloseBoxSendNothingAndKeepTheFlags) {
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToAll", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "SendToSelected", "True"));
    window.sendQuestionsNow = true;
    auto dialog = Open();
    Toggle(dialog->TreeView_Groups, Nodes(dialog->TreeView_Groups)[1]);
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(window.sendQuestionsNow);
    EXPECT_EQ(Selected("my_teams/team.1"), "");
    EXPECT_EQ(Selected("my_teams/team.2"), "1");
    EXPECT_TRUE(Restrictions().isNull());

    window.sendQuestionsNow = true;
    dialog = Open();
    dialog->close();
    EXPECT_FALSE(window.sendQuestionsNow);
}

TEST_F(SelectTrevaGroupTest, DetailsShowTheTeamsValuesOrSayThereAreNone) {
    // A value with a line break is one line of the details, as every value is.
    window.SetTeams("<team name='Legal' size='5' id='1' type='team' selected='1' founded='2001&#10;ID:  9'/>"
                    "<team selected='1'/>");
    auto dialog = Open();
    const QList<QTreeWidgetItem*> nodes = Nodes(dialog->TreeView_Groups);

    dialog->TreeView_Groups->setCurrentItem(nodes[1]);
    QString shown;
    {
        ModalAnswer answer([&shown](QWidget* viewer) {
            if (QWidget* box = viewer->findChild<QWidget*>("TextBox_Content"))
                shown = box->property("plainText").toString();
            viewer->close();
        });
        QTest::mouseClick(dialog->CommandButton_DisplayDetails, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(shown, "NAME:  Legal\n\nID:  1\n\nTYPE:  team\n\nSIZE:  5\n\nFOUNDED:  2001 ID:  9\n\n");

    dialog->TreeView_Groups->setCurrentItem(nodes[2]);
    ModalAnswer none(QMessageBox::Ok);
    QTest::mouseClick(dialog->CommandButton_DisplayDetails, Qt::LeftButton);
    EXPECT_TRUE(none.answered());
    EXPECT_EQ(none.text(), "No details available.");
}

// The viewer of a team's details is named after the team, from the team itself: its name is a
// field of the title's line, a line break in it writes no line, the size after it reads as ever,
// and its "[*]" is shown as written.
TEST_F(SelectTrevaGroupTest, TheDetailsViewerIsNamedAfterTheTeamAsAFieldOfItsTitle) {
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        const QString name = field.text.toHtmlEscaped().replace("\r", "&#13;").replace("\n", "&#10;");
        window.SetTeams("<team name='" + name + "' size='5' id='1' type='team'/>");
        auto dialog = Open();
        dialog->TreeView_Groups->setCurrentItem(Nodes(dialog->TreeView_Groups)[1]);
        QString title;
        QString label;
        ModalAnswer answer([&](QWidget* viewer) {
            if (viewer->windowHandle() != nullptr)
                title = viewer->windowHandle()->title();
            if (const auto* caption = viewer->findChild<QLabel*>("Label_Content"))
                label = caption->text();
            viewer->close();
        });
        QTest::mouseClick(dialog->CommandButton_DisplayDetails, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
        for (const QString& line : {title, label}) {
            EXPECT_TRUE(OneLine(line)) << line.toStdString();
            const qsizetype size = line.indexOf(" (5)");
            ASSERT_GT(size, 0) << line.toStdString();
            EXPECT_TRUE(ReadsOnPast(line, size, QFont()));
        }
        if (field.text.contains("[*]")) {
            EXPECT_TRUE(title.startsWith("Ab [*] cd (5)")) << title.toStdString();
        }
    }
}

// "Display details" shows the team the user clicked or moved to in the tree; once a Ctrl+click
// took the team's choice away, it says there are no details, as it does for a team without any.
TEST_F(SelectTrevaGroupTest, DetailsAreThoseOfTheTeamChosenAndNoneWhoseChoiceWasTakenAway) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        auto dialog = Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ClickIndicator(dialog->OptionButton_SelectedGroups);
        QTreeWidget* tree = dialog->TreeView_Groups;
        ASSERT_TRUE(tree->isEnabled());
        const QList<QTreeWidgetItem*> nodes = Nodes(tree);
        // The first line of what the button showed: the viewer's, or the message box's.
        const auto details = [&] {
            QString shown;
            ModalAnswer answer([&shown](QWidget* modal) {
                if (QWidget* box = modal->findChild<QWidget*>("TextBox_Content"))
                    shown = box->property("plainText").toString().section('\n', 0, 0);
                else if (auto* message = qobject_cast<QMessageBox*>(modal))
                    shown = message->text();
                modal->close();
            });
            QTest::mouseClick(dialog->CommandButton_DisplayDetails, Qt::LeftButton);
            QCoreApplication::processEvents();
            return shown.toStdString();
        };
        const std::string none =
            TextElements::GetText(language, "Dialog_MorvTreva", "NoDetailsAvailable").toStdString();
        // The team stored as chosen is the current node from the start.
        EXPECT_TRUE(dialog->CommandButton_DisplayDetails->isEnabled());
        EXPECT_EQ(details(), "NAME:  Engineering");

        ClickTreeItem(tree, nodes[2]);
        EXPECT_EQ(details(), "NAME:  Patents");

        ClickTreeItem(tree, nodes[2], Qt::ControlModifier);
        ASSERT_EQ(tree->currentItem(), nodes[2]);
        EXPECT_FALSE(nodes[2]->isSelected());
        EXPECT_TRUE(dialog->CommandButton_DisplayDetails->isEnabled());
        EXPECT_EQ(details(), none);
        Grab(dialog.get(), "addressee-team-unchosen");

        QTest::keyClick(tree, Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_EQ(tree->currentItem(), nodes[3]);
        EXPECT_TRUE(dialog->CommandButton_DisplayDetails->isEnabled());
        EXPECT_EQ(details(), "NAME:  EPO");
        dialog->CommandButton_Cancel->click();
    }
}

TEST_F(SelectTrevaGroupTest, F1AndTheHelpButtonOpenTheDialogsTopicAndItsNameIsReported) {
    HelpTopicRecorder help(programDir());
    auto dialog = Open();
    EXPECT_EQ(window.currentDialogName, "SelectTrevaGroup");
    QTest::keyClick(dialog->TreeView_Groups, Qt::Key_F1);
    QTest::mouseClick(dialog->CommandButton_Help, Qt::LeftButton);
    const int topic = Help::GetHelpContextId("Dialog_SelectTrevaGroup", QString()).toInt();
    EXPECT_NE(topic, 0);
    EXPECT_EQ(help.contexts, QList<int>({topic, topic}));
}

// The choice of addressees is kept for the next time. A store that refuses it is told once for the
// click on OK, not once for each of its values, and the questions go all the same.
TEST_F(SelectTrevaGroupTest, ARefusedStoreIsToldOnceForTheChoiceAndTheSendingGoesOn) {
    auto dialog = Open();
    refuseSettingsWrites();
    ClickIndicator(dialog->OptionButton_SelectedGroups);
    Toggle(dialog->TreeView_Groups, Nodes(dialog->TreeView_Groups)[1]);
    MessageBoxRecorder boxes;
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(refusedSettingsText())}));
    EXPECT_EQ(boxes.titles, QStringList({"Error"}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window.sendQuestionsNow);
    EXPECT_FALSE(Restrictions().isNull());

    allowSettingsWrites();
    EXPECT_EQ(Variables::GetSetting(Variables::SettingText, "General", "SendToSelected", "").toString(), "");
}

} // namespace
