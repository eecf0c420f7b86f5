// Texts read as they were written, on every road: a question typed through the window in a pair
// whose code page is not the western one reads as typed in each row, view and dialog, and goes to
// the service so; archives stored before typed questions said what they are read the same; and
// every request that goes back carries the texts and the member's name as the member reads them,
// which is as the service sent them. Through the real window, its dialogs and the service stand-in.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "common/Unicode.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendPeerReview.h"
#include "service/QuestionElement.h"
#include "tests/support/Grab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

// A text as a reply carried it: the bytes of its UTF-8 form, one character each.
QString AsReceived(const QString& text) {
    return Unicode::AnsiToUnicode(text.toUtf8());
}

// A dialog its own button left open is closed at the end of the scope: a failed check leaves
// nothing to wait on.
auto ClosedAtEnd(QWidget* modal) {
    return qScopeGuard([modal] {
        if (modal->isVisible())
            modal->close();
    });
}

// Types `text` into the box key by key, each key giving its character, as a keyboard of the
// text's language gives it.
void Type(QWidget* box, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A text of the service without a charset: its bytes in the pair's code page, one character each.
QString InCodePage(int codePage, const QString& text) {
    return Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(codePage, text));
}

const QString Mueller = QString::fromUtf8("Müller");

struct Typed {
    const char* name;
    QString source, target, term, context;
};
void PrintTo(const Typed& typed, std::ostream* os) {
    *os << typed.name;
}

// A translator types in his own pair: every text a character of the western code page, read in
// another one, until the last pair, the western one, which reads right today as it did before.
const Typed Pairs[] = {
    {"GermanToRussian", "deu", "rus", "Gewährleistung", "Die Gewährleistung gilt."},
    {"FrenchToJapanese", "fra", "jpn", "délai de livraison", "Le délai de livraison est de deux semaines."},
    {"PolishToGerman", "pol", "deu", "crème brûlée", "Deser: crème brûlée z owocami."},
    {"GreekToEnglish", "ell", "eng", "à la carte", "Μενού à la carte, όχι σταθερό."},
    {"GermanToEnglish", "deu", "eng", "Größe", "Die Größe zählt."},
};

// The member Müller (4711), known by his name as the service's replies send it.
class TypedText : public MemberWindowTest {
protected:
    void SetUp() override {
        MemberWindowTest::SetUp();
        LogInAs({"mueller", "s3cret", "4711", Mueller});
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserName", AsReceived(Mueller)));
    }

    TrevaMain& StartAsMueller() {
        TrevaMain& w = StartAsMember();
        Constants::Account().ServiceUserName = AsReceived(Mueller);
        return w;
    }

    // Types a question into the entry and lists it.
    void TypeAndList(TrevaMain& w, const Typed& p) {
        w.MultiPage1->setCurrentIndex(0);
        w.TextBox_TermAsked->setFocus();
        Type(w.TextBox_TermAsked, p.term);
        w.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(p.source, w.ComboBox_SourceLang));
        w.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(p.target, w.ComboBox_TargetLang));
        w.TextBox_ContextAsked->setFocus();
        Type(w.TextBox_ContextAsked, p.context);
        w.TextBox_TermAsked->setFocus();
        QTest::mouseClick(w.CommandButton_AddToList, Qt::LeftButton);
    }

    // The question details the click opens: its term box, its context and its list's rows.
    struct Details {
        QString term, context;
        QStringList rows;
    };
    static Details OpenDetails(QWidget* button) {
        Details seen;
        ModalAnswer answer([&](QWidget* modal) {
            const auto closing = qScopeGuard([modal] { static_cast<QDialog*>(modal)->reject(); });
            QCoreApplication::processEvents();
            auto* details = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(details, nullptr) << modal->metaObject()->className();
            seen.term = details->TextBox_Term->text();
            seen.context = details->TextBox_Context->Text();
            for (int row = 0; row < details->ListBox_Questions->topLevelItemCount(); ++row)
                seen.rows << details->ListBox_Questions->topLevelItem(row)->text(0);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
        return seen;
    }

    static QString Link(const char* key) { return '[' + OwnText(key).toUpper() + ']'; }

    QDomElement SentBody() const {
        return DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body");
    }
};

class TypedInAPair : public TypedText, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedInAPair, ReadsAsTypedInEveryRowViewAndDialogAndGoesToTheServiceSo) {
    const Typed& p = GetParam();
    TrevaMain& w = StartAsMueller();
    w.CheckBox_SendQuestionToAll->setChecked(true);
    ModalWindows windows;
    windows.boxButtons = {QMessageBox::Yes};

