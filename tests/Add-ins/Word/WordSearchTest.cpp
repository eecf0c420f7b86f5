/*
 * Tests searching and activation through a started word processor host whose add-in sends each
 * message to a listening receiver. `SetUp` starts listening before it starts the host, so no
 * message sent during start is lost. The helpers choose languages in the toolbar combos by name
 * and run SearchSelection on a document with a given selection, then return the one message that
 * arrived. The cases cover language codes, turning selections into one-line terms, cutting long
 * terms to length, and the empty and invalid inputs that send nothing or send empty codes.
 */
#include "tests/Add-ins/Word/WordAddinFixture.h"

#include "tests/support/ModalAnswer.h"

namespace {

// Each test starts with a running host and a receiver that is already listening.
class WordSearchTest : public WordAddinTest {
protected:
    void SetUp() override {
        WordAddinTest::SetUp();
        listen();
        startWord();
    }

    // Chooses a language by its name in a toolbar combo, as the user does.
    void chooseLanguage(const QString& action, const QString& name) {
        // Looks the combo up by its OnAction name, then turns the item's name into the 1-based
        // index the host takes.
        const Word::ObjectId combo = toolbarControl(action);
        const int index = int(host->ComboItems(combo).indexOf(name)) + 1;
        // A name that is not in the list gives `indexOf` -1 and so index 0, which stops the test
        // here rather than choosing nothing.
        ASSERT_GT(index, 0) << name.toStdString();
        ASSERT_TRUE(host->ChooseComboItem(combo, index));
    }

    // Runs the macro directly, not by a key, so only the selection logic is tested.
    QByteArray searchOf(const QString& documentText, qint32 start, qint32 end) {
        host->SetDocument(documentText, start, end);
        EXPECT_TRUE(host->RunMacro("SearchSelection"));
        const QList<QByteArray> got = messages();
        // A wrong number of messages becomes a readable marker such as "<0 messages>", so the
        // comparison failure shows the count.
        return got.size() == 1 ? got[0] : QByteArray("<" + QByteArray::number(got.size()) + " messages>");
    }
};

// Choosing in a combo also writes the choice to the add-in's settings store.
TEST_F(WordSearchTest, KeyOnACollapsedSelectionSendsTheWordWithTheChosenLanguages) {
    chooseLanguage("SaveSourceLang", "German");
    chooseLanguage("SaveTargetLang", "English");
    // After these two choices the store holds German as "7" and English as "9".
    EXPECT_EQ(addinSetting("SourceLang"), "7");
    EXPECT_EQ(addinSetting("TargetLang"), "9");
    // Offset 6 falls inside "Haus", so the collapsed caret's word becomes the term.
    host->SetDocument("Das Haus steht", 6, 6);
    ASSERT_TRUE(host->PressKey(1875));
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("Haus\x02"
                                                   "deu\x02"
                                                   "eng\x01"
                                                   "2\0")}));
}

// Another window of the word processor chose other languages since: the store holds them, and
// this window searches with those its own toolbar shows.
TEST_F(WordSearchTest, TheSearchTakesTheLanguagesThisToolbarShows) {
    chooseLanguage("SaveSourceLang", "German");
    chooseLanguage("SaveTargetLang", "English");
    // These writes change only the store and leave the combos showing German and English.
    saveAddinSetting("SourceLang", "12");
    saveAddinSetting("TargetLang", "16");
    // The message still carries deu and eng, so the search reads the toolbar and not the store.
    EXPECT_EQ(searchOf("Haus", 0, 4), bytes("Haus\x02"
                                            "deu\x02"
                                            "eng\x01"
                                            "2\0"));
}

// Pressing 1876 (Alt+Ctrl+Shift+T) and clicking the toolbar button each send the same activation
// message.
TEST_F(WordSearchTest, ActivationButtonAndKeySendTheActivation) {
    ASSERT_TRUE(host->ClickControl(toolbarControl("ActivateTrevaNET")));
    ASSERT_TRUE(host->PressKey(1876));
    EXPECT_EQ(messages(2), QList<QByteArray>({bytes("\x01"
                                                    "1\0"),
                                              bytes("\x01"
                                                    "1\0")}));
}

// Entry 1 of the popup is "Search selection". With no language chosen, both codes are empty, which
// leaves two 0x02 bytes next to each other.
TEST_F(WordSearchTest, MenuItemSearchesWithUnsetLanguages) {
    host->SetDocument("Haus", 0, 4);
    ASSERT_TRUE(host->ClickControl(host->Controls(popup())[1]));
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("Haus\x02\x02\x01"
                                                   "2\0")}));
}

