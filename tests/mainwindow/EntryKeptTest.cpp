// What the asking page's entry holds is the user's until he lets it go: the edits of a listed
// question reach that question and no other, whatever search or send stopped on the way, and
// neither they nor a question typed and not yet listed are dropped without asking.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "mainwindow/ListRows.h"
#include "platform/CopyData.h"
#include "tests/support/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

QString Question(const QString& term, const QString& context) {
    return "<question><term>" + term + "</term><context>" + context +
           "</context><source_lang>deu</source_lang><target_lang>eng</target_lang></question>";
}

QString Shown(const char* key) {
    return ModalAnswer::asShown(
        TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", key));
}

// Answers the next search options dialog with its search button, once its modal loop runs.
void ExecuteSearch(ModalWindows& windows) {
    windows.answers["SearchParams"] = [](QWidget* modal) {
        QTimer::singleShot(0, modal, [modal] {
            ModalAnswer::clickButton(modal,
                                     TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                           "Dialog_MorvTreva", "Button_ExecuteSearch"));
        });
    };
}

// The list of new questions "Haus", "Hof", "Dach", each complete, at the service stand-in.
class EntryKept : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    }

    TrevaMain& StartWithThree() {
        // One window at a time: the add-ins find it by its receiver's name.
        main.reset();
        // The service as it is unless a test takes it away.
        service.serveOn(server);
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "5"));
        WriteArchive("NewQuestions.xml", Question("Haus", "ein Gebäude") + Question("Hof", "ein Platz") +
                                             Question("Dach", "ganz oben"));
        TrevaMain& m = Start();
        m.CheckBox_SuccessMessage->setChecked(false);
        m.CheckBox_SendQuestionToAll->setChecked(true);
        return m;
    }

    static void Click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The row picked and "Edit" pressed.
    void Edit(int row) {
        ClickRow(main->ListBox_Questions, row);
        Click(main->CommandButton_EditQuestion);
    }

    void RetypeTerm(const QString& term) {
        main->TextBox_TermAsked->setFocus();
        main->TextBox_TermAsked->selectAll();
        QTest::keyClicks(main->TextBox_TermAsked, term);
    }

    // The stored questions' field, in list order; read from the saved archive once the window
    // has released its documents.
    QStringList Stored(const char* field) const {
        const QDomElement body =
            main->NewQuestionsNode.isNull()
                ? DOM_XML_parser::GetXMLNode(ArchiveOnDisk("NewQuestions.xml").documentElement(), "body")
                : main->NewQuestionsNode;
        QStringList values;
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            values << DOM_XML_parser::GetXMLValue(q, field);
        return values;
    }

    QStringList Rows() const { return Column(main->ListBox_Questions, 0); }

    QList<int> SelectedRows() const { return ListRows::SelectedRows(main->ListBox_Questions); }

    bool Editing() const {
        return main->CommandButton_SaveChanges->isVisible() && main->CommandButton_SaveChanges->isEnabled() &&
               !main->TextBox_QuestionNewQues->isVisible();
    }

    // The service cannot be reached: nothing listens where it is.
    void NoService() {
        main->TrevaServer = "127.0.0.1:" + QString::number(LoopbackHttpServer::refusedPort());
    }
};

