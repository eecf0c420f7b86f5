#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "desktop/ExtProgDefine.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/FollowUpDialogs.h"
#include "localize/LocalizeEdit.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/DialogOpener.h"
#include "presentation/NamedControls.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What a box showed: its text and where its lines break.
struct Shown {
    QString text;
    QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

Shown shownBy(const QWidget* box) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return {plain->toPlainText(), plain->wordWrapMode()};
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return {rich->toPlainText(), rich->wordWrapMode()};
    return {};
}

class OutsideTextBoxes : public MemberWindowTest {
protected:
    // A language file in the program folder's "LanguageFiles", as the program writes one: UTF-16LE
    // with its byte-order mark, CR LF lines.
    static void WriteLanguageFile(const QString& name, const QStringList& lines) {
        ASSERT_TRUE(TextElements::EnsureLanguageFilesDir());
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : lines.join("\r\n") + "\r\n") {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        writeFile(TextElements::GetLanguageFilesDir() + "/" + name + ".lng", bytes);
    }
};

// Every box that shows a text from outside the program or from a file (another member's, the
// service's, a language file's, a stored setting's) takes it through the one bounded setter: a
// word of absurd length, which Qt would lay out in time that grows with its square, breaks its
// lines anywhere, in each of them.
TEST_F(OutsideTextBoxes, EveryBoxOfAnOutsideTextBreaksTheLinesOfAWordOfAbsurdLengthAnywhere) {
    const QString word = QStringLiteral("Gew\u00e4hrleistungsanspruch").repeated(1500);
    WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    WriteArchive("NewQuestions.xml", "<question><term>Haus</term><context>" + word +
                                         "</context><source_lang>deu</source_lang>"
                                         "<target_lang>eng</target_lang></question>");
    WriteArchive("QuestionsToAnswer.xml",
                 "<question><treva_id>7</treva_id><term>Herz</term><context>ein Organ</context>"
                 "<source_lang>deu</source_lang><target_lang>eng</target_lang>"
                 "<my_answer><answer_term>heart</answer_term><answer_explanation>" +
                     word + "</answer_explanation></my_answer></question>");
    TrevaMain& w = StartAsMember();

    // Another member's answer and review, as a follow-up finds them.
    QDomDocument answered;
    ASSERT_TRUE(answered.setContent(
        "<treva><body><question><treva_id>9</treva_id><term>Haus</term><source_lang>deu</source_lang>"
        "<target_lang>eng</target_lang><answers><answer><reply_id>r1</reply_id><answer_term>house</"
        "answer_term>"
        "<answer_explanation>" +
        word +
        "</answer_explanation><votes><vote><voter_name>Carl</voter_name><comment>fine</comment>"
        "</vote></votes></answer></answers></question></body></treva>"));
    const QDomElement question = DOM_XML_parser::GetXMLNode(answered.documentElement(), "body/question");
    const QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
    const QDomElement vote = DOM_XML_parser::GetXMLNode(answer, "votes/vote");

    // A language file for the interface, one edited and one that serves the editor as reference.
    WriteLanguageFile("Interface", {"Treva.net language file", "LanguageID: 1036", "",
                                    "<<Dialog_LocalizeEdit>>", "NoText=" + word});
    WriteLanguageFile(
        "French", {"Treva.net language file", "LanguageID: 1036", "", "<<Dialog_Main>>", "Caption=" + word});
    WriteLanguageFile(
        "Spanish", {"Treva.net language file", "LanguageID: 3082", "", "<<Dialog_Main>>", "Caption=" + word});

    // Runs `open`, which opens a modal dialog, and tells what the box of that name showed in it.
    const auto inModal = [](const QString& boxName, const std::function<void()>& open) {
        std::optional<Shown> seen;
        ModalAnswer look([&](QWidget* modal) {
            QCoreApplication::processEvents(); // the first activation
            seen = shownBy(modal->findChild<QWidget*>(boxName));
            static_cast<QDialog*>(modal)->reject();
        });
        open();
        EXPECT_TRUE(look.answered()) << boxName.toStdString();
        return seen.value_or(Shown{});
    };

    const struct {
        const char* box;
        std::function<Shown()> feed; // brings the word to the box by its own road
    } cases[] = {
        {"the answering page's context, which a follow-up fills with another member's note",
         [&] {
             w.SetContextText(word);
             return shownBy(w.TextBox_Context);
         }},
        {"the asking page's context, of a question from the list",
         [&] {
             w.MultiPage1->setCurrentIndex(0);
             ClickRow(w.ListBox_Questions, 0);
             QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
             return shownBy(w.TextBox_ContextAsked);
         }},
        {"the explanation of the member's stored draft",
         [&] {
             w.MultiPage1->setCurrentIndex(1);
             ClickRow(w.ListBox_DownloadedQuestions, 0);
             return inModal("TextBox_Explanation",
                            [&] { QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton); });
         }},
        {"the explanation of the answer an addendum extends",
         [&] {
             return inModal("TextBox_Explanation", [&] {
                 FollowUpDialogs::ShowSendAddendum(w, SendAddendumMembers{&w, answer, question, answered});
             });
         }},
        {"an earlier rebuttal",
         [&] {
             return inModal("TextBox_Rebuttal", [&] {
                 FollowUpDialogs::ShowSendRebuttal(
                     w, SendRebuttalMembers{word, &w, question, answer, vote, answered});
             });
         }},
        {"a rich-text box that a window's controls are filled by name",
         [&] {
             auto* box = new QTextEdit(&w);
             box->setObjectName("TextBox_Rich");
             NamedControls::SetValue(NamedControls::Find(&w, "TextBox_Rich"), word);
             const Shown shown = shownBy(box);
             delete box;
             return shown;
         }},
        {"the steps of an external program, from its stored definition",
         [&] {
             ExtProgDefine dialog(&w);
             dialog.TextBox_Name->setText("Lexicon");
             dialog.DefinitionOfCommand = "/usr/bin/true|.|Lexicon|.|%s|.|" + word;
             dialog.show();
             QApplication::processEvents(); // the first activation
             return shownBy(dialog.TextBox_Command);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const Shown shown = c.feed();
        EXPECT_TRUE(shown.text.contains(word));
        EXPECT_EQ(shown.wrap, QTextOption::WrapAnywhere);
    }

    // The localisation editor reads a language file whole: its reference, its translation and
    // its check, which speaks the interface's language file.
    main.reset();
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Interface"));
    TextElements::SetCurrentMenuLanguage(2);
    LocalizeEdit editor(nullptr);
    editor.FilePath = TextElements::GetLanguageFilesDir() + "/French.lng";
    editor.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.ListBox_Elements->currentRow() >= 0; }, 5000));
    const int spanish = editor.ComboBox_Source->findText("Spanish", Qt::MatchContains);
    ASSERT_GE(spanish, 0);
    editor.ComboBox_Source->setCurrentIndex(spanish);
    const auto select = [&editor](const QString& module, const QString& key) {
        editor.ListBox_Modules->setCurrentItem(
            editor.ListBox_Modules->findItems(module, Qt::MatchExactly).value(0));
        editor.ListBox_Elements->setCurrentItem(
            editor.ListBox_Elements->findItems(key, Qt::MatchExactly).value(0));
    };
    select("Dialog_Main", "Caption");
    for (QPlainTextEdit* box : {editor.TextBox_Source, editor.TextBox_Translation}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->toPlainText(), word);
        EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
    }
    // An element without a translation: the check says so in the interface's words.
    select("Dialogs", "Button_Cancel");
    EXPECT_TRUE(editor.TextBox_QualityCheck->toPlainText().contains(word));
    EXPECT_EQ(editor.TextBox_QualityCheck->wordWrapMode(), QTextOption::WrapAnywhere);
    editor.hide();
    TextElements::SetCurrentMenuLanguage(0);
}

