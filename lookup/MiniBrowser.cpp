#include "lookup/MiniBrowser.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/StringsFunctions.h"
#include "common/Systemdialoge.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Window.h"
#include "lookup/SearchFunctions.h"
#include "platform/HttpAddress.h"
#include "platform/UnbrokenRuns.h"
#include "platform/WholeFile.h"
#include "presentation/NamedControls.h"
#include "presentation/TextView.h"
#include "transport/Http.h"
#include "transport/Internet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Design of the window, in points: inside size, and each control's place.
constexpr double DesignWidth = 614.25;
constexpr double DesignHeight = 455.25;
constexpr double ShownColumnWidth = 145;

double leftPoints(const QWidget* control) {
    return NamedControls::ToPoints(control, control->x());
}

// Sizes that would come out negative are left as they are; positions may go anywhere.
void setHeightIfValid(QWidget* control, double points) {
    if (points >= 0)
        NamedControls::SetHeightPoints(control, points);
}

void setWidthIfValid(QWidget* control, double points) {
    if (points >= 0)
        NamedControls::SetWidthPoints(control, points);
}

} // namespace

MiniBrowser::MiniBrowser(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("MiniBrowser"), QStringLiteral("Dialog_MiniBrowser"), host, parent),
      TextBox_Info(NamedControl<TextView>(this, "TextBox_Info")),
      ProgressBar1(NamedControl<QProgressBar>(this, "ProgressBar1")),
      ListBox_Links(NamedListBox(this, "ListBox_Links", 4)),
      CommandButton_Back(NamedControl<QPushButton>(this, "CommandButton_Back")),
      CommandButton_Forward(NamedControl<QPushButton>(this, "CommandButton_Forward")),
      CommandButton_Stop(NamedControl<QPushButton>(this, "CommandButton_Stop")),
      CommandButton_Refresh(NamedControl<QPushButton>(this, "CommandButton_Refresh")),
      CommandButton_Save(NamedControl<QPushButton>(this, "CommandButton_Save")),
      CommandButton_Print(NamedControl<QPushButton>(this, "CommandButton_Print")),
      WebBrowser1(NamedControl<BrowserControl>(this, "WebBrowser1")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      CommandButton_ViewInBrowser(NamedControl<QPushButton>(this, "CommandButton_ViewInBrowser")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")) {
    setSizeGripEnabled(true);
    setStyleSheet(QStringLiteral(
        "MiniBrowser, TextView#TextBox_Info { background-color: rgb(255, 255, 204); }"
        "QPushButton { background-color: rgb(255, 255, 204); border: 1px solid rgb(128, 128, 90);"
        " border-radius: 2px; padding: 1px 4px; }"
        "QPushButton#CommandButton_Help, QPushButton#CommandButton_ViewInBrowser, "
        "QPushButton#CommandButton_OK"
        " { background-color: rgb(188, 188, 137); }"
        "QPushButton#CommandButton_OK { font-weight: bold; }"
        "QPushButton:focus { border: 2px solid rgb(96, 96, 48); }"));
    resize(NamedControls::ToPixels(this, DesignWidth), NamedControls::ToPixels(this, DesignHeight));
    // Enter in the list closes the browser; it never presses a page button such as "Back".
    CommandButton_OK->setDefault(true);

    TextBox_Info->setReadOnly(true);
    TextBox_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ListBox_Links->setColumnWidth(0, NamedControls::ToPixels(this, ShownColumnWidth));
    for (int column = 1; column < 4; ++column)
        ListBox_Links->setColumnHidden(column, true);

    NamedControls::SetPlace(TextBox_Info, {6, 6, 150, 74.25});
    NamedControls::SetPlace(ProgressBar1, {6, 81, 150, 12});
    NamedControls::SetPlace(ListBox_Links, {6, 99, 150, 324.75});
    NamedControls::SetPlace(CommandButton_Back, {162, 6, 69, 21});
    NamedControls::SetPlace(CommandButton_Forward, {234, 6, 69, 21});
    NamedControls::SetPlace(CommandButton_Stop, {312, 6, 69, 21});
    NamedControls::SetPlace(CommandButton_Refresh, {387, 6, 69, 21});
    NamedControls::SetPlace(CommandButton_Save, {465, 6, 69, 21});
    NamedControls::SetPlace(CommandButton_Print, {540, 6, 69, 21});
    NamedControls::SetPlace(WebBrowser1, {162, 33, 447, 390});
    NamedControls::SetPlace(CommandButton_Help, {6, 429, 87, 21});
    NamedControls::SetPlace(CommandButton_ViewInBrowser, {162, 429, 213, 21});
    NamedControls::SetPlace(CommandButton_OK, {522, 429, 87, 21});

    ListChoice::OnChoice(ListBox_Links, [this](int) { ListBox_Links_Click(); });
    connect(WebBrowser1, &BrowserControl::DocumentComplete, this, &MiniBrowser::WebBrowser1_DocumentComplete);
    connect(WebBrowser1, &BrowserControl::NavigateError, this, &MiniBrowser::WebBrowser1_NavigateError);
    connect(WebBrowser1, &BrowserControl::RequestRefused, this, &MiniBrowser::WebBrowser1_RequestRefused);
    connect(WebBrowser1, &BrowserControl::ProgressChange, this, [this](qint64 progress, qint64 progressMax) {
        const auto clamp = [](qint64 value) {
            return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                          std::numeric_limits<qint32>::max()));
        };
        WebBrowser1_ProgressChange(clamp(progress), clamp(progressMax));
    });
    connect(CommandButton_Back, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Back_Click);
    connect(CommandButton_Forward, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Forward_Click);
    connect(CommandButton_Stop, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Stop_Click);
    connect(CommandButton_Refresh, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Refresh_Click);
    connect(CommandButton_Save, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Save_Click);
    connect(CommandButton_Print, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Print_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &MiniBrowser::CommandButton_Help_Click);
    connect(CommandButton_ViewInBrowser, &QPushButton::clicked, this,
            &MiniBrowser::CommandButton_ViewInBrowser_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &MiniBrowser::CommandButton_OK_Click);

    FinishControls();
}