// A search or a send that stops before its request left (no service, the addressee dialog closed)
// leaves the question being edited as it was: the edits that follow, saved or written by the same
// button again, reach that question, and no other question or row changes. (A question whose request
// left is on its way and takes no edits.)
TEST_F(EntryKept, EditsAfterAStoppedSearchOrSendReachTheQuestionEdited) {
    const struct {
        const char* name;
        std::function<void(ModalWindows&)> stop;
    } roads[] = {
        {"S without service",
         [this](ModalWindows&) {
             NoService();
             Click(main->CommandButton_QuickSearchSingle);
         }},
        {"Search without service",
         [this](ModalWindows& windows) {
             NoService();
             ExecuteSearch(windows);
             Click(main->CommandButton_SearchSingle);
         }},
        {"Ask via Treva, addressee dialog closed",
         [this](ModalWindows& windows) {
             main->CheckBox_SendQuestionToAll->setChecked(false);
             windows.answers["SelectTrevaGroup"] = [](QWidget* modal) {
                 QTimer::singleShot(0, modal, &QWidget::close);
             };
             Click(main->CommandButton_SendQuestionsSingle);
         }},
    };
    for (const auto& road : roads) {
        for (const bool again : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (again ? ", then the same again" : ", then Save changes"));
            TrevaMain& m = StartWithThree();
            Edit(2);
            {
                ModalWindows windows;
                road.stop(windows);
            }
            ASSERT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dach"}));
            ASSERT_TRUE(Editing());

            RetypeTerm("Dachboden");
            if (again) {
                ModalWindows windows;
                road.stop(windows);
                EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden"}));
            }
            Click(m.CommandButton_SaveChanges);

            EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden"}));
            EXPECT_EQ(Stored("context"), QStringList({"ein Gebäude", "ein Platz", "ganz oben"}));
            EXPECT_EQ(Rows(), QStringList({"Haus", "Hof", "Dachboden"}));
            EXPECT_EQ(SelectedRows(), QList<int>{2});
            EXPECT_EQ(m.ActiveNewQuestionNode, DOM_XML_parser::GetXMLNode(m.NewQuestionsNode, "question.3"));
            EXPECT_TRUE(m.TextBox_QuestionNewQues->Text().contains("Dachboden"));
        }
    }
}

// After a list search that stopped, "Edit" opens the question the page shows.
TEST_F(EntryKept, EditAfterAStoppedListSearchOpensTheQuestionShown) {
    for (QPushButton* TrevaMain::*search :
         {&TrevaMain::CommandButton_QuickSearch, &TrevaMain::CommandButton_Search}) {
        TrevaMain& m = StartWithThree();
        SCOPED_TRACE((m.*search)->objectName().toStdString());
        ClickRow(m.ListBox_Questions, 2);
        NoService();
        {
            ModalWindows windows;
            ExecuteSearch(windows);
            Click(m.*search);
        }
        ASSERT_TRUE(m.TextBox_QuestionNewQues->Text().contains("Dach"));
        Click(m.CommandButton_EditQuestion);
        EXPECT_EQ(m.TextBox_TermAsked->text(), "Dach");
        EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "ganz oben");
        RetypeTerm("Dachboden");
        Click(m.CommandButton_SaveChanges);
        EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden"}));
    }
}

// The list's send button while a question is edited sends what the entry shows, and the question
// kept here is the one the service received: nothing is left to save afterwards.
TEST_F(EntryKept, TheListsSendButtonSendsTheEditsShown) {
    TrevaMain& m = StartWithThree();
    Edit(2);
    m.TextBox_ContextAsked->setFocus();
    m.TextBox_ContextAsked->selectAll();
    QTest::keyClicks(m.TextBox_ContextAsked, "unter dem Himmel");
    ASSERT_TRUE(m.CommandButton_SendQuestions->isEnabled());

    MessageBoxes boxes;
    Click(m.CommandButton_SendQuestions);

    ASSERT_EQ(SentType(), "send_questions");
    const QDomElement sent =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/question");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(sent, "term"), "Dach");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(sent, "context"), "unter dem Himmel");
    EXPECT_EQ(Stored("context"), QStringList({"ein Gebäude", "ein Platz", "unter dem Himmel"}));
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "", "T-"}));
    // No question whether to save the edits into the question just sent.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_FALSE(Editing());
}

