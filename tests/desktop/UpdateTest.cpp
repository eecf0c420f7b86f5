/*
 * Tests the update offer dialog against a canned reply that announces a new version. The fixture's
 * open() builds an Update whose download callback records a Launch instead of downloading, points
 * the dialog at the reply's new_version element, and keeps the dialog in offer so the callback can
 * note whether it was still visible when called. Tests rewrite nodes of reply before open(), drive
 * the dialog with simulated clicks and keys, then check the shown texts, the reminder settings
 * read back through Variables, and what the callback was handed.
 */
#include "desktop/Update.h"

#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "tests/desktop/DesktopTest.h"
#include "tests/support/ContextMenuCopy.h"
#include "tests/support/Grab.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// What the download callback was handed, plus whether the offer was still visible at that moment;
// one test expects it already hidden by then.
struct Launch {
    QString url;
    qint32 size = 0;
    QString page;
    bool offerVisible = true;
};

class UpdateTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The reply every test starts from: version 1.3, a link, a size of 1234567 bytes, a file
        // type and a download page. Tests rewrite its text nodes before calling open().
        reply.setContent(
            QStringLiteral("<header><new_version><no>1.3</no>"
                           "<link>https://www.morvane.example/files/setup-1.3.exe</link>"
                           "<size>1234567</size><type>Treva.NET 1.3 setup</type>"
                           "<page>https://www.morvane.example/download</page></new_version></header>"));
    }

    // With information true the information layout is applied before the dialog is shown, so it
    // never appears with the reminder options. The callback always reports success back to the
    // dialog.
    std::unique_ptr<Update> open(bool information = false, bool show = true) {
        auto dialog =
            std::make_unique<Update>(nullptr, [this](QString& url, qint32 size, const QString& page) {
                launched = Launch{url, size, page, offer && offer->isVisible()};
                return true;
            });
        offer = dialog.get();
        // The element is looked up in reply on each call, so node edits a test makes after SetUp
        // reach the next dialog opened.
        dialog->NewVersionNode = reply.documentElement().firstChildElement("new_version");
        dialog->ShowVersionInfo = information;
        if (information)
            dialog->ApplyInformationLayout();
        if (show)
            dialog->show();
        return dialog;
    }

    // Option buttons stretch across the dialog: a click hits their circle and caption.
    static void choose(QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }

    static QString setting(const char* name) {
        return Variables::GetSetting(Variables::SettingRawText, "General", name, "<none>").toString();
    }

    // The stored reminder moment minus the day number of now plus `offsetDays`.
    static float reminderOffset(double offsetDays) {
        const float stored =
            Variables::GetSetting(Variables::SettingSingle, "General", "RemindMeLaterTime", "0").toFloat();
        const QDateTime now(QDate::currentDate(), QTime::currentTime(), Qt::UTC);
        // A day has 86400 seconds: an offset of 1.0/24 adds 3600 seconds, so a reminder stored for
        // one hour ahead gives a result near 0, and one a whole day off gives about plus or minus
        // 1.
        return stored - Variables::SingleDayNumber(now.addSecs(qint64(offsetDays * 86400)));
    }

    QDomDocument reply;
    // Empty until the callback runs; loops reset it so each round checks a fresh launch.
    std::optional<Launch> launched;
    Update* offer = nullptr;
};

// The offer shows a line of a link of 1,500 characters, and of a letter with 40,000 accents; what
// the member copies of it, by the keys or by the box's menu, is the link whole, and the download
// takes it whole.
TEST_F(UpdateTest, CopyingTheLinkCopiesItWhole) {
    const QString site = "https://www.morvane.example/files/";
    // The first link is 34 + 293 × 5 + 4 = 1503 characters; the second is 34 + 1 + 40000 = 40035,
    // one base letter carrying 40000 combining accents.
    for (const QString& link :
         {site + QString("setup").repeated(293) + ".exe", site + "a" + QString(40000, QChar(0x0301))}) {
        SCOPED_TRACE(link.size());
        QDomElement stored =
            reply.documentElement().firstChildElement("new_version").firstChildElement("link");
        stored.firstChild().setNodeValue(link);
        auto dialog = open();
        QLineEdit* box = dialog->TextBox_Link;
        // The box shows fewer characters than the link holds, so the copy checks below cannot pass
        // by copying only what is shown.
        ASSERT_LT(box->text().size(), link.size());
        // Cleared first so that text left on the clipboard from an earlier round cannot satisfy
        // the check.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        // A comparison rather than EXPECT_EQ, so a failure prints only the size and not tens of
        // thousands of characters.
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == link)
            << QGuiApplication::clipboard()->text().size();

        QGuiApplication::clipboard()->clear();
        CopyFromContextMenu(box);
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == link)
            << QGuiApplication::clipboard()->text().size();
        // The size picks the picture name: 40035 is above 10000 and goes to "update-link-accents",
        // 1503 to "update-link-long".
        Grab(dialog.get(), link.size() > 10000 ? "update-link-accents" : "update-link-long");

        // "Download now" is preselected, so OK hands the link to the callback.
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        ASSERT_TRUE(launched.has_value());
        EXPECT_TRUE(launched->url == link) << launched->url.size();
        launched.reset();
    }
}

