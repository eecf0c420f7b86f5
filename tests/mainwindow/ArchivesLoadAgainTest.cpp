// Every archive the program writes from what it accepted loads again at its next start, however
// densely a reply within its bounds held its nodes.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/DOM_XML_parser.h"
#include "service/QuestionElement.h"
#include "tests/support/LargeArchive.h"

#include <QDir>
#include <QFileInfo>

namespace {

class ArchivesLoadAgain : public MemberWindowTest {};

// The member's own question of 1,900 answers, each with 256 empty attributes: 3.7 MB and under a
// reply's 1,000,000 nodes, so its reply is accepted.
QString DenseQuestion() {
    QString answer = QStringLiteral("<answer");
    for (int k = 0; k < DOM_XML_parser::MaxAttributes; ++k)
        answer += QStringLiteral(" a%1=\"\"").arg(k);
    answer += QStringLiteral("/>");
    return "<question><treva_id>9001</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name>"
           "<term>Kupplung</term><source_lang>deu</source_lang><target_lang>eng</target_lang>"
           "<time_asked>2004-05-03 10:00:00</time_asked><answers>" +
           answer.repeated(1900) + "</answers></question>";
}

// "Download my questions" brings that question into "My questions" of 5,000 questions. The archive
// it writes holds more nodes than one for every 8 bytes of its text; the next start loads it all the
// same, sets nothing aside and lists every question, the dense one with its answers.
TEST_F(ArchivesLoadAgain, MyQuestionsWithAReplyOfMegabytesOfEmptyAttributesLoadsAtTheNextStart) {
    writeFile(Directories::GetDatabasePath("MyQuestions.xml"), ArchiveOfQuestions(5000));
    service.addQuestion(DenseQuestion());
    {
        TrevaMain& w = StartAsMember();
        ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 5000);
        ModalWindows windows;
        AnswerDownloadMineOf2004(windows);
        w.CommandButton_DownloadMyQuestions->click();
        EXPECT_EQ(service.receivedKinds().value(0), "retrieve_my_questions");
        // Only the download's own report.
        EXPECT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
        ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 5001);
        main.reset();
        factory.reset();
    }
    // Denser than the text of any real archive: more nodes than its bytes allow a file of that size,
    // as the loader counts them.
    const QByteArray written = readFile(Directories::GetDatabasePath("MyQuestions.xml"));
    const QByteArray text = written.trimmed();
    // The declaration, then every start tag and each attribute's two.
    const QByteArray markup = text.mid(text.indexOf("?>") + 2);
    const qsizetype nodes = 1 + markup.count('<') - markup.count("</") + 2 * markup.count('=');
    EXPECT_GT(nodes, DOM_XML_parser::MaxFileNodes(text.size()));
    EXPECT_LE(nodes, DOM_XML_parser::MaxFileNodes(written.size()));

    TrevaMain& w = StartAsMember();

    EXPECT_EQ(QDir(Directories::GetDatabasePath(QString())).entryList({"*OLD*"}, QDir::Files), QStringList());
    EXPECT_EQ(
        Variables::GetSetting(Variables::SettingText, "General", "ArchivesSetAside", QString()).toString(),
        QString());
    EXPECT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 5001);
    const QDomElement dense = QuestionElement::FindQuestion(w.MyQuestionsNode, "treva_id", "9001");
    ASSERT_FALSE(dense.isNull());
    const QDomElement answers = dense.firstChildElement("answers");
    EXPECT_EQ(answers.elementsByTagName("answer").size(), 1900);
    EXPECT_EQ(answers.lastChildElement("answer").attributes().size(), DOM_XML_parser::MaxAttributes);
}

// The service adds fields to an answer the member holds already: each copy carries as many
// attributes as an element of a reply may, each its own. "Download my questions" merges them; the
// archive loads at the next start and the answer reads every field of both copies.
TEST_F(ArchivesLoadAgain, AnAnswerWhoseCopiesEachCarryTheMostAttributesLoadsAtTheNextStart) {
    const auto question = [](const QString& prefix, const QString& value) {
        QString answer = QStringLiteral("<answer");
        for (int k = 0; k < DOM_XML_parser::MaxAttributes; ++k)
            answer += QStringLiteral(" %1%2=\"%3\"").arg(prefix).arg(k).arg(value);
        return "<question><treva_id>9002</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name>"
               "<term>Kupplung</term><source_lang>deu</source_lang><target_lang>eng</target_lang>"
               "<time_asked>2004-05-03 10:00:00</time_asked><answers>" +
               answer + "><reply_id>77</reply_id><time_posted>2004-05-03 11:00:00</time_posted></answer>" +
               "</answers></question>";
    };
    writeFile(Directories::GetDatabasePath("MyQuestions.xml"),
              "<?xml version=\"1.0\"?><treva><header><type>My questions</type></header><body>" +
                  question("x", "held").toUtf8() + "</body></treva>");
    service.addQuestion(question("y", "sent"));
    {
        TrevaMain& w = StartAsMember();
        ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 1);
        ModalWindows windows;
        AnswerDownloadMineOf2004(windows);
        w.CommandButton_DownloadMyQuestions->click();
        EXPECT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
        main.reset();
        factory.reset();
    }
    QDomDocument written;
    EXPECT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("MyQuestions.xml"), written),
              QString());

    TrevaMain& w = StartAsMember();

    EXPECT_EQ(QDir(Directories::GetDatabasePath(QString())).entryList({"*OLD*"}, QDir::Files), QStringList());
    ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), 1);
    const QDomElement answer = DOM_XML_parser::GetXMLNode(
        QuestionElement::FindQuestion(w.MyQuestionsNode, "treva_id", "9002"), "answers/answer");
    ASSERT_FALSE(answer.isNull());
    for (int k = 0; k < DOM_XML_parser::MaxAttributes; ++k) {
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(answer, QString("x%1").arg(k)), "held") << k;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(answer, QString("y%1").arg(k)), "sent") << k;
    }
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answer, "reply_id"), "77");
}

} // namespace
