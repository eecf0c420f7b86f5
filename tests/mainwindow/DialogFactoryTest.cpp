#include "mainwindow/DialogFactory.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "lookup/MiniBrowser.h"
#include "lookup/ShowTranslationResults.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/CodeLabels.h"
#include "presentation/SearchResultActions.h"
#include "service/Constants.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include <memory>

namespace {

class DialogFactoryTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        factory = std::make_unique<DialogFactory>(*main);
        main->SetDialogOpener(factory.get());
        main->UserForm_Initialize();
    }
    void TearDown() override {
        main.reset();
        Miscelleanous::DictionaryHits() = {Miscelleanous::DictionaryHit{}};
        Constants::ResetState();
        TrevaTest::TearDown();
    }

    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<DialogFactory> factory;
};

TEST_F(DialogFactoryTest, OpensTheViewersAndTheHistoryDetailsOverTheWindow) {
    QDomDocument doc =
        Xml("<question><term>house</term><search_results><internet>"
            "<leo url=\"http://leo.example/a\"><hit><source>house</source></hit></leo>"
            "</internet><treva><question><treva_id>5</treva_id><term>big house</term></question>"
            "</treva></search_results></question>");
    const QDomElement internet = DOM_XML_parser::GetXMLNode(doc.documentElement(), "search_results/internet");

    QString seen;
    int rows = -1;
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto* browser = qobject_cast<MiniBrowser*>(modal))
                rows = browser->ListBox_Links->topLevelItemCount();
            static_cast<QDialog*>(modal)->reject();
        });
        main->Dialogs()->ShowMiniBrowser({0, QDomElement(), internet});
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(seen, "MiniBrowser");
    EXPECT_EQ(rows, 1);

    Miscelleanous::DictionaryHits() = Miscelleanous::BuildDictionaryHits(internet);
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto* results = qobject_cast<ShowTranslationResults*>(modal))
                rows = results->ListBox_Engines->count();
            static_cast<QDialog*>(modal)->reject();
        });
        main->Dialogs()->ShowTranslationResults({0});
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(seen, "ShowTranslationResults");
    EXPECT_EQ(rows, 1);

    HistoryQuestionDetailsMembers match;
    match.SourceDOM = doc;
    match.ActiveQuestionNode =
        DOM_XML_parser::GetXMLNode(doc.documentElement(), "search_results/treva/question");
    {
        ModalAnswer answer([&](QWidget* modal) {
            QCoreApplication::processEvents();
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto* details = qobject_cast<HistoryQuestionDetails*>(modal))
                rows = details->ListBox_Questions->topLevelItemCount();
            static_cast<QDialog*>(modal)->reject();
        });
        main->Dialogs()->ShowHistoryQuestionDetails(match);
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(seen, "HistoryQuestionDetails");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(factory->MyQuestionsNode(), main->MyQuestionsNode);
}

// The follow-up requests of the presentation open their dialogs over the window, each knowing
// the window it was asked from and the question it works on.
TEST_F(DialogFactoryTest, FollowUpRequestsOpenTheirDialogsWithTheCallingView) {
    QDomDocument doc = Xml("<treva><body><question><treva_id>9</treva_id><term>heart</term>"
                           "<answers><answer><reply_id>r1</reply_id><answer_term>Herz</answer_term>"
                           "<votes><vote><voter_id>2</voter_id></vote></votes></answer></answers>"
                           "</question></body></treva>");
    const QDomElement question = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body/question");
    const QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
    const QDomElement vote = DOM_XML_parser::GetXMLNode(answer, "votes/vote");
    QWidget view;

    const struct {
        const char* dialog;
        std::function<void()> request;
    } cases[] = {
        {"SendPeerReview",
         [&] {
             main->Dialogs()->ShowSendPeerReview({&view, answer, doc});
         }},
        {"SendRebuttal",
         [&] {
             main->Dialogs()->ShowSendRebuttal({"", &view, question, answer, vote, doc});
         }},
        {"GradeAnswer",
         [&] {
             main->Dialogs()->ShowGradeAnswer({&view, question, answer, doc});
         }},
        {"MoreInfo",
         [&] {
             main->Dialogs()->ShowMoreInfo({"Request", &view, question, doc});
         }},
        {"SendAddendum",
         [&] {
             main->Dialogs()->ShowSendAddendum({&view, answer, question, doc});
         }},
    };
    for (const auto& c : cases) {
        QString seen;
        FollowUpMembers members;
        {
            ModalAnswer modal([&](QWidget* dialog) {
                QCoreApplication::processEvents();
                seen = QString::fromLatin1(dialog->metaObject()->className());
                if (auto* review = qobject_cast<SendPeerReview*>(dialog))
                    members = review->Members;
                else if (auto* rebuttal = qobject_cast<SendRebuttal*>(dialog))
                    members = rebuttal->Members;
                else if (auto* grade = qobject_cast<GradeAnswer*>(dialog))
                    members = grade->Members;
                else if (auto* info = qobject_cast<MoreInfo*>(dialog))
                    members = info->Members;
                else if (auto* addendum = qobject_cast<SendAddendum*>(dialog))
                    members = addendum->Members;
                static_cast<QDialog*>(dialog)->reject();
            });
            c.request();
            EXPECT_TRUE(modal.answered()) << c.dialog;
        }
        EXPECT_EQ(seen, c.dialog);
        EXPECT_EQ(members.SourceForm, &view) << c.dialog;
        EXPECT_EQ(members.SourceDOM, doc) << c.dialog;
        EXPECT_FALSE(members.ActiveQuestionNode.isNull() && members.ActiveAnswerNode.isNull()) << c.dialog;
    }
}

} // namespace
