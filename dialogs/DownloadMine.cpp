/*
 * Takes a period of days and downloads the member's own questions or answers within it. The
 * constructor lays out two rows of day, month and year boxes, checks each box the member edited
 * when it is left, and fills the boxes from the "DownloadMine" settings once. On download the
 * boxes are saved and must all be filled; then the dialog closes, and the window fetches the
 * member's id and runs the download into the archive that `Mode` picks. When anything changed,
 * that archive is saved and shown again. The button caption and title follow `Mode` each time the
 * dialog is shown or activated.
 */
#include "dialogs/DownloadMine.h"

#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/DownloadDialogsWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");
const QString Section = QStringLiteral("DownloadMine");
// The service sends at most this many questions at a time.
constexpr int DownloadLimit = 500;

// A number padded to `digits`; a text that is no number stays as it is.
QString Padded(const QString& text, int digits) {
    // Surrounding blanks are dropped, and a number is only padded, never cut. For example, "5"
    // with 4 digits gives "0005", " 7 " with 2 gives "07", and "123" with 2 stays "123". A
    // negative number or a text like "x" is returned unchanged.
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok && number >= 0 ? QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')) : text;
}

// The order is year-month-day. For example, day "5", month "3" and year "12" give "0012-03-05".
QString Date(const QString& day, const QString& month, const QString& year) {
    return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2);
}

} // namespace

DownloadMine::DownloadMine(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("DownloadMine"), QStringLiteral("Dialog_DownloadMine"), host, parent),
      Frame_FromTo(NamedControl<QGroupBox>(this, "Frame_FromTo")),
      Label_From(NamedControl<QLabel>(Frame_FromTo, "Label_From")),
      Label_To(NamedControl<QLabel>(Frame_FromTo, "Label_To")),
      Label_FromDay(NamedControl<QLabel>(Frame_FromTo, "Label_FromDay")),
      TextBox_FromDay(NamedControl<QLineEdit>(Frame_FromTo, "TextBox_FromDay")),
      Label_FromMonth(NamedControl<QLabel>(Frame_FromTo, "Label_FromMonth")),
      TextBox_FromMonth(NamedControl<QLineEdit>(Frame_FromTo, "TextBox_FromMonth")),
      Label_FromYear(NamedControl<QLabel>(Frame_FromTo, "Label_FromYear")),
      TextBox_FromYear(NamedControl<QLineEdit>(Frame_FromTo, "TextBox_FromYear")),
      Label_ToDay(NamedControl<QLabel>(Frame_FromTo, "Label_ToDay")),
      TextBox_ToDay(NamedControl<QLineEdit>(Frame_FromTo, "TextBox_ToDay")),
      Label_ToMonth(NamedControl<QLabel>(Frame_FromTo, "Label_ToMonth")),
      TextBox_ToMonth(NamedControl<QLineEdit>(Frame_FromTo, "TextBox_ToMonth")),
      Label_ToYear(NamedControl<QLabel>(Frame_FromTo, "Label_ToYear")),
      TextBox_ToYear(NamedControl<QLineEdit>(Frame_FromTo, "TextBox_ToYear")),
      Label_Note(NamedControl<QLabel>(this, "Label_Note")),
      CommandButton_DownloadQuestions(NamedControl<QPushButton>(this, "CommandButton_DownloadQuestions")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")), m_window(window) {
    // The row captions are the same in every language.
    Label_From->setText(QStringLiteral("From:"));
    Label_To->setText(QStringLiteral("To:"));
    Label_Note->setWordWrap(true);
    // Enter in the dialog starts the download.
    CommandButton_DownloadQuestions->setDefault(true);

    // Column 0 holds the row caption; each part puts its caption in columns 1, 3, 5 and its box in
    // columns 2, 4, 6.
    auto* dates = new QGridLayout(Frame_FromTo);
    const struct {
        QLabel* row;
        QLabel* labels[3];
        QLineEdit* boxes[3];
    } rows[] = {
        {Label_From,
         {Label_FromDay, Label_FromMonth, Label_FromYear},
         {TextBox_FromDay, TextBox_FromMonth, TextBox_FromYear}},
        {Label_To,
         {Label_ToDay, Label_ToMonth, Label_ToYear},
         {TextBox_ToDay, TextBox_ToMonth, TextBox_ToYear}},
    };
    for (int r = 0; r < 2; ++r) {
        dates->addWidget(rows[r].row, r, 0);
        for (int c = 0; c < 3; ++c) {
            QLineEdit* box = rows[r].boxes[c];
            // Year boxes take 4 characters and day and month boxes take 2. Each box is as wide as
            // two more zeros than that, plus 8 pixels.
            const int length = c == 2 ? 4 : 2;
            box->setMaxLength(length);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(length + 2, QLatin1Char('0'))) +
                               8);
            // For example, the day (c 0) goes into columns 1 and 2, and the year (c 2) into
            // columns 5 and 6.
            dates->addWidget(rows[r].labels[c], r, 1 + 2 * c, Qt::AlignRight);
            dates->addWidget(box, r, 2 + 2 * c);
        }
    }
    // The empty column 7 takes up the spare width, which keeps the boxes at the left.
    dates->setColumnStretch(7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_DownloadQuestions);
    buttons->addWidget(CommandButton_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_FromTo);
    layout->addWidget(Label_Note);
    layout->addLayout(buttons);

    const struct {
        QLineEdit* box;
        int lowest;
        int highest;
    } bounds[] = {
        {TextBox_FromDay, 1, 31}, {TextBox_FromMonth, 1, 12}, {TextBox_FromYear, 1990, 0},
        {TextBox_ToDay, 1, 31},   {TextBox_ToMonth, 1, 12},   {TextBox_ToYear, 1990, 0},
    };
    for (const auto& b : bounds) {
        // A box is checked when the member changed it and leaves it.
        connect(b.box, &QLineEdit::textEdited, b.box, [box = b.box] { box->setModified(true); });
        // `editingFinished` fires on Return or when the box loses the focus. Each lambda holds its
        // own copy of `b`, so each box keeps its own bounds.
        connect(b.box, &QLineEdit::editingFinished, this,
                [this, b] { AfterUpdate(b.box, b.lowest, b.highest); });
    }
    connect(CommandButton_DownloadQuestions, &QPushButton::clicked, this,
            &DownloadMine::CommandButton_DownloadQuestions_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DownloadMine::CommandButton_Cancel_Click);
    // Esc is the Cancel button, which keeps the dates; the close box does not.
    SetEscapeAction([this] { CommandButton_Cancel_Click(); });
    connect(CommandButton_Help, &QPushButton::clicked, this, &DownloadMine::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_DownloadMine")},
        {CommandButton_DownloadQuestions, Group, QStringLiteral("Button_DownloadQuestions")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {Frame_FromTo, Group, QStringLiteral("Frame_TimePeriod")},
        {Label_FromDay, Group, QStringLiteral("Label_Day")},
        {Label_ToDay, Group, QStringLiteral("Label_Day")},
        {Label_FromMonth, Group, QStringLiteral("Label_Month")},
        {Label_ToMonth, Group, QStringLiteral("Label_Month")},
        {Label_FromYear, Group, QStringLiteral("Label_Year")},
        {Label_ToYear, Group, QStringLiteral("Label_Year")},
    });
    // The boxes are filled once, when the dialog object is built, after the captions are set.
    FinishControls();
    UserForm_Initialize();
}