// A letter carrying tens of thousands of accents is one cluster that Qt shapes in time that grows
// with it: a box that shows a text shows the first few characters of it, and what is kept is the
// text as it came; a box where the member edits a text shows it whole, as it is kept.
TEST_F(OutsideTextBoxes, ALetterWithTensOfThousandsOfAccentsShowsAFewOfThemInEveryBox) {
    const QString accents = QString(QChar(0x301)).repeated(40000);
    const QString cluster = "Ha" + accents + "us";
    const QString shownCluster = "Ha" + accents.left(UnbrokenRuns::MaxClusterCharacters - 1) + "us";
    const QString edited = "Ha" + accents.left(2000) + "us";
    WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    WriteArchive("QuestionsToAnswer.xml",
                 "<question><treva_id>7</treva_id><term>Herz</term><context>" + cluster +
                     "</context><source_lang>deu</source_lang><target_lang>eng</target_lang>"
                     "<my_answer><answer_term>heart</answer_term><answer_explanation>" +
                     edited + "</answer_explanation></my_answer></question>");
    TrevaMain& w = StartAsMember();

    w.SetContextText(cluster);
    EXPECT_EQ(shownBy(w.TextBox_Context).text, shownCluster);

    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    std::optional<Shown> context;
    std::optional<Shown> explanation;
    ModalAnswer look([&](QWidget* modal) {
        QCoreApplication::processEvents(); // the first activation
        context = shownBy(modal->findChild<QWidget*>("TextBox_Context"));
        explanation = shownBy(modal->findChild<QWidget*>("TextBox_Explanation"));
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
    ASSERT_TRUE(look.answered());
    EXPECT_EQ(context.value_or(Shown{}).text, shownCluster);
    EXPECT_EQ(explanation.value_or(Shown{}).text, edited);
    // What the archive keeps is the text as it came.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(ArchiveOnDisk("QuestionsToAnswer.xml").documentElement(),
                                          "body/question/context"),
              cluster);
}