MiniBrowser::~MiniBrowser() = default;

void MiniBrowser::ChangeLang(int& language) {
    const QString group = QStringLiteral("Dialog_MorvTreva");
    const QString dialogs = QStringLiteral("Dialogs");
    const auto text = [&](const QString& g, const char* key) {
        return TextElements::GetText(language, g, QLatin1String(key));
    };
    setWindowTitle(text(group, "Title_LinkBrowser"));
    CommandButton_Back->setText(QStringLiteral("<<  ") + text(group, "Button_Back"));
    CommandButton_Forward->setText(text(group, "Button_Forward") + QStringLiteral("  >>"));
    CommandButton_Stop->setText(text(group, "Button_Stop"));
    CommandButton_Refresh->setText(text(group, "Button_Refresh"));
    CommandButton_Save->setText(text(group, "Button_Save"));
    CommandButton_Print->setText(text(group, "Button_Print"));
    CommandButton_Help->setText(text(dialogs, "Button_Help"));
    CommandButton_ViewInBrowser->setText(text(group, "Button_ViewLinkInBrowser"));
    CommandButton_OK->setText(text(dialogs, "Button_Close"));
    // The details of the row shown name its engines and hits in the new language.
    m_language = language;
    if (const int row = NamedControls::SelectedRow(ListBox_Links); row >= 0)
        TextBox_Info->SetContent(details(row));
    // What the view tells of a page is told anew in the new language (by a copy: the telling
    // replaces what it runs).
    if (const auto tell = m_tellMessage; tell && !WebBrowser1->Message().isEmpty())
        tell();
    if (const auto tell = m_tellStatus; tell && !WebBrowser1->Status().isEmpty())
        tell();
}

void MiniBrowser::addRow(const QString& shown, const QString& address, const QString& hits,
                         const QString& engines) {
    new QTreeWidgetItem(ListBox_Links, QStringList{ShownText::FieldLine(shown), address, hits, engines});
}

