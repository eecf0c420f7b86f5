// What the member typed, or the archive holds, reaches the stored and the sent question whole on
// every road through the asking page's entry: a long term shown in a box the question before left
// locked, a box that locks or unlocks with the question it shows, and a paste longer than a line
// box takes by default. Through the real window, its dialogs and the service stand-in, driven by
// clicks and keys as the member drives them.

#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "app/DesktopIntegration.h"
#include "dialogs/AnswerQuestion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A term of eight words of 150 characters each, its words begun by `first` and the letters after.
QString LongTerm(char first) {
    QStringList words;
    for (int i = 0; i < 8; ++i)
        words << QString(150, QChar(first + i));
    return words.join(' ');
}

const QString SearchedLong = LongTerm('a');
const QString UnsearchedLong = LongTerm('k');

QString Listed(const QString& term, const QString& context, const QString& marks) {
    return Q("<term>" + term + "</term><context>" + context + "</context>" + Pair + marks);
}

// The list of new questions: "Haus", searched; the searched question of a long term; the long
// term of a question never searched.
const QString NewQuestions =
    Listed("Haus", "ein Gebäude", "<searched>1</searched><search_id>5</search_id>") +
    Listed(SearchedLong, "lang gesucht", "<searched>1</searched><search_id>6</search_id>") +
    Listed(UnsearchedLong, "lang getippt", QString());

// How the member came to edit the question of a long term, and that question's row.
struct Scenario {
    const char* name;
    int row;
    std::function<void(TrevaMain&)> edit;
};

// The road by which the edited question is stored and, but for "Save changes", searched or sent.
struct Road {
    const char* name;
    bool sends;
    std::function<void(TrevaMain&, ModalWindows&)> press;
};

class EntryTextsWhole : public MemberWindowTest {
protected:
    void SetUp() override {
        MemberWindowTest::SetUp();
        EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
        WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    }

    void TearDown() override {
        main.reset();
        desktop.reset();
        MemberWindowTest::TearDown();
    }

    // The window as the program starts it, with the desktop integration's keyboard shortcuts.
    TrevaMain& StartWithShortcuts() {
        TrevaMain& w = StartAsMember();
        desktop = std::make_unique<DesktopIntegration>(w, KeyEventsCode::FormSources(), nullptr);
        w.SetDesktopDialogs(desktop.get());
        // Each pick of a row a while after the one before: none opens the question's details.
        w.TestHooks.PickClock = [this] { return pickClock += 10000; };
        w.CheckBox_SendQuestionToAll->setChecked(true);
        w.MultiPage1->setCurrentIndex(0);
        return w;
    }

public:
    static void Click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The row picked and "Edit question" pressed.
    static void Edit(TrevaMain& w, int row) {
        ClickRow(w.ListBox_Questions, row);
        Click(w.CommandButton_EditQuestion);
    }

protected:
    // The term of the list's question `row` as its file holds it once the window has closed as the
    // member closes it.
    QString TermOnDisk(int row) {
        {
            ModalWindows windows;
            EXPECT_TRUE(main->close());
        }
        main.reset();
        const QDomDocument stored = ArchiveOnDisk("NewQuestions.xml");
        return DOM_XML_parser::GetXMLValue(stored.documentElement(),
                                           "body/question." + QString::number(row + 1) + "/term");
    }

    std::unique_ptr<DesktopIntegration> desktop;
    qint64 pickClock = 0;
};

// Answers the next search options dialog with its search button.
void ExecuteSearch(ModalWindows& windows) {
    windows.answers["SearchParams"] = [](QWidget* modal) {
        QTimer::singleShot(0, modal, [modal] {
            ModalAnswer::clickButton(modal,
                                     TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                           "Dialog_MorvTreva", "Button_ExecuteSearch"));
        });
    };
}

