// What a command of the window opens, sends or copies is the text the archive holds, never the
// line a box shows of it: the references' View buttons and double-clicks, the one-line fields'
// double-click into the content viewer, the grade dialog's glossary entry the member edits, and
// copying from a box that shows a line. Each with a text of 1,500 characters and with a letter
// carrying 40,000 accents, driven as the member drives the window, through the real window, its
// dialogs and the service stand-in.

#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"
#include "tests/support/ContextMenuCopy.h"

#include "dialogs/GradeAnswer.h"
#include "platform/DesktopServices.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

namespace {

// A text of 1,500 characters, and a letter with 40,000 accents, each after `start`.
QStringList StoredTexts(const QString& start) {
    return {start + QString("Gew\u00e4hr").repeated(300 - start.size() / 5).left(1500 - start.size()),
            start + "a" + QString(QChar(0x301)).repeated(40000)};
}

// The texts' XML: every character written as it is.
QString Xml(const QString& text) {
    return text.toHtmlEscaped();
}

class StoredTextReaders : public MemberWindowTest {
protected:
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        MemberWindowTest::TearDown();
    }

    void RecordOpened() {
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }

    // What the content viewer that a double-click on `field` opens shows, and what its Select All
    // and Copy copy; empty when no viewer opened.
    struct Viewed {
        QString shown;
        QString copied;
    };
    static Viewed DoubleClickIntoTheViewer(QWidget* field) {
        Viewed viewed;
        ModalAnswer viewer([&viewed](QWidget* modal) {
            const auto closing = qScopeGuard([modal] { modal->close(); });
            auto* content = qobject_cast<ShowContent*>(modal);
            ASSERT_NE(content, nullptr) << modal->metaObject()->className();
            TextView* box = content->TextBox_Content;
            viewed.shown = box->Text();
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            viewed.copied = QGuiApplication::clipboard()->text();
        });
        QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
        EXPECT_TRUE(viewer.answered()) << field->objectName().toStdString();
        return viewed;
    }

    QStringList opened;
};

// The answering page's classic view opens both references of the chosen answer whole, by their
// View buttons and by a double-click on their boxes.
TEST_F(StoredTextReaders, TheClassicViewsReferencesOpenAsTheAnswerHoldsThem) {
    EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
    const QString site = "http://dict.example.org/";
    const QStringList first = StoredTexts(site + "k/");
    const QStringList second = StoredTexts(site + "m/");
    QString archive;
    for (int i = 0; i < 2; ++i)
        archive += Q("<treva_id>" + QString::number(5 + i) +
                     "</treva_id><asker_id>201</asker_id><term>Herz</term>" + Pair + Asked + "<answers>" +
                     Answer("r" + QString::number(i), "301", "Carl", "heart",
                            "<reference_link1>" + Xml(first[i]) + "</reference_link1><reference_link2>" +
                                Xml(second[i]) + "</reference_link2>") +
                     "</answers>");
    WriteArchive("QuestionsToAnswer.xml", archive);
    TrevaMain& w = StartAsMember();
    RecordOpened();
    w.MultiPage1->setCurrentIndex(1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(first[i].size());
        ClickRow(w.ListBox_DownloadedQuestions, i);
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(w.ActiveAnswerNode, "reply_id"), "r" + QString::number(i));
        ASSERT_LT(w.TextBox_References1->text().size(), first[i].size());
        opened.clear();
        QTest::mouseClick(w.CommandButton_ViewRef1, Qt::LeftButton);
        QTest::mouseClick(w.CommandButton_ViewRef2, Qt::LeftButton);
        QTest::mouseDClick(w.TextBox_References1, Qt::LeftButton);
        QTest::mouseDClick(w.TextBox_References2, Qt::LeftButton);
        EXPECT_TRUE(opened == QStringList({first[i], second[i], first[i], second[i]}))
            << opened.join(' ').left(300).toStdString();
    }
}