void MiniBrowser::FirstActivation() {
    if (WebBrowser1 == nullptr || (ResultsNode.isNull() && EnginesNode.isNull())) {
        reject();
        return;
    }
    // Every page comes through the member's proxy, as every other request of the program, as his
    // settings name it right before each load.
    WebBrowser1->SetProxySource(&Internet::MemberProxy);
    const bool hits = !ResultsNode.isNull();
    const QDomElement listed = hits ? ResultsNode : EnginesNode;
    for (QDomNode child = listed.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (hits)
            addRow(DOM_XML_parser::GetXMLValue(child, QStringLiteral("title")),
                   DOM_XML_parser::GetXMLValue(child, QStringLiteral("link")),
                   DOM_XML_parser::GetXMLValue(child, QStringLiteral("hits")),
                   DOM_XML_parser::GetXMLValue(child, QStringLiteral("engines")));
        else
            addRow(StringsFunctions::CapitalizeFirst(child.nodeName()),
                   DOM_XML_parser::GetXMLValue(child, QStringLiteral("url")),
                   DOM_XML_parser::GetXMLValue(child, QStringLiteral("no")), QString());
    }
    const int rows = ListBox_Links->topLevelItemCount();
    if (rows > 0)
        NamedControls::SelectRow(ListBox_Links, StartIndex >= 0 && StartIndex < rows ? StartIndex : 0);
}

void MiniBrowser::ListBox_Links_Click() {
    if (SettingListIndex) {
        SettingListIndex = false;
        return;
    }
    const int row = ListChoice::ChosenRow(ListBox_Links);
    if (ListBox_Links->topLevelItemCount() == 0 || row < 0)
        return;
    TextBox_Info->SetContent(details(row));
    WebBrowser1->Navigate(NamedControls::Cell(ListBox_Links, row, 1));
}

QString MiniBrowser::details(int row) const {
    const QString address = NamedControls::Cell(ListBox_Links, row, 1);
    const QString hits = NamedControls::Cell(ListBox_Links, row, 2);
    const QString engines = NamedControls::Cell(ListBox_Links, row, 3);

    const QString twoBreaks = QStringLiteral("\r\r");
    // The address is a page's: one field of its line, whatever it holds.
    QString details = ShownText::FieldLine(address);
    if (!engines.isEmpty()) {
        QString readable = engines;
        readable.replace(u',', QStringLiteral(" (")).replace(u';', QStringLiteral("), "));
        readable += u')';
        details +=
            twoBreaks +
            TextElements::GetText(m_language, QStringLiteral("Dialog_MorvTreva"), QStringLiteral("Engines")) +
            QStringLiteral(": ") + readable;
    }
    if (!hits.isEmpty())
        details +=
            twoBreaks +
            TextElements::GetText(m_language, QStringLiteral("Dialog_MorvTreva"), QStringLiteral("Hits")) +
            QStringLiteral(": ") + hits;
    return details;
}

QString MiniBrowser::shownAddress(QUrl::ComponentFormattingOption form) const {
    return WebBrowser1->AddressRefused() ? WebBrowser1->RefusedAddress()
                                         : WebBrowser1->LocationURL().toString(form);
}