    // Listed: the asking list's row, its view and its details.
    TypeAndList(w, p);
    ASSERT_EQ(Column(w.ListBox_Questions, 0), QStringList{p.term});
    ClickRow(w.ListBox_Questions, 0);
    QString view = w.TextBox_QuestionNewQues->Text();
    EXPECT_TRUE(view.contains(p.term)) << view.toStdString();
    EXPECT_TRUE(view.contains(p.context)) << view.toStdString();
    Details details = OpenDetails(w.CommandButton_DetailsAsk);
    EXPECT_EQ(details.term, p.term);
    EXPECT_TRUE(details.context.contains(p.context)) << details.context.toStdString();

    // Sent: the service reads the texts as typed; the question names its asker as he reads himself.
    QTest::mouseClick(w.CommandButton_SendQuestions, Qt::LeftButton);
    ASSERT_EQ(SentType(), "send_questions");
    const QDomElement sent = SentBody().firstChildElement("question");
    EXPECT_EQ(QuestionElement::ReadField(sent, "term"), p.term);
    EXPECT_EQ(QuestionElement::ReadField(sent, "context"), p.context);
    EXPECT_TRUE(sent.firstChildElement("charset").isNull());
    ASSERT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T-"});
    // The row stays chosen and shown: picked again, it would open its details.
    ASSERT_TRUE(w.ListBox_Questions->topLevelItem(0)->isSelected());
    view = w.TextBox_QuestionNewQues->Text();
    EXPECT_TRUE(view.contains('[' + Mueller + ']')) << view.toStdString();
    EXPECT_TRUE(view.contains(p.term)) << view.toStdString();

