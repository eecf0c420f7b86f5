/*
 * Checks the main window's controls against the caption table and the built-in text tables. Each
 * test gets a fresh TrevaMain from SetUp, which TearDown destroys before the base fixture tears
 * down. The tests cover several things: every name the table lists resolves to a control, and each
 * looked-up key has English (0) and German (1) text. Captions follow ChangeLang, tab pages and
 * members carry their expected names and parents, and names repeat only on pages. No caption is
 * wider than its control at design size.
 */
#include "mainwindow/TrevaMain.h"

#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "mainwindow/InterfaceCaptions.h"
#include "tests/support/TrevaTest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowControls : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main = std::make_unique<TrevaMain>();
    }

    void TearDown() override {
        // The window goes before the base fixture's teardown, the reverse of the order SetUp built
        // them in.
        main.reset();
        TrevaTest::TearDown();
    }

    // Whether the built-in table of `language` has `key` in `group`.
    static bool HasText(int language, const QString& group, const QString& key) {
        // A fresh table is filled on each call, so each language is checked against its own
        // defaults only.
        TextTable table;
        TextElements::FillDefaultTexts(language, table);
        for (const TextGroup& g : table.Groups) {
            if (g.Name != group)
                continue;
            // A group covers Elements from FirstIndex to LastIndex, both inclusive. A key found
            // with empty text counts as missing. If the key is not in a group, the loop goes on to
            // any later group of the same name.
            for (int i = g.FirstIndex; i <= g.LastIndex; ++i)
                if (table.Elements[i].Key == key)
                    return !table.Elements[i].Text.isEmpty();
        }
        // Reached when no group of that name holds the key.
        return false;
    }

    std::unique_ptr<TrevaMain> main;
};

TEST_F(MainWindowControls, EveryControlOfTheCaptionTableExistsByItsName) {
    // One row may list several targets, which is why 149 rows add up to 209 targets.
    int targets = 0;
    for (const InterfaceCaptions::Row& row : InterfaceCaptions::Rows()) {
        for (const QString& target : row.Targets) {
            EXPECT_NE(InterfaceCaptions::FindTarget(main.get(), target), nullptr) << target.toStdString();
            ++targets;
        }
        // An empty Source means the row copies from no other control, so there is nothing to look
        // up.
        if (!row.Source.isEmpty()) {
            EXPECT_NE(InterfaceCaptions::FindTarget(main.get(), row.Source), nullptr)
                << row.Source.toStdString();
        }
    }
    // The window title and 208 control properties.
    EXPECT_EQ(InterfaceCaptions::Rows().size(), 149);
    EXPECT_EQ(targets, 209);
}

TEST_F(MainWindowControls, EveryLookedUpCaptionHasAnEnglishAndAGermanText) {
    for (const InterfaceCaptions::Row& row : InterfaceCaptions::Rows()) {
        // Rows without a key take no text from the table, so there is nothing to check for them.
        if (row.Key.isEmpty())
            continue;
        // A row with an empty group reads from "Dialog_MorvTreva", the same default the lookup
        // assumes.
        const QString group = row.Group.isEmpty() ? QStringLiteral("Dialog_MorvTreva") : row.Group;
        EXPECT_TRUE(HasText(0, group, row.Key)) << group.toStdString() << "/" << row.Key.toStdString();
        EXPECT_TRUE(HasText(1, group, row.Key)) << group.toStdString() << "/" << row.Key.toStdString();
    }
}

TEST_F(MainWindowControls, CaptionsFollowTheLanguageWithCopiesAndComposedTexts) {
    struct Case {
        int language;
        const char* target;
        QString caption;
    };
    const Case cases[] = {
        {0, "TrevaMain", "Treva.NET"},
        {0, "MultiPage1/Ask", " Search/Get term help "},
        {0, "TextBox_SelectSourceLang", "[Select source language]"},
        {0, "CommandButton_AddToList", "Add to list >"},
        {0, "CommandButton_DownloadQuestions", QStringLiteral(u"\u2193  Download new questions  \u2193")},
        {0, "CommandButton_Update", QStringLiteral(u"\u21D3  Update  \u21D3")},
        {0, "CommandButton_SpecialViewEnginesMyAns", "Special view"},
        {0, "MultiPage_InternetSearchResultsMyQues/Engines", "Engines"},
        {0, "Label_Question2", "Term:"},
        {0, "OptionButton_Winsock", " Winsock (recommended)"},
        {0, "Frame_InternetConnections", "Connect to the Internet"},
        {1, "MultiPage1/Settings", " Einstellungen "},
        {1, "CommandButton_SaveChanges", QStringLiteral(u"Änderungen speichern >")},
        {1, "Label_TargetLangAnswer", "Zielsprache:"},
        {1, "CommandButton_DeleteLinkMyQues", QStringLiteral(u"Löschen")},
        {1, "MultiPage_ResultsQuesToAns/TrevaAnswers", "Treva-Antworten"},
    };
    for (const Case& c : cases) {
        int language = c.language;
        // Every case sets its own language before it is checked, so the cases pass in any order
        // and English and German can mix.
        main->ChangeLang(language);
        EXPECT_EQ(InterfaceCaptions::CaptionOf(InterfaceCaptions::FindTarget(main.get(), c.target)),
                  c.caption)
            << c.target << " in language " << c.language;
    }
}

TEST_F(MainWindowControls, ControlsThatNoRowNamesKeepTheirDesignCaptionsInEveryLanguage) {
    int german = 1;
    // German is used because a caption wrongly taken from the table would show up there as a
    // change from the design text.
    main->ChangeLang(german);
    EXPECT_EQ(main->OptionButton_InternetExplorer->text(), " Internet Explorer");
    EXPECT_EQ(main->Label_Server->text(), "Server:");
    EXPECT_EQ(main->CommandButton_Resize->text(), "Resize");
}

