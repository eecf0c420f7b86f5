// A text keeps its charset on every road: a start over stored archives, an update or download
// that brings the service's copy of a question, the member's answer filed as he sent it, a request
// that carries stored texts, the team names of the reply's header and the stored escapes of the
// entry and the draft. Through the real window, its dialogs and the service stand-in.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "common/Unicode.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/SelectTrevaGroup.h"
#include "service/QuestionElement.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// A text as a reply carried it: the bytes of its UTF-8 form, one character each.
QString AsReceived(const QString& text) {
    return Unicode::AnsiToUnicode(text.toUtf8());
}

// A text of the service in a code page: its bytes, one character each, as an archive holds them.
QString InCodePage(int codePage, const QString& text) {
    return Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(codePage, text));
}

// The same bytes written into a reply: the stand-in sends its replies in UTF-8, so each byte goes
// as a character reference.
QString InCodePageInReply(int codePage, const QString& text) {
    QString xml;
    for (const char byte : Unicode::UnicodeToMultiByte(codePage, text))
        xml += QString("&#%1;").arg(int(quint8(byte)));
    return xml;
}

const QString Russian = "<source_lang>rus</source_lang><target_lang>deu</target_lang>";

class TextsKeptWhole : public MemberWindowTest {
protected:
    // Closes the window as the member closes it, saving the archives, and starts it again.
    TrevaMain& Restart() {
        {
            ModalWindows windows;
            EXPECT_TRUE(main->close());
        }
        main.reset();
        factory.reset();
        return StartAsMember();
    }

    static QString ReadsIn(const QDomElement& element, const QString& field) {
        const QDomElement question = QuestionElement::QuestionOf(element);
        return QuestionElement::ReadWholeText(element, field,
                                              QuestionElement::ReadField(question, "source_lang"),
                                              QuestionElement::ReadField(question, "target_lang"));
    }
};

// Questions of the service filed with a local number beside their charset, as earlier forms of
// the program stored them, and one the listing numbers: each reads as the service sent it after a
// start, after a save and after the next start, and keeps its charset.
TEST_F(TextsKeptWhole, ServiceQuestionsWithALocalNumberReadAsSentAfterStartAndSave) {
    WriteArchive("MyQuestions.xml",
                 "<question search_id=\"200\"><treva_id>200</treva_id><term>" + AsReceived("Gebäude") +
                     "</term><context>" + AsReceived("Das Gebäude steht.") + "</context>" + Pair + Asked +
                     "<charset>utf-8</charset></question>"
                     "<question search_id=\"201\"><treva_id>201</treva_id><term>" +
                     InCodePage(1251, "Гарантия") + "</term>" + Russian + Asked +
                     "<charset>windows-1251</charset></question>"
                     "<question><term>" +
                     InCodePage(1251, "Мера") + "</term>" + Russian + Asked + "</question>");
    const QStringList terms = {"Gebäude", "Гарантия", "Мера"};

    TrevaMain* w = &StartAsMember();
    EXPECT_EQ(Column(w->ListBox_MyQuestions, 0), terms);
    w = &Restart();
    EXPECT_EQ(Column(w->ListBox_MyQuestions, 0), terms);
    w->MultiPage1->setCurrentIndex(2);
    w->MultiPage_MyHistory->setCurrentIndex(0);
    ClickRow(w->ListBox_MyQuestions, 0);
    EXPECT_TRUE(w->TextBox_QuestionMyQues->Text().contains("Das Gebäude steht."))
        << w->TextBox_QuestionMyQues->Text().toStdString();
    w = &Restart();
    EXPECT_EQ(Column(w->ListBox_MyQuestions, 0), terms);
    const QDomDocument stored = ArchiveOnDisk("MyQuestions.xml");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(stored.documentElement(), "body/question/charset"), "utf-8");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(stored.documentElement(), "body/question.2/charset"),
              "windows-1251");
}