class TermRoads : public EntryTextsWhole, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    static std::vector<Scenario> Scenarios() {
        return {
            {"SearchedQuestionFirstEdit", 1, [](TrevaMain& w) { Edit(w, 1); }},
            {"SearchedQuestionEditedAgain", 1,
             [](TrevaMain& w) {
                 Edit(w, 1);
                 Click(w.CommandButton_SaveChanges);
                 Click(w.CommandButton_EditQuestion);
             }},
            {"LongTermAfterASearchedOne", 2,
             [](TrevaMain& w) {
                 Edit(w, 0);
                 Edit(w, 2);
             }},
            {"LongTermFirstEdit", 2, [](TrevaMain& w) { Edit(w, 2); }},
        };
    }

    static std::vector<Road> Roads() {
        return {
            {"S", false, [](TrevaMain& w, ModalWindows&) { Click(w.CommandButton_QuickSearchSingle); }},
            {"Search", false,
             [](TrevaMain& w, ModalWindows& windows) {
                 ExecuteSearch(windows);
                 Click(w.CommandButton_SearchSingle);
             }},
            {"F6", false,
             [](TrevaMain& w, ModalWindows&) {
                 // The key reaches the control that has the focus, whichever it is.
                 QWidget* focus = QApplication::focusWidget();
                 QTest::keyClick(focus != nullptr ? focus : &w, Qt::Key_F6);
             }},
            {"SaveChanges", false, [](TrevaMain& w, ModalWindows&) { Click(w.CommandButton_SaveChanges); }},
            {"ListSearch", false,
             [](TrevaMain& w, ModalWindows& windows) {
                 ExecuteSearch(windows);
                 Click(w.CommandButton_Search);
             }},
            {"ListS", false, [](TrevaMain& w, ModalWindows&) { Click(w.CommandButton_QuickSearch); }},
            {"ListSend", true, [](TrevaMain& w, ModalWindows&) { Click(w.CommandButton_SendQuestions); }},
            {"AskViaTreva", true,
             [](TrevaMain& w, ModalWindows&) { Click(w.CommandButton_SendQuestionsSingle); }},
        };
    }
};

// A question of a long term edited, however the term box was locked before, and stored or sent by
// each road: the box holds the term whole as the question shows in it, the service receives it
// whole, and the list's file holds it whole.
TEST_P(TermRoads, StoreAndSendTheWholeTerm) {
    const Scenario scenario = Scenarios().at(std::size_t(std::get<0>(GetParam())));
    const Road road = Roads().at(std::size_t(std::get<1>(GetParam())));
    const QString term = scenario.row == 1 ? SearchedLong : UnsearchedLong;
    WriteArchive("NewQuestions.xml", NewQuestions);
    TrevaMain& w = StartWithShortcuts();

    scenario.edit(w);
    ASSERT_TRUE(w.CommandButton_SaveChanges->isVisible());
    // A box the member may edit holds the term whole from the moment it shows it.
    if (!w.TextBox_TermAsked->isReadOnly()) {
        EXPECT_TRUE(w.TextBox_TermAsked->text() == term) << w.TextBox_TermAsked->text().size();
    }
    Grab(&w, QString("entry-long-term-%1").arg(scenario.name));

    ModalWindows windows;
    road.press(w, windows);
    if (road.name != std::string("SaveChanges")) {
        ASSERT_EQ(SentType(), road.sends ? "send_questions" : "search")
            << windows.boxes.join('|').toStdString();
        const QString sent = Sent("body/question/term");
        EXPECT_TRUE(sent == term) << sent.size() << " of " << term.size();
    }
    const QString inList = DOM_XML_parser::GetXMLValue(
        w.NewQuestionsNode, "question." + QString::number(scenario.row + 1) + "/term");
    EXPECT_TRUE(inList == term) << inList.size() << " of " << term.size();
    const QString onDisk = TermOnDisk(scenario.row);
    EXPECT_TRUE(onDisk == term) << onDisk.size() << " of " << term.size();
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoad, TermRoads,
    ::testing::Combine(::testing::Range(0, int(TermRoads::Scenarios().size())),
                       ::testing::Range(0, int(TermRoads::Roads().size()))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
        return std::string(TermRoads::Scenarios().at(std::size_t(std::get<0>(info.param))).name) + "_" +
               TermRoads::Roads().at(std::size_t(std::get<1>(info.param))).name;
    });