// A question of the list whose context is megabytes long, shown in the entry locked as the service
// has it, shows the first part of its context and the note: the question keeps its context whole,
// whatever the entry writes back of its boxes, and the next question the entry shows is given its
// own text without the whole one being laid out first.
TEST_F(OutsideTextBoxes, AnEntryShowingTheFirstPartOfAContextKeepsTheQuestionsWhole) {
    const QString context = QString("Zusammenhang ").repeated(2 * 1024 * 1024 / 13).trimmed();
    const QString languages = "<source_lang>deu</source_lang><target_lang>eng</target_lang>";
    WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    WriteArchive("NewQuestions.xml", "<question><treva_id>7</treva_id><term>Haus</term><context>" + context +
                                         "</context>" + languages +
                                         "</question><question><term>Dach</term>"
                                         "<context>oben</context>" +
                                         languages + "</question>");
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(0);
    const auto stored = [&w] {
        return DOM_XML_parser::GetXMLValue(w.NewQuestionsNode.firstChildElement("question"), "context");
    };
    QList<qsizetype> laidOut;
    QObject::connect(w.TextBox_ContextAsked, &QPlainTextEdit::textChanged,
                     [&] { laidOut << w.TextBox_ContextAsked->document()->characterCount(); });
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        ClickRow(w.ListBox_Questions, row);
        QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (row == 0) {
            ASSERT_TRUE(w.TextBox_ContextAsked->isReadOnly());
            ASSERT_LT(w.TextBox_ContextAsked->toPlainText().size(), ShownText::Bound + 200);
            // What the entry holds of the question it shows, as the box's changes wrote it.
            EXPECT_TRUE(DOM_XML_parser::GetXMLValue(w.NewQuestionEnteredNode, "context") == context);
        }
        EXPECT_TRUE(stored() == context);
    }
    EXPECT_EQ(w.TextBox_ContextAsked->toPlainText(), "oben");
    ASSERT_FALSE(laidOut.isEmpty());
    for (const qsizetype size : laidOut)
        EXPECT_LT(size, ShownText::Bound + 200);
}

// A new question's term that an add-in or a copy brought, a megabyte long or a letter with 40,000
// accents: its row in the list of new questions shows a line of it, at the start and after the
// entry wrote the question again, and the question keeps it whole, also where the member edits it.
TEST_F(OutsideTextBoxes, ANewQuestionsRowShowsALineOfItsTerm) {
    const QString megabyte = QString("Wort").repeated(256 * 1024);
    const QString accents = "a" + QString(40000, QChar(0x0301));
    const QString languages = "<source_lang>deu</source_lang><target_lang>eng</target_lang>";
    WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    WriteArchive("NewQuestions.xml", "<question><term>" + megabyte + "</term>" + languages +
                                         "</question><question><term>" + accents + "</term>" + languages +
                                         "</question>");
    TrevaMain& w = StartAsMember();
    ASSERT_EQ(w.ListBox_Questions->topLevelItemCount(), 2);
    const QString terms[] = {megabyte, accents};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(w.ListBox_Questions->topLevelItem(row)->text(0) == ShownText::Line(terms[row]));
    }
    // The member edits the term: the row shows a line of what his box holds.
    w.MultiPage1->setCurrentIndex(0);
    ClickRow(w.ListBox_Questions, 0);
    QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
    QCoreApplication::processEvents();
    w.TextBox_TermAsked->setFocus();
    // The box holds the stored term whole, far past the 32,767 characters a one-line box takes.
    QTest::keyClick(w.TextBox_TermAsked, Qt::Key_End);
    QTest::keyClick(w.TextBox_TermAsked, Qt::Key_Backspace);
    QTest::keyClick(w.TextBox_TermAsked, Qt::Key_Home);
    QTest::keyClicks(w.TextBox_TermAsked, "X");
    QTest::mouseClick(w.CommandButton_SaveChanges, Qt::LeftButton);
    const QString edited = "X" + megabyte.chopped(1);
    const QString row = w.ListBox_Questions->topLevelItem(0)->text(0);
    EXPECT_TRUE(row == ShownText::Line(edited)) << row.size();
    const QString saved =
        DOM_XML_parser::GetXMLValue(w.NewQuestionsNode.firstChildElement("question"), "term");
    EXPECT_TRUE(saved == edited) << saved.size();
}

} // namespace
