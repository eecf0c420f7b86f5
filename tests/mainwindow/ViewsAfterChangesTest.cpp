// A question changed in one window shows its change in every window that shows it, at once, and
// what acts on a row acts on what that row shows: search results deleted in the question details
// of each page, rows chosen in a history page's table view, a follow-up sent from a member's
// history. Through the real window and its real dialogs, clicked as the member clicks them.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "dialogs/History.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendPeerReview.h"
#include "lookup/MiniBrowser.h"
#include "lookup/ShowTranslationResults.h"
#include "mainwindow/ListRows.h"
#include "platform/DesktopServices.h"
#include "tests/mainwindow/QuestionXml.h"
#include "tests/support/Grab.h"
#include "tests/support/ListClicks.h"
#include "transport/Internet.h"

#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// Brings the pages holding `control` to the front, as the member does by clicking their tabs.
void ShowTabsOf(QWidget* control) {
    for (QWidget* w = control; w->parentWidget() != nullptr; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
            tabs != nullptr && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    QApplication::processEvents();
}

// Clicks `opener`, does `act` in the question details it opens, and closes them.
void InTheDetails(QAbstractButton* opener, const std::function<void(QuestionDetails*)>& act) {
    ModalAnswer answer([&](QWidget* modal) {
        QCoreApplication::processEvents();
        const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(
            modal, [](QWidget* open) { static_cast<QDialog*>(open)->reject(); });
        auto* dialog = qobject_cast<QuestionDetails*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        act(dialog);
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    ASSERT_TRUE(answer.answered());
}

const QStringList Three = {"alpha", "beta", "gamma"};

// A question whose four kinds of search results each hold the entries "alpha", "beta" and
// "gamma": service hits, hits of one dictionary, web links and search engines.
QString WithResults(const QString& id) {
    QString treva, hits, links, engines;
    for (const QString& name : Three) {
        treva += Q("<term>" + name + "</term>");
        hits += "<hit><source>" + name + "</source></hit>";
        links += "<r><title>" + name + "</title><link>http://" + name + ".example/</link></r>";
        engines += "<" + name + " url=\"http://" + name + ".example/?q=house\"/>";
    }
    return Q("<treva_id>" + id + "</treva_id><asker_id>201</asker_id><term>house</term>" + Pair + Asked +
             "<search_results><treva>" + treva + "</treva><internet><leo url=\"http://leo.example/\">" +
             hits + "</leo></internet><internet_search><results>" + links + "</results><engines>" + engines +
             "</engines></internet_search></search_results>");
}

// One kind of result list: its base name and its delete button's, and where its entries lie.
struct ResultKind {
    const char* list;
    const char* deleteButton;
    const char* entries;
};

const ResultKind Kinds[] = {
    {"ListBox_Treva", "CommandButton_DeleteTreva", "search_results/treva"},
    {"ListBox_Internet", "CommandButton_DeleteInternet", "search_results/internet/leo"},
    {"ListBox_ResultLinks", "CommandButton_DeleteLink", "search_results/internet_search/results"},
    {"ListBox_ResultEngines", "CommandButton_DeleteEngine", "search_results/internet_search/engines"},
};

// The entries of a kind the question holds, by name.
QStringList Entries(const QDomElement& question, const ResultKind& kind) {
    QStringList names;
    const QDomElement all = DOM_XML_parser::GetXMLNode(question, kind.entries);
    for (QDomElement e = all.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << (QLatin1String(kind.list) == "ListBox_ResultEngines" ? e.tagName()
                                                                      : e.firstChildElement().text());
    return names;
}

// The entries a list's rows show, by name.
QStringList RowNames(const QTreeWidget* list) {
    QStringList names;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString text =
            (list->topLevelItem(row)->text(0) + ' ' + list->topLevelItem(row)->text(1)).toLower();
        QString shown = "?";
        for (const QString& name : Three)
            if (text.contains(name))
                shown = name;
        names << shown;
    }
    return names;
}

// ---- Search results deleted in the details of each page ----

struct Page {
    const char* name;
    const char* archive;
    const char* suffix;            // ends the names of the page's result controls
    const char* questions;         // the page's list of questions
    const char* details;           // the button that opens the question's details
    QDomElement TrevaMain::*shown; // the question the page shows
};

const Page Pages[] = {
    {"Asking", "NewQuestions.xml", "", "ListBox_Questions", "CommandButton_DetailsAsk",
     &TrevaMain::ActiveNewQuestionNode},
    {"Answering", "QuestionsToAnswer.xml", "QuesToAns", "ListBox_DownloadedQuestions",
     "CommandButton_MoreQuesToAns", &TrevaMain::ActiveQuestionToAnswerNode},
    {"MyQuestions", "MyQuestions.xml", "MyQues", "ListBox_MyQuestions", "CommandButton_MoreMyQues",
     &TrevaMain::ActiveMyQuestionNode},
    {"MyAnswers", "MyAnswers.xml", "MyAns", "ListBox_MyAnswers", "CommandButton_MoreMyAns",
     &TrevaMain::ActiveMyAnswerNode},
};

void PrintTo(const Page& page, std::ostream* os) {
    *os << page.name;
}

class ResultsDeletedInTheDetails : public MemberWindowTest, public ::testing::WithParamInterface<Page> {
protected:
    template <typename T> T* Control(TrevaMain& w, const QString& name) {
        T* control = w.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
};

// "alpha" goes in the details: the page lists what is left at once, while the details are still
// open, and its own Delete then removes the entry its row shows.
TEST_P(ResultsDeletedInTheDetails, ThePageListsWhatIsLeftAndDeletesWhatItsRowShows) {
    const Page& page = GetParam();
    WriteArchive(page.archive, WithResults("6"));
    TrevaMain& w = StartAsMember();
    auto* questions = Control<QTreeWidget>(w, page.questions);
    auto* details = Control<QPushButton>(w, page.details);
    ASSERT_TRUE(questions && details);
    ShowTabsOf(questions);
    ClickRow(questions, 0);
    const QDomElement question = w.*page.shown;
    ASSERT_FALSE(question.isNull());

    for (const ResultKind& kind : Kinds) {
        SCOPED_TRACE(kind.list);
        auto* list = Control<QTreeWidget>(w, kind.list + QLatin1String(page.suffix));
        auto* del = Control<QPushButton>(w, kind.deleteButton + QLatin1String(page.suffix));
        ASSERT_TRUE(list && del);
        ASSERT_EQ(RowNames(list), Three);

        QStringList inDetails, onPageMeanwhile;
        {
            ModalAnswer answer([&](QWidget* modal) {
                QCoreApplication::processEvents();
                const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(modal, [](QWidget* open) {
                    QTest::mouseClick(static_cast<QuestionDetails*>(open)->CommandButton_Cancel,
                                      Qt::LeftButton);
                });
                auto* dialog = qobject_cast<QuestionDetails*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                auto* dialogList = dialog->findChild<QTreeWidget*>(kind.list);
                auto* dialogDelete = dialog->findChild<QPushButton*>(kind.deleteButton);
                ASSERT_TRUE(dialogList && dialogDelete);
                ShowTabsOf(dialogList);
                ClickRow(dialogList, 0);
                QTest::mouseClick(dialogDelete, Qt::LeftButton);
                inDetails = RowNames(dialogList);
                onPageMeanwhile = RowNames(list);
            });
            ShowTabsOf(details);
            QTest::mouseClick(details, Qt::LeftButton);
            ASSERT_TRUE(answer.answered());
        }
        const QStringList left = {"beta", "gamma"};
        EXPECT_EQ(Entries(question, kind), left);
        EXPECT_EQ(inDetails, left);
        EXPECT_EQ(onPageMeanwhile, left);
        EXPECT_EQ(RowNames(list), left);

        // The page's Delete on the row "beta" removes "beta".
        ShowTabsOf(list);
        ClickRow(list, 0);
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_EQ(Entries(question, kind), QStringList({"gamma"}));
        EXPECT_EQ(RowNames(list), QStringList({"gamma"}));
    }
    // The page as the member sees it, in either language.
    for (const int language : {0, 1}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        Grab(&w, QString("results-after-deletions-") + page.name);
    }
}

INSTANTIATE_TEST_SUITE_P(OnEachPage, ResultsDeletedInTheDetails, ::testing::ValuesIn(Pages),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return std::string(info.param.name);
                         });

// A deletion on the page keeps the page where the member works: the page of the list he deletes
// from stays in front, no row of it is chosen in the deleted one's place, and the other lists keep
// their chosen rows.
TEST_F(ResultsDeletedInTheDetails, ADeletionKeepsThePagesAndTheRowsChosen) {
    WriteArchive("MyQuestions.xml",
                 WithResults("6").replace("<search_results>", "<answers>" +
                                                                  Answer("r61", "303", "Olga", "core") +
                                                                  "</answers><search_results>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    ClickRow(w.ListBox_MyQuestions, 0);
    // The answers are in front; the member goes to the web results' engines, then to the links.
    ASSERT_EQ(w.MultiPage_ResultsMyQues->currentIndex(), 1);
    w.MultiPage_ResultsMyQues->setCurrentIndex(0);
    w.MultiPage_SearchResultsMyQues->setCurrentIndex(2);
    w.MultiPage_InternetSearchResultsMyQues->setCurrentIndex(1);
    QApplication::processEvents();
    ClickRow(w.ListBox_ResultEnginesMyQues, 2);
    w.MultiPage_InternetSearchResultsMyQues->setCurrentIndex(0);
    QApplication::processEvents();
    ClickRow(w.ListBox_ResultLinksMyQues, 1);
    const QString file = Directories::GetDatabasePath("MyQuestions.xml");
    const qsizetype stored = readFile(file).count("beta");
    QTest::mouseClick(w.CommandButton_DeleteLinkMyQues, Qt::LeftButton);

    EXPECT_EQ(RowNames(w.ListBox_ResultLinksMyQues), QStringList({"alpha", "gamma"}));
    // The deletion reaches the archive's file a few seconds later, not only at closing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(file).count("beta") < stored; }, 5000));
    // No row is chosen in the deleted one's place; the links stay in front.
    EXPECT_TRUE(ListRows::SelectedRows(w.ListBox_ResultLinksMyQues).isEmpty());
    EXPECT_FALSE(w.CommandButton_DeleteLinkMyQues->isEnabled());
    EXPECT_EQ(w.MultiPage_ResultsMyQues->currentIndex(), 0);
    EXPECT_EQ(w.MultiPage_SearchResultsMyQues->currentIndex(), 2);
    EXPECT_EQ(w.MultiPage_InternetSearchResultsMyQues->currentIndex(), 0);
    EXPECT_EQ(ListRows::SelectedRows(w.ListBox_ResultEnginesMyQues), QList<int>({2}));

    // The details alike, and the page beneath keeps its choice too.
    QList<int> links, engines;
    int shown = -1, search = -1, web = -1;
    ASSERT_NO_FATAL_FAILURE(InTheDetails(w.CommandButton_MoreMyQues, [&](QuestionDetails* dialog) {
        ASSERT_EQ(dialog->MultiPage_Results->currentIndex(), 1);
        dialog->MultiPage_Results->setCurrentIndex(0);
        dialog->MultiPage_SearchResults->setCurrentIndex(1);
        dialog->MultiPage_InternetSearchResults->setCurrentIndex(1);
        QApplication::processEvents();
        ClickRow(dialog->ListBox_ResultEngines, 1);
        dialog->MultiPage_InternetSearchResults->setCurrentIndex(0);
        QApplication::processEvents();
        ClickRow(dialog->ListBox_ResultLinks, 0);
        QTest::mouseClick(dialog->CommandButton_DeleteLink, Qt::LeftButton);
        links = ListRows::SelectedRows(dialog->ListBox_ResultLinks);
        engines = ListRows::SelectedRows(dialog->ListBox_ResultEngines);
        shown = dialog->MultiPage_Results->currentIndex();
        search = dialog->MultiPage_SearchResults->currentIndex();
        web = dialog->MultiPage_InternetSearchResults->currentIndex();
    }));
    EXPECT_TRUE(links.isEmpty());
    EXPECT_EQ(engines, QList<int>({1}));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(search, 1);
    EXPECT_EQ(web, 0);
    EXPECT_EQ(RowNames(w.ListBox_ResultLinksMyQues), QStringList({"gamma"}));
    EXPECT_EQ(ListRows::SelectedRows(w.ListBox_ResultEnginesMyQues), QList<int>({2}));
    EXPECT_EQ(w.MultiPage_SearchResultsMyQues->currentIndex(), 2);
}

// A deletion moves neither what the member reads nor where he works: the question and answer views
// of the page and of the details stay where he scrolled them, and the focus stays in the list.
TEST_F(ResultsDeletedInTheDetails, ADeletionMovesNeitherTheViewsNorTheFocus) {
    QString longText;
    for (int line = 1; line <= 60; ++line)
        longText += "line " + QString::number(line) + " of a long text\n";
    WriteArchive("MyQuestions.xml",
                 WithResults("6")
                     .replace("<term>house</term>", "<term>house</term><context>" + longText + "</context>")
                     .replace("<search_results>", "<answers>" +
                                                      Answer("r61", "303", "Olga", "core " + longText) +
                                                      "</answers><search_results>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    ClickRow(w.ListBox_MyQuestions, 0);
    QScrollBar* question = w.TextBox_QuestionMyQues->verticalScrollBar();
    QScrollBar* answer = w.TextBox_AnswerMyQues->verticalScrollBar();
    ASSERT_GT(question->maximum(), 10);
    ASSERT_GT(answer->maximum(), 10);
    question->setValue(question->maximum() / 2);
    answer->setValue(answer->maximum() / 2);
    const int questionAt = question->value();
    const int answerAt = answer->value();

    ShowTabsOf(w.ListBox_ResultLinksMyQues);
    ClickRow(w.ListBox_ResultLinksMyQues, 1);
    QTest::mouseClick(w.CommandButton_DeleteLinkMyQues, Qt::LeftButton);
    ASSERT_EQ(RowNames(w.ListBox_ResultLinksMyQues), QStringList({"alpha", "gamma"}));
    EXPECT_EQ(question->value(), questionAt);
    EXPECT_EQ(answer->value(), answerAt);
    // The member goes on from the list: its Delete is off until he chooses another row.
    EXPECT_EQ(w.focusWidget(), w.ListBox_ResultLinksMyQues);

    int contextBefore = -1, contextAfter = -1;
    ASSERT_NO_FATAL_FAILURE(InTheDetails(w.CommandButton_MoreMyQues, [&](QuestionDetails* dialog) {
        QScrollBar* context = dialog->TextBox_Context->verticalScrollBar();
        ASSERT_GT(context->maximum(), 10);
        context->setValue(context->maximum() / 2);
        contextBefore = context->value();
        ShowTabsOf(dialog->ListBox_ResultLinks);
        ClickRow(dialog->ListBox_ResultLinks, 0);
        QTest::mouseClick(dialog->CommandButton_DeleteLink, Qt::LeftButton);
        contextAfter = context->value();
    }));
    EXPECT_EQ(contextAfter, contextBefore);
    EXPECT_EQ(RowNames(w.ListBox_ResultLinksMyQues), QStringList({"gamma"}));
    EXPECT_EQ(question->value(), questionAt);
    for (const int language : {0, 1}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        Grab(&w, "myquestions-after-deletion-in-place");
    }
}

// ---- The viewers a result row opens ----

// What the viewer opened from a result row shows first: the dictionary details the text of their
// chosen entry, the link browser the address of its chosen row.
QString ViewerShows(QWidget* modal) {
    if (auto* details = qobject_cast<ShowTranslationResults*>(modal))
        return details->TextBox_Content->Text();
    if (auto* browser = qobject_cast<MiniBrowser*>(modal)) {
        const QList<QTreeWidgetItem*> rows = browser->ListBox_Links->selectedItems();
        return rows.size() == 1 ? rows[0]->text(1) : QString("%1 rows chosen").arg(rows.size());
    }
    return QString("not a viewer but ") + modal->metaObject()->className();
}

// A result list and the command that opens a viewer on its chosen row, by their base names.
struct ViewerRoad {
    const char* list;
    const char* button;
    bool doubleClick; // the command as a double-click on the row
};

const ViewerRoad ViewerRoads[] = {
    {"ListBox_Internet", "CommandButton_InternetDetails", false},
    {"ListBox_Internet", "CommandButton_InternetDetails", true},
    {"ListBox_ResultLinks", "CommandButton_SpecialViewLinks", false},
    {"ListBox_ResultLinks", "CommandButton_SpecialViewLinks", true},
    {"ListBox_ResultEngines", "CommandButton_SpecialViewEngines", false},
    {"ListBox_ResultEngines", "CommandButton_SpecialViewEngines", true},
};

class ResultViewers : public MemberWindowTest {
protected:
    // The member sorts the list of `road` in `view` by its text, newest letters first, chooses the
    // first row, "gamma", and opens the road's viewer on it: what the viewer showed.
    QString OpenOnTheFirstSortedRow(QWidget* view, const QString& suffix, const ViewerRoad& road) {
        auto* list = view->findChild<QTreeWidget*>(road.list + suffix);
        auto* button = view->findChild<QPushButton*>(road.button + suffix);
        if (list == nullptr || button == nullptr)
            return "no list or button";
        ShowTabsOf(list);
        list->sortItems(1, Qt::DescendingOrder);
        ClickRow(list, 0);
        const QString row = list->topLevelItem(0)->text(0) + ' ' + list->topLevelItem(0)->text(1);
        if (!row.contains("gamma"))
            return "first row " + row;
        QString shown = "no viewer";
        ModalAnswer viewer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            shown = ViewerShows(modal);
            static_cast<QDialog*>(modal)->reject();
        });
        if (road.doubleClick) {
            const QPoint at =
                list->visualItemRect(list->topLevelItem(0)).intersected(list->viewport()->rect()).center();
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return shown;
    }
};

// The lists stand in another order than the entries they show: the dictionary details and the
// link browser of the web links and of the engines open at the entry of the row chosen, from
// their buttons and from a double-click on the row, on the page and in the question's details.
TEST_F(ResultViewers, TheDetailsAndTheLinkBrowserOpenAtTheEntryOfTheRowChosen) {
    LoopbackHttpServer sites;
    ASSERT_TRUE(sites.listen());
    sites.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<html><body>" + request.path().toUtf8() + "</body></html>");
    });
    // The pages of the results are the loopback server's.
    WriteArchive("MyQuestions.xml", WithResults("6").replace("http://", sites.origin() + "/"));
    TrevaMain& w = StartAsMember();
    ShowTabsOf(w.ListBox_MyQuestions);
    ClickRow(w.ListBox_MyQuestions, 0);
    ASSERT_FALSE(w.ActiveMyQuestionNode.isNull());

    for (const ViewerRoad& road : ViewerRoads) {
        SCOPED_TRACE(std::string(road.list) + (road.doubleClick ? " double-clicked" : " button"));
        const QString shown = OpenOnTheFirstSortedRow(&w, "MyQues", road);
        EXPECT_TRUE(shown.contains("gamma")) << shown.toStdString();
    }

    QStringList inDetails;
    ShowTabsOf(w.CommandButton_MoreMyQues);
    ASSERT_NO_FATAL_FAILURE(InTheDetails(w.CommandButton_MoreMyQues, [&](QuestionDetails* dialog) {
        for (const ViewerRoad& road : ViewerRoads)
            inDetails << OpenOnTheFirstSortedRow(dialog, QString(), road);
    }));
    ASSERT_EQ(inDetails.size(), qsizetype(std::size(ViewerRoads)));
    for (const QString& shown : inDetails)
        EXPECT_TRUE(shown.contains("gamma")) << shown.toStdString();
}

// ---- The commands on a result row ----

// A result list with the commands that act on its chosen row, and the special view that lists
// every row (none for the service hits), by their base names.
struct RowCommands {
    const char* list;
    QList<const char*> commands;
    const char* specialView;
};

const RowCommands ResultRowCommands[] = {
    {"ListBox_Treva", {"CommandButton_TrevaDetails", "CommandButton_DeleteTreva"}, nullptr},
    {"ListBox_Internet",
     {"CommandButton_InternetDetails", "CommandButton_ViewSearchResultInBrowser",
      "CommandButton_DeleteInternet"},
     "CommandButton_SpecialViewSearchResult"},
    {"ListBox_ResultLinks",
     {"CommandButton_ViewLinkInBrowser", "CommandButton_DeleteLink"},
     "CommandButton_SpecialViewLinks"},
    {"ListBox_ResultEngines",
     {"CommandButton_ViewEngineInBrowser", "CommandButton_DeleteEngine"},
     "CommandButton_SpecialViewEngines"},
};

class ResultRows : public MemberWindowTest {
protected:
    // In `view` (a page, or the question's details), each result list's row commands are on while
    // a row is chosen and off once a Ctrl+click took its choice away, when clicking them deletes
    // nothing; an arrow key that chooses a row offers them again. The special view stays on.
    void OfferedWhileChosen(QWidget* view, const QString& suffix, const QDomElement& question) {
        for (const RowCommands& c : ResultRowCommands) {
            SCOPED_TRACE(c.list);
            auto* list = view->findChild<QTreeWidget*>(c.list + suffix);
            ASSERT_NE(list, nullptr);
            QList<QPushButton*> commands;
            for (const char* name : c.commands) {
                commands << view->findChild<QPushButton*>(name + suffix);
                ASSERT_NE(commands.last(), nullptr) << name;
            }
            const ResultKind& kind = Kinds[&c - ResultRowCommands];
            const auto offered = [&] {
                QString on;
                for (QPushButton* command : commands)
                    on += command->isEnabled() ? '1' : '0';
                return on.toStdString();
            };
            ShowTabsOf(list);
            ClickRow(list, 1);
            EXPECT_EQ(offered(), std::string(commands.size(), '1'));

            ClickRow(list, 1, Qt::ControlModifier);
            ASSERT_EQ(ListRows::ChosenRow(list), -1);
            EXPECT_EQ(offered(), std::string(commands.size(), '0'));
            if (c.specialView != nullptr) {
                EXPECT_TRUE(view->findChild<QPushButton*>(c.specialView + suffix)->isEnabled());
            }
            QTest::mouseClick(commands.last(), Qt::LeftButton);
            EXPECT_EQ(Entries(question, kind), Three);
            Grab(view,
                 QString("result-row-let-go-%1-%2").arg(view->objectName()).arg(&c - ResultRowCommands));

            list->setFocus();
            QTest::keyClick(list, Qt::Key_Up);
            QApplication::processEvents();
            ASSERT_EQ(ListRows::ChosenRow(list), 0);
            EXPECT_EQ(offered(), std::string(commands.size(), '1'));
        }
    }
};

// The details, the view in the browser and the deletion of a result row are offered only while
// the member has a row of their list chosen, on a page and in the question's details alike.
TEST_F(ResultRows, TheirCommandsAreOfferedOnlyWhileARowIsChosen) {
    WriteArchive("MyQuestions.xml", WithResults("6"));
    TrevaMain& w = StartAsMember();
    ShowTabsOf(w.ListBox_MyQuestions);
    ClickRow(w.ListBox_MyQuestions, 0);
    const QDomElement question = w.ActiveMyQuestionNode;
    ASSERT_FALSE(question.isNull());
    w.Combo_InterfaceLang->setCurrentIndex(1);
    ShowTabsOf(w.ListBox_MyQuestions);
    OfferedWhileChosen(&w, "MyQues", question);

    bool details = false;
    ShowTabsOf(w.CommandButton_MoreMyQues);
    ASSERT_NO_FATAL_FAILURE(InTheDetails(w.CommandButton_MoreMyQues, [&](QuestionDetails* dialog) {
        details = true;
        OfferedWhileChosen(dialog, QString(), question);
    }));
    EXPECT_TRUE(details);
    w.Combo_InterfaceLang->setCurrentIndex(0);
}

// A row whose choice the member took away stays without it when its view is drawn anew, the page in
// another language, the details after a deletion in another list: no row is chosen for him, and
// the commands on a row stay off.
TEST_F(ResultRows, AViewDrawnAnewGivesBackNoChoiceTakenAway) {
    WriteArchive("MyQuestions.xml", WithResults("6"));
    TrevaMain& w = StartAsMember();
    ShowTabsOf(w.ListBox_MyQuestions);
    ClickRow(w.ListBox_MyQuestions, 0);
    QTreeWidget* links = w.ListBox_ResultLinksMyQues;
    QTreeWidget* engines = w.ListBox_ResultEnginesMyQues;
    ShowTabsOf(engines);
    ClickRow(engines, 2);
    ShowTabsOf(links);
    ClickRow(links, 1);
    ClickRow(links, 1, Qt::ControlModifier);
    ASSERT_EQ(ListRows::ChosenRow(links), -1);

    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        w.Combo_InterfaceLang->setCurrentIndex(language);
        QApplication::processEvents();
        EXPECT_EQ(ListRows::SelectedRows(links), QList<int>());
        EXPECT_EQ(ListRows::ListIndex(links), 1);
        EXPECT_FALSE(w.CommandButton_DeleteLinkMyQues->isEnabled());
        EXPECT_EQ(ListRows::SelectedRows(engines), QList<int>({2}));
    }
    w.CommandButton_DeleteLinkMyQues->click();
    EXPECT_EQ(Entries(w.ActiveMyQuestionNode, Kinds[2]), Three);
    // The member chooses again where he left off.
    ShowTabsOf(links);
    links->setFocus();
    QTest::keyClick(links, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(ListRows::ChosenRow(links), 2);
    QTest::mouseClick(w.CommandButton_DeleteLinkMyQues, Qt::LeftButton);
    EXPECT_EQ(Entries(w.ActiveMyQuestionNode, Kinds[2]), QStringList({"alpha", "beta"}));

    QList<int> chosenEngines;
    int currentEngine = -1;
    bool deleteOffered = true;
    ShowTabsOf(w.CommandButton_MoreMyQues);
    ASSERT_NO_FATAL_FAILURE(InTheDetails(w.CommandButton_MoreMyQues, [&](QuestionDetails* dialog) {
        ShowTabsOf(dialog->ListBox_ResultEngines);
        ClickRow(dialog->ListBox_ResultEngines, 1);
        ClickRow(dialog->ListBox_ResultEngines, 1, Qt::ControlModifier);
        ShowTabsOf(dialog->ListBox_ResultLinks);
        ClickRow(dialog->ListBox_ResultLinks, 0);
        QTest::mouseClick(dialog->CommandButton_DeleteLink, Qt::LeftButton);
        chosenEngines = ListRows::SelectedRows(dialog->ListBox_ResultEngines);
        currentEngine = ListRows::ListIndex(dialog->ListBox_ResultEngines);
        deleteOffered = dialog->CommandButton_DeleteEngine->isEnabled();
    }));
    EXPECT_EQ(Entries(w.ActiveMyQuestionNode, Kinds[2]), QStringList({"beta"}));
    EXPECT_EQ(chosenEngines, QList<int>());
    EXPECT_EQ(currentEngine, 1);
    EXPECT_FALSE(deleteOffered);
}

// ---- A question whose row's choice was taken away ----

class QuestionLetGo : public MemberWindowTest {
protected:
    // What clicking the view's request for more information opened, directly or in the content
    // viewer the view opens on a double-click; "" when it opened nothing.
    static QString RequestOpens(TextView* view, bool inViewer) {
        const qsizetype link = view->Text().indexOf("[REQUEST INFO]");
        if (link < 0)
            return "no link in " + view->Text();
        const auto pointOf = [](TextView* text, int position) {
            QTextCursor cursor(text->document());
            cursor.setPosition(position);
            return text->cursorRect(cursor).center() + QPoint(2, 0);
        };
        QString opened;
        const auto click = [&](TextView* text) {
            ModalAnswer info([&](QWidget* modal) {
                opened = modal->metaObject()->className();
                static_cast<QDialog*>(modal)->reject();
            });
            QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, pointOf(text, int(link) + 3));
            QCoreApplication::processEvents();
        };
        if (!inViewer) {
            click(view);
            return opened;
        }
        ModalAnswer viewer([&](QWidget* modal) {
            if (auto* box = modal->findChild<TextView*>("TextBox_Content"))
                click(box);
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pointOf(view, 2));
        return viewer.answered() ? opened : "no viewer";
    }
};

// On each page, once the member took the choice away from the row of the question shown, the
// question stays shown and nothing acts on it: its request for more information opens nothing,
// neither in its view nor in the content viewer, its asker's history and its web page are off,
// and so are its results and answers. Chosen again, it is acted on again.
TEST_F(QuestionLetGo, NothingActsOnTheQuestionOfAnUnchosenRow) {
    const struct {
        const char* page;
        const char* view;
        const char* results;
        QStringList commands;
    } cases[] = {
        {"Answering",
         "TextBox_QuestionQuesToAns",
         "MultiPage_ResultsQuesToAns",
         {"CommandButton_AskerHistoryQuesToAns", "CommandButton_InternetQuesToAns"}},
        {"MyQuestions",
         "TextBox_QuestionMyQues",
         "MultiPage_ResultsMyQues",
         {"CommandButton_AskerHistoryMyQues", "CommandButton_InternetMyQues"}},
        {"MyAnswers",
         "TextBox_QuestionMyAns",
         "MultiPage_ResultsMyAns",
         {"CommandButton_AskerHistoryMyAns", "CommandButton_InternetMyAns"}},
        {"Asking", "TextBox_QuestionNewQues", "MultiPage_ResultsAsk", {"CommandButton_InternetNewQues"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const Page& page = *std::find_if(std::begin(Pages), std::end(Pages),
                                         [&](const Page& p) { return QLatin1String(p.name) == c.page; });
        main.reset();
        WriteArchive(page.archive, WithResults("6") + WithResults("7"));
        TrevaMain& w = StartAsMember();
        // Every other page in German.
        w.Combo_InterfaceLang->setCurrentIndex(int(&c - cases) % 2);
        auto* list = w.findChild<QTreeWidget*>(page.questions);
        auto* view = w.findChild<TextView*>(c.view);
        auto* results = w.findChild<QTabWidget*>(c.results);
        ASSERT_TRUE(list && view && results);
        QList<QPushButton*> commands;
        for (const QString& name : c.commands)
            commands << w.findChild<QPushButton*>(name);
        ASSERT_FALSE(commands.contains(nullptr));
        const auto offered = [&] {
            QString on = results->isEnabled() ? "results" : "";
            for (QPushButton* command : commands)
                on += command->isEnabled() ? " on" : " off";
            return on.toStdString();
        };
        const std::string allOn = "results" + QString(" on").repeated(int(commands.size())).toStdString();
        const std::string allOff = QString(" off").repeated(int(commands.size())).toStdString();
        ShowTabsOf(list);
        ClickRow(list, 0);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.*page.shown, "treva_id"), "6");
        const bool links = view->Text().contains("[REQUEST INFO]");
        EXPECT_EQ(offered(), allOn);
        if (links) {
            EXPECT_EQ(RequestOpens(view, false), "MoreInfo");
        }

        ClickRow(list, 0, Qt::ControlModifier);
        ASSERT_EQ(ListRows::ChosenRow(list), -1);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.*page.shown, "treva_id"), "6");
        EXPECT_EQ(offered(), allOff);
        if (links) {
            EXPECT_EQ(RequestOpens(view, false), "");
            EXPECT_EQ(RequestOpens(view, true), "");
        }
        Grab(&w, QString("question-let-go-") + c.page);

        ClickRow(list, 0, Qt::ControlModifier);
        ASSERT_EQ(ListRows::ChosenRow(list), 0);
        EXPECT_EQ(offered(), allOn);
        if (links) {
            EXPECT_EQ(RequestOpens(view, true), "MoreInfo");
        }
        ClickRow(list, 1);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.*page.shown, "treva_id"), "7");
        EXPECT_EQ(offered(), allOn);
    }
}