// Each case lists a document, the selection's start and end offsets, and the exact bytes expected.
TEST_F(WordSearchTest, SelectionsBecomeOneLineTerms) {
    struct Case {
        QString document;
        qint32 start;
        qint32 end;
        QByteArray sent;
    };
    // Line breaks of every kind, tabs and the marks 1 and 2 each become one space. Blanks at
    // either end are dropped, and the cell end mark "\r\x07" is removed.
    const std::vector<Case> cases = {
        {"erste Zeile\r\nzweite\rdritte\nvierte", 0, 34,
         bytes("erste Zeile zweite dritte vierte\x02\x02\x01"
               "2\0")},
        {"  Haus  ", 0, 8,
         bytes("Haus\x02\x02\x01"
               "2\0")},
        {"a\tb", 0, 3,
         bytes("a b\x02\x02\x01"
               "2\0")},
        // The word processor's cell end mark, footnote and picture marks.
        {"Zelle\r\x07", 0, 7,
         bytes("Zelle\x02\x02\x01"
               "2\0")},
        {QString("a") + QChar(2) + "b" + QChar(1) + "c", 0, 5,
         bytes("a b c\x02\x02\x01"
               "2\0")},
        // Behind the last word nothing is a word or a sentence: the paragraph is taken.
        {"Ein Satz. Noch einer.\rNeu", 21, 21,
         bytes("Ein Satz. Noch einer.\x02\x02\x01"
               "2\0")},
    };
    for (const Case& c : cases) {
        // The received list is cleared for each case, so `searchOf` sees only that case's message.
        received->clear();
        EXPECT_EQ(searchOf(c.document, c.start, c.end), c.sent) << c.document.toStdString();
    }
}

// The term is cut to fit the message limit, while the language codes and the tag at the end are
// kept whole.
TEST_F(WordSearchTest, LongTermsAreShortenedToTheMessageLimitKeepingCodesAndTag) {
    chooseLanguage("SaveSourceLang", "Russian");
    chooseLanguage("SaveTargetLang", "German");
    const QString term = QString(150, QChar(0x0434)); // 300 bytes in UTF-8
    host->SetDocument(term, 0, int(term.size()));
    ASSERT_TRUE(host->RunMacro("SearchSelection"));
    const QList<QByteArray> got = messages();
    ASSERT_EQ(got.size(), 1);
    const QByteArray& message = got[0];
    // One byte is taken off before the comparison, for the NUL that ends the message.
    EXPECT_LE(message.size() - 1, 255);
    EXPECT_TRUE(message.endsWith(bytes("\x02"
                                       "rus\x02"
                                       "deu\x01"
                                       "2\0")));
    // The term is everything before the first 0x02, which is the separator placed before the
    // source code.
    const QByteArray sentTerm = message.left(message.indexOf('\x02'));
    // A cut in the middle of a two-byte character would not survive decoding and encoding again
    // unchanged.
    EXPECT_TRUE(QString::fromUtf8(sentTerm).toUtf8() == sentTerm) << "the cut lies on a character boundary";
    // Each of these characters takes two bytes, so a kept byte count of n means the first n/2
    // characters.
    EXPECT_EQ(QString::fromUtf8(sentTerm), term.left(sentTerm.size() / 2));
}

// Blanks only, empty lines only, an empty document, and a caret between two blanks all have no
// term, so no message may be sent.
TEST_F(WordSearchTest, NothingToSearchSendsNothing) {
    for (const QString& document : {QString("   "), QString("\r\n\r\n"), QString()}) {
        host->SetDocument(document, 0, int(document.size()));
        ASSERT_TRUE(host->RunMacro("SearchSelection"));
    }
    // Between two blanks the word is a blank.
    host->SetDocument("Ein  Satz", 4, 4);
    ASSERT_TRUE(host->RunMacro("SearchSelection"));
    // A short wait gives any late message time to arrive before the test checks that none came.
    QTest::qWait(100);
    EXPECT_TRUE(received->isEmpty());
}

// A setting that is no number, or a number with no language, gives an empty code instead of
// stopping the search.
TEST_F(WordSearchTest, ALanguageSettingThatIsNoLanguageSendsAnEmptyCode) {
    saveAddinSetting("SourceLang", "not a number");
    saveAddinSetting("TargetLang", "999999");
    host->SetDocument("Haus", 0, 4);
    ASSERT_TRUE(host->RunMacro("SearchSelection"));
    EXPECT_EQ(messages(), QList<QByteArray>({bytes("Haus\x02\x02\x01"
                                                   "2\0")}));
}

} // namespace
