// The road scripts/try takes a newcomer along: the service stand-in program started as the script
// starts it, with its demo, and the program put together as it starts, signed in as the demo
// member by the settings the stand-in wrote.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "app/Program.h"
#include "common/Language.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/SelectTrevaGroup.h"
#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"
#include "service/QuestionElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void ClickRow(QTreeWidget* list, int row) {
    list->scrollToItem(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(row)).center());
}

QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Every row of a list, its columns joined by "|".
QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        rows << columns.join('|');
    }
    return rows;
}

class TryRoad : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        Constants::ResetState();
        // What the first start asks once (the add-ins, the news of the version) is behind the member.
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "5"));
        // The web's dictionaries and engines are not asked here: nothing leaves the machine.
        EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
        EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "False"));

        standIn.start(TREVA_SERVICE_STANDIN, {"--demo", "--write-settings", "--state", stateFile()});
        ASSERT_TRUE(standIn.waitForReadyRead(20000));
        ASSERT_TRUE(standIn.readLine().contains("stand-in at"));

        program = std::make_unique<Program>();
        TrevaMain& m = program->Window;
        m.TestHooks.WelcomeSeconds = 0;
        m.UserForm_Initialize();
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    }

    void TearDown() override {
        program.reset();
        standIn.kill();
        standIn.waitForFinished();
        Constants::ResetState();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        ArchiveTest::TearDown();
    }

    QString stateFile() const { return programDir() + "/standin.xml"; }

    // The questions the stand-in keeps, as it wrote them after its last request.
    QList<QDomElement> KeptQuestions() {
        kept = QDomDocument();
        EXPECT_TRUE(kept.setContent(readFile(stateFile())));
        QList<QDomElement> questions;
        for (QDomElement q = kept.documentElement().firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            questions << q;
        return questions;
    }

    void Enter(const QString& term, const QString& context, const QString& source, const QString& target) {
        TrevaMain& m = program->Window;
        m.TextBox_TermAsked->setFocus();
        QTest::keyClicks(m.TextBox_TermAsked, term);
        m.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(source, m.ComboBox_SourceLang));
        m.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(target, m.ComboBox_TargetLang));
        m.TextBox_ContextAsked->setFocus();
        QTest::keyClicks(m.TextBox_ContextAsked, context);
        m.TextBox_TermAsked->setFocus();
    }

    QProcess standIn;
    std::unique_ptr<Program> program;
    ModalWindows windows;
    QDomDocument kept;
};