// A double-click on a one-line field of the window shows its text whole in the content viewer,
// whatever line the field shows, and the member copies it whole from there: the term, the answer
// and the grade of the answering page's classic view, its glossary, and the glossary entry below
// the question of each page.
TEST_F(StoredTextReaders, TheOneLineFieldsOpenTheirWholeTextInTheViewer) {
    for (const QString& text : StoredTexts("Kupplung ")) {
        SCOPED_TRACE(text.size());
        // The classic view, which the window closed before kept as it was left.
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
        const QString t = Xml(text);
        const QString glossary =
            "<term_gloss>" + t + "</term_gloss><answer_term_gloss>" + t + "!</answer_term_gloss>";
        const QString answer = Answer("r1", "301", "Carl", t,
                                      "<grade>4</grade><grade_explanation>" + t + "</grade_explanation>");
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>" + t + "</term>" + Pair + Asked +
                       glossary + "<answers>" + answer + "</answers>"));
        for (const char* file : {"NewQuestions.xml", "MyQuestions.xml", "MyAnswers.xml"})
            WriteArchive(file,
                         Q("<treva_id>6</treva_id><asker_id>4711</asker_id><term>Haus</term>" + Pair + Asked +
                           glossary + "<answers>" + Answer("r2", "4711", "Anna", "house") + "</answers>"));
        TrevaMain& w = StartAsMember();
        const QString glossaryLine = text + "  >  " + text + "!";
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        const struct {
            QLineEdit* field;
            QString whole;
        } fields[] = {
            {w.TextBox_Term, text},
            {w.TextBox_Answer, text},
            {w.TextBox_Grade, "4: " + text},
            {w.TextBox_Glossary, glossaryLine},
        };
        for (const auto& f : fields) {
            SCOPED_TRACE(f.field->objectName().toStdString());
            ASSERT_LT(f.field->text().size(), f.whole.size());
            const Viewed viewed = DoubleClickIntoTheViewer(f.field);
            EXPECT_TRUE(viewed.shown == f.whole) << viewed.shown.size();
            EXPECT_TRUE(viewed.copied == f.whole) << viewed.copied.size();
        }
        // The glossary entries below the question views.
        const struct {
            int page;
            QTreeWidget* list;
            QLineEdit* entry;
        } entries[] = {
            {0, w.ListBox_Questions, w.TextBox_GlossaryEntryNewQues},
            {2, w.ListBox_MyQuestions, w.TextBox_GlossaryEntryMyQues},
            {2, w.ListBox_MyAnswers, w.TextBox_GlossaryEntryMyAns},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(e.entry->objectName().toStdString());
            w.MultiPage1->setCurrentIndex(e.page);
            if (e.list == w.ListBox_MyAnswers)
                w.MultiPage_MyHistory->setCurrentIndex(1);
            else if (e.list == w.ListBox_MyQuestions)
                w.MultiPage_MyHistory->setCurrentIndex(0);
            ClickRow(e.list, 0);
            ShowPageOf(e.entry);
            ASSERT_TRUE(e.entry->isVisible());
            const Viewed viewed = DoubleClickIntoTheViewer(e.entry);
            EXPECT_TRUE(viewed.shown == glossaryLine) << viewed.shown.size();
            EXPECT_TRUE(viewed.copied == glossaryLine) << viewed.copied.size();
        }
        // The compact view of the answering page shows its own glossary entry.
        w.MultiPage1->setCurrentIndex(1);
        QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        ShowPageOf(w.TextBox_GlossaryEntryQuesToAns);
        const Viewed viewed = DoubleClickIntoTheViewer(w.TextBox_GlossaryEntryQuesToAns);
        EXPECT_TRUE(viewed.shown == glossaryLine) << viewed.shown.size();
        {
            ModalWindows windows;
            main->close();
        }
        main.reset();
        factory.reset();
    }
}