TEST_F(UpdateTest, TheOfferShowsTheNewVersion) {
    auto dialog = open();
    EXPECT_EQ(dialog->objectName(), "Update");
    EXPECT_EQ(dialog->windowTitle(), "Program update");
    EXPECT_EQ(dialog->TextBox_NewVersionAvailable->toPlainText(),
              "A new version of the Treva.NET program is available: 1.3\n\n"
              "It is recommended that you download and install it now.");
    EXPECT_EQ(dialog->TextBox_FileName->text(), "Treva.NET 1.3 setup");
    // The size is shown with a space between groups of three digits.
    EXPECT_EQ(dialog->TextBox_FileSize->text(), "1 234 567 Bytes");
    EXPECT_EQ(dialog->TextBox_Link->text(), "https://www.morvane.example/files/setup-1.3.exe");
    EXPECT_TRUE(dialog->TextBox_Link->isReadOnly());

    EXPECT_TRUE(dialog->Frame_Options->isVisible());
    // The dialog opens with "Download now" chosen and "one hour" preselected, but the interval
    // options stay disabled until "Remind me later" is chosen, and are disabled again when
    // download is chosen back.
    EXPECT_TRUE(dialog->OptionButton_DownloadNow->isChecked());
    EXPECT_TRUE(dialog->OptionButton_OneHour->isChecked());
    EXPECT_FALSE(dialog->OptionButton_OneHour->isEnabled());
    EXPECT_FALSE(dialog->OptionButton_Tomorrow->isEnabled());
    choose(dialog->OptionButton_RemindMeLater);
    EXPECT_TRUE(dialog->OptionButton_OneHour->isEnabled());
    EXPECT_TRUE(dialog->OptionButton_Tomorrow->isEnabled());
    choose(dialog->OptionButton_DownloadNow);
    EXPECT_FALSE(dialog->OptionButton_Tomorrow->isEnabled());
}

// The offer's texts are the service's, as the reply carried them (UTF-8 bytes, one character each):
// they are shown as the service wrote them, while the reminder keeps the version as it came.
TEST_F(UpdateTest, TheOffersTextsAreShownAsTheServiceWroteThem) {
    // Each UTF-8 byte of the text becomes one character, the form in which the reply carried it;
    // the shown texts are expected decoded, the stored reminder in this received form.
    const auto received = [](const QString& text) { return Unicode::AnsiToUnicode(text.toUtf8()); };
    reply.setContent("<header><new_version><no>" + received("1.3 – Größe") + "</no><type>" +
                     received("Treva.NET 1.3 Einrichtung für Übersetzer") +
                     "</type><size>1</size></new_version></header>");
    TextElements::SetCurrentMenuLanguage(1);
    Grab(open().get(), "update-offer-texts");
    TextElements::SetCurrentMenuLanguage(0);
    auto dialog = open();
    Grab(dialog.get(), "update-offer-texts");
    EXPECT_TRUE(dialog->TextBox_NewVersionAvailable->toPlainText().contains(": 1.3 – Größe\n"))
        << dialog->TextBox_NewVersionAvailable->toPlainText().toStdString();
    EXPECT_EQ(dialog->TextBox_FileName->text(), "Treva.NET 1.3 Einrichtung für Übersetzer");
    choose(dialog->OptionButton_RemindMeLater);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    // The reminder keeps the version as received, not as decoded for the screen.
    EXPECT_EQ(setting("RemindMeLaterVersion"), received("1.3 – Größe"));
}

