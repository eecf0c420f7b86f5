#include "service/DialogUnloading.h"

#include "tests/support/QtPrinters.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Opens a modal dialog of that object name over a window, as the program opens its dialogs,
// hands `name` to UnloadDialog from inside its modal loop, and tells whether that closed it.
bool ClosedByName(const QString& objectName, const QString& name) {
    QWidget mainWindow;
    QDialog dialog(&mainWindow);
    dialog.setObjectName(objectName);
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        DialogUnloading::UnloadDialog(name);
        stillOpen = dialog.isVisible();
        if (stillOpen)
            dialog.done(QDialog::Accepted);
    });
    return dialog.exec() == QDialog::Rejected && !stillOpen;
}

TEST(DialogUnloading, ClosesTheOpenDialogOfThatName) {
    EXPECT_TRUE(ClosedByName("SearchParams", "SearchParams"));
    EXPECT_TRUE(ClosedByName("WelcomeScreen", "WelcomeScreen"));
    EXPECT_TRUE(ClosedByName("ShowTranslationResults", "ShowTranslationResults"));
}

TEST(DialogUnloading, OtherCaseUnknownNamesAndClosedDialogsChangeNothing) {
    EXPECT_FALSE(ClosedByName("SearchParams", "searchparams"));
    EXPECT_FALSE(ClosedByName("SearchParams", "QuestionDetails"));
    EXPECT_FALSE(ClosedByName("TrevaMain", "TrevaMain"));
    EXPECT_FALSE(ClosedByName("HaveABreak", "HaveABreak"));
}

// The table's dialogs and the translation result viewer, which names itself as they do.
TEST(DialogUnloading, KnowsThirtyFourDialogs) {
    EXPECT_EQ(DialogUnloading::UnloadableDialogs().size(), 34);
    EXPECT_TRUE(DialogUnloading::UnloadableDialogs().contains("Connecting"));
    EXPECT_FALSE(DialogUnloading::UnloadableDialogs().contains("HaveABreak"));
}

} // namespace