void MiniBrowser::WebBrowser1_DocumentComplete() {
    ProgressBar1->setValue(100);
    SetListIndex();
    // The details name the page shown, however it came (a link, a part of the page, Back, a
    // redirect): those of its row, or its address alone when no row has it.
    const int row = NamedControls::SelectedRow(ListBox_Links);
    TextBox_Info->SetContent(row >= 0 ? details(row) : ShownText::FieldLine(shownAddress()));
    // A page that the member's proxy setting kept from going anywhere is told by that cause.
    if (WebBrowser1->ProxyRefused()) {
        const int language = TextElements::CurrentMenuLanguage();
        m_tellMessage = [this] { WebBrowser1->ShowMessage(Http::StatusText("ErrNoProxyAddress")); };
        m_tellMessage();
        MessageBoxUnicode::MsgBoxW(Http::StatusText("ErrNoProxyAddress"), MessageBoxUnicode::Exclamation,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
    }
}

void MiniBrowser::WebBrowser1_NavigateError(BrowserControl::Failure failure, const QUrl& url, int number,
                                            const QString& text) {
    m_tellMessage = [=, this] { WebBrowser1_NavigateError(failure, url, number, text); };
    const int language = TextElements::CurrentMenuLanguage();
    const auto line = [](const QString& s) { return ShownText::Line(s); };
    const QString address = line(url.toString());
    const QString paragraph = QStringLiteral("\n\n");
    QString cause;
    switch (failure) {
    // A refused address is told as the page wrote it, also one that no URL can hold.
    case BrowserControl::Failure::Refused:
        cause = Http::StatusText("ErrNoWebAddress") + paragraph + (text.isEmpty() ? address : line(text));
        break;
    case BrowserControl::Failure::OwnNetwork:
        cause = Http::StatusText("ErrOwnNetwork") + paragraph + line(text);
        break;
    case BrowserControl::Failure::LeavesTls:
        cause = Http::StatusText("ErrLeavesTls") + paragraph + line(text);
        break;
    case BrowserControl::Failure::RedirectRefused:
        cause = (text.isEmpty()
                     ? Http::StatusText("ErrRedirectNoAddress")
                     : Http::StatusText("ErrRedirectLeavesTls").replace(QStringLiteral("{v1}"), line(text))) +
                paragraph + address;
        break;
    case BrowserControl::Failure::LoginRefused:
        // A login the link browser cannot give, told without asking for one.
        cause = TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"),
                                      number == 407 ? QStringLiteral("ProxyLoginRefused")
                                                    : QStringLiteral("PageLoginRefused")) +
                paragraph + address;
        break;
    case BrowserControl::Failure::ProxyLoginUnanswered:
        cause = TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"),
                                      QStringLiteral("ProxyLoginUnanswered")) +
                paragraph + address;
        break;
    case BrowserControl::Failure::Certificate:
    case BrowserControl::Failure::NoAnswer:
        // In the program's words, as the other roads tell the same cause.
        cause = Http::ConnErrorText(number, Http::FailureDescription(number, line(url.host()))) + paragraph +
                address;
        break;
    case BrowserControl::Failure::NotShown:
        cause = TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"),
                                      QStringLiteral("PageNotShown"))
                    .replace(QStringLiteral("{v1}"), address);
        break;
    case BrowserControl::Failure::ProcessEnded:
        cause = TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"),
                                      QStringLiteral("PageProcessEnded"))
                    .replace(QStringLiteral("{v1}"), address);
        break;
    }
    // The text table's paragraph breaks are carriage returns; the view breaks its lines at line feeds.
    WebBrowser1->ShowMessage(cause.replace(u'\r', u'\n'));
}

void MiniBrowser::WebBrowser1_RequestRefused(BrowserControl::Failure failure, const QString& address) {
    m_tellStatus = [=, this] { WebBrowser1_RequestRefused(failure, address); };
    const char* cause = failure == BrowserControl::Failure::OwnNetwork  ? "ErrOwnNetwork"
                        : failure == BrowserControl::Failure::LeavesTls ? "ErrLeavesTls"
                                                                        : "ErrNoWebAddress";
    // One line: the text table's paragraph breaks are none of it.
    WebBrowser1->ShowStatus(TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                  QStringLiteral("Dialog_MorvTreva"),
                                                  QStringLiteral("PageRequestRefused"))
                                .replace(QStringLiteral("{v1}"), ShownText::FieldLine(address))
                                .replace(QStringLiteral("{v2}"), Http::StatusText(cause))
                                .replace(QStringLiteral("{p}"), QStringLiteral(" "))
                                .replace(u'\r', u' '));
}

void MiniBrowser::SetListIndex() {
    // A row's page is the one its address loads: read as the browser reads it ("http://Example.COM"
    // shows as "http://example.com/"), and one it refuses as it was given. The browser reads
    // "Gew%C3%A4hr" as "Gewähr": they compare as read.
    const auto comparable = [](const QString& link) {
        const QUrl loaded = Http::WebAddress(link);
        return SearchFunctions::ComparableLink(loaded.isEmpty() ? link : loaded.toString());
    };
    const QString shown = SearchFunctions::ComparableLink(shownAddress());
    const int rows = ListBox_Links->topLevelItemCount();
    for (int row = 0; row < rows; ++row) {
        if (comparable(NamedControls::Cell(ListBox_Links, row, 1)) == shown) {
            SettingListIndex = true;
            NamedControls::SelectRow(ListBox_Links, row);
            SettingListIndex = false;
            return;
        }
    }
    ListBox_Links->setCurrentItem(nullptr);
    ListBox_Links->clearSelection();
}

void MiniBrowser::WebBrowser1_ProgressChange(qint32 Progress, qint32 ProgressMax) {
    if (Progress < 0 || (Progress >= 1 && Progress > ProgressMax)) {
        ProgressBar1->setValue(100);
    } else if (Progress >= 1) {
        const float share = static_cast<float>(Progress) / static_cast<float>(ProgressMax) * 100.0f;
        ProgressBar1->setValue(qRound(share));
    }
}