TEST_F(TryRoad, AListedQuestionGoesToTheFirstTickedTeamOfTheDemo) {
    TrevaMain& m = program->Window;
    EXPECT_EQ(m.TextBox_MorvLoginID->text(), "demo");

    // The version check: the service's message, the version box, and the member's teams.
    m.CommandButton_CheckVersion->click();
    ASSERT_EQ(windows.contents.size(), 1);
    EXPECT_TRUE(windows.contents[0].contains("stand-in")) << windows.contents[0].toStdString();
    EXPECT_EQ(windows.boxes, QStringList({"You are running the latest version (1.2)."}));

    // A question entered and listed, then sent from the list to the first team ticked.
    m.CheckBox_SuccessMessage->setChecked(false);
    m.CheckBox_SendQuestionToAll->setChecked(false);
    Enter("Abnahme", "Die Abnahme erfolgt nach dem Probebetrieb.", "deu", "eng");
    m.CommandButton_AddToList->click();
    ASSERT_EQ(m.ListBox_Questions->topLevelItemCount(), 1);
    ClickRow(m.ListBox_Questions, 0);
    QStringList tree;
    windows.answers["SelectTrevaGroup"] = [&tree](QWidget* modal) {
        auto* dialog = static_cast<SelectTrevaGroup*>(modal);
        dialog->OptionButton_SelectedGroups->click();
        for (QTreeWidgetItemIterator node(dialog->TreeView_Groups); *node != nullptr; ++node)
            tree << (*node)->text(0);
        if (QTreeWidgetItem* root = dialog->TreeView_Groups->topLevelItem(0);
            root != nullptr && root->childCount() > 0)
            root->child(0)->setCheckState(0, Qt::Checked);
        // A choice the dialog refuses keeps it open: then it is cancelled.
        QTimer::singleShot(0, dialog, [dialog = QPointer<SelectTrevaGroup>(dialog)] {
            dialog->CommandButton_OK->click();
            if (dialog != nullptr && dialog->isVisible())
                dialog->CommandButton_Cancel->click();
        });
    };
    ASSERT_TRUE(m.CommandButton_SendQuestions->isEnabled());
    const qsizetype before = windows.names.size();
    m.CommandButton_SendQuestions->click();

    // Sent without a word: no message that the ticked team cannot be addressed.
    EXPECT_EQ(windows.names.mid(before), QStringList({"SelectTrevaGroup"}));
    // The team, its sub-team (ticked with it) and the other team, each with its size.
    EXPECT_EQ(tree,
              QStringList({"My teams (23)", "Legal translators (14)", "Patents (5)", "Engineering (9)"}));
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"T-"}));

    // The stand-in keeps the question with the teams it went to.
    const QList<QDomElement> questions = KeptQuestions();
    const auto sent = std::find_if(questions.begin(), questions.end(), [](const QDomElement& q) {
        return q.firstChildElement("term").text() == "Abnahme";
    });
    ASSERT_NE(sent, questions.end());
    // The team ticked is addressed; its sub-team, ticked with it, is reached through it.
    EXPECT_EQ(sent->firstChildElement("teams").text(), "#1#");
    EXPECT_EQ(sent->firstChildElement("individuals").text(), "");
}

TEST_F(TryRoad, ASearchOfADemoTermListsTheServicesHits) {
    TrevaMain& m = program->Window;
    m.CheckBox_SuccessMessage->setChecked(false);
    Enter("torque wrench", "Tighten the bolts with a torque wrench.", "eng", "deu");
    m.CommandButton_QuickSearchSingle->click();

    ASSERT_EQ(m.ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(m.ListBox_Questions->topLevelItem(0)->text(1), "S+");
    ClickRow(m.ListBox_Questions, 0);
    // The glossary's entry and the question asked of the term, with its answer not graded yet.
    const QStringList hits = Rows(m.ListBox_Treva);
    EXPECT_EQ(hits,
              QStringList({"+||torque wrench|  ->  Drehmomentschlüssel", "-||torque wrench| (still open)"}));
}

TEST_F(TryRoad, AnAnswerDownloadedAgainWasGivenAfterItsQuestionWasAsked) {
    TrevaMain& m = program->Window;
    m.CheckBox_SuccessMessage->setChecked(false);
    // Petra's question, downloaded for answering.
    windows.answers["DownloadQuestions"] = [](QWidget* modal) {
        auto* dialog = static_cast<DownloadQuestions*>(modal);
        dialog->ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("deu", dialog->ComboBox_SourceLang));
        dialog->ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("eng", dialog->ComboBox_TargetLang));
        dialog->CommandButton_AddLangPair->click();
        ClickLater(dialog->CommandButton_DownloadQuestions);
    };
    m.CommandButton_DownloadQuestions->click();
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"9002"}));

    // The member's answer, as the answering dialog keeps it, sent.
    const QDomElement question = QuestionElement::FindQuestion(m.QuestionsToAnswerNode, "treva_id", "9002");
    for (const auto& [field, value] : QList<std::pair<QString, QString>>{{"answer_term", "warranty"},
                                                                         {"answer_explanation", "Statutory."},
                                                                         {"reply_confidence", "4"},
                                                                         {"answerer_id", "1000"}})
        DOM_XML_parser::SetXMLValue(m.DOMQuestionsToAnswer, question, "my_answer/" + field,
                                    DOM_XML_parser::WriteElement, value);
    m.CommandButton_SendAnswers->setEnabled(true);
    m.CommandButton_SendAnswers->click();
    ASSERT_EQ(m.NoOfQuestionsAnswered, 1);

    // "My answers" downloaded from the service: the answer came after the question.
    windows.answers["DownloadMine"] = [](QWidget* modal) {
        auto* dialog = static_cast<DownloadMine*>(modal);
        const QList<QLineEdit*> boxes = {dialog->TextBox_FromDay,  dialog->TextBox_FromMonth,
                                         dialog->TextBox_FromYear, dialog->TextBox_ToDay,
                                         dialog->TextBox_ToMonth,  dialog->TextBox_ToYear};
        const QStringList dates = {"1",  "1",  "2024",
                                   "31", "12", QString::number(QDate::currentDate().year())};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(dates[i]);
        ClickLater(dialog->CommandButton_DownloadQuestions);
    };
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(1);
    m.CommandButton_DownloadMyAnswers->click();
    const QDomElement answered = QuestionElement::FindQuestion(m.MyAnswersNode, "treva_id", "9002");
    ASSERT_FALSE(answered.isNull());
    const QDomElement answer = DOM_XML_parser::GetXMLNode(answered, "answers/answer");
    const QDateTime asked =
        QDateTime::fromString(QuestionElement::ReadField(answered, "time_asked"), "yyyy-MM-dd hh:mm:ss");
    const QDateTime posted =
        QDateTime::fromString(DOM_XML_parser::GetXMLValue(answer, "time_posted"), "yyyy-MM-dd hh:mm:ss");
    ASSERT_TRUE(asked.isValid() && posted.isValid());
    EXPECT_GE(posted, asked);
    m.ShowMyAnswer(0);
    EXPECT_FALSE(m.TextBox_TimeAnswerMyAns->text().isEmpty());
    EXPECT_FALSE(m.TextBox_TimeAnswerMyAns->text().startsWith('-'))
        << m.TextBox_TimeAnswerMyAns->text().toStdString();
}