// "Update items" brings the service's copies of what the member typed, without the charsets the
// member's copies name: his rebuttal (in the review's charset) and his Russian grade explanation
// (in the pair's code page) read as typed afterwards, in the archive and in the views.
TEST_F(TextsKeptWhole, UpdateItemsKeepsTheTypedRebuttalAndGradeExplanationReadable) {
    const QString rebuttal = "Größe passt";
    const QString explanation = "Прекрасно";
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>9</treva_id><asker_id>205</asker_id>" + Pair + Asked + "<term>" +
                   AsReceived("Größe") + "</term><charset>utf-8</charset><answers>" +
                   Answer("r1", "4711", "Anna", "size",
                          "<charset>utf-8</charset><votes><vote><voter_id>300</voter_id><comment>" +
                              AsReceived("Passt nicht") + "</comment><charset>utf-8</charset><rebuttal>" +
                              rebuttal + "</rebuttal><charset_reb>utf-16</charset_reb></vote></votes>") +
                   "</answers>"));
    WriteArchive(
        "MyQuestions.xml",
        Q("<treva_id>10</treva_id><asker_id>4711</asker_id><term>Garantie</term><charset>utf-16</charset>" +
          QString("<source_lang>deu</source_lang><target_lang>rus</target_lang>") + Asked +
          "<status>closed</status><answers>" +
          Answer("r2", "800", "Boris", InCodePage(1251, "Гарантия"),
                 "<charset>windows-1251</charset><grade>4</grade><grade_explanation>" + explanation +
                     "</grade_explanation><charset_grade>utf-16</charset_grade>") +
          "</answers>"));
    TrevaMain& w = StartAsMember();
    ModalWindows windows;

    service.setReply("retrieve_answers", service.defaultHeaderXml({"anna", "s3cret", "4711", "Anna"}),
                     "<question><treva_id>9</treva_id>" + Pair + "<answers>" +
                         Answer("r1", "4711", "Anna", "size",
                                "<charset>utf-8</charset><votes><vote><voter_id>300</voter_id><comment>Passt "
                                "nicht</comment><charset>utf-8</charset><rebuttal>" +
                                    rebuttal + "</rebuttal></vote></votes>") +
                         "</answers></question>");
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(w.ListBox_MyAnswers, 0);
    QTest::mouseClick(w.CommandButton_UpdateItems2, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");
    const QDomElement vote =
        DOM_XML_parser::GetXMLNode(w.MyAnswersNode, "question/answers/answer/votes/vote");
    EXPECT_EQ(ReadsIn(vote, "rebuttal"), rebuttal);
    EXPECT_EQ(ReadsIn(vote, "comment"), "Passt nicht");

    service.setReply(
        "retrieve_answers", service.defaultHeaderXml({"anna", "s3cret", "4711", "Anna"}),
        "<question><treva_id>10</treva_id><source_lang>deu</source_lang><target_lang>rus</target_lang>"
        "<status>closed</status><answers>" +
            Answer("r2", "800", "Boris", InCodePageInReply(1251, "Гарантия"),
                   "<charset>windows-1251</charset><grade>4</grade><grade_explanation>" +
                       InCodePageInReply(1251, explanation) + "</grade_explanation>") +
            "</answers></question>");
    w.MultiPage_MyHistory->setCurrentIndex(0);
    ClickRow(w.ListBox_MyQuestions, 0);
    QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");
    const QDomElement graded = DOM_XML_parser::GetXMLNode(w.MyQuestionsNode, "question/answers/answer");
    EXPECT_EQ(ReadsIn(graded, "grade_explanation"), explanation);
    EXPECT_EQ(ReadsIn(graded, "answer_term"), "Гарантия");
    ClickRow(w.ListBox_MyQuestions, 0);
    ShowPageOf(w.TextBox_AnswerMyQues);
    EXPECT_TRUE(w.TextBox_AnswerMyQues->Text().contains(explanation))
        << w.TextBox_AnswerMyQues->Text().toStdString();
}

// The member's answer, filed as the service accepted it without its id, and the service's copy of
// it that an update or a download of his answers brings later are one answer, with the service's
// id and the asker's grade, which his row shows.
class FiledAnswer : public TextsKeptWhole, public ::testing::WithParamInterface<bool> {};