void MiniBrowser::CommandButton_Back_Click() {
    WebBrowser1->GoBack();
}

void MiniBrowser::CommandButton_Forward_Click() {
    WebBrowser1->GoForward();
}

void MiniBrowser::CommandButton_Stop_Click() {
    WebBrowser1->Stop();
}

void MiniBrowser::CommandButton_Refresh_Click() {
    WebBrowser1->Refresh();
}

namespace {

// A save asked for: the page as it was shown when the member asked, and the file he chose.
struct PendingSave {
    QString path;
    QString html;
    QString charset;
    bool read = false;
    bool chosen = false;
};

// Writes the page whole or not at all, never as a file that could be run, and tells why not.
void writeSaved(const PendingSave& save) {
    QString error;
    if (save.html.isEmpty())
        error = TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                      QStringLiteral("NoPageToSave"));
    else if (WholeFile::Write(save.path, Unicode::HtmlBytes(save.charset, save.html), error,
                              WholeFile::Durability::Synced, WholeFile::Access::Document))
        return;
    const int language = TextElements::CurrentMenuLanguage();
    MessageBoxUnicode::MsgBoxW(
        TextElements::GetText(language, QStringLiteral("MsgBoxTitles"), QStringLiteral("Error")) +
            QStringLiteral(": ") + error + QStringLiteral("\r\r") + QDir::toNativeSeparators(save.path),
        MessageBoxUnicode::Critical, TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

} // namespace

namespace {

// The most bytes of UTF-8 a file system takes for a name.
constexpr qsizetype NameBytes = 255;

// A text from outside as part of a file name: without a control or a format character (a direction
// set, which would show "exe.html" as "lmth.exe"), a line or paragraph separator, "/" or "\", each a
// blank, and without blanks at its ends or two in a row.
QString nameCharacters(const QString& text) {
    QString name;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c == u'/' || c == u'\\' || category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            name += u' ';
        else
            name += QString::fromUcs4(&c, 1);
    }
    return name.simplified();
}

// `base` and `extension` within what the file system takes, `base` cut after a whole character.
QString withinNameBytes(const QString& base, const QString& extension) {
    qsizetype room = NameBytes - extension.toUtf8().size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, base);
    qsizetype kept = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        room -= QStringView(base).mid(kept, next - kept).toUtf8().size();
        if (room < 0)
            break;
        kept = next;
    }
    return base.left(kept).trimmed() + extension;
}

} // namespace

// The name a page is offered to be saved under: the last part of its address, unless that names
// no file or a hidden one ("…/.bashrc", one of the member's own settings files); else its title;
// else "page.html". Either is a page's text, held to what a file name shows plainly and the file
// system takes.
QString MiniBrowser::OfferedFileName(const QUrl& address, const QString& title) {
    const QString last = nameCharacters(address.fileName());
    if (!last.isEmpty() && !last.startsWith(u'.')) {
        if (last.toUtf8().size() <= NameBytes)
            return last;
        // The kind of file, its extension, is kept.
        const qsizetype dot = last.lastIndexOf(u'.');
        const QString extension = dot > 0 && last.size() - dot <= 16 ? last.mid(dot) : QString();
        return withinNameBytes(last.left(last.size() - extension.size()), extension);
    }
    QString name = nameCharacters(title);
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("page.html") : withinNameBytes(name, QStringLiteral(".html"));
}