// Two answers of the member to one question, as a newcomer gives them: Petra's question
// downloaded, answered in the answer dialog and sent, downloaded again, answered again and sent.
// Each answer has its own id at the service; "Update items" keeps both, each as typed, and so does
// the next start, which offers neither for sending again.
TEST_F(TryRoad, TwoAnswersOfTheMemberToOneQuestionBothStayAfterUpdateItems) {
    const QList<std::pair<QString, QString>> typed = {
        {"warranty", QString::fromUtf8("Erste Erklärung: Größe für Maße.")},
        {"guarantee", QString::fromUtf8("Zweite Erklärung: ab Übergabe.")}};
    const auto ownAnswers = [](const QDomElement& question) {
        QStringList answers;
        for (QDomElement a = DOM_XML_parser::GetXMLNode(question, "answers").firstChildElement("answer");
             !a.isNull(); a = a.nextSiblingElement("answer"))
            if (QuestionElement::ReadField(a, "answerer_id") == "1000")
                answers << QuestionElement::ReadText(a, "answer_term", question) + " / " +
                               QuestionElement::ReadText(a, "answer_explanation", question);
        answers.sort();
        return answers;
    };
    const QStringList both = {"guarantee / " + typed[1].second, "warranty / " + typed[0].second};
    windows.answers["DownloadQuestions"] = [](QWidget* modal) {
        auto* dialog = static_cast<DownloadQuestions*>(modal);
        dialog->ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("deu", dialog->ComboBox_SourceLang));
        dialog->ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("eng", dialog->ComboBox_TargetLang));
        dialog->CommandButton_AddLangPair->click();
        ClickLater(dialog->CommandButton_DownloadQuestions);
    };
    for (const auto& [term, explanation] : typed) {
        TrevaMain& m = program->Window;
        m.CheckBox_SuccessMessage->setChecked(false);
        m.MultiPage1->setCurrentIndex(1);
        m.CommandButton_DownloadQuestions->click();
        const int row = int(Column(m.ListBox_DownloadedQuestions, 4).indexOf("9002"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItem(row)->text(2), "");
        ClickRow(m.ListBox_DownloadedQuestions, row);
        windows.answers["AnswerQuestion"] = [term = term, explanation = explanation](QWidget* modal) {
            auto* dialog = static_cast<AnswerQuestion*>(modal);
            QTest::keyClicks(dialog->TextBox_Answer, term);
            // Letters beyond ASCII come as a paste would bring them: the test's keys are ASCII only.
            dialog->TextBox_Explanation->setFocus();
            dialog->TextBox_Explanation->insertPlainText(explanation);
            dialog->OptionButton_Confidence2->click();
            ClickLater(dialog->CommandButton_OK);
        };
        m.CommandButton_Answer->click();
        ASSERT_TRUE(m.CommandButton_SendAnswers->isEnabled());
        m.CommandButton_SendAnswers->click();
        ASSERT_EQ(m.NoOfQuestionsAnswered, 1);
        EXPECT_FALSE(Column(m.ListBox_DownloadedQuestions, 4).contains("9002"));
    }
    QStringList replyIds;
    for (const QDomElement& q : KeptQuestions())
        if (q.firstChildElement("treva_id").text() == "9002")
            for (QDomElement a = q.firstChildElement("answers").firstChildElement("answer"); !a.isNull();
                 a = a.nextSiblingElement("answer"))
                replyIds << a.firstChildElement("reply_id").text();
    ASSERT_EQ(replyIds.size(), 2);
    EXPECT_NE(replyIds[0], replyIds[1]);

    TrevaMain& m = program->Window;
    EXPECT_EQ(ownAnswers(QuestionElement::FindQuestion(m.MyAnswersNode, "treva_id", "9002")), both);
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(1);
    const int row = int(Column(m.ListBox_MyAnswers, 5).indexOf("9002"));
    ASSERT_GE(row, 0) << Column(m.ListBox_MyAnswers, 5).join(' ').toStdString();
    ClickRow(m.ListBox_MyAnswers, row);
    m.CommandButton_UpdateItems2->click();
    EXPECT_EQ(ownAnswers(QuestionElement::FindQuestion(m.MyAnswersNode, "treva_id", "9002")), both);

    // The next start: both answers as typed in the archive, nothing offered for sending.
    program.reset();
    program = std::make_unique<Program>();
    TrevaMain& again = program->Window;
    again.TestHooks.WelcomeSeconds = 0;
    again.UserForm_Initialize();
    again.show();
    EXPECT_EQ(ownAnswers(QuestionElement::FindQuestion(again.MyAnswersNode, "treva_id", "9002")), both);
    EXPECT_FALSE(again.CommandButton_SendAnswers->isEnabled());
}