TEST_F(MainWindowControls, ThePagesAndTheirInnerPagesCarryTheirNamesInOrder) {
    const struct {
        QTabWidget* pages;
        QStringList names;
    } cases[] = {
        {main->MultiPage1, {"Ask", "Answer", "MyHistory", "Settings", "Statistics"}},
        {main->MultiPage_MyHistory, {"MyQuestions", "MyAnswers"}},
        {main->MultiPage_ResultsQuesToAns, {"SearchResults", "TrevaAnswers"}},
        {main->MultiPage_SearchResultsMyAns, {"Treva", "Internet", "InternetSearch"}},
        {main->MultiPage_InternetSearchResults, {"Links", "Engines"}},
    };
    for (const auto& c : cases) {
        // This is an assertion rather than an expectation, so a short tab widget stops the test
        // before widget(i) is asked for a page it lacks.
        ASSERT_EQ(c.pages->count(), c.names.size()) << c.pages->objectName().toStdString();
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.pages->widget(i)->objectName(), c.names[i]);
    }
}

TEST_F(MainWindowControls, MembersAreTheControlsOfTheirNamesOnTheirPages) {
    const struct {
        QWidget* control;
        const char* name;
        QWidget* page;
    } cases[] = {
        {main->TextBox_TermAsked, "TextBox_TermAsked", main->Page_Ask},
        {main->ListBox_ResultEngines, "ListBox_ResultEngines", main->Page_Ask},
        {main->ListBox_DownloadedQuestions, "ListBox_DownloadedQuestions", main->Page_Answer},
        {main->ProgressBar_Confidence, "ProgressBar_Confidence", main->Page_Answer},
        {main->TextBox_GlossaryMyAns, "TextBox_GlossaryMyAns", main->Page_MyAnswers},
        {main->CommandButton_DeleteEngineMyQues, "CommandButton_DeleteEngineMyQues", main->Page_MyQuestions},
        {main->Combo_InterfaceLang, "Combo_InterfaceLang", main->Page_Settings},
        {main->CommandButton_Close, "CommandButton_Close", main->Page_Settings},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_TRUE(c.page->isAncestorOf(c.control)) << c.name;
        // findChildren searches all descendants, so a count of exactly 1 also shows that no other
        // control anywhere shares the name.
        EXPECT_EQ(main->findChildren<QWidget*>(c.name).size(), 1) << c.name;
    }
    // The layout routines of the question views tell the main window by its many controls.
    EXPECT_GE(Miscelleanous::FormControls(main.get()).size(), 250);
}

TEST_F(MainWindowControls, NoControlNameIsGivenTwice) {
    QStringList names;
    for (const QWidget* control : Miscelleanous::FormControls(main.get()))
        names << control->objectName();
    QStringList twice;
    // Each repeated name is collected only once, however often it occurs. For example, three
    // controls named "X" add "X" to the list a single time.
    for (const QString& name : names)
        if (names.count(name) > 1 && !twice.contains(name))
            twice << name;
    // Page names repeat across page controls by design ("SearchResults" on every page).
    const QStringList pageNames = {"SearchResults",  "TrevaAnswers", "Treva",  "Internet",
                                   "InternetSearch", "Links",        "Engines"};
    // Only the listed page names may repeat. Any other duplicate stays in the list and fails the
    // test with its name.
    for (const QString& name : pageNames)
        twice.removeAll(name);
    EXPECT_TRUE(twice.isEmpty()) << twice.join(", ").toStdString();
}

// The room a caption needs in its control: the text and what the style draws around it.
int NeededWidth(const QWidget* control, const QString& text) {
    // Check boxes and radio buttons add the style's indicator width plus 6 px. For example, a 80
    // px text with a 13 px indicator needs 99. Push buttons add 6 px, and labels and group boxes
    // need only the text.
    const int textWidth = control->fontMetrics().horizontalAdvance(text);
    if (qobject_cast<const QCheckBox*>(control) != nullptr ||
        qobject_cast<const QRadioButton*>(control) != nullptr)
        return textWidth + control->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    if (qobject_cast<const QPushButton*>(control) != nullptr)
        return textWidth + 6;
    return textWidth;
}

TEST_F(MainWindowControls, NoCaptionIsCutOffAtTheDesignSizeInEnglishOrGerman) {
    for (int language : {0, 1}) {
        main->ChangeLang(language);
        QStringList clipped;
        for (const QWidget* control : Miscelleanous::FormControls(main.get())) {
            QString text;
            // QAbstractButton is tested first because it also matches check boxes and radio
            // buttons. Labels count only while they show text rather than a pixmap, and group
            // boxes are measured by their title.
            if (const auto* button = qobject_cast<const QAbstractButton*>(control))
                text = button->text();
            else if (const auto* label = qobject_cast<const QLabel*>(control);
                     label && label->pixmap().isNull())
                text = label->text();
            else if (const auto* frame = qobject_cast<const QGroupBox*>(control))
                text = frame->title();
            // Controls with no caption keep an empty text and are never measured.
            if (!text.isEmpty() && NeededWidth(control, text) > control->width())
                clipped << control->objectName() + " \"" + text + "\"";
        }
        // All clipped controls of one language are reported together in a single failure.
        EXPECT_TRUE(clipped.isEmpty()) << "language " << language << ": " << clipped.join(", ").toStdString();
    }
}

} // namespace