// "Ask via Treva" while a listed question is edited sends that question alone, as the entry shows
// it, whatever other rows were selected when "Edit" was pressed.
TEST_F(EntryKept, AskViaTrevaWhileEditingSendsTheEditedQuestionAlone) {
    TrevaMain& m = StartWithThree();
    ClickRow(m.ListBox_Questions, 0);
    ClickRow(m.ListBox_Questions, 2, Qt::ControlModifier);
    ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
    ASSERT_TRUE(m.TextBox_QuestionNewQues->Text().contains("ein Platz"));
    Click(m.CommandButton_EditQuestion);
    m.TextBox_ContextAsked->setFocus();
    m.TextBox_ContextAsked->selectAll();
    QTest::keyClicks(m.TextBox_ContextAsked, "auf dem Land");
    ASSERT_EQ(SelectedRows(), QList<int>({0, 1, 2}));

    MessageBoxes boxes;
    Click(m.CommandButton_SendQuestionsSingle);

    ASSERT_EQ(SentType(), "send_questions");
    QStringList sent;
    for (QDomElement q = DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body")
                             .firstChildElement("question");
         !q.isNull(); q = q.nextSiblingElement("question"))
        sent << DOM_XML_parser::GetXMLValue(q, "term") + ": " + DOM_XML_parser::GetXMLValue(q, "context");
    EXPECT_EQ(sent, QStringList({"Hof: auf dem Land"}));
    EXPECT_EQ(Column(m.ListBox_Questions, 2), QStringList({"", "T-", ""}));
    EXPECT_EQ(Stored("context"), QStringList({"ein Gebäude", "auf dem Land", "ganz oben"}));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_FALSE(Editing());
}

// The list's search buttons while a question is edited search what the entry shows, as its own
// search buttons do: no search runs on a term the user has changed, and nothing is left to save.
TEST_F(EntryKept, TheListsSearchButtonsSearchTheEditsShown) {
    for (QPushButton* TrevaMain::*search :
         {&TrevaMain::CommandButton_QuickSearch, &TrevaMain::CommandButton_Search}) {
        TrevaMain& m = StartWithThree();
        SCOPED_TRACE((m.*search)->objectName().toStdString());
        Edit(2);
        RetypeTerm("Dachboden");
        {
            ModalWindows windows;
            ExecuteSearch(windows);
            Click(m.*search);
            // No question whether to save the edits into the question just searched.
            EXPECT_TRUE(windows.boxes.isEmpty()) << windows.boxes.join(" | ").toStdString();
        }
        ASSERT_EQ(SentType(), "search");
        EXPECT_EQ(Sent("body/question/term"), "Dachboden");
        EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden"}));
        EXPECT_EQ(Rows(), QStringList({"Haus", "Hof", "Dachboden"}));
        EXPECT_EQ(SelectedRows(), QList<int>{2});
        EXPECT_FALSE(Editing());
    }
}

// ---- Leaving the entry ----

// One of the user's ways of giving the entry another question, with what shows that it went on.
struct Leave {
    const char* name;
    std::function<void()> go;
    std::function<bool()> wentOn;
    // The entry holds a new question afterwards, typed by the way itself.
    bool typesAnew = false;
};

class EntryLeft : public EntryKept {
protected:
    // The ways of leaving. The add-in's message is the real one, through the receiver; the search
    // it starts is only seen to start.
    QList<Leave> Ways() {
        return {
            {"a click on another row", [this] { ClickRow(main->ListBox_Questions, 1); },
             [this] {
                 return SelectedRows() == QList<int>{1} && main->TextBox_QuestionNewQues->isVisible() &&
                        main->TextBox_QuestionNewQues->Text().contains("Hof");
             }},
            {"New question", [this] { Click(main->CommandButton_EnterNext); },
             [this] {
                 return main->TextBox_TermAsked->text().isEmpty() && SelectedRows().isEmpty() &&
                        main->Frame_Question->title() == OwnText("Frame_QuestionEnter");
             }},
            {"an add-in's search",
             [] {
                 ASSERT_TRUE(CopyData::Send("DS Treva.NET", "house" + QString(QChar(2)) + "eng" + QChar(2) +
                                                                "deu" + QChar(1) + "2"));
             },
             [this] { return searches->count() == 1 && main->TextBox_TermAsked->text() == "house"; }, true},
            {"closing the window", [this] { main->close(); },
             [this] { return !main->isVisible() && main->NewQuestionsNode.isNull(); }},
        };
    }

