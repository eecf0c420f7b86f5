/*
 * Tests the dialog that lists the built-in languages and the language files of the fixture's
 * language folder, and lets the user create, copy, edit and delete those files. Each test builds a
 * LocalizeSelect, drives it through its buttons, list clicks or slots, and checks the list, the
 * buttons' enabled state and the files on disk. Every modal the dialog opens is answered by a
 * ModalAnswer that lives around the triggering click; an action that must answer a second modal,
 * such as a question or an error after the name entry, creates a further ModalAnswer from inside
 * itself, so the order of modals is part of what is tested.
 */
#include "localize/LocalizeSelect.h"

#include "tests/localize/LanguageFileFixture.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Collects the row texts top to bottom, so a whole list, order included, can be compared with one
// expected QStringList.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// A double click as the user makes it: the view takes it only after a press on the same row.
void doubleClick(QListWidget* list, int row) {
    // Mouse events go to the viewport, so the row's centre is taken in viewport coordinates.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // The press-and-release comes first so the double click lands on a row the view has already
    // seen pressed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Types `text` into the name entry and confirms it.
ModalAnswer::Action enterName(const QString& text) {
    // The text is captured by value because the action runs later, inside the modal's own event
    // loop, after the caller's argument is gone.
    return [text](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        // Any other modal is recorded as a failure and escaped, so the manager's flow returns
        // instead of blocking the test.
        if (input == nullptr) {
            ADD_FAILURE() << "no name entry";
            ModalAnswer::pressKey(modal, Qt::Key_Escape);
            return;
        }
        EXPECT_EQ(input->windowTitle(), "Enter name");
        EXPECT_EQ(input->labelText(), "Please enter a name for the new language file:");
        // The prompt is shown as written, never read as markup.
        const QList<QLabel*> labels = input->findChildren<QLabel*>();
        // Exactly one label is expected, so the format checked is that of the prompt itself.
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
        // The entry starts empty; the typed text replaces nothing.
        EXPECT_EQ(input->textValue(), "");
        input->setTextValue(text);
        ModalAnswer::clickButton(modal, QMessageBox::Ok);
    };
}

// Chooses `path` in the save dialog; `proposed` gets the name the dialog offered.
ModalAnswer::Action chooseFile(const QString& path, QString* proposed) {
    // Only the pointer is captured; the caller's QString must outlive the action. The offered name
    // is read before chooseFile changes the dialog, and stays unchanged when no line edit of that
    // name exists.
    return [path, proposed](QWidget* modal) {
        if (auto* edit = modal->findChild<QLineEdit*>("fileNameEdit"))
            *proposed = edit->text();
        ModalAnswer::chooseFile(modal, path);
    };
}

// Adds to the fixture's language folder helpers the two steps several tests share: writing one
// known file and reading the editor's title.
class LocalizeSelectTest : public LanguageFileFixture {
protected:
    static QString writeKlingon() {
        // A header line, one section and one key; "Klingon" sorts after both built-in entries, so
        // with no other file it is row 2 and the last row.
        return writeLanguageFile("Klingon", {"Treva.net language file", "<<Dialogs>>", "Button_OK=luq"});
    }

    // The title of the editor that "Edit" opens on the selected entry.
    static QString editedTitle(LocalizeSelect& manager) {
        // The editor is left with Cancel, so opening it to read the title changes no file; any
        // other modal is escaped.
        QString title;
        ModalAnswer answer([&title](QWidget* modal) {
            title = modal->windowTitle();
            if (auto* editor = qobject_cast<LocalizeEdit*>(modal))
                editor->CommandButton_Cancel->click();
            else
                ModalAnswer::pressKey(modal, Qt::Key_Escape);
        });
        manager.CommandButton_Edit->click();
        EXPECT_TRUE(answer.answered());
        // The manager is the active window again, as the user finds it.
        QApplication::setActiveWindow(&manager);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&manager));
        return title;
    }
};