DownloadMine::~DownloadMine() {
    // QDialog hides itself only after this part is gone: a box that had the focus would then
    // report its edit to a dialog that is no longer whole.
    for (QLineEdit* box : {TextBox_FromDay, TextBox_FromMonth, TextBox_FromYear, TextBox_ToDay,
                           TextBox_ToMonth, TextBox_ToYear})
        box->disconnect(this);
}

// The base class sets the other captions. The note is set here because its "{v1}" is replaced with
// the limit, 500.
void DownloadMine::ChangeLang(int& language) {
    DialogBase::ChangeLang(language);
    // The note's paragraph break is the table's CR; a label breaks its lines at LF.
    SetCaption(Label_Note, TextElements::GetText(language, Group, "Label_Note")
                               .replace("{v1}", QString::number(DownloadLimit))
                               .replace('\r', '\n'));
}

void DownloadMine::UserForm_Initialize() {
    // While `m_filling` is set, `AfterUpdate` returns at once. A key with nothing stored leaves
    // its box empty.
    m_filling = true;
    const struct {
        QLineEdit* box;
        const char* key;
    } boxes[] = {
        {TextBox_FromDay, "FromDay"}, {TextBox_FromMonth, "FromMonth"}, {TextBox_FromYear, "FromYear"},
        {TextBox_ToDay, "ToDay"},     {TextBox_ToMonth, "ToMonth"},     {TextBox_ToYear, "ToYear"},
    };
    for (const auto& b : boxes)
        b.box->setText(
            Variables::GetSetting(Variables::SettingText, Section, QString::fromLatin1(b.key), QString())
                .toString());
    m_filling = false;
}

void DownloadMine::showEvent(QShowEvent* event) {
    // Showing and, below, re-activating both refresh the caption, so a `Mode` set after
    // construction is shown.
    UserForm_Activate();
    DialogBase::showEvent(event);
}

void DownloadMine::changeEvent(QEvent* event) {
    DialogBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UserForm_Activate();
}