    TrevaMain& StartToLeave() {
        TrevaMain& m = StartWithThree();
        QObject::disconnect(m.CommandButton_SearchSingle, &QPushButton::clicked, nullptr, nullptr);
        searches = std::make_unique<QSignalSpy>(m.CommandButton_SearchSingle, &QPushButton::clicked);
        return m;
    }

    void ChooseLanguages(const QString& source, const QString& target) {
        main->ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(source, main->ComboBox_SourceLang));
        main->ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(target, main->ComboBox_TargetLang));
    }

    void TypeQuestion(const QString& term, const QString& context) {
        main->TextBox_TermAsked->setFocus();
        QTest::keyClicks(main->TextBox_TermAsked, term);
        main->TextBox_ContextAsked->setFocus();
        QTest::keyClicks(main->TextBox_ContextAsked, context);
    }

    std::unique_ptr<QSignalSpy> searches;
};

// Unsaved edits of a listed question are never dropped unasked: Yes saves them into the question
// edited, No drops them, and either way the entry goes on; Cancel keeps the edits (the click
// undone, the add-in's message dropped, the window open).
TEST_F(EntryLeft, EditsAreSavedOrDroppedAsTheUserChooses) {
    for (const Leave& way : Ways()) {
        for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            SCOPED_TRACE(std::string(way.name) + ", answered " + std::to_string(button));
            TrevaMain& m = StartToLeave();
            Edit(2);
            RetypeTerm("Dachboden");
            {
                ModalAnswer question(button);
                way.go();
                // An add-in's message is acted on from the event loop.
                ASSERT_TRUE(QTest::qWaitFor([&] { return question.answered(); }, 3000));
                EXPECT_EQ(question.text(), Shown("SaveQuestionChanges"));
            }
            if (button == QMessageBox::Cancel) {
                EXPECT_FALSE(way.wentOn());
                EXPECT_TRUE(Editing());
                EXPECT_EQ(m.TextBox_TermAsked->text(), "Dachboden");
                EXPECT_EQ(SelectedRows(), QList<int>{2});
                EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dach"}));
                // Saved now, the edits reach their question.
                Click(m.CommandButton_SaveChanges);
                EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden"}));
                continue;
            }
            EXPECT_TRUE(way.wentOn());
            const QStringList stored = button == QMessageBox::Yes ? QStringList({"Haus", "Hof", "Dachboden"})
                                                                  : QStringList({"Haus", "Hof", "Dach"});
            EXPECT_EQ(Stored("term"), stored);
            if (m.isVisible() && !way.typesAnew) {
                EXPECT_EQ(Rows(), stored);
                // Nothing is left to ask about.
                MessageBoxes none;
                Click(m.CommandButton_EnterNext);
                EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(" | ").toStdString();
            }
        }
    }
}

// Moving the question being edited to the archive asks about the edits first: Yes files them
// with it, No files it as stored, and Cancel moves nothing and keeps the edits.
TEST_F(EntryLeft, MovingTheEditedQuestionToTheArchiveAsksAboutItsEdits) {
    for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        SCOPED_TRACE(button);
        main.reset();
        service.serveOn(server);
        WriteArchive("MyQuestions.xml", QString());
        WriteArchive("NewQuestions.xml", Question("Haus", "ein Gebäude") +
                                             "<question><term>Dach</term><context>ganz oben</context>"
                                             "<source_lang>deu</source_lang><target_lang>eng</target_lang>"
                                             "<searched>1</searched></question>");
        TrevaMain& m = Start();
        Edit(1);
        m.TextBox_ContextAsked->setFocus();
        m.TextBox_ContextAsked->selectAll();
        QTest::keyClicks(m.TextBox_ContextAsked, "unter dem Himmel");
        {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::Yes, button};
            Click(m.CommandButton_MoveToArchive);
            ASSERT_EQ(windows.boxes.size(), 2);
            EXPECT_EQ(windows.boxes[1], Shown("SaveQuestionChanges"));
        }
        const QDomElement archived = m.MyQuestionsNode.firstChildElement("question");
        if (button == QMessageBox::Cancel) {
            EXPECT_TRUE(archived.isNull());
            EXPECT_EQ(Rows(), QStringList({"Haus", "Dach"}));
            EXPECT_TRUE(Editing());
            EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "unter dem Himmel");
            continue;
        }
        EXPECT_EQ(Rows(), QStringList({"Haus"}));
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(archived, "term"), "Dach");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(archived, "context"),
                  button == QMessageBox::Yes ? "unter dem Himmel" : "ganz oben");
        EXPECT_FALSE(Editing());
    }
}