// Copying from a one-line box of the window copies the whole text it shows a line of: Select All
// and Copy by the keys, and the box's own menu.
TEST_F(StoredTextReaders, CopyingFromALineOfTheWindowCopiesTheWholeText) {
    EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
    const QStringList texts = StoredTexts("Kupplung ");
    QString archive;
    for (int i = 0; i < 2; ++i)
        archive += Q("<treva_id>" + QString::number(5 + i) + "</treva_id><asker_id>201</asker_id><term>" +
                     Xml(texts[i]) + "</term>" + Pair + Asked);
    WriteArchive("QuestionsToAnswer.xml", archive);
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(texts[i].size());
        ClickRow(w.ListBox_DownloadedQuestions, i);
        QLineEdit* term = w.TextBox_Term;
        ASSERT_LT(term->text().size(), texts[i].size());
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(term, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(term, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == texts[i])
            << QGuiApplication::clipboard()->text().size();

        // The menu a right click opens on the box: its Copy.
        QGuiApplication::clipboard()->clear();
        CopyFromContextMenu(term);
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == texts[i])
            << QGuiApplication::clipboard()->text().size();
    }
}

// The grade dialog's View buttons open the graded answer's references whole, and its glossary entry
// holds the term and the answer whole: what the member edits there is what he sends.
TEST_F(StoredTextReaders, TheGradeDialogOpensTheReferencesAndSendsTheGlossaryEntryWhole) {
    const QString site = "http://dict.example.org/";
    for (int i = 0; i < 2; ++i) {
        const QString term = StoredTexts("Kupplung ")[i];
        const QString translation = StoredTexts("clutch ")[i];
        const QString first = StoredTexts(site + "k/")[i];
        const QString second = StoredTexts(site + "m/")[i];
        SCOPED_TRACE(term.size());
        WriteArchive("NewQuestions.xml",
                     Q("<treva_id>4</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name><term>" +
                       Xml(term) + "</term>" + Pair + Asked + "<answers>" +
                       Answer("r41", "302", "Rita", Xml(translation),
                              "<reference_link1>" + Xml(first) + "</reference_link1><reference_link2>" +
                                  Xml(second) + "</reference_link2>") +
                       "</answers>"));
        TrevaMain& w = StartAsMember();
        RecordOpened();
        w.MultiPage1->setCurrentIndex(0);
        ClickRow(w.ListBox_Questions, 0);
        ShowPageOf(w.TextBox_AnswerAsk);
        opened.clear();
        bool shown = false;
        {
            ModalAnswer grade([&](QWidget* modal) {
                const auto closing = qScopeGuard([modal] { modal->close(); });
                QCoreApplication::processEvents();
                auto* dialog = qobject_cast<GradeAnswer*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                QTest::mouseClick(dialog->CommandButton_ViewRef1, Qt::LeftButton);
                QTest::mouseClick(dialog->CommandButton_ViewRef2, Qt::LeftButton);
                // The member sees the term whole where he may change it, and adds to its end.
                shown = dialog->TextBox_Source->text() == term &&
                        dialog->TextBox_Translation->text() == translation;
                dialog->TextBox_Source->setFocus();
                QTest::keyClick(dialog->TextBox_Source, Qt::Key_End);
                QTest::keyClicks(dialog->TextBox_Source, " (Kfz)");
                dialog->CheckBox_AddToGlossary->setChecked(true);
                QTest::mouseClick(dialog->CommandButton_SendGrade, Qt::LeftButton);
            });
            ClickLink(w.TextBox_AnswerAsk, '[' + OwnText("Button_GradeAnswer").toUpper() + ']');
            ASSERT_TRUE(grade.answered());
        }
        EXPECT_TRUE(shown);
        EXPECT_TRUE(opened == QStringList({first, second})) << opened.join(' ').left(300).toStdString();
        ASSERT_EQ(SentType(), "send_grade");
        EXPECT_TRUE(Sent("body/grade_info/term_gloss") == term + " (Kfz)")
            << Sent("body/grade_info/term_gloss").size();
        EXPECT_TRUE(Sent("body/grade_info/answer_term_gloss") == translation)
            << Sent("body/grade_info/answer_term_gloss").size();
        {
            ModalWindows windows;
            main->close();
        }
        main.reset();
        factory.reset();
    }
}

} // namespace