TEST_F(LocalizeSelectTest, WithoutLanguageFilesOnlyTheBuiltInLanguagesAreListed) {
    LocalizeSelect manager(nullptr);
    EXPECT_EQ(manager.windowTitle(), "Language files");
    // The two built-in entries always come first and the first of them is selected on opening.
    EXPECT_EQ(entries(manager.ListBox_Available), QStringList({"English (built-in)", "Deutsch (built-in)"}));
    EXPECT_EQ(manager.ListBox_Available->currentRow(), 0);
    EXPECT_FALSE(manager.CommandButton_Edit->isEnabled());
    EXPECT_FALSE(manager.CommandButton_Delete->isEnabled());
    // Row 1 is checked too: Edit stays off for the second built-in entry, not only for the first.
    manager.ListBox_Available->setCurrentRow(1);
    EXPECT_FALSE(manager.CommandButton_Edit->isEnabled());
}

TEST_F(LocalizeSelectTest, LanguageFilesFollowTheBuiltInOnesAndEnableEditAndDelete) {
    writeKlingon();
    writeLanguageFile("Swiss.German", {"<<Dialogs>>"});
    // Written directly with an upper-case extension; the expected list leaves it out, while
    // "Swiss.German", whose name has a dot of its own, is listed by its name.
    writeFile(TextElements::GetLanguageFilesDir() + "/French.LNG", utf16le("<<Dialogs>>"));
    LocalizeSelect manager(nullptr);
    EXPECT_EQ(entries(manager.ListBox_Available),
              QStringList({"English (built-in)", "Deutsch (built-in)", "Klingon", "Swiss.German"}));
    // Row 3 is Swiss.German, a file entry, so both commands turn on.
    manager.ListBox_Available->setCurrentRow(3);
    EXPECT_TRUE(manager.CommandButton_Edit->isEnabled());
    EXPECT_TRUE(manager.CommandButton_Delete->isEnabled());
}

TEST_F(LocalizeSelectTest, NewWritesAnEmptyFileOfEveryKeyAndSelectsIt) {
    writeKlingon();
    // Menu language 0 gives the prompt texts that enterName checks.
    TextElements::SetCurrentMenuLanguage(0);
    LocalizeSelect manager(nullptr);
    {
        // The surrounding spaces are dropped: the file is Vulcan, not "  Vulcan ".
        ModalAnswer answer(enterName("  Vulcan "));
        manager.CommandButton_New->click();
        ASSERT_TRUE(answer.answered());
    }
    const QString path = languageFile("Vulcan");
    const QStringList keys = keyLines(path);
    // One line per built-in key, each with an empty value after "=".
    EXPECT_EQ(keys.size(), builtInKeyCount());
    for (const QString& line : keys)
        EXPECT_TRUE(line.endsWith('=')) << line.toStdString();
    // The file is UTF-16LE text with CRLF line ends and starts with the header and a translator
    // line.
    EXPECT_TRUE(fromUtf16le(readFile(path)).startsWith("Treva.net language file\r\nTranslator: "));
    // Vulcan sorts after Klingon, so here the selected new entry is also the last row.
    EXPECT_EQ(manager.ListBox_Available->currentRow(), manager.ListBox_Available->count() - 1);
    EXPECT_EQ(manager.ListBox_Available->currentItem()->text(), "Vulcan");
}