// A version with a line break and a direction is a field of the offer's line: it writes no line
// that reads as the program's own, a version of a megabyte shows a line's worth of it, and the
// reminder keeps it as it came.
TEST_F(UpdateTest, AVersionIsOneFieldOfTheOffersLine) {
    // A carriage return and line feed, a sentence after them, a right-to-left override and two
    // Hebrew letters.
    const QString broken = QString("1.3\r\nDownload it from elsewhere.") + QChar(0x202e) + "\u05d0\u05d1";
    // 3 + 1048576 characters.
    const QString megabyte = "1.3" + QString("x").repeated(1024 * 1024);
    for (const QString& version : {broken, megabyte}) {
        SCOPED_TRACE(version.size());
        QDomElement no = reply.documentElement().firstChildElement("new_version").firstChildElement("no");
        no.firstChild().setNodeValue(version);
        auto dialog = open();
        const QStringList lines = dialog->TextBox_NewVersionAvailable->toPlainText().split('\n');
        // The offer text is the offer line, an empty line and the recommendation; a line break
        // inside the version must not add a fourth line.
        ASSERT_EQ(lines.size(), 3) << lines.join('|').left(300).toStdString();
        EXPECT_TRUE(Visible(lines[0]).startsWith("A new version of the Treva.NET program is available: 1.3"))
            << lines[0].left(100).toStdString();
        // The megabyte version is cut to a line's worth: the first line stays under 100 characters
        // plus ShownText::LineBound.
        EXPECT_LT(lines[0].size(), 100 + ShownText::LineBound);
        EXPECT_EQ(lines[2], "It is recommended that you download and install it now.");
        if (version == megabyte)
            continue;
        // The expectation has two blanks where the carriage return and line feed stood.
        EXPECT_TRUE(Visible(lines[0]).contains("1.3  Download it")) << lines[0].toStdString();
        EXPECT_TRUE(EndsItsDirections(lines[0], dialog->TextBox_NewVersionAvailable->font()));
        Grab(dialog.get(), "update-version-line-break");
        choose(dialog->OptionButton_RemindMeLater);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        // The reminder stores the version exactly as it came, line break and direction mark
        // included.
        EXPECT_EQ(setting("RemindMeLaterVersion"), version);
    }
}

TEST_F(UpdateTest, SizesThatAreMissingOrNoNumberCountAsNothing) {
    // Empty, not a number, and 4294967296, which is 2 to the 32nd and fits no 32-bit integer; each
    // must show nothing before " Bytes" and reach the callback as 0.
    for (const char* size : {"", "many", "4294967296"}) {
        SCOPED_TRACE(size);
        // Setting an empty value keeps the text node, so the later rounds still find a first child
        // to rewrite.
        reply.documentElement()
            .firstChildElement("new_version")
            .firstChildElement("size")
            .firstChild()
            .setNodeValue(size);
        auto dialog = open();
        EXPECT_EQ(dialog->TextBox_FileSize->text(), " Bytes");
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        ASSERT_TRUE(launched);
        EXPECT_EQ(launched->size, 0);
    }
    // The last case: no size element at all.
    reply.documentElement()
        .firstChildElement("new_version")
        .removeChild(reply.documentElement().firstChildElement("new_version").firstChildElement("size"));
    EXPECT_EQ(open()->TextBox_FileSize->text(), " Bytes");
}