TEST_P(FiledAnswer, AndItsServiceCopyAreOneAnswerWithTheGradeInTheRow) {
    const bool download = GetParam();
    // The asker closed the question while the member was answering it: the member's row shows the
    // grade of his answer as soon as one comes, whichever road brings it.
    const QString asked = Q("<treva_id>9</treva_id><asker_id>205</asker_id><asker_name>Jörg</asker_name>"
                            "<pwd>pw9</pwd><term>Größe</term><context>Die Größe zählt.</context>" +
                            Pair + Asked + "<status>closed</status><charset>utf-8</charset>");
    service.addQuestion(asked);
    QString stored = asked;
    stored.replace("<question>", "<question><my_answer><answer_term>size</answer_term><answerer_id>4711"
                                 "</answerer_id><answer_explanation>Größe – size.</answer_explanation>"
                                 "<reply_confidence>4</reply_confidence><notify_peer_grade>n"
                                 "</notify_peer_grade></my_answer>");
    stored.replace("<term>Größe</term><context>Die Größe zählt.</context>",
                   "<term>" + AsReceived("Größe") + "</term><context>" + AsReceived("Die Größe zählt.") +
                       "</context>");
    WriteArchive("QuestionsToAnswer.xml", stored);
    TrevaServiceStandIn::AnswerSwitches switches;
    switches.acceptedWithoutId = true;
    service.setAnswerSwitches(switches);
    TrevaMain& w = StartAsMember();
    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);
    ASSERT_EQ(SentType(), "send_answers");
    ASSERT_EQ(Column(w.ListBox_MyAnswers, 4), QStringList{"size"});

    // The asker grades the answer at the service.
    QDomDocument kept;
    ASSERT_TRUE(kept.setContent(service.questions().last()));
    QDomElement answer = DOM_XML_parser::GetXMLNode(kept.documentElement(), "answers/answer");
    ASSERT_EQ(DOM_XML_parser::GetXMLValue(answer, "reply_id"), "r9");
    answer.appendChild(kept.createElement("grade")).appendChild(kept.createTextNode("4"));
    service.replaceQuestion("9", kept.toString(-1));

    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(1);
    // Until the service's copy brings the answer's id, an addendum could not name the answer: the
    // view offers none and says why.
    const QString notYet = TextElements::GetText(0, "Dialog_MorvTreva", "AddendumNotYet");
    ClickRow(w.ListBox_MyAnswers, 0);
    ShowPageOf(w.TextBox_AnswerMyAns);
    EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains(notYet))
        << w.TextBox_AnswerMyAns->Text().toStdString();
    EXPECT_FALSE(w.TextBox_AnswerMyAns->Text().contains("[SEND ADDENDUM]"));
    if (download) {
        AnswerDownloadMineOf2004(windows);
        QTest::mouseClick(w.CommandButton_DownloadMyAnswers, Qt::LeftButton);
        ASSERT_EQ(SentType(), "retrieve_my_answers");
    } else {
        ClickRow(w.ListBox_MyAnswers, 0);
        QTest::mouseClick(w.CommandButton_UpdateItems2, Qt::LeftButton);
        ASSERT_EQ(SentType(), "retrieve_answers");
    }
    const QDomElement answers = DOM_XML_parser::GetXMLNode(w.MyAnswersNode, "question/answers");
    EXPECT_EQ(answers.childNodes().size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/reply_id"), "r9");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/grade"), "4");
    EXPECT_EQ(ReadsIn(answers.firstChildElement(), "answer_explanation"), "Größe – size.");
    EXPECT_EQ(Column(w.ListBox_MyAnswers, 3), QStringList{"4"});
    ClickRow(w.ListBox_MyAnswers, 0);
    ShowPageOf(w.TextBox_AnswerMyAns);
    EXPECT_TRUE(w.TextBox_AnswerMyAns->Text().contains("[SEND ADDENDUM]"))
        << w.TextBox_AnswerMyAns->Text().toStdString();
    EXPECT_FALSE(w.TextBox_AnswerMyAns->Text().contains(notYet));
    TrevaMain& again = Restart();
    EXPECT_EQ(Column(again.ListBox_MyAnswers, 3), QStringList{"4"});
    EXPECT_EQ(Column(again.ListBox_MyAnswers, 4), QStringList{"size"});
}

INSTANTIATE_TEST_SUITE_P(Roads, FiledAnswer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DownloadMyAnswers" : "UpdateItems";
                         });