// A question typed and not yet in the list is never dropped unasked: "Add to list" files it,
// "Discard" drops it, and either way the entry goes on; Cancel keeps it where it was typed.
TEST_F(EntryLeft, ATypedQuestionIsAddedOrDroppedAsTheUserChooses) {
    for (const Leave& way : Ways()) {
        for (const char* button : {"Button_AddToList", "Button_Discard", "Cancel"}) {
            SCOPED_TRACE(std::string(way.name) + ", answered " + button);
            TrevaMain& m = StartToLeave();
            ChooseLanguages("deu", "eng");
            TypeQuestion("Scheune", "for the hay");
            {
                ModalAnswer question(button == QString("Cancel")
                                         ? TextElements::GetText(0, "Dialogs", "Button_Cancel")
                                         : OwnText(button));
                way.go();
                // An add-in's message is acted on from the event loop.
                ASSERT_TRUE(QTest::qWaitFor([&] { return question.answered(); }, 3000));
                EXPECT_EQ(question.text(), Shown("AddEnteredQuestion"));
            }
            if (button == QString("Cancel")) {
                EXPECT_FALSE(way.wentOn());
                EXPECT_EQ(m.TextBox_TermAsked->text(), "Scheune");
                EXPECT_EQ(m.TextBox_ContextAsked->toPlainText(), "for the hay");
                EXPECT_FALSE(m.TextBox_QuestionNewQues->isVisible());
                EXPECT_TRUE(SelectedRows().isEmpty());
                EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dach"}));
                // Added by hand now, it is listed.
                Click(m.CommandButton_AddToList);
                EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dach", "Scheune"}));
                continue;
            }
            EXPECT_TRUE(way.wentOn());
            const bool added = button == QString("Button_AddToList");
            EXPECT_EQ(Stored("term"), added ? QStringList({"Haus", "Hof", "Dach", "Scheune"})
                                            : QStringList({"Haus", "Hof", "Dach"}));
            if (added) {
                EXPECT_EQ(Stored("context").last(), "for the hay");
            }
            if (m.isVisible() && !way.typesAnew) {
                EXPECT_EQ(Rows(), Stored("term"));
                MessageBoxes none;
                Click(m.CommandButton_EnterNext);
                EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(" | ").toStdString();
            }
        }
    }
}

// A typed question that cannot go into the list (no languages yet, or listed already) is only
// discarded or kept.
TEST_F(EntryLeft, ATypedQuestionThatCannotBeListedIsDiscardedOrKept) {
    const struct {
        const char* name;
        QString term;
        bool languages;
    } entries[] = {{"without languages", "Scheune", false}, {"listed already", "Hof", true}};
    for (const auto& entry : entries) {
        for (const bool discard : {true, false}) {
            SCOPED_TRACE(std::string(entry.name) + (discard ? ", discarded" : ", kept"));
            TrevaMain& m = StartToLeave();
            if (entry.languages)
                ChooseLanguages("deu", "eng");
            else
                ChooseLanguages("", "");
            TypeQuestion(entry.term, "for the hay");
            {
                ModalAnswer question(discard ? OwnText("Button_Discard")
                                             : TextElements::GetText(0, "Dialogs", "Button_Cancel"));
                Click(m.CommandButton_EnterNext);
                ASSERT_TRUE(question.answered());
                EXPECT_EQ(question.text(), Shown("DiscardEnteredQuestion"));
            }
            EXPECT_EQ(m.TextBox_TermAsked->text(), discard ? QString() : entry.term);
            EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dach"}));
        }
    }
}