    // An answer comes with the update, which asks for the term as typed.
    QDomDocument kept;
    ASSERT_TRUE(kept.setContent(service.questions().last()));
    QDomDocument answers;
    answers.setContent(QString("<answers>") +
                       Answer("r1", "800", "Bert", "Antwort", "<charset>utf-8</charset>") + "</answers>");
    kept.documentElement().appendChild(kept.importNode(answers.documentElement(), true));
    service.replaceQuestion("5001", kept.toString(-1));
    QTest::mouseClick(w.CommandButton_UpdateAnswers, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");
    EXPECT_EQ(Sent("body/question/term"), p.term);

    // Filed: the history's row, its view and its details.
    ASSERT_TRUE(w.ListBox_Questions->topLevelItem(0)->isSelected());
    QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
    ASSERT_EQ(Column(w.ListBox_MyQuestions, 0), QStringList{p.term});
    w.MultiPage1->setCurrentIndex(2);
    w.MultiPage_MyHistory->setCurrentIndex(0);
    ClickRow(w.ListBox_MyQuestions, 0);
    view = w.TextBox_QuestionMyQues->Text();
    EXPECT_TRUE(view.contains(p.term)) << view.toStdString();
    EXPECT_TRUE(view.contains(p.context)) << view.toStdString();
    EXPECT_TRUE(view.contains('[' + Mueller + ']')) << view.toStdString();
    details = OpenDetails(w.CommandButton_ViewSelectedMyQues);
    EXPECT_EQ(details.rows, QStringList{p.term});
    EXPECT_EQ(details.term, p.term);
    EXPECT_TRUE(details.context.contains(p.context)) << details.context.toStdString();
    Grab(&w, QString("typed-") + p.name);

    QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");
    EXPECT_EQ(Sent("body/question/term"), p.term);

    // Graded, with the term as the glossary's source: the dialog and the service read it as typed.
    QString graded;
    {
        ModalAnswer grade([&](QWidget* modal) {
            const auto closing = ClosedAtEnd(modal);
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<GradeAnswer*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            graded = dialog->TextBox_Source->text();
            dialog->CheckBox_AddToGlossary->setChecked(true);
            QTest::mouseClick(dialog->CommandButton_SendGrade, Qt::LeftButton);
        });
        ShowPageOf(w.TextBox_AnswerMyQues);
        ClickLink(w.TextBox_AnswerMyQues, Link("Button_GradeAnswer"));
        ASSERT_TRUE(grade.answered());
    }
    EXPECT_EQ(graded, p.term);
    ASSERT_EQ(SentType(), "send_grade");
    EXPECT_EQ(Sent("body/grade_info/term"), p.term);
    EXPECT_EQ(Sent("body/grade_info/term_gloss"), p.term);
    EXPECT_EQ(Sent("body/grade_info/user_name"), Mueller);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TypedInAPair, ::testing::ValuesIn(Pairs),
                         [](const ::testing::TestParamInfo<Typed>& info) { return info.param.name; });

// Archives of the form stored before typed questions said what they are: the typed ones carry no
// charset, as some of the service's do, and a sent one names its asker as the reply's header did.
TEST_F(TypedText, ArchivesStoredBeforeReadAsTypedBesideTheServicesTexts) {
    QString listed, filed;
    int id = 100;
    for (const Typed& p : Pairs) {
        const QString sent =
            QString("<treva_id>%1</treva_id><asker_id>4711</asker_id><asker_name>%2</asker_name>")
                .arg(++id)
                .arg(AsReceived(Mueller)) +
            Asked;
        const QString texts = "<term>" + p.term + "</term><context>" + p.context + "</context><source_lang>" +
                              p.source + "</source_lang><target_lang>" + p.target + "</target_lang>";
        listed += QString("<question search_id=\"%1\">").arg(id) + texts + "</question>";
        filed += QString("<question search_id=\"%1\">").arg(id) + texts + sent + "</question>";
    }
    // Filed from the list onto a question downloaded before: the service's texts and charset stayed.
    filed += "<question search_id=\"200\"><term>" + AsReceived("Rückstellung") + "</term><context>" +
             AsReceived("Eine Rückstellung.") + "</context>" + Pair +
             "<treva_id>200</treva_id><charset>utf-8</charset></question>";
    // Downloaded: in its charset, and without one in the pair's code page.
    filed += "<question><treva_id>300</treva_id><term>" + AsReceived("Größe") + "</term><context>" +
             AsReceived("Die Größe zählt.") + "</context>" + Pair + "<charset>utf-8</charset></question>";
    filed += "<question><treva_id>301</treva_id><term>" + InCodePage(1251, "Гарантия") + "</term><context>" +
             InCodePage(1251, "Гарантия действует.") +
             "</context><source_lang>rus</source_lang><target_lang>deu</target_lang></question>";
    WriteArchive("NewQuestions.xml", listed);
    WriteArchive("MyQuestions.xml", filed);

    TrevaMain& w = StartAsMueller();
    QStringList terms;
    for (const Typed& p : Pairs)
        terms << p.term;
    EXPECT_EQ(Column(w.ListBox_Questions, 0), terms);
    EXPECT_EQ(Column(w.ListBox_MyQuestions, 0),
              terms +
                  QStringList({"Rückstellung", QString::fromUtf8("Größe"), QString::fromUtf8("Гарантия")}));

    int row = 0;
    for (const Typed& p : Pairs) {
        SCOPED_TRACE(p.name);
        w.MultiPage1->setCurrentIndex(0);
        ClickRow(w.ListBox_Questions, row);
        QString view = w.TextBox_QuestionNewQues->Text();
        EXPECT_TRUE(view.contains(p.term) && view.contains(p.context)) << view.toStdString();
        const Details listedDetails = OpenDetails(w.CommandButton_DetailsAsk);
        EXPECT_EQ(listedDetails.term, p.term);

        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(0);
        ClickRow(w.ListBox_MyQuestions, row);
        view = w.TextBox_QuestionMyQues->Text();
        EXPECT_TRUE(view.contains(p.term) && view.contains(p.context)) << view.toStdString();
        EXPECT_TRUE(view.contains('[' + Mueller + ']')) << view.toStdString();
        const Details filedDetails = OpenDetails(w.CommandButton_ViewSelectedMyQues);
        EXPECT_EQ(filedDetails.rows, QStringList{p.term});
        EXPECT_EQ(filedDetails.term, p.term);
        ++row;
    }
    for (const auto& [term, context] :
         {std::pair{QString("Rückstellung"), QString("Eine Rückstellung.")},
          {QString::fromUtf8("Größe"), QString::fromUtf8("Die Größe zählt.")},
          {QString::fromUtf8("Гарантия"), QString::fromUtf8("Гарантия действует.")}}) {
        ClickRow(w.ListBox_MyQuestions, row++);
        const QString view = w.TextBox_QuestionMyQues->Text();
        EXPECT_TRUE(view.contains(term) && view.contains(context)) << view.toStdString();
    }

    // The update asks for each term as the member reads it.
    for (int i = 0; i < w.ListBox_MyQuestions->topLevelItemCount(); ++i)
        w.ListBox_MyQuestions->topLevelItem(i)->setSelected(true);
    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
    ASSERT_EQ(SentType(), "retrieve_answers");
    QStringList asked;
    for (QDomElement q = SentBody().firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        asked << QuestionElement::ReadField(q, "term");
    EXPECT_EQ(asked, Column(w.ListBox_MyQuestions, 0));
}

// A typed question moved from the list onto the service's copy of it, downloaded before, where the
// two copies differ: the list's copy holds a special field that the service's lacks, or learned of a
// later answer, while the service's holds the asker's name as the service sent it. Filed together,
// each text reads as its own copy wrote it, in the history's view and in the details.
TEST_F(TypedText, ATypedQuestionMovedOntoTheServicesDifferingCopyReadsAsEachCopyWroteIt) {
    const Typed& p = Pairs[0];
    const QString special = QString::fromUtf8("Gewährleistungsrecht für Bauten");
    const QString pair =
        "<source_lang>" + p.source + "</source_lang><target_lang>" + p.target + "</target_lang>";
    const QString later = "<answers>" +
                          QString(Answer("r2", "801", "Carl", "Garantie", "<charset>utf-8</charset>"))
                              .replace("11:30:00", "12:00:00") +
                          "</answers>";
    const struct {
        const char* name;
        QString listedExtra; // what only the list's copy holds
    } cases[] = {
        {"a special field of its own", "<special_field>" + special + "</special_field>"},
        {"a later answer", later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        factory.reset();
        main.reset();
        WriteArchive("NewQuestions.xml", "<question search_id=\"3\"><charset>utf-16</charset><term>" +
                                             p.term + "</term><context>" + p.context + "</context>" + pair +
                                             "<treva_id>5001</treva_id>" + Asked + c.listedExtra +
                                             "</question>");
        WriteArchive(
            "MyQuestions.xml",
            "<question><treva_id>5001</treva_id><asker_id>4711</asker_id><asker_name>" + AsReceived(Mueller) +
                "</asker_name><term>" + AsReceived(p.term) + "</term><context>" + AsReceived(p.context) +
                "</context>" + pair + Asked + "<charset>utf-8</charset><status>open</status><answers>" +
                Answer("r1", "800", "Bert", "Antwort", "<charset>utf-8</charset>") + "</answers></question>");
        TrevaMain& w = StartAsMueller();
        ClickRow(w.ListBox_Questions, 0);
        {
            ModalAnswer yes(QMessageBox::Yes);
            QTest::mouseClick(w.CommandButton_MoveToArchive, Qt::LeftButton);
            ASSERT_TRUE(yes.answered());
        }
        ASSERT_EQ(w.ListBox_Questions->topLevelItemCount(), 0);
        ASSERT_EQ(Column(w.ListBox_MyQuestions, 0), QStringList{p.term});
        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(0);
        ClickRow(w.ListBox_MyQuestions, 0);
        const QString view = w.TextBox_QuestionMyQues->Text();
        EXPECT_TRUE(view.contains(p.term) && view.contains(p.context)) << view.toStdString();
        EXPECT_TRUE(view.contains('[' + Mueller + ']')) << view.toStdString();
        if (c.listedExtra.contains("special_field")) {
            EXPECT_TRUE(view.contains(special)) << view.toStdString();
        }
        const Details details = OpenDetails(w.CommandButton_ViewSelectedMyQues);
        EXPECT_EQ(details.term, p.term);
        EXPECT_TRUE(details.context.contains(p.context)) << details.context.toStdString();
    }
}

// What goes back about another member's question: his texts and names as the service sent them,
// and the member's own name as the service sent it, on every request.
TEST_F(TypedText, FollowUpsAndAnswersCarryTheTextsAndNamesAsTheServiceSentThem) {
    WriteArchive("QuestionsToAnswer.xml",
                 Q("<treva_id>9</treva_id><asker_id>205</asker_id><asker_name>" + AsReceived("Jürgen") +
                   "</asker_name><pwd>pw9</pwd><term>" + AsReceived("Größe") + "</term><term_context>" +
                   AsReceived("Die Größe zählt.") + "</term_context><context>" +
                   AsReceived("Die Größe zählt.") + "</context>" + Pair + Asked +
                   "<charset>utf-8</charset><answers>" +
                   Answer("r91", "301", AsReceived("Jörg"), AsReceived("size"),
                          "<charset>utf-8</charset><notify_peer_grade>y</notify_peer_grade>") +
                   "</answers>"));
    TrevaMain& w = StartAsMueller();
    w.MultiPage1->setCurrentIndex(1);
    ClickRow(w.ListBox_DownloadedQuestions, 0);

    // An information request, from the question's link.
    {
        ModalAnswer info([&](QWidget* modal) {
            const auto closing = ClosedAtEnd(modal);
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<MoreInfo*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            QTest::keyClicks(dialog->TextBox_InfoTitle, "Kontext");
            Type(dialog->TextBox_InfoText, "Welche Größe?");
            QTest::mouseClick(dialog->CommandButton_SendInfo, Qt::LeftButton);
        });
        ShowPageOf(w.TextBox_QuestionQuesToAns);
        ClickLink(w.TextBox_QuestionQuesToAns, Link("Button_RequestInfo"));
        ASSERT_TRUE(info.answered());
    }
    ASSERT_EQ(SentType(), "request_info");
    EXPECT_EQ(Sent("body/info/term"), QString::fromUtf8("Größe"));
    EXPECT_EQ(Sent("body/info/term_context"), QString::fromUtf8("Die Größe zählt."));
    EXPECT_EQ(Sent("body/info/asker_name"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(Sent("body/info/user_name"), Mueller);
    EXPECT_EQ(Sent("body/info/info_message"), QString::fromUtf8("Welche Größe?"));

    // A review of the other member's answer, from the answer's link.
    {
        ModalAnswer review([&](QWidget* modal) {
            const auto closing = ClosedAtEnd(modal);
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<SendPeerReview*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            dialog->ComboBox_Opinion->setCurrentIndex(0);
            Type(dialog->TextBox_Comment, "Gut übersetzt.");
            QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
        });
        ShowPageOf(w.TextBox_AnswerQuesToAns);
        ClickLink(w.TextBox_AnswerQuesToAns, Link("Button_SendReview"));
        ASSERT_TRUE(review.answered());
    }
    ASSERT_EQ(SentType(), "send_review");
    EXPECT_EQ(Sent("body/vote/user_name"), Mueller);
    EXPECT_EQ(Sent("body/vote/comment"), QString::fromUtf8("Gut übersetzt."));

    // An answer, typed into the answering dialog and sent.
    {
        ModalAnswer answer([&](QWidget* modal) {
            const auto closing = ClosedAtEnd(modal);
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<AnswerQuestion*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(dialog->TextBox_Term->text(), QString::fromUtf8("Größe"));
            QTest::keyClicks(dialog->TextBox_Answer, "taille");
            Type(dialog->TextBox_Explanation, "Größe – la taille.");
            QTest::mouseClick(dialog->OptionButton_Confidence1, Qt::LeftButton);
            QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(w.QuestionsToAnswerNode, "question/my_answer/answerer_name"),
              Mueller);
    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);
    ASSERT_EQ(SentType(), "send_answers");
    EXPECT_EQ(Sent("body/question/term_asked"), QString::fromUtf8("Größe"));
    EXPECT_EQ(Sent("body/question/asker_name"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(Sent("body/question/my_answer/answerer_name"), Mueller);
    EXPECT_EQ(Sent("body/question/my_answer/answer_explanation"), QString::fromUtf8("Größe – la taille."));
}

} // namespace