TEST_F(UpdateTest, ShowingTheOfferClearsAnEarlierReminderAndCancelKeepsItCleared) {
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterVersion", "1.3"));
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterTime", "99999"));
    auto dialog = open();
    QTest::mouseClick(dialog->CommandButton_Cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(launched);
    EXPECT_EQ(setting("RemindMeLaterVersion"), "");
    // The stored moment is about one day before now, so subtracting the day number of a day ago
    // gives about 0; Cancel does not restore the cleared reminder.
    EXPECT_NEAR(reminderOffset(-1), 0, 0.01);
}

TEST_F(UpdateTest, TheOfferIsFilledOnceSoNoResizeClearsAReminder) {
    auto dialog = open();
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterVersion", "1.3"));
    // A resize event and a hide and show must not fill the offer again, which would clear the
    // reminder saved after it opened.
    QResizeEvent resize(QSize(900, 700), dialog->size());
    QApplication::sendEvent(dialog.get(), &resize);
    dialog->hide();
    dialog->show();
    EXPECT_EQ(setting("RemindMeLaterVersion"), "1.3");
    // Its size is its layout's.
    const QSize size = dialog->size();
    // The layout fixes the size, so asking for double leaves it as it was.
    dialog->resize(size * 2);
    EXPECT_EQ(dialog->size(), size);
}

TEST_F(UpdateTest, RemindingLaterStoresTheVersionAndTheMoment) {
    // 1.0/24 of a day is the one-hour option; tomorrow is checked as one day after now.
    const struct {
        bool tomorrow;
        double offset;
    } cases[] = {{false, 1.0 / 24}, {true, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tomorrow ? "tomorrow" : "in one hour");
        auto dialog = open();
        choose(dialog->OptionButton_RemindMeLater);
        if (c.tomorrow)
            choose(dialog->OptionButton_Tomorrow);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(launched);
        EXPECT_EQ(setting("RemindMeLaterVersion"), "1.3");
        // A single-precision day number: about a quarter of an hour.
        EXPECT_NEAR(reminderOffset(c.offset), 0, 0.01);
        const QString stored = setting("RemindMeLaterTime");
        // The stored text is exactly what FormatSingle writes for the value it parses to, so it
        // reads back unchanged.
        EXPECT_EQ(Variables::FormatSingle(stored.toFloat()), stored);
    }
}

// A reminder the store refused would never come: the offer stays for another choice.
TEST_F(UpdateTest, ARefusedReminderIsToldAndTheOfferStaysOpen) {
    auto dialog = open();
    choose(dialog->OptionButton_RemindMeLater);
    choose(dialog->OptionButton_Tomorrow);
    // From here the fixture makes settings writes fail.
    refuseSettingsWrites();
    {
        // Created before the click so the message box is answered with Ok as soon as it appears.
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        // Told once the click is done, back in the dialog's loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.answered(); }, 3000));
        EXPECT_EQ(told.text(), ModalAnswer::asShown(refusedSettingsText()));
    }
    EXPECT_TRUE(dialog->isVisible());
    // The choice survives the refusal, so pressing OK again repeats it.
    EXPECT_TRUE(dialog->OptionButton_Tomorrow->isChecked());
    EXPECT_FALSE(launched);

    allowSettingsWrites();
    // The refused attempt left no version behind.
    EXPECT_EQ(setting("RemindMeLaterVersion"), "");
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(setting("RemindMeLaterVersion"), "1.3");
    // The second OK, with writes allowed, stores the reminder for tomorrow.
    EXPECT_NEAR(reminderOffset(1.0), 0, 0.01);
}

TEST_F(UpdateTest, DownloadingNowClosesTheOfferThenLaunchesTheDownload) {
    auto dialog = open();
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->url, "https://www.morvane.example/files/setup-1.3.exe");
    EXPECT_EQ(launched->size, 1234567);
    EXPECT_EQ(launched->page, "https://www.morvane.example/download");
    // False: the offer was hidden before the callback ran.
    EXPECT_FALSE(launched->offerVisible);
}

TEST_F(UpdateTest, InformationModeOffersNoReminderAndDownloadsAtOnce) {
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterVersion", "1.3"));
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterTime", "99999"));
    // The normal layout is measured first for comparison; showing it clears the reminder, so both
    // settings are saved again before information mode is opened.
    auto normal = open();
    const int optionsHeight = normal->Frame_Options->height();
    const int okTop = normal->CommandButton_OK->y();
    const int height = normal->height();
    normal.reset();
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterVersion", "1.3"));
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterTime", "99999"));

    auto dialog = open(true);
    EXPECT_FALSE(dialog->Frame_Options->isVisible());
    // Without the options frame the OK button moves up, and the dialog shrinks, by at least the
    // frame's height.
    EXPECT_LE(dialog->CommandButton_OK->y(), okTop - optionsHeight);
    EXPECT_LE(dialog->height(), height - optionsHeight);
    EXPECT_EQ(dialog->CommandButton_Cancel->y(), dialog->CommandButton_OK->y());
    EXPECT_EQ(dialog->CommandButton_Help->y(), dialog->CommandButton_OK->y());

    // Whatever option is selected.
    dialog->OptionButton_RemindMeLater->setChecked(true);
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->size, 1234567);
    // Information mode leaves both reminder settings as they were.
    EXPECT_EQ(setting("RemindMeLaterVersion"), "1.3");
    EXPECT_EQ(setting("RemindMeLaterTime"), "99999");
}

TEST_F(UpdateTest, HelpAndGermanCaptions) {
    HelpTopicRecorder help(programDir());
    auto dialog = open();
    QTest::keyClick(dialog->TextBox_Link, Qt::Key_F1);
    QTest::keyClick(dialog->OptionButton_DownloadNow, Qt::Key_F1);
    QTest::mouseClick(dialog->CommandButton_Help, Qt::LeftButton);
    // F1 on the link box, F1 on an option and the Help button all ask for topic 470.
    EXPECT_EQ(help.contexts, (QList<int>{470, 470, 470}));

    // Language 1 gives the German captions; the size keeps its digit grouping.
    TextElements::SetCurrentMenuLanguage(1);
    auto german = open();
    EXPECT_EQ(german->windowTitle(), "Programmaktualisierung");
    EXPECT_EQ(german->OptionButton_Tomorrow->text(), "Morgen");
    EXPECT_TRUE(german->TextBox_NewVersionAvailable->toPlainText().startsWith(
        "Eine neue Version des Programms Treva.NET ist verfügbar: 1.3"));
    EXPECT_EQ(german->TextBox_FileSize->text(), "1 234 567 Bytes");
}

} // namespace