// A typed question whose twin is listed already. The member who chooses to view the listed one
// lets a typed one that only repeats it go without another question; one that says more of its own
// (its context, field, special field or level) cannot join the list beside its twin, whose search
// would refuse both: it is discarded or, at his Cancel, kept in the entry, the twin not shown. One
// who does not view the twin keeps his entry.
TEST_F(EntryLeft, ViewingTheListedTwinOfATypedQuestionAsksAboutWhatItSaysMore) {
    const auto field = [this](int index) { main->ComboBox_Field->setCurrentIndex(index); };
    const auto explanation = [this](const QString& code) {
        main->ComboBox_ExplanationLang->setCurrentIndex(
            Language::SelectListLanguageByCode(code, main->ComboBox_ExplanationLang));
    };
    // The answers to the question about the typed one: its buttons are "Discard" and "Cancel".
    const auto discard = QMessageBox::Yes;
    const auto cancel = QMessageBox::No;
    const struct {
        const char* name;
        QString context;
        std::function<void()> more;
        QMessageBox::StandardButton view;
        std::optional<QMessageBox::StandardButton> asked; // the answer to the question about the typed one
    } cases[] = {
        {"repeating it", "ein Platz", [] {}, QMessageBox::Yes, std::nullopt},
        {"without a context", "", [] {}, QMessageBox::Yes, std::nullopt},
        {"another context, not viewed", "for the hay", [] {}, QMessageBox::No, std::nullopt},
        {"another context, discarded", "for the hay", [] {}, QMessageBox::Yes, discard},
        {"another context, cancelled", "for the hay", [] {}, QMessageBox::Yes, cancel},
        {"another field, discarded", "ein Platz", [&] { field(4); }, QMessageBox::Yes, discard},
        {"a special field, discarded", "ein Platz",
         [this] {
             main->TextBox_SpecificFieldsAsked->setFocus();
             QTest::keyClicks(main->TextBox_SpecificFieldsAsked, "Landwirtschaft");
         },
         QMessageBox::Yes, discard},
        {"another level, cancelled", "ein Platz", [this] { main->ComboBox_Level->setCurrentIndex(1); },
         QMessageBox::Yes, cancel},
        {"another explanation language, discarded", "ein Platz", [&] { explanation("ita"); },
         QMessageBox::Yes, discard},
        {"the same explanation language", "ein Platz", [&] { explanation("fra"); }, QMessageBox::Yes,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        service.serveOn(server);
        WriteArchive(
            "NewQuestions.xml",
            Question("Haus", "ein Gebäude") +
                "<question><term>Hof</term><context>ein Platz</context><source_lang>deu</source_lang>"
                "<target_lang>eng</target_lang><field>3</field><level>easy</level>"
                "<explanation_lang>fra</explanation_lang></question>" +
                Question("Dach", "ganz oben"));
        TrevaMain& m = Start();
        ChooseLanguages("deu", "eng");
        m.ComboBox_ExplanationLang->setCurrentIndex(0);
        field(2);
        m.ComboBox_Level->setCurrentIndex(0);
        TypeQuestion("Hof", c.context);
        c.more();
        {
            ModalWindows windows;
            windows.boxButtons = {c.view};
            if (c.asked)
                windows.boxButtons << *c.asked;
            Click(m.CommandButton_QuickSearchSingle);
            EXPECT_EQ(windows.boxes,
                      c.asked ? QStringList({Shown("ViewSameQuestion"), Shown("DiscardEnteredQuestion")})
                              : QStringList({Shown("ViewSameQuestion")}));
        }
        EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dach"}));
        EXPECT_EQ(Rows(), Stored("term"));
        if (c.view == QMessageBox::No || c.asked == cancel) {
            EXPECT_TRUE(SelectedRows().isEmpty());
            EXPECT_FALSE(m.TextBox_QuestionNewQues->isVisible());
            EXPECT_EQ(m.TextBox_TermAsked->text(), "Hof");
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.NewQuestionEnteredNode, "context"), c.context);
            continue;
        }
        EXPECT_EQ(SelectedRows(), QList<int>{1});
        EXPECT_TRUE(m.TextBox_QuestionNewQues->isVisible());
        EXPECT_TRUE(m.TextBox_QuestionNewQues->Text().contains("ein Platz"));
        // Nothing typed is left to ask about once the listed question is shown.
        MessageBoxes none;
        ClickRow(m.ListBox_Questions, 0);
        EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(" | ").toStdString();
    }
}

