#include "mainwindow/DialogFactory.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "dialogs/HistoryQuestionDetails.h"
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

} // namespace