// Why Save or Print do nothing: the page is still coming, or none is shown (the view tells why).
void MiniBrowser::tellNoPage(const char* key) {
    const int language = TextElements::CurrentMenuLanguage();
    MessageBoxUnicode::MsgBoxW(
        TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"), QLatin1String(key)),
        MessageBoxUnicode::Information, TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

// The page as it is shown when the member asks, never fetched again: a server may send another now,
// or none (a page it forbids to keep). While a page loads, none is shown whole yet. It is read while
// he chooses the file, and written once both are there, also when the link browser has closed
// meanwhile. A file that is there already is replaced only when he says so.
void MiniBrowser::CommandButton_Save_Click() {
    if (WebBrowser1->Busy())
        return tellNoPage("PageStillLoading");
    if (!WebBrowser1->HasDocument())
        return tellNoPage("NoPageShown");
    const auto save = std::make_shared<PendingSave>();
    WebBrowser1->Html([save](const QString& html, const QString& charset) {
        save->html = html;
        save->charset = charset;
        save->read = true;
        if (save->chosen)
            writeSaved(*save);
    });
    const QString name = OfferedFileName(WebBrowser1->LocationURL(), WebBrowser1->Title());
    save->path =
        Systemdialoge::SaveFile(name, QStringLiteral("Web pages|*.htm;*.html|All files|*.*"), QString());
    if (save->path.isEmpty())
        return;
    if (QFileInfo::exists(save->path)) {
        const int language = TextElements::CurrentMenuLanguage();
        const int answer = MessageBoxUnicode::MsgBoxW(
            TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"), QStringLiteral("ReplaceFile"))
                .replace(QStringLiteral("{v1}"), QDir::toNativeSeparators(save->path)),
            MessageBoxUnicode::YesNo | MessageBoxUnicode::Question | MessageBoxUnicode::DefaultButton2,
            TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language));
        if (answer != MessageBoxUnicode::IdYes)
            return;
    }
    save->chosen = true;
    if (save->read)
        writeSaved(*save);
}

void MiniBrowser::CommandButton_Print_Click() {
    if (!WebBrowser1->HasDocument())
        return tellNoPage("NoPageShown");
    if (WebBrowser1->Printing())
        return;
    auto printer = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer.get(), this);
    if (Window::ExecOwned(&dialog) != QDialog::Accepted)
        return;
    // The print goes on by itself, also after the link browser has closed: one that did not print
    // is told then, by the page's address.
    const QString address = ShownText::Line(shownAddress());
    WebBrowser1->Print(std::move(printer), [address](bool printed) {
        if (printed)
            return;
        const int language = TextElements::CurrentMenuLanguage();
        MessageBoxUnicode::MsgBoxW(TextElements::GetText(language, QStringLiteral("Dialog_MorvTreva"),
                                                         QStringLiteral("PageNotPrinted"))
                                       .replace(QStringLiteral("{v1}"), address),
                                   MessageBoxUnicode::Exclamation,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
    });
}

// Only web pages go to the user's browser: the shown address came from a scraped page. One the
// browser refused is named as refused, as it was given; the page shown goes as the browser holds
// it, encoded, for its decoded text would read otherwise ("?q=Haus%20" as "?q=Haus").
void MiniBrowser::CommandButton_ViewInBrowser_Click() {
    Internet::OpenWebPage(shownAddress(QUrl::FullyEncoded));
}

void MiniBrowser::CommandButton_OK_Click() {
    accept();
}

void MiniBrowser::done(int result) {
    WebBrowser1->Stop();
    QCoreApplication::processEvents();
    DialogBase::done(result);
}

void MiniBrowser::resizeEvent(QResizeEvent* event) {
    // The dialog tells the main window of itself on activation only.
    QDialog::resizeEvent(event);
    UserForm_Resize();
}

void MiniBrowser::UserForm_Resize() {
    using namespace NamedControls;
    const double W = ToPoints(this, width());
    const double H = ToPoints(this, height());
    setHeightIfValid(ListBox_Links, H - HeightPoints(TextBox_Info) - HeightPoints(ProgressBar1) -
                                        HeightPoints(CommandButton_Help) - 24);
    SetTopPoints(CommandButton_Help, H - HeightPoints(CommandButton_Help) - 6);
    SetTopPoints(CommandButton_OK, TopPoints(CommandButton_Help));
    SetTopPoints(CommandButton_ViewInBrowser, TopPoints(CommandButton_Help));
    SetLeftPoints(CommandButton_OK, W - WidthPoints(CommandButton_OK) - 6);
    SetLeftPoints(CommandButton_ViewInBrowser,
                  leftPoints(CommandButton_OK) - WidthPoints(CommandButton_ViewInBrowser) - 12);
    SetLeftPoints(WebBrowser1, leftPoints(CommandButton_Back));
    SetTopPoints(WebBrowser1, TopPoints(CommandButton_Back) + HeightPoints(CommandButton_Back) + 6);
    setWidthIfValid(WebBrowser1, W - WidthPoints(ListBox_Links) - 18);
    setHeightIfValid(WebBrowser1, TopPoints(CommandButton_Help) - TopPoints(CommandButton_Back) -
                                      HeightPoints(CommandButton_Back) - 12);
}