// A typed question whose twin is archived: "view it" chooses the twin's own row, and only it, though
// a question of the service in the same archive has an id equal to the twin's local number; a
// delete there deletes the twin alone.
TEST_F(EntryLeft, ViewingTheArchivedTwinChoosesItsOwnRowAlone) {
    const QString scheune = "<question search_id='9001'><term>Scheune</term><context>for the hay</context>"
                            "<source_lang>deu</source_lang><target_lang>eng</target_lang></question>";
    const QString stall = "<question search_id='17'><treva_id>9001</treva_id><term>Stall</term>"
                          "<context>for the cows</context><source_lang>deu</source_lang>"
                          "<target_lang>eng</target_lang></question>";
    for (const bool scheuneFirst : {true, false}) {
        SCOPED_TRACE(scheuneFirst ? "the twin first" : "the twin second");
        WriteArchive("MyQuestions.xml", scheuneFirst ? scheune + stall : stall + scheune,
                     "<last_id>41</last_id>");
        TrevaMain& m = StartToLeave();
        ChooseLanguages("deu", "eng");
        m.TextBox_TermAsked->setFocus();
        QTest::keyClicks(m.TextBox_TermAsked, "Scheune");
        ASSERT_EQ(Column(m.ListBox_MyQuestions, 5), QStringList({"9001", "9001"}));
        {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::Yes};
            Click(m.CommandButton_QuickSearchSingle);
            EXPECT_EQ(windows.boxes, QStringList({Shown("ViewSameQuestionArchive")}));
        }
        const int own = scheuneFirst ? 0 : 1;
        EXPECT_EQ(m.MultiPage1->currentIndex(), 2);
        EXPECT_EQ(ListRows::SelectedRows(m.ListBox_MyQuestions), QList<int>{own});
        EXPECT_EQ(ListRows::ListIndex(m.ListBox_MyQuestions), own);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveMyQuestionNode, "term"), "Scheune");
        {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::Yes};
            Click(m.CommandButton_DeleteMyQues);
            EXPECT_EQ(windows.boxes, QStringList({Shown("DeleteSelectedItems")}));
        }
        QStringList archived;
        for (QDomElement q = m.MyQuestionsNode.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            archived << DOM_XML_parser::GetXMLValue(q, "term");
        EXPECT_EQ(archived, QStringList{"Stall"});
        EXPECT_EQ(Column(m.ListBox_MyQuestions, 0), QStringList{"Stall"});
    }
}