// The runtime folder a script run leaves to what it starts (scripts/runtime-dir, which scripts/try
// sources for the program and again for each host it starts beside it): in a session without one,
// with the temporary folder `tmp`, over the settings folder `settings`.
QString RuntimeFolderOfAScriptRun(const QString& tmp, const QString& settings) {
    QProcess bash;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", tmp);
    environment.insert("TREVANET_REGISTRY", settings);
    bash.setProcessEnvironment(environment);
    bash.start("bash", {"-c", R"(set -euo pipefail; source "$1"; printf %s "$XDG_RUNTIME_DIR")", "bash",
                        TREVA_SOURCE_DIR "/scripts/runtime-dir"});
    EXPECT_TRUE(bash.waitForFinished(10000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(bash.readAllStandardOutput());
}

bool PrivateFolder(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

class TryFolders : public ArchiveTest {
protected:
    // The folder scripts/try would share with the hosts beside it, refused as another user could
    // leave it: a link to a folder of his, or a folder others may enter.
    QString RefusedSharedFolder(bool link, const QString& temp) {
        const QString shared = QDir(temp).filePath(QString("trevanet-runtime-%1").arg(::geteuid()));
        if (link) {
            EXPECT_TRUE(QFile::link(elsewhere.path(), shared));
        } else {
            EXPECT_TRUE(QDir().mkdir(shared));
            EXPECT_TRUE(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777)));
        }
        return shared;
    }

    QTemporaryDir tmp;
    QTemporaryDir elsewhere;
};

// With the shared runtime folder refused, the program of scripts/try and a host started by
// "scripts/try word" (whose settings folder it names its own way) find one private folder, and a
// term the add-in sends there reaches the program. Another settings folder, another try, has
// another.
TEST_F(TryFolders, TheProgramAndAHostBesideItMeetInOneFolderWhenTheSharedOneIsRefused) {
    // The temporary folder and the settings folder as the scripts take them, and with spaces and
    // letters beyond ASCII in their names.
    const QString spaced = tmp.filePath("Temp Ordner \u00e4");
    ASSERT_TRUE(QDir().mkpath(spaced + "/Einstellungen \u00fc"));
    const struct {
        bool link;
        QString temp, settings;
    } cases[] = {
        {true, tmp.path(), registryRoot()},
        {false, tmp.path(), registryRoot()},
        {true, spaced, spaced + "/Einstellungen \u00fc"},
    };
    for (const auto& [link, temp, settings] : cases) {
        SCOPED_TRACE((link ? "a link in " : "a folder others may enter in ") + temp.toStdString());
        const QString shared = RefusedSharedFolder(link, temp);
        const QString ofTheTry = RuntimeFolderOfAScriptRun(temp, settings);
        const QString ofTheHost =
            RuntimeFolderOfAScriptRun(temp, settings + "/../" + QFileInfo(settings).fileName());
        EXPECT_EQ(ofTheHost, ofTheTry);
        EXPECT_NE(ofTheTry, shared);
        EXPECT_TRUE(ofTheTry.startsWith(temp + "/")) << ofTheTry.toStdString();
        EXPECT_TRUE(PrivateFolder(ofTheTry)) << ofTheTry.toStdString();
        EXPECT_NE(RuntimeFolderOfAScriptRun(temp, programDir()), ofTheTry);

        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ofTheTry));
        CopyData::Receiver program(RemoteMessage::ReceiverTitle);
        ASSERT_TRUE(program.IsListening());
        QSignalSpy received(&program, &CopyData::Receiver::Received);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ofTheHost));
        const QString term = "Abnahme" + QString(QChar(2)) + "deu" + QChar(2) + "eng" + QChar(1) + "2";
        EXPECT_TRUE(CopyData::Send(RemoteMessage::ReceiverTitle, term));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
        EXPECT_EQ(received.first().first().toByteArray(), CopyData::Frame(term));

        QFile::remove(shared);
        QDir(shared).removeRecursively();
    }
}

// When the folder the scripts fall back on cannot be made the user's alone either, every script
// run names that same folder: the program does not listen there and the add-in sends nothing,
// and both tell which folder it is (CopyData::RuntimeFolder).
TEST_F(TryFolders, AFallbackThatCannotBePrivateIsTheOneBothRefuse) {
    RefusedSharedFolder(true, tmp.path());
    const QString fallback = RuntimeFolderOfAScriptRun(tmp.path(), registryRoot());
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), fallback));

    for (const char* run : {"the try", "a host beside it"}) {
        SCOPED_TRACE(run);
        const QString folder = RuntimeFolderOfAScriptRun(tmp.path(), registryRoot());
        EXPECT_EQ(folder, fallback);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        EXPECT_EQ(CopyData::RuntimeFolder(), fallback);
        EXPECT_FALSE(CopyData::RuntimeFolderUsable());
        CopyData::Receiver program(RemoteMessage::ReceiverTitle);
        EXPECT_FALSE(program.IsListening());
        EXPECT_FALSE(CopyData::Send(RemoteMessage::ReceiverTitle, "Abnahme"));
    }
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