// A question whose term is the very line the term box showed of the searched question's long term,
// edited after that question and saved: the list holds its own term, not the long one.
TEST_F(EntryTextsWhole, ATermLikeTheLineShownOfTheOneBeforeIsStoredAsItIs) {
    const QString line = ShownText::Line(SearchedLong);
    ASSERT_NE(line, SearchedLong);
    WriteArchive("NewQuestions.xml",
                 Listed(SearchedLong, "lang gesucht", "<searched>1</searched><search_id>6</search_id>") +
                     Listed(line, "wie gezeigt", QString()));
    TrevaMain& w = StartWithShortcuts();
    Edit(w, 0);
    ASSERT_TRUE(w.TextBox_TermAsked->isReadOnly());
    Edit(w, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.TextBox_TermAsked->text() == line) << w.TextBox_TermAsked->text().size();
    Click(w.CommandButton_SaveChanges);
    const QString inList = DOM_XML_parser::GetXMLValue(w.NewQuestionsNode, "question.2/term");
    EXPECT_TRUE(inList == line) << inList.size() << " of " << line.size();
    EXPECT_TRUE(TermOnDisk(1) == line);
}

// What the member pastes into a one-line box is kept whole past the 32,767 characters Qt cuts a
// line at: a new question's term, added to the list, and the answer's term of his draft, saved and
// reopened after a restart.
TEST_F(EntryTextsWhole, APasteLongerThanALineBoxTakesIsKeptWhole) {
    const QString pasted = "T" + QString(39999, QChar(u'ä'));
    WriteArchive(
        "QuestionsToAnswer.xml",
        Q("<treva_id>9</treva_id><asker_id>205</asker_id><term>Haus</term><context>ein Haus</context>" +
          Pair + Asked + "<charset>utf-8</charset>"));
    const auto paste = [&pasted](QLineEdit* box) {
        QGuiApplication::clipboard()->setText(pasted);
        QApplication::setActiveWindow(box->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
    // Opens the answer dialog of the downloaded question and runs `act` in it.
    const auto answerDialog = [](TrevaMain& w, const std::function<void(AnswerQuestion*)>& act) {
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        ModalAnswer answer([&act](QWidget* modal) {
            const auto closing = qScopeGuard([modal] { modal->close(); });
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<AnswerQuestion*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            act(dialog);
        });
        QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
    };

    TrevaMain* w = &StartWithShortcuts();
    // A new question's term, pasted and added to the list.
    paste(w->TextBox_TermAsked);
    w->ComboBox_SourceLang->setCurrentIndex(
        Language::SelectListLanguageByCode("deu", w->ComboBox_SourceLang));
    w->ComboBox_TargetLang->setCurrentIndex(
        Language::SelectListLanguageByCode("eng", w->ComboBox_TargetLang));
    Click(w->CommandButton_AddToList);
    const QString listed = DOM_XML_parser::GetXMLValue(w->NewQuestionsNode, "question/term");
    EXPECT_TRUE(listed == pasted) << listed.size();

    // The answer's term of the member's draft.
    answerDialog(*w, [&](AnswerQuestion* dialog) {
        paste(dialog->TextBox_Answer);
        EXPECT_TRUE(dialog->TextBox_Answer->text() == pasted) << dialog->TextBox_Answer->text().size();
        QTest::keyClicks(dialog->TextBox_Explanation, "weil");
        QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
        Grab(dialog, "answer-term-pasted");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    });
    const QString saved =
        DOM_XML_parser::GetXMLValue(w->QuestionsToAnswerNode, "question/my_answer/answer_term");
    EXPECT_TRUE(saved == pasted) << saved.size();
    {
        ModalWindows windows;
        EXPECT_TRUE(w->close());
    }
    main.reset();
    const QString onDisk = DOM_XML_parser::GetXMLValue(
        ArchiveOnDisk("QuestionsToAnswer.xml").documentElement(), "body/question/my_answer/answer_term");
    EXPECT_TRUE(onDisk == pasted) << onDisk.size();

    w = &StartWithShortcuts();
    QString reopened;
    answerDialog(
        *w, [&reopened](AnswerQuestion* dialog) { reopened = ShownText::WholeText(dialog->TextBox_Answer); });
    EXPECT_TRUE(reopened == pasted) << reopened.size();
}

} // namespace