// A closing refused because an archive cannot be saved, after the entry's work was settled for it
// (the typed question added or discarded, the edits saved or dropped): the window that stays open
// goes on with a fresh entry, its controls showing what it holds. A question typed then is added by
// "Add to list", another is searched by "S", and the closing asks nothing more.
TEST_F(EntryLeft, AfterARefusedClosingTheEntryShowsWhatItHolds) {
    const struct {
        const char* name;
        bool edit;
        QMessageBox::StandardButton answer;
        QStringList stored;
    } cases[] = {
        {"a typed question added", false, QMessageBox::Yes, {"Haus", "Hof", "Dach", "Scheune"}},
        {"a typed question discarded", false, QMessageBox::No, {"Haus", "Hof", "Dach"}},
        {"edits saved", true, QMessageBox::Yes, {"Haus", "Hof", "Dachboden"}},
        {"edits dropped", true, QMessageBox::No, {"Haus", "Hof", "Dach"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrevaMain& m = StartToLeave();
        // An archive path taken by a folder cannot be written.
        const QString blocked = Directories::GetDatabasePath("MyAnswers.xml");
        ASSERT_TRUE(QFile::remove(blocked));
        ASSERT_TRUE(QDir().mkpath(blocked));
        if (c.edit) {
            Edit(2);
            RetypeTerm("Dachboden");
        } else {
            ChooseLanguages("deu", "eng");
            TypeQuestion("Scheune", "for the hay");
        }
        {
            ModalWindows windows;
            windows.boxButtons = {c.answer, QMessageBox::Ok};
            EXPECT_FALSE(m.close());
            ASSERT_EQ(windows.boxes.size(), 2);
            EXPECT_EQ(windows.boxes[0], Shown(c.edit ? "SaveQuestionChanges" : "AddEnteredQuestion"));
            EXPECT_TRUE(windows.boxes[1].contains("MyAnswers.xml")) << windows.boxes[1].toStdString();
        }
        ASSERT_TRUE(m.isVisible());
        // The member comes back to the window the message left.
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        EXPECT_EQ(Stored("term"), c.stored);
        EXPECT_EQ(Rows(), c.stored);
        EXPECT_FALSE(Editing());
        EXPECT_EQ(m.TextBox_TermAsked->text(), "");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.NewQuestionEnteredNode, "term"), "");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.NewQuestionEnteredNode, "context"), "");
        EXPECT_FALSE(m.CommandButton_AddToList->isEnabled());

        TypeQuestion("Stall", "for the cows");
        Click(m.CommandButton_AddToList);
        EXPECT_EQ(Stored("term"), c.stored + QStringList{"Stall"});
        EXPECT_EQ(Stored("context").last(), "for the cows");
        TypeQuestion("Tenne", "zum Dreschen");
        {
            ModalWindows windows;
            Click(m.CommandButton_QuickSearchSingle);
            EXPECT_TRUE(windows.boxes.isEmpty()) << windows.boxes.join(" | ").toStdString();
        }
        ASSERT_EQ(SentType(), "search");
        EXPECT_EQ(Sent("body/question/term"), "Tenne");
        EXPECT_EQ(Stored("term").last(), "Tenne");

        // The entry has nothing left to ask: closing again with the same failure only asks
        // whether to close all the same, and Yes closes.
        {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::Yes};
            EXPECT_TRUE(m.close());
            ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join(" | ").toStdString();
            EXPECT_TRUE(windows.boxes[0].contains("MyAnswers.xml")) << windows.boxes[0].toStdString();
        }
        ASSERT_TRUE(QDir(blocked).removeRecursively());
    }
}

// Without anyone to ask (the session ends), the entry keeps what can be kept: edits are saved into
// their question, a typed question that can be listed is added; one that cannot is dropped. Then
// nothing is left to ask, and the window closes without a word.
TEST_F(EntryLeft, UnattendedTheEntryKeepsWhatCanBeKept) {
    TrevaMain& m = StartToLeave();
    Edit(2);
    RetypeTerm("Dachboden");
    EXPECT_TRUE(m.KeepQuestionEdits(true));
    EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden"}));

    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "without languages");
        Click(m.CommandButton_EnterNext);
        if (complete)
            ChooseLanguages("deu", "eng");
        else
            ChooseLanguages("", "");
        TypeQuestion(complete ? "Scheune" : "Stall", "for the hay");
        EXPECT_TRUE(m.KeepQuestionEdits(true));
    }
    EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden", "Scheune"}));

    MessageBoxes none;
    EXPECT_TRUE(m.close());
    EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(" | ").toStdString();
    EXPECT_EQ(Stored("term"), QStringList({"Haus", "Hof", "Dachboden", "Scheune"}));
}

} // namespace