// A downloaded question whose context holds a word processor's line break (stored escaped) is
// searched from the answering page: the service receives a request it can read, the break
// escaped as the archives hold it.
TEST_F(TextsKeptWhole, ASearchOfADownloadedQuestionCarriesItsLineBreakEscaped) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>9</treva_id><term>Haus</term><context>Zeile eins[_11_]Zeile zwei</context>" +
                   Pair + Asked + "<charset>utf-8</charset>"));
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_QuickSearchQuesToAns, Qt::LeftButton);

    ASSERT_EQ(SentType(), "search");
    EXPECT_FALSE(service.lastRequestXml().contains(QChar(0x0B)));
    EXPECT_EQ(Sent("body/question/context"), "Zeile eins[_11_]Zeile zwei");
    EXPECT_EQ(Unicode::DecodeText("deu", "eng", Sent("body/question/context"), "utf-16"),
              QString("Zeile eins") + QChar(0x0B) + "Zeile zwei");
}

// An update brings the service's note and glossary in windows-1251 to a listed question; a search
// of the list then sends them as the member reads them, in the request's UTF-8, naming no charset.
TEST_F(TextsKeptWhole, AListSearchAfterAnUpdateSendsTheNoteAndGlossaryAsRead) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    WriteArchive("NewQuestions.xml", "<question search_id=\"1\"><treva_id>77</treva_id><term>Garantie</term>"
                                     "<context>Die Garantie gilt.</context><source_lang>deu</source_lang>"
                                     "<target_lang>rus</target_lang><charset>utf-16</charset></question>");
    TrevaMain& w = StartAsMember();
    ModalWindows windows;
    service.setReply(
        "retrieve_answers", service.defaultHeaderXml({"anna", "s3cret", "4711", "Anna"}),
        "<question><treva_id>77</treva_id><source_lang>deu</source_lang><target_lang>rus</target_lang>"
        "<term_gloss>Garantie</term_gloss><answer_term_gloss>" +
            InCodePageInReply(1251, "гарантия") +
            "</answer_term_gloss><charset_gloss>windows-1251</charset_gloss><notes><note><noter_id>800"
            "</noter_id><noter_name>Boris</noter_name><time_noted>2004-05-04 12:00:00</time_noted>"
            "<note_title>" +
            InCodePageInReply(1251, "Вопрос") + "</note_title><note_text>" +
            InCodePageInReply(1251, "Гарантия действует.") +
            "</note_text><charset>windows-1251</charset></note></notes></question>");
    ClickRow(w.ListBox_Questions, 0);
    QTest::mouseClick(w.CommandButton_UpdateAnswers, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");

    ASSERT_TRUE(w.ListBox_Questions->topLevelItem(0)->isSelected());
    QTest::mouseClick(w.CommandButton_QuickSearch, Qt::LeftButton);
    ASSERT_EQ(SentType(), "search");
    EXPECT_EQ(Sent("body/question/notes/note/note_text"), "Гарантия действует.");
    EXPECT_EQ(Sent("body/question/notes/note/note_title"), "Вопрос");
    EXPECT_EQ(Sent("body/question/answer_term_gloss"), "гарантия");
    EXPECT_EQ(Sent("body/question/term"), "Garantie");
    const QDomElement sent =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/question");
    EXPECT_EQ(sent.elementsByTagName("charset").size(), 0);
    EXPECT_EQ(sent.elementsByTagName("charset_gloss").size(), 0);
}

