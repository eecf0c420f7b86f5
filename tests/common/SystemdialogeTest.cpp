/*
 * Drives the dialogs that Systemdialoge opens through ModalAnswer actions, which run on the modal
 * widget once it shows. A typical action reads what the dialog shows into Seen, answers through
 * the dialog's own child widgets, and through closing fails the test if the dialog stays open. The
 * checks cover filter strings turned into file type entries, the default save name, the absence of
 * an overwrite question, empty results or the unchanged colour on cancel, the chosen folder, and
 * the colour returned in BGR order.
 */
#include "common/Systemdialoge.h"

#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

class SystemdialogeTest : public TrevaTest {
protected:
    // Creates an empty file in programDir(), so that the open dialog accepts the typed path as an
    // existing file.
    QString touch(const QString& name) const {
        const QString path = QDir(programDir()).filePath(name);
        writeFile(path, {});
        return path;
    }
};

// Runs the action on the modal dialog and makes sure the dialog is closed afterwards:
// an action that fails half-way, or a key or click the dialog did not take, fails the
// test instead of leaving exec() waiting for ever.
ModalAnswer::Action closing(ModalAnswer::Action action) {
    // A failed ASSERT inside the action returns only from the action, so the visibility check
    // below still runs and rejects the dialog.
    return [action](QWidget* modal) {
        action(modal);
        if (modal->isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the answer";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    };
}

void pressEscape(QWidget* modal) {
    ModalAnswer::pressKey(modal, Qt::Key_Escape);
}

// What the file dialog showed before the answer: every entry of the file type list, the selected
// one and the initial file name.
struct Seen {
    QStringList filters;
    QString selectedFilter;
    QString fileName;
};

// Looks at the file dialog, then types text into its file name field and presses Enter.
ModalAnswer::Action typeIntoFileDialog(Seen* seen, const QString& text) {
    return closing([seen, text](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Looked up by the object names of QFileDialog's own widgets; if either is missing, the
        // action stops and closing rejects the dialog.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(types && edit);
        for (int i = 0; i < types->count(); ++i)
            seen->filters << types->itemText(i);
        seen->selectedFilter = types->currentText();
        seen->fileName = edit->text();
        // Set, not typed: typing opens the completer's popup, which would take the Enter.
        edit->setText(text);
        // A question of the dialog's own (a missing file, replacing a file) would wait
        // inside the key press.
        ModalAnswer question(pressEscape);
        QTest::keyClick(edit, Qt::Key_Return);
        // Any question the dialog raised was escaped, and it fails here with its text.
        EXPECT_FALSE(question.answered()) << "the dialog asked: " << question.text().toStdString();
    });
}

TEST_F(SystemdialogeTest, OpenFileWithOneFilterReturnsTheChosenFile) {
    const QString program = touch("dictionary.exe");
    Seen seen;
    ModalAnswer answer(typeIntoFileDialog(&seen, program));
    // ".exe |*.exe" gives a single filter whose description is ".exe".
    EXPECT_EQ(Systemdialoge::OpenFile(".exe |*.exe", programDir()), program);
    EXPECT_TRUE(answer.answered());
    ASSERT_EQ(seen.filters.size(), 1);
    // The list shows the description without its trailing blank.
    EXPECT_EQ(seen.filters.first(), ".exe");
    // OpenFile gives no initial file name.
    EXPECT_EQ(seen.fileName, "");
}

TEST_F(SystemdialogeTest, FiltersKeepTheirOrderWithTheFirstSelected) {
    const QString program = touch("x.lng");
    Seen seen;
    ModalAnswer answer(typeIntoFileDialog(&seen, program));
    // A trailing '|' adds no third filter, and "*.txt;*.text" stays one entry with two patterns.
    EXPECT_EQ(Systemdialoge::OpenFile("Language files|*.lng|Texts|*.txt;*.text|", programDir()), program);
    ASSERT_EQ(seen.filters.size(), 2);
    EXPECT_TRUE(seen.filters[0].startsWith("Language files"));
    EXPECT_TRUE(seen.filters[1].startsWith("Texts"));
    EXPECT_EQ(seen.selectedFilter, seen.filters[0]);
}

TEST_F(SystemdialogeTest, DefaultFilterListsEveryFile) {
    Seen seen;
    ModalAnswer answer(typeIntoFileDialog(&seen, touch("any.dat")));
    // Called without arguments, it shows one catch-all entry.
    Systemdialoge::OpenFile();
    ASSERT_EQ(seen.filters.size(), 1);
    EXPECT_TRUE(seen.filters.first().startsWith("Alle Dateien (*.*)"));
}

TEST_F(SystemdialogeTest, SaveFileShowsTheDefaultNameAndAsksNothingForAnExistingFile) {
    const QString existing = touch("German.lng");
    Seen seen;
    ModalAnswer answer(typeIntoFileDialog(&seen, existing));
    // An overwrite question would be escaped and reported by typeIntoFileDialog, so returning the
    // existing path shows that none was asked.
    EXPECT_EQ(Systemdialoge::SaveFile("Deutsch.lng", "Language files|*.lng", programDir()), existing);
    EXPECT_EQ(seen.fileName, "Deutsch.lng");
    // No modal widget is left behind once SaveFile has returned.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SystemdialogeTest, CancelGivesEmptyResults) {
    {
        ModalAnswer answer(closing(pressEscape));
        EXPECT_EQ(Systemdialoge::OpenFile("", programDir()), "");
        EXPECT_TRUE(answer.answered());
    }
    {
        ModalAnswer answer(closing(pressEscape));
        EXPECT_EQ(Systemdialoge::SaveFile("name.lng"), "");
    }
    {
        ModalAnswer answer(closing(pressEscape));
        EXPECT_EQ(Systemdialoge::BrowseForFolder("Choose"), "");
        EXPECT_EQ(answer.title(), "Choose");
    }
    {
        ModalAnswer answer(closing(pressEscape));
        // Cancelling the colour dialog returns the colour that was passed in.
        EXPECT_EQ(Systemdialoge::ShowColorDialog(0x00332211), 0x00332211u);
        EXPECT_TRUE(answer.answered());
    }
}

TEST_F(SystemdialogeTest, BrowseForFolderReturnsTheChosenFolder) {
    const QString folder = QDir(programDir()).filePath("Downloads");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder dialog is answered through its file name field, like the file dialog.
    ModalAnswer answer(closing([folder](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(folder);
        QTest::keyClick(edit, Qt::Key_Return);
    }));
    EXPECT_EQ(Systemdialoge::VerzeichnisAuswählen(), folder);
    // The folder dialog uses this fixed title when none is given.
    EXPECT_EQ(answer.title(), QString::fromUtf8("Bitte wählen Sie ein DirPath aus..."));
}

TEST_F(SystemdialogeTest, ColorDialogReturnsTheChosenColourAsBgr) {
    ModalAnswer answer(closing([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
        ModalAnswer::clickButton(modal, QMessageBox::Ok);
    }));
    // Red 0xAA, green 0xBB and blue 0xCC come back as 0x00CCBBAA, with red in the lowest byte and
    // blue in the third.
    EXPECT_EQ(Systemdialoge::ShowColorDialog(0x00332211), 0x00CCBBAAu);
}

} // namespace