// `Mode` 0 takes "Button_DownloadMyQuestions" and any other value takes
// "Button_DownloadMyAnswers". The same text also becomes the window title.
void DownloadMine::UserForm_Activate() {
    const QString caption =
        TextElements::GetText(TextElements::CurrentMenuLanguage(), Group,
                              Mode != 0 ? "Button_DownloadMyAnswers" : "Button_DownloadMyQuestions");
    CommandButton_DownloadQuestions->setText(caption);
    setWindowTitle(caption);
}

void DownloadMine::AfterUpdate(QLineEdit* box, int lowest, int highest) {
    // Boxes the member has not edited since their last check are skipped.
    if (m_filling || !box->isModified())
        return;
    // The check may show a message, which takes the focus from the box: it must not run twice.
    box->setModified(false);
    Miscelleanous::ValidateNumericInput(box, lowest, highest, 0, 0, QString());
}

// The six boxes are stored exactly as typed, empty ones included.
void DownloadMine::SaveSettings() {
    const struct {
        QLineEdit* box;
        const char* key;
    } boxes[] = {
        {TextBox_FromDay, "FromDay"}, {TextBox_FromMonth, "FromMonth"}, {TextBox_FromYear, "FromYear"},
        {TextBox_ToDay, "ToDay"},     {TextBox_ToMonth, "ToMonth"},     {TextBox_ToYear, "ToYear"},
    };
    const SettingsWrites::Action writes;
    for (const auto& b : boxes)
        SettingsWrites::Note(Variables::SaveSetting(Section, QString::fromLatin1(b.key), b.box->text()));
}

QString DownloadMine::StartTime(const QString& day, const QString& month, const QString& year) {
    return Date(day, month, year) + " 00:00:00";
}

// For example, day "1", month "2" and year "30" give "0030-02-01 23:59:59".
QString DownloadMine::EndTime(const QString& day, const QString& month, const QString& year) {
    return Date(day, month, year) + " 23:59:59";
}

void DownloadMine::CommandButton_DownloadQuestions_Click() {
    // Saving comes before the check, so a partly filled period is remembered even when it is
    // refused. A box holding only blanks passes the check.
    SaveSettings();
    for (QLineEdit* box : {TextBox_FromDay, TextBox_FromMonth, TextBox_FromYear, TextBox_ToDay,
                           TextBox_ToMonth, TextBox_ToYear}) {
        if (box->text().isEmpty()) {
            const int language = TextElements::CurrentMenuLanguage();
            // The message leaves the dialog open so the member can fill the missing box.
            MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, Group, "NotDefined"),
                                       MessageBoxUnicode::Information,
                                       TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
            return;
        }
    }
    // Both times are built from the boxes while the dialog is still open.
    QString startTime =
        StartTime(TextBox_FromDay->text(), TextBox_FromMonth->text(), TextBox_FromYear->text());
    QString endTime = EndTime(TextBox_ToDay->text(), TextBox_ToMonth->text(), TextBox_ToYear->text());
    // The dialog goes before the download: the transport and the result come after it.
    accept();

    const bool questions = Mode == 0;
    QString kind =
        questions ? QStringLiteral("retrieve_my_questions") : QStringLiteral("retrieve_my_answers");
    QString userId = m_window->OwnServiceUserId();
    // An empty id ends the download here; the failure was already told.
    if (userId.isEmpty())
        return;
    // These stay empty. The interface turns an empty `Count` into "500".
    QString count, sourceLang, targetLang, field;
    QDomDocument& archive = questions ? m_window->MyQuestionsDocument() : m_window->MyAnswersDocument();
    QDomElement& body = questions ? m_window->MyQuestionsBody() : m_window->MyAnswersBody();
    // New questions and known ones with new answers alike reach the disk and the list at once.
    const qint32 changed = m_window->DownloadMyQuesAns(kind, userId, archive, body, count, sourceLang,
                                                       targetLang, field, startTime, endTime);
    // A negative result means the round trip failed and was told, and zero means nothing was added
    // or updated; in both cases nothing is saved or shown again.
    if (changed < 1)
        return;
    if (questions) {
        m_window->SaveDOM(archive, "MyQuestions.xml");
        m_window->DisplayXMLMyQuestions(-1, 0);
    } else {
        m_window->SaveDOM(archive, "MyAnswers.xml");
        m_window->DisplayXMLMyAnswers(-1, 0);
        // Only a download of answers moves the accepted ones on.
        m_window->FinishAcceptedAnswers();
    }
}

void DownloadMine::CommandButton_Cancel_Click() {
    // The dates are kept for the next download even when the user cancels; a refusal is told,
    // and Cancel closes all the same, since nothing would be downloaded.
    SaveSettings();
    reject();
}