// Team names are the service's texts, stored as the reply's header carried them: the addressee
// dialog, the question's details and the log of a send read them as the service sent them.
TEST_F(TextsKeptWhole, TeamNamesReadAsTheServiceSentThem) {
    WriteArchive("TrevaGroups.xml", "<my_teams><team name='" + AsReceived("Übersetzer") +
                                        "' size='5' id='1' type='team'/><team name='" + AsReceived("Ärzte") +
                                        "' size='2' id='2' type='team&gt;&lt;x'/></my_teams>");
    TrevaMain& w = StartAsMember();
    w.CheckBox_SendQuestionToAll->setChecked(false);
    QStringList shown;
    QString details;
    ModalWindows windows;
    windows.answers["SelectTrevaGroup"] = [&shown, &details](QWidget* modal) {
        auto* dialog = static_cast<SelectTrevaGroup*>(modal);
        dialog->OptionButton_SelectedGroups->click();
        QTreeWidgetItem* teams = dialog->TreeView_Groups->topLevelItem(0);
        for (int i = 0; i < teams->childCount(); ++i)
            shown << teams->child(i)->text(0);
        Grab(dialog, "team-names");
        // The team's details, each its own text of the service.
        dialog->TreeView_Groups->setCurrentItem(teams->child(0));
        ModalAnswer viewer([&details](QWidget* modal) {
            if (auto* content = qobject_cast<ShowContent*>(modal)) {
                details = content->TextBox_Content->toPlainText();
                Grab(content, "team-details");
                content->CommandButton_OK->click();
            } else {
                static_cast<QDialog*>(modal)->reject();
            }
        });
        QTest::mouseClick(dialog->CommandButton_DisplayDetails, Qt::LeftButton);
        EXPECT_TRUE(viewer.answered());
        teams->setCheckState(0, Qt::Checked);
        ClickLater(dialog->CommandButton_OK);
    };
    w.TextBox_TermAsked->setFocus();
    QTest::keyClicks(w.TextBox_TermAsked, "house");
    w.ComboBox_SourceLang->setCurrentIndex(Language::SelectListLanguageByCode("eng", w.ComboBox_SourceLang));
    w.ComboBox_TargetLang->setCurrentIndex(Language::SelectListLanguageByCode("deu", w.ComboBox_TargetLang));
    w.TextBox_ContextAsked->setFocus();
    QTest::keyClicks(w.TextBox_ContextAsked, "a place to live");
    w.TextBox_TermAsked->setFocus();
    QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
    ASSERT_EQ(SentType(), "send_questions");
    EXPECT_EQ(shown, QStringList({"Übersetzer (5)", "Ärzte (2)"}));
    EXPECT_TRUE(details.startsWith("NAME:  Übersetzer\n")) << details.toStdString();
    EXPECT_TRUE(TextElements::MessageText().contains("\"Ärzte\""))
        << TextElements::MessageText().toStdString();
    EXPECT_EQ(Miscelleanous::GetTeamNames("#1#2#", w.TrevaGroupsNode), "Übersetzer, Ärzte");
}

// Stored escapes are undone in the entry's boxes, as everywhere else, after a restart too, and in
// the member's draft answer.
TEST_F(TextsKeptWhole, TheEntryAndTheDraftShowTheirStoredEscapesUndone) {
    WriteArchive("NewQuestions.xml",
                 "<question search_id=\"1\"><term>Haus</term><context>eins[_12_]zwei</context>" + Pair +
                     "<charset>utf-16</charset></question>");
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>9</treva_id><asker_id>205</asker_id><term>Haus</term>" + Pair + Asked +
                   "<charset>utf-8</charset><my_answer><answer_term>house</answer_term><answer_explanation>"
                   "eins[_11_]zwei</answer_explanation></my_answer>"));
    TrevaMain& w = StartAsMember();
    ClickRow(w.ListBox_Questions, 0);
    QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
    Grab(&w, "entry-escapes-undone");
    const QString context = w.TextBox_ContextAsked->toPlainText();
    EXPECT_TRUE(context.startsWith("eins") && context.endsWith("zwei") && !context.contains("[_"))
        << context.toStdString();

    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);
    QString explanation;
    ModalAnswer answer([&](QWidget* modal) {
        const auto closing = qScopeGuard([modal] {
            auto* dialog = static_cast<QDialog*>(modal);
            dialog->reject();
            // Closing asks only about a changed draft: a box it asked has failed the test and was
            // cancelled, and the dialog is closed all the same, so that the test ends here.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "closing the unchanged draft asked to save it";
                dialog->done(QDialog::Rejected);
            }
        });
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<AnswerQuestion*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        explanation = dialog->TextBox_Explanation->toPlainText();
    });
    QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
    ASSERT_TRUE(answer.answered());
    EXPECT_TRUE(explanation.startsWith("eins") && explanation.endsWith("zwei") && !explanation.contains("[_"))
        << explanation.toStdString();
}

} // namespace