// The address of a member's profile on the service's site.
QString Profile(const QString& memberId) {
    return "http://" + Internet::ServiceWebHost() + "/profile/" + memberId;
}

// A question of `WithResults` that also holds an answer of the member 301.
QString WithAnswer(const QString& id) {
    return WithResults(id).replace("</question>", "<answers>" + Answer("r" + id, "301", "Carl", "core") +
                                                      "</answers></question>");
}

// On every page and in each view that shows a question beside a list of one chosen row, the
// question shown is acted on exactly while its row is chosen, whichever key or click chose it or
// took its choice away: its commands are on and its openers open (also once the page's commands are
// offered anew), and once its row's choice is taken away (Ctrl+Space, Ctrl+click) nothing acts on
// it.
TEST_F(QuestionLetGo, TheShownQuestionIsActedOnWhileItsRowIsChosenWhateverKeyChoseIt) {
    const struct {
        const char* page;
        const char* archive;
        const char* list;
        const char* toggle; // switches the page to the view tried, when it is not the first
        const char* view;   // the question's text view, none in the classic view
        const char* results;
        QStringList commands;
        const char* answers;
        const char* profile; // opens a member's profile: a button, or a box double-clicked
        const char* member;
    } cases[] = {
        {"Answering",
         "QuestionsToAnswer.xml",
         "ListBox_DownloadedQuestions",
         nullptr,
         "TextBox_QuestionQuesToAns",
         "MultiPage_ResultsQuesToAns",
         {"CommandButton_AskerHistoryQuesToAns", "CommandButton_InternetQuesToAns",
          "CommandButton_MoreQuesToAns", "CommandButton_Answer"},
         "ListBox_AnswersQuesToAns",
         "CommandButton_ViewAskerQuesToAns",
         "201"},
        {"AnsweringClassic",
         "QuestionsToAnswer.xml",
         "ListBox_DownloadedQuestions",
         "CommandButton_ToggleViewQuesToAns",
         nullptr,
         "Frame_Answer",
         {"CommandButton_Internet", "CommandButton_More", "CommandButton_Answer"},
         "ListBox_Answers",
         "TextBox_Answerer",
         "301"},
        {"MyQuestions",
         "MyQuestions.xml",
         "ListBox_MyQuestions",
         nullptr,
         "TextBox_QuestionMyQues",
         "MultiPage_ResultsMyQues",
         {"CommandButton_AskerHistoryMyQues", "CommandButton_InternetMyQues", "CommandButton_MoreMyQues"},
         "ListBox_AnswersMyQues",
         "CommandButton_ViewAskerMyQues",
         "201"},
        {"MyAnswers",
         "MyAnswers.xml",
         "ListBox_MyAnswers",
         nullptr,
         "TextBox_QuestionMyAns",
         "MultiPage_ResultsMyAns",
         {"CommandButton_AskerHistoryMyAns", "CommandButton_InternetMyAns", "CommandButton_MoreMyAns"},
         "ListBox_AnswersMyAns",
         "CommandButton_ViewAskerMyAns",
         "201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        main.reset();
        WriteArchive(c.archive, WithAnswer("6") + WithAnswer("7") + WithAnswer("8"));
        TrevaMain& w = StartAsMember();
        // Every other page in German.
        w.Combo_InterfaceLang->setCurrentIndex(int(&c - cases) % 2);
        QStringList opened;
        DesktopServices::SetUrlHandler([&opened](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        const auto teardown = qScopeGuard([] { DesktopServices::SetUrlHandler({}); });
        auto* list = w.findChild<QTreeWidget*>(c.list);
        auto* view = c.view ? w.findChild<TextView*>(c.view) : nullptr;
        auto* results = w.findChild<QWidget*>(c.results);
        auto* answers = w.findChild<QTreeWidget*>(c.answers);
        auto* profile = w.findChild<QWidget*>(c.profile);
        ASSERT_TRUE(list && (view || !c.view) && results && answers && profile);
        QList<QPushButton*> commands;
        for (const QString& name : c.commands)
            commands << w.findChild<QPushButton*>(name);
        ASSERT_FALSE(commands.contains(nullptr));
        const QDomElement& shown = w.*std::find_if(std::begin(Pages), std::end(Pages), [&](const Page& p) {
                                          return QLatin1String(p.questions) == c.list;
                                      })->shown;
        ShowTabsOf(list);
        if (c.toggle)
            QTest::mouseClick(w.findChild<QPushButton*>(c.toggle), Qt::LeftButton);

        // What acts on the question shown: the commands on, its results and answers, the member's
        // profile it opens, and what its request for more information opens where it has one.
        bool links = false;
        const auto actedOn = [&] {
            QString on = results->isEnabled() ? "results" : "";
            for (QPushButton* command : commands)
                on += command->isEnabled() ? " on" : " off";
            opened.clear();
            {
                ModalAnswer yes(QMessageBox::Yes);
                if (qobject_cast<QPushButton*>(profile))
                    QTest::mouseClick(profile, Qt::LeftButton);
                else
                    QTest::mouseDClick(profile, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            on += " | " + opened.join(' ');
            if (links)
                on += " | " + RequestOpens(view, false);
            return on.toStdString();
        };
        const auto allOn = [&] {
            return ("results" + QString(" on").repeated(int(commands.size())) + " | " + Profile(c.member) +
                    (links ? " | MoreInfo" : ""))
                .toStdString();
        };
        const auto allOff = [&] {
            return (QString(" off").repeated(int(commands.size())) + " | " + (links ? " | " : ""))
                .toStdString();
        };
        // The row chosen is the row shown, and all acts on its question.
        const auto expectActedOnRow = [&](int row, const char* step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(ListRows::ChosenRow(list), row);
            ASSERT_EQ(ListRows::ListIndex(list), row);
            ASSERT_EQ(DOM_XML_parser::GetXMLValue(shown, "treva_id"), QString::number(6 + row));
            EXPECT_EQ(actedOn(), allOn());
        };
        // The row shown is no longer chosen: its question stays shown and nothing acts on it.
        const auto expectLetGo = [&](int row, const char* step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(ListRows::ChosenRow(list), -1);
            ASSERT_EQ(ListRows::ListIndex(list), row);
            ASSERT_EQ(DOM_XML_parser::GetXMLValue(shown, "treva_id"), QString::number(6 + row));
            EXPECT_EQ(actedOn(), allOff());
        };

        ClickRow(list, 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(ListRows::ChosenRow(answers), 0);
        links = view && view->Text().contains("[REQUEST INFO]");

        expectActedOnRow(1, "click");
        // In a list of one chosen row Ctrl with an arrow chooses the row it reaches, as the arrow
        // alone does.
        PressInList(list, Qt::Key_Up, Qt::ControlModifier);
        expectActedOnRow(0, "Ctrl+Up");
        PressInList(list, Qt::Key_Down, Qt::ControlModifier);
        expectActedOnRow(1, "Ctrl+Down");
        // The answer's choice taken away and given back offers the page's commands anew.
        ShowTabsOf(answers);
        ClickRow(answers, 0, Qt::ControlModifier);
        ClickRow(answers, 0, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(ListRows::ChosenRow(answers), 0);
        expectActedOnRow(1, "answer chosen again");
        Grab(&w, QString("ctrl-arrow-") + c.page);

        PressInList(list, Qt::Key_Space, Qt::ControlModifier);
        expectLetGo(1, "Ctrl+Space");
        PressInList(list, Qt::Key_Space, Qt::ControlModifier);
        expectActedOnRow(1, "Ctrl+Space again");
        // From a row whose choice was taken away, Ctrl with an arrow chooses the row it reaches.
        ClickRow(list, 1, Qt::ControlModifier);
        QCoreApplication::processEvents();
        expectLetGo(1, "Ctrl+click");
        PressInList(list, Qt::Key_Down, Qt::ControlModifier);
        expectActedOnRow(2, "Ctrl+Down from a row let go");
        ClickRow(list, 2, Qt::ControlModifier);
        QCoreApplication::processEvents();
        expectLetGo(2, "Ctrl+click on the last row");
        ClickRow(list, 2, Qt::ControlModifier);
        QCoreApplication::processEvents();
        expectActedOnRow(2, "Ctrl+click again");
    }
}

// ---- The searched term in the result lists ----

// A text as the service and the sites send it in UTF-8: its bytes, one character each.
QString SentInUtf8(const QString& text) {
    return QString::fromLatin1(text.toUtf8());
}

// The search results of a question about `term`: a glossary entry of the service and a dictionary
// hit, both in UTF-8, and a web link whose title holds the term.
QString ResultsAbout(const QString& term, const QString& pair) {
    const QString sent = SentInUtf8(term);
    return "<search_results><treva><hit>" + pair + "<charset_gloss>utf-8</charset_gloss><term_gloss>" + sent +
           "</term_gloss><answer_term_gloss>x</answer_term_gloss></hit></treva><internet>"
           "<leo url=\"http://leo.example/\" charset=\"utf-8\"><hit><source>" +
           sent + " (f)</source></hit></leo></internet><internet_search><results><r><title>" + term +
           " im Netz</title><link>http://a.example/</link></r></results></internet_search></search_results>";
}

class SearchedTermMarks : public MemberWindowTest {};

// A term that is no plain ASCII is marked in every result list as the member reads it: in the
// question he typed (German to Russian) and in one the service sent in UTF-8 (French to
// Japanese), on the page and in the question's details.
TEST_F(SearchedTermMarks, ATermWithAccentsIsMarkedInEveryResultList) {
    const QString typed = QString::fromUtf8("Gewährleistung");
    const QString downloaded = QString::fromUtf8("délai de livraison");
    const QString germanRussian = "<source_lang>deu</source_lang><target_lang>rus</target_lang>";
    const QString frenchJapanese = "<source_lang>fra</source_lang><target_lang>jpn</target_lang>";
    WriteArchive("NewQuestions.xml", Q("<search_id>1</search_id><term>" + typed + "</term>" + germanRussian +
                                       ResultsAbout(typed, germanRussian)));
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>7</treva_id><asker_id>201</asker_id><term>" + SentInUtf8(downloaded) +
                   "</term><charset>utf-8</charset>" + frenchJapanese + Asked +
                   ResultsAbout(downloaded, frenchJapanese)));
    TrevaMain& w = StartAsMember();

    // The first row of each list: the glossary entry, the dictionary hit, the web link's title.
    const auto marks = [](QWidget* view, const QString& suffix) {
        const std::pair<const char*, int> lists[] = {
            {"ListBox_Treva", 1}, {"ListBox_Internet", 1}, {"ListBox_ResultLinks", 0}};
        QStringList texts;
        for (const auto& [list, column] : lists) {
            auto* rows = view->findChild<QTreeWidget*>(list + suffix);
            texts << (rows != nullptr && rows->topLevelItemCount() > 0 ? rows->topLevelItem(0)->text(column)
                                                                       : QString("no row in ") + list);
        }
        return texts;
    };
    const struct {
        const Page& page;
        QString term;
    } cases[] = {{Pages[0], typed}, {Pages[1], downloaded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.name);
        auto* questions = w.findChild<QTreeWidget*>(c.page.questions);
        ASSERT_NE(questions, nullptr);
        ShowTabsOf(questions);
        ClickRow(questions, 0);
        ASSERT_FALSE((w.*c.page.shown).isNull());
        const QString marked = "|" + c.term + "|";
        const QStringList expected = {marked + "  ->  x", marked + " (f)", marked + " im Netz"};
        EXPECT_EQ(marks(&w, c.page.suffix), expected);

        QStringList inDetails;
        {
            ModalAnswer details([&](QWidget* modal) {
                QCoreApplication::processEvents();
                inDetails = marks(modal, QString());
                static_cast<QDialog*>(modal)->reject();
            });
            auto* more = w.findChild<QPushButton*>(c.page.details);
            ASSERT_NE(more, nullptr);
            ShowTabsOf(more);
            QTest::mouseClick(more, Qt::LeftButton);
            ASSERT_TRUE(details.answered());
        }
        EXPECT_EQ(inDetails, expected);
    }
    // The asking page's marked dictionary hit as the member sees it, in either language.
    for (const int language : {0, 1}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        ShowTabsOf(w.ListBox_Internet);
        Grab(&w, "marked-accented-term");
    }
}

// ---- The interface language switched ----

// The page controls that hold `control`, the innermost first, up to the window's own pages.
QList<QTabWidget*> TabsAbove(QWidget* control) {
    QList<QTabWidget*> tabs;
    for (QWidget* w = control; w->parentWidget() != nullptr; w = w->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
            pages != nullptr && pages->indexOf(w) >= 0)
            tabs << pages;
    return tabs;
}

class SettingsChanges : public MemberWindowTest {};

// On every page the member went to the web results' engines and chose one; then he switches the
// interface language and the font sizes on the settings page, which draw every page anew. Every
// page, inner page and tab is where he left it, and each list keeps its row.
TEST_F(SettingsChanges, EveryPageAndTabStaysAsTheMemberLeftIt) {
    for (const Page& page : Pages)
        WriteArchive(page.archive,
                     WithResults("6").replace("<search_results>", "<answers>" +
                                                                      Answer("r61", "303", "Olga", "core") +
                                                                      "</answers><search_results>"));
    TrevaMain& w = StartAsMember();
    struct Chosen {
        QTreeWidget* engines;
        QList<QTabWidget*> tabs;
        QList<int> shown;
    };
    QList<Chosen> chosen;
    for (const Page& page : Pages) {
        SCOPED_TRACE(page.name);
        auto* questions = w.findChild<QTreeWidget*>(page.questions);
        auto* engines = w.findChild<QTreeWidget*>("ListBox_ResultEngines" + QLatin1String(page.suffix));
        ASSERT_TRUE(questions && engines);
        ShowTabsOf(questions);
        ClickRow(questions, 0);
        ASSERT_FALSE((w.*page.shown).isNull());
        // A question with answers shows them first.
        QList<QTabWidget*> tabs = TabsAbove(engines);
        tabs.removeAll(w.MultiPage1);
        ASSERT_GE(tabs.size(), 3);
        ASSERT_EQ(tabs[2]->currentIndex(), 1) << tabs[2]->objectName().toStdString();
        ShowTabsOf(engines);
        ClickRow(engines, 2);
        chosen.append({engines, tabs, {}});
    }
    for (Chosen& c : chosen)
        for (QTabWidget* tabs : c.tabs)
            c.shown << tabs->currentIndex();
    // The inner page last chosen is My answers; the member goes to the settings.
    ASSERT_EQ(w.MultiPage_MyHistory->currentIndex(), 1);
    ShowTabsOf(w.Combo_InterfaceLang);

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"German", [&] { w.Combo_InterfaceLang->setCurrentIndex(1); }},
        {"English", [&] { w.Combo_InterfaceLang->setCurrentIndex(0); }},
        {"larger text boxes", [&] { w.ComboBox_FontSizeTextBoxes->setCurrentIndex(4); }},
        {"larger lists", [&] { w.ComboBox_FontSizeListBoxes->setCurrentIndex(4); }},
        {"larger buttons", [&] { w.ComboBox_FontSizeCommandButtons->setCurrentIndex(4); }},
        {"sizes reset", [&] { QTest::mouseClick(w.CommandButton_ResetSize, Qt::LeftButton); }},
        {"German again", [&] { w.Combo_InterfaceLang->setCurrentIndex(1); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        QApplication::processEvents();
        EXPECT_EQ(w.MultiPage1->currentIndex(), int(TrevaMain::SettingsPage));
        for (const Chosen& c : chosen) {
            SCOPED_TRACE(c.engines->objectName().toStdString());
            for (qsizetype i = 0; i < c.tabs.size(); ++i)
                EXPECT_EQ(c.tabs[i]->currentIndex(), c.shown[i]) << c.tabs[i]->objectName().toStdString();
            EXPECT_EQ(ListRows::SelectedRows(c.engines), QList<int>({2}));
        }
    }
    // My questions as the member finds it, in either language.
    for (const int language : {1, 0}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        ShowTabsOf(w.ListBox_MyQuestions);
        Grab(&w, "myquestions-after-settings-changes");
    }
}

// ---- Rows chosen in a history page's table view ----

// My questions, or My answers as the parameter says.
class HistoryPageViews : public MemberWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    // The window on the page's archive of `count` entries "term 1", "term 2", … of the ids 1, 2, ….
    TrevaMain& StartWithEntries(int count) {
        QString body;
        for (int i = 1; i <= count; ++i)
            body += Q("<treva_id>" + QString::number(i) + "</treva_id><asker_id>201</asker_id><term>term " +
                      QString::number(i) + "</term>" + Pair + Asked);
        WriteArchive(GetParam() ? "MyAnswers.xml" : "MyQuestions.xml", body);
        return StartAsMember();
    }
};

// Rows 1, 3 and 5 chosen in the table view; back in the detail view the fifth is shown and is the
// only one chosen, and Delete removes it alone.
TEST_P(HistoryPageViews, BackInTheDetailViewOnlyTheShownRowIsChosen) {
    const bool answers = GetParam();
    TrevaMain& w = StartWithEntries(5);
    QTreeWidget* list = answers ? w.ListBox_MyAnswers : w.ListBox_MyQuestions;
    QPushButton* toggle = answers ? w.CommandButton_ToggleViewMyAns : w.CommandButton_ToggleViewMyQues;
    QPushButton* del = answers ? w.CommandButton_DeleteMyAns : w.CommandButton_DeleteMyQues;
    const QDomElement& shown = answers ? w.ActiveMyAnswerNode : w.ActiveMyQuestionNode;
    const QDomElement& archive = answers ? w.MyAnswersNode : w.MyQuestionsNode;
    ShowTabsOf(list);

    QTest::mouseClick(toggle, Qt::LeftButton);
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    ClickRow(list, 4, Qt::ControlModifier);
    ASSERT_EQ(ListRows::SelectedRows(list), QList<int>({0, 2, 4}));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(ListRows::ListIndex(list), 4);
    EXPECT_EQ(ListRows::SelectedRows(list), QList<int>({4}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(shown, "treva_id"), "5");
    for (const int language : {0, 1}) {
        w.Combo_InterfaceLang->setCurrentIndex(language);
        Grab(&w, answers ? "myanswers-back-in-detail-view" : "myquestions-back-in-detail-view");
    }
    w.Combo_InterfaceLang->setCurrentIndex(0);

    {
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(del, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    QStringList ids;
    for (QDomElement q = archive.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        ids << DOM_XML_parser::GetXMLValue(q, "treva_id");
    EXPECT_EQ(ids, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(list, 5), ids);
}

// Ctrl with an arrow key moves the table view's current row alone, and the row chosen stays chosen,
// also through a writing anew of the list: back in the detail view it is that row that is chosen
// and shown, current, with its commands on, wherever the current row stood. With no row chosen the
// detail view chooses and shows none.
TEST_P(HistoryPageViews, BackInTheDetailViewTheRowChosenIsShownWhereverTheCurrentRowStood) {
    const bool answers = GetParam();
    TrevaMain& w = StartWithEntries(4);
    QTreeWidget* list = answers ? w.ListBox_MyAnswers : w.ListBox_MyQuestions;
    QPushButton* toggle = answers ? w.CommandButton_ToggleViewMyAns : w.CommandButton_ToggleViewMyQues;
    const QDomElement& shown = answers ? w.ActiveMyAnswerNode : w.ActiveMyQuestionNode;
    const QList<QPushButton*> questionCommands =
        answers ? QList<QPushButton*>{w.CommandButton_AskerHistoryMyAns, w.CommandButton_InternetMyAns,
                                      w.CommandButton_MoreMyAns}
                : QList<QPushButton*>{w.CommandButton_AskerHistoryMyQues, w.CommandButton_InternetMyQues,
                                      w.CommandButton_MoreMyQues};
    const QList<QPushButton*> rowCommands =
        answers ? QList<QPushButton*>{w.CommandButton_DeleteMyAns, w.CommandButton_UpdateItems2}
                : QList<QPushButton*>{w.CommandButton_DeleteMyQues, w.CommandButton_UpdateItems1};
    const auto offered = [](const QList<QPushButton*>& commands) {
        QString on;
        for (QPushButton* command : commands)
            on += command->isEnabled() ? "on " : "off ";
        return on.trimmed().toStdString();
    };
    ShowTabsOf(list);
    ClickRow(list, 1);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(shown, "treva_id"), "2");

    // Each time the list is written anew in the table view by a switch of the interface language.
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_EQ(ListRows::SelectedRows(list), QList<int>{1});
        PressInList(list, Qt::Key_Down, Qt::ControlModifier);
        PressInList(list, Qt::Key_Down, Qt::ControlModifier);
        const QString languageName = list->topLevelItem(0)->text(1);
        w.Combo_InterfaceLang->setCurrentIndex(language);
        QCoreApplication::processEvents();
        ASSERT_NE(list->topLevelItem(0)->text(1), languageName) << "written anew";
        ASSERT_EQ(ListRows::ListIndex(list), 3);
        ASSERT_EQ(ListRows::ChosenRow(list), 1);
        EXPECT_EQ(offered(rowCommands), "on on");

        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(ListRows::SelectedRows(list), QList<int>{1});
        EXPECT_EQ(ListRows::ChosenRow(list), 1);
        EXPECT_EQ(ListRows::ListIndex(list), 1);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(shown, "treva_id"), "2");
        EXPECT_EQ(offered(questionCommands), "on on on");
        EXPECT_EQ(offered(rowCommands), "on on");
        Grab(&w, answers ? "myanswers-detail-after-ctrl-arrow" : "myquestions-detail-after-ctrl-arrow");
    }

    // The choice taken away in the table view: back in the detail view nothing is chosen or shown.
    QTest::mouseClick(toggle, Qt::LeftButton);
    ClickRow(list, 1, Qt::ControlModifier);
    PressInList(list, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_EQ(ListRows::ChosenRow(list), -1);
    EXPECT_EQ(offered(rowCommands), "off off");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(ListRows::SelectedRows(list), QList<int>());
    EXPECT_EQ(ListRows::ChosenRow(list), -1);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(offered(questionCommands), "off off off");
    EXPECT_EQ(offered(rowCommands), "off off");
}

INSTANTIATE_TEST_SUITE_P(MyQuestionsAndMyAnswers, HistoryPageViews, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "MyAnswers" : "MyQuestions";
                         });

// ---- A follow-up sent from a member's history ----

class HistoryDialogAfterFollowUp : public MemberWindowTest {};

// A review sent from the details of a history question: the history's rows are written anew from
// their questions while the details are still open, and the row chosen stays chosen; the current
// row, whose choice the member took away, stays current and unchosen.
TEST_F(HistoryDialogAfterFollowUp, TheHistoryListIsWrittenAnewAndKeepsItsChoice) {
    WriteArchive("MyQuestions.xml",
                 Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>heart</term>" + Pair + Asked +
                   "<answers>" + Answer("r61", "303", "Olga", "core") + "</answers>"));
    service.addQuestion(Q("<treva_id>91</treva_id><asker_id>203</asker_id><term>lung</term>" + Pair + Asked +
                          "<answers>" + Answer("r91", "303", "Olga", "Lunge") +
                          Answer("r92", "304", "Paul", "Atemorgan") + "</answers>"));
    service.addQuestion(Q("<treva_id>92</treva_id><asker_id>204</asker_id><term>liver</term>" + Pair + Asked +
                          "<answers>" + Answer("r93", "303", "Olga", "Leber") + "</answers>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(2);
    ClickRow(w.ListBox_MyQuestions, 0);
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNodeMyQues, "answerer_id"), "303");

    QStringList rowsBefore, rowsAfter;
    QList<int> chosenBefore, chosenAfter;
    int currentAfter = -1;
    bool reviewed = false;
    {
        // Yes to the history, no restriction to the question's field and languages.
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Yes, QMessageBox::No};
        windows.answers["History"] = [&](QWidget* modal) {
            QCoreApplication::processEvents();
            const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(
                modal, [](QWidget* open) { static_cast<QDialog*>(open)->reject(); });
            auto* dialog = qobject_cast<History*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            QTreeWidget* rows = dialog->ListBox_Questions;
            ASSERT_EQ(rows->topLevelItemCount(), 2);
            rowsBefore = Column(rows, 0);
            const QString chosenId = rows->topLevelItem(1)->text(5);
            ClickRow(rows, 0);
            ClickRow(rows, 1, Qt::ControlModifier);
            ClickRow(rows, 0, Qt::ControlModifier);
            chosenBefore = ListRows::SelectedRows(rows);
            ASSERT_EQ(chosenBefore, QList<int>({1}));
            ASSERT_EQ(ListRows::ListIndex(rows), 0);
            // The other row reads as a row does before a change reaches it.
            rows->topLevelItem(0)->setText(0, "out of date");
            {
                ModalAnswer details([&](QWidget* inner) {
                    QCoreApplication::processEvents();
                    const std::unique_ptr<QWidget, void (*)(QWidget*)> closingDetails(
                        inner, [](QWidget* open) { static_cast<QDialog*>(open)->reject(); });
                    auto* questionDetails = qobject_cast<HistoryQuestionDetails*>(inner);
                    ASSERT_NE(questionDetails, nullptr) << inner->metaObject()->className();
                    ASSERT_EQ(DOM_XML_parser::GetXMLValue(questionDetails->ActiveQuestionNode, "treva_id"),
                              chosenId);
                    // Olga's answer, reviewed.
                    ShowTabsOf(questionDetails->ListBox_Answers);
                    ClickRow(questionDetails->ListBox_Answers, 0);
                    ASSERT_EQ(DOM_XML_parser::GetXMLValue(questionDetails->ActiveAnswerNode, "answerer_id"),
                              "303");
                    ASSERT_TRUE(questionDetails->CommandButton_SendReview->isVisible());
                    {
                        ModalAnswer review([&](QWidget* reviewWindow) {
                            QCoreApplication::processEvents();
                            auto* reviewing = qobject_cast<SendPeerReview*>(reviewWindow);
                            ASSERT_NE(reviewing, nullptr) << reviewWindow->metaObject()->className();
                            reviewing->ComboBox_Opinion->setCurrentIndex(0);
                            QTest::mouseClick(reviewing->CommandButton_SendReview, Qt::LeftButton);
                        });
                        QTest::mouseClick(questionDetails->CommandButton_SendReview, Qt::LeftButton);
                        ASSERT_TRUE(review.answered());
                    }
                    reviewed = SentType() == "send_review";
                    rowsAfter = Column(rows, 0);
                    chosenAfter = ListRows::SelectedRows(rows);
                    currentAfter = ListRows::ListIndex(rows);
                    Grab(dialog, "history-after-review");
                });
                QTest::mouseClick(dialog->CommandButton_ViewSelected, Qt::LeftButton);
                EXPECT_TRUE(details.answered());
            }
        };
        QTest::mouseClick(w.CommandButton_AnswererHistoryMyQues, Qt::LeftButton);
        EXPECT_TRUE(windows.names.contains("History")) << windows.names.join(", ").toStdString();
    }
    ASSERT_TRUE(reviewed);
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_EQ(chosenAfter, chosenBefore);
    EXPECT_EQ(currentAfter, 0);
}

} // namespace