// A new file or a copy is selected by its name, wherever the sorted list puts it, so that "Edit"
// opens that file and no other.
TEST_F(LocalizeSelectTest, NewAndSaveAsSelectTheWrittenFileWhereverItIsListed) {
    writeKlingon();
    writeLanguageFile("Vulcan", {"<<Dialogs>>"});
    // The extra argument is a function that, given three strings, returns the last one unchanged.
    LocalizeSelect manager(nullptr, [](const QString&, const QString&, const QString& text) { return text; });
    // Shown so the editor opens over a visible window and editedTitle can make it active again.
    manager.show();
    {
        ModalAnswer answer(enterName("Andorian"));
        manager.CommandButton_New->click();
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_EQ(entries(manager.ListBox_Available),
              QStringList({"English (built-in)", "Deutsch (built-in)", "Andorian", "Klingon", "Vulcan"}));
    // Andorian sorts before Klingon, at row 2, and is selected there rather than at the end.
    EXPECT_EQ(manager.ListBox_Available->currentItem()->text(), "Andorian");
    EXPECT_EQ(editedTitle(manager), "Edit language file: \"Andorian.lng\"");

    // Row 4 is Vulcan, the copy's source.
    manager.ListBox_Available->setCurrentRow(4);
    QString proposed;
    {
        ModalAnswer answer(chooseFile(languageFile("Betazoid"), &proposed));
        manager.CommandButton_SaveAs->click();
        ASSERT_TRUE(answer.answered());
    }
    // The save dialog offers the selected entry's name plus ".lng".
    EXPECT_EQ(proposed, "Vulcan.lng");
    // Betazoid is listed at row 3, between Andorian and Klingon, and selected there.
    EXPECT_EQ(manager.ListBox_Available->currentItem()->text(), "Betazoid");
    EXPECT_EQ(editedTitle(manager), "Edit language file: \"Betazoid.lng\"");

    // A copy outside the folder is not listed: the copied file stays selected.
    manager.ListBox_Available->setCurrentRow(3);
    {
        ModalAnswer answer(chooseFile(QDir(programDir()).filePath("Backup"), &proposed));
        manager.CommandButton_SaveAs->click();
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_EQ(manager.ListBox_Available->currentItem()->text(), "Betazoid");
    // Closes the dialog that was shown.
    manager.reject();
}

TEST_F(LocalizeSelectTest, NewNamesGetTheExtensionUnlessTheyHaveItInLowerCase) {
    // The extension is compared case-sensitively: only a lower-case ".lng" is kept as it is.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Klingon.lng", "Klingon.lng"},
        {"Klingon.LNG", "Klingon.LNG.lng"},
    };
    for (const auto& [typed, file] : cases) {
        // A new manager per case; the first case's Klingon.lng is still there, but the second
        // writes another name, so no overwrite question comes.
        LocalizeSelect manager(nullptr);
        ModalAnswer answer(enterName(typed));
        manager.CommandButton_New->click();
        EXPECT_TRUE(QFileInfo::exists(TextElements::GetLanguageFilesDir() + "/" + file))
            << file.toStdString();
    }
    // A typed ".lng" is never doubled.
    EXPECT_FALSE(QFileInfo::exists(TextElements::GetLanguageFilesDir() + "/Klingon.lng.lng"));
}

TEST_F(LocalizeSelectTest, NewCancelledOrBlankCreatesNothing) {
    LocalizeSelect manager(nullptr);
    {
        // Spaces alone leave an empty name after trimming.
        ModalAnswer answer(enterName("   "));
        manager.CommandButton_New->click();
    }
    {
        ModalAnswer answer([](QWidget* modal) { ModalAnswer::clickButton(modal, QMessageBox::Cancel); });
        manager.CommandButton_New->click();
        EXPECT_TRUE(answer.answered());
    }
    // No file was written and the list still holds only the two built-in entries.
    EXPECT_TRUE(QDir(TextElements::GetLanguageFilesDir()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(manager.ListBox_Available->count(), 2);
}

// The typed name is a file of the language folder: a name that would leave it, need a folder of
// its own or be hidden from the list is refused with the reason, and nothing is written anywhere.
TEST_F(LocalizeSelectTest, NewRefusesANameThatIsNoPlainFileNameAndSaysWhy) {
    const QDir folder(TextElements::GetLanguageFilesDir());
    // The folder that holds the language folder; its entries are recorded so a write outside the
    // language folder would show.
    const QString beside = QFileInfo(folder.absolutePath()).path();
    const QStringList before = QDir(beside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    LocalizeSelect manager(nullptr);
    // Up a level with either slash, into a subfolder, an absolute path beside the folder, a hidden
    // leading-dot name and "..".
    for (const QString& typed : {QString("../Klingon"), QString("a/b"), QString("..\\Klingon"),
                                 QString(beside + "/Klingon"), QString(".Klingon"), QString("..")}) {
        std::unique_ptr<ModalAnswer> refusal;
        // The action answers the name entry and then arms the answer for the refusal that follows
        // it; the refusal is made inside the action, so it is held by pointer.
        ModalAnswer answer([&](QWidget* modal) {
            enterName(typed)(modal);
            refusal = std::make_unique<ModalAnswer>(QMessageBox::Ok);
        });
        manager.CommandButton_New->click();
        ASSERT_TRUE(refusal && refusal->answered()) << typed.toStdString();
        // The refusal is the NameNotPlain text of language 0, as shown, with "{v1}" replaced by
        // the name exactly as typed.
        EXPECT_EQ(refusal->text(),
                  ModalAnswer::asShown(TextElements::GetText(0, "Dialog_LocalizeAdmin", "NameNotPlain"))
                      .replace("{v1}", typed));
        EXPECT_TRUE(refusal->text().contains("must not contain \"/\" or \"\\\""));
    }
    // Hidden is included so a ".Klingon" file would be found.
    EXPECT_TRUE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(beside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(manager.ListBox_Available->count(), 2);

    // A name with dots inside is a plain file name.
    ModalAnswer answer(enterName("Swiss..German"));
    manager.CommandButton_New->click();
    // Dots inside a name are allowed; only a leading dot and separators are refused.
    EXPECT_TRUE(QFileInfo::exists(languageFile("Swiss..German")));
}

TEST_F(LocalizeSelectTest, OverwritingAsksOnceAndNoKeepsTheFile) {
    const QString path = writeKlingon();
    const QByteArray before = readFile(path);
    LocalizeSelect manager(nullptr);
    // No comes first: Yes replaces the file, after which the unchanged bytes could not be
    // compared.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        std::unique_ptr<ModalAnswer> question;
        ModalAnswer answer([&](QWidget* modal) {
            enterName("Klingon")(modal);
            question = std::make_unique<ModalAnswer>(button);
        });
        manager.CommandButton_New->click();
        ASSERT_TRUE(question && question->answered());
        EXPECT_EQ(question->title(), "Question");
        EXPECT_TRUE(question->text().startsWith("Do you really want to overwrite the file?"));
        if (button == QMessageBox::No) {
            EXPECT_EQ(readFile(path), before);
        }
    }
    // Yes replaced the file in one step.
    EXPECT_TRUE(keyLines(path).contains("Button_OK="));
}

TEST_F(LocalizeSelectTest, SaveAsCopiesALanguageFileByteForByte) {
    const QString source = writeKlingon();
    LocalizeSelect manager(nullptr);
    // Row 2 is Klingon.
    manager.ListBox_Available->setCurrentRow(2);
    QString proposed;
    const QString copy = QDir(programDir()).filePath("Backup");
    {
        ModalAnswer answer(chooseFile(copy, &proposed));
        manager.CommandButton_SaveAs->click();
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_EQ(proposed, "Klingon.lng");
    // "Backup" was chosen without an extension and ".lng" was appended; the copy matches the
    // source byte for byte.
    EXPECT_EQ(readFile(copy + ".lng"), readFile(source));
    // The copy lies outside the language folder and is not listed, so Klingon, the last row, stays
    // selected.
    EXPECT_EQ(manager.ListBox_Available->currentRow(), manager.ListBox_Available->count() - 1);

    // Onto an existing Backup.lng: asked once; No keeps it.
    writeFile(copy + ".lng", "old");
    manager.ListBox_Available->setCurrentRow(2);
    std::unique_ptr<ModalAnswer> question;
    ModalAnswer again([&](QWidget* modal) {
        chooseFile(copy, &proposed)(modal);
        question = std::make_unique<ModalAnswer>(QMessageBox::No);
    });
    manager.CommandButton_SaveAs->click();
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->answered());
    EXPECT_EQ(readFile(copy + ".lng"), "old");
}

TEST_F(LocalizeSelectTest, SaveAsOntoItselfLeavesTheFileIntact) {
    const QString source = writeKlingon();
    const QByteArray before = readFile(source);
    LocalizeSelect manager(nullptr);
    manager.ListBox_Available->setCurrentRow(2);
    QString proposed;
    std::unique_ptr<ModalAnswer> question;
    ModalAnswer answer([&](QWidget* modal) {
        chooseFile(source, &proposed)(modal);
        question = std::make_unique<ModalAnswer>(QMessageBox::Yes);
    });
    // Choosing the source file itself as the target.
    manager.CommandButton_SaveAs->click();
    ASSERT_TRUE(question);
    // Gives a question that arrives late time to appear; none does, and the file is unchanged.
    QTest::qWait(30);
    EXPECT_FALSE(question->answered());
    EXPECT_EQ(readFile(source), before);
}

TEST_F(LocalizeSelectTest, SaveAsOfABuiltInLanguageWritesItsTexts) {
    LocalizeSelect manager(nullptr);
    // Row 1 is the second built-in entry.
    manager.ListBox_Available->setCurrentRow(1);
    QString proposed;
    const QString target = languageFile("Deutsch2");
    ModalAnswer answer(chooseFile(target, &proposed));
    manager.CommandButton_SaveAs->click();
    // The offered name is the entry text as listed, "(built-in)" included, plus ".lng".
    EXPECT_EQ(proposed, "Deutsch (built-in).lng");
    const QStringList keys = keyLines(target);
    EXPECT_EQ(keys.size(), builtInKeyCount());
    // The built-in texts are written as values, here the German one for Button_Cancel.
    EXPECT_TRUE(keys.contains("Button_Cancel=Abbrechen"));
    // The target is in the language folder, so it is listed and selected.
    EXPECT_EQ(manager.ListBox_Available->currentItem()->text(), "Deutsch2");
}

TEST_F(LocalizeSelectTest, AFailedCopyIsReportedAndWritesNothing) {
    writeKlingon();
    LocalizeSelect manager(nullptr);
    manager.ListBox_Available->setCurrentRow(2);
    QString proposed;
    // The target's folder does not exist, so the copy cannot be written.
    const QString target = QDir(programDir()).filePath("missing folder/Copy.lng");
    std::unique_ptr<ModalAnswer> failure;
    ModalAnswer answer([&](QWidget* modal) {
        chooseFile(target, &proposed)(modal);
        failure = std::make_unique<ModalAnswer>(QMessageBox::Ok);
    });
    manager.CommandButton_SaveAs->click();
    ASSERT_TRUE(failure && failure->answered());
    EXPECT_EQ(failure->title(), "Error");
    // The error is shown and no file appears.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(LocalizeSelectTest, DeleteAsksThenRemovesTheFileAndSelectsTheFirstEntry) {
    const QString path = writeKlingon();
    LocalizeSelect manager(nullptr);
    manager.ListBox_Available->setCurrentRow(2);
    {
        // The first question is answered No and the file must remain.
        ModalAnswer no(QMessageBox::No);
        manager.CommandButton_Delete->click();
        ASSERT_TRUE(no.answered());
        EXPECT_EQ(no.title(), "Question");
        EXPECT_TRUE(no.text().startsWith("Do you really want to delete the language selected?"));
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    {
        ModalAnswer yes(QMessageBox::Yes);
        manager.CommandButton_Delete->click();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    // After Yes only the built-in entries remain and the first row is selected.
    EXPECT_EQ(manager.ListBox_Available->count(), 2);
    EXPECT_EQ(manager.ListBox_Available->currentRow(), 0);
}

// A file that cannot be deleted (here another program has put a folder in its place) is named
// with the reason; a file that is gone already counts as deleted.
TEST_F(LocalizeSelectTest, ADeleteThatFailsIsToldAndAVanishedFileIsNot) {
    const QString path = writeKlingon();
    LocalizeSelect manager(nullptr);
    manager.ListBox_Available->setCurrentRow(2);
    // The file is replaced by a folder that is not empty, so deleting that path fails.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    std::unique_ptr<ModalAnswer> failure;
    {
        // The error box is armed before Yes is clicked, as it opens while the question is being
        // answered.
        ModalAnswer yes([&failure](QWidget* modal) {
            failure = std::make_unique<ModalAnswer>(QMessageBox::Ok);
            ModalAnswer::clickButton(modal, QMessageBox::Yes);
        });
        manager.CommandButton_Delete->click();
        ASSERT_TRUE(yes.answered());
    }
    ASSERT_TRUE(failure && failure->answered());
    EXPECT_EQ(failure->title(), "Error");
    // The message is a fixed first line, the path in native separators, a blank line, then the
    // reason.
    EXPECT_TRUE(failure->text().startsWith("The language file could not be deleted:\n" +
                                           QDir::toNativeSeparators(path) + "\n\n"))
        << failure->text().toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());

    QDir(path).removeRecursively();
    writeKlingon();
    // The list is read again so row 2 is the rewritten Klingon file.
    manager.GetAvailableLangs();
    manager.ListBox_Available->setCurrentRow(2);
    // The file is removed behind the manager's back before Delete is pressed.
    ASSERT_TRUE(QFile::remove(path));
    std::unique_ptr<ModalAnswer> none;
    {
        ModalAnswer yes([&none](QWidget* modal) {
            none = std::make_unique<ModalAnswer>(QMessageBox::Ok);
            ModalAnswer::clickButton(modal, QMessageBox::Yes);
        });
        manager.CommandButton_Delete->click();
        ASSERT_TRUE(yes.answered());
    }
    // Time for an error box to appear if one were shown; none is, and the entry is gone from the
    // list.
    QTest::qWait(30);
    EXPECT_FALSE(none->answered());
    EXPECT_EQ(manager.ListBox_Available->count(), 2);
}

// Edit, Save as and Delete take the entry the user clicked or moved to. A Ctrl+click that takes
// the choice away from French leaves nothing to act on: the three are off, and pressed they open
// nothing and delete nothing; Edit and Delete are off for a built-in entry.
TEST_F(LocalizeSelectTest, TheCommandsTakeTheEntryChosenAndNoneWhoseChoiceWasTakenAway) {
    // Runs once for each of the two menu languages, so the checks do not rely on the texts of one.
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        const QString french = writeLanguageFile("French", {"<<Dialogs>>"});
        const QString klingon = writeKlingon();
        LocalizeSelect manager(nullptr);
        manager.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
        QListWidget* list = manager.ListBox_Available;
        // The two built-in entries are skipped; French and Klingon are rows 2 and 3.
        ASSERT_EQ(entries(list).mid(2), QStringList({"French", "Klingon"}));
        // The enabled commands by object name without the prefix, e.g. "CommandButton_SaveAs"
        // gives "SaveAs".
        const auto offered = [&] {
            QStringList on;
            for (QPushButton* command :
                 {manager.CommandButton_Edit, manager.CommandButton_SaveAs, manager.CommandButton_Delete})
                if (command->isEnabled())
                    on << command->objectName().mid(QString("CommandButton_").size());
            return on.join(' ').toStdString();
        };
        // What pressing a command opened: a question, the editor, the save dialog; none for "".
        const auto opened = [&](QPushButton* command) {
            QString what;
            ModalAnswer answer([&what](QWidget* modal) {
                what = modal->metaObject()->className();
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    ModalAnswer::clickButton(box, QMessageBox::Yes);
                else if (auto* editor = qobject_cast<LocalizeEdit*>(modal))
                    editor->CommandButton_Cancel->click();
                else
                    ModalAnswer::pressKey(modal, Qt::Key_Escape);
            });
            QTest::mouseClick(command, Qt::LeftButton);
            QApplication::setActiveWindow(&manager);
            return what.toStdString();
        };

        ClickListRow(list, 2);
        EXPECT_EQ(offered(), "Edit SaveAs Delete");
        EXPECT_EQ(opened(manager.CommandButton_Edit), "LocalizeEdit");

        // The Ctrl+click clears French's selection while it stays the current row, so the commands
        // follow the selection, not the current row.
        ClickListRow(list, 2, Qt::ControlModifier);
        ASSERT_EQ(list->currentRow(), 2);
        EXPECT_EQ(offered(), "");
        Grab(&manager, "language-files-unchosen");
        for (QPushButton* command :
             {manager.CommandButton_Edit, manager.CommandButton_SaveAs, manager.CommandButton_Delete})
            EXPECT_EQ(opened(command), "") << command->objectName().toStdString();
        // The Yes that opened would have given Delete is never reached: French is still there.
        EXPECT_TRUE(QFileInfo::exists(french));

        // Up moves to row 1, a built-in entry: only SaveAs is offered.
        PressInList(list, Qt::Key_Up);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(offered(), "SaveAs");
        // Two steps down reach row 3, Klingon; Delete then removes Klingon and not French.
        PressInList(list, Qt::Key_Down);
        PressInList(list, Qt::Key_Down);
        EXPECT_EQ(offered(), "Edit SaveAs Delete");
        EXPECT_EQ(opened(manager.CommandButton_Delete), "QMessageBox");
        EXPECT_FALSE(QFileInfo::exists(klingon));
        EXPECT_TRUE(QFileInfo::exists(french));
        // French is written again at the next pass, so it is removed here.
        QFile::remove(french);
    }
}

TEST_F(LocalizeSelectTest, BuiltInEntriesAreNeitherDeletedNorEdited) {
    LocalizeSelect manager(nullptr);
    for (int row : {0, 1}) {
        manager.ListBox_Available->setCurrentRow(row);
        ModalAnswer nothing(QMessageBox::Yes);
        // The slots are called directly, past the disabled buttons, and the double click goes
        // straight to the list; none of the three opens a modal for a built-in entry.
        manager.CommandButton_Delete_Click();
        manager.CommandButton_Edit_Click();
        doubleClick(manager.ListBox_Available, row);
        EXPECT_FALSE(nothing.answered());
    }
}

TEST_F(LocalizeSelectTest, EditAndDoubleClickOpenTheEditorOnTheFile) {
    writeKlingon();
    LocalizeSelect manager(nullptr, [](const QString&, const QString&, const QString& text) { return text; });
    manager.show();
    manager.ListBox_Available->setCurrentRow(2);
    // Pass 0 uses the Edit button, pass 1 a double click on row 2.
    for (int way = 0; way < 2; ++way) {
        QString title;
        bool headerEditable = false;
        ModalAnswer answer([&](QWidget* modal) {
            auto* editor = qobject_cast<LocalizeEdit*>(modal);
            if (editor == nullptr) {
                ADD_FAILURE() << "no editor";
                ModalAnswer::pressKey(modal, Qt::Key_Escape);
                return;
            }
            EXPECT_TRUE(
                QTest::qWaitFor([editor] { return editor->ListBox_Elements->currentRow() >= 0; }, 3000));
            title = editor->windowTitle();
            headerEditable = editor->CommandButton_Header->isEnabled();
            editor->CommandButton_Cancel->click();
        });
        if (way == 0)
            manager.CommandButton_Edit->click();
        else
            doubleClick(manager.ListBox_Available, 2);
        EXPECT_EQ(title, "Edit language file: \"Klingon.lng\"") << way;
        // The header button is on when a language file is being edited.
        EXPECT_TRUE(headerEditable) << way;
    }
}

TEST_F(LocalizeSelectTest, F1OpensTheManagersHelpTopic) {
    HelpTopicRecorder help(programDir());
    LocalizeSelect manager(nullptr);
    manager.show();
    // Made active so the F1 key press reaches the focused list through the manager.
    manager.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&manager));
    manager.ListBox_Available->setFocus();
    QTest::keyClick(manager.ListBox_Available, Qt::Key_F1);
    // Exactly one help request is recorded, with context 280.
    EXPECT_EQ(help.contexts, QList<int>{280});
}

} // namespace
