/*
 * Builds the hidden form whose widgets the band moves onto its toolbar: a logo label and button, a
 * read-only ">" field, two language lists, an editable search list, the toolbar images and a menu
 * bar. Init, called on each site, loads the languages from the General settings and empties the
 * search field, and each change to a language list writes the choice back. The application's focus
 * changes are watched to record whether the search field holds the focus, which HasFocus reports
 * to the band. Clicks on the logo, the button or the Home item open the home page in the browser.
 */
#include "Add-ins/IE/frmToolbar.h"

#include "Add-ins/Word/AddinPictures.h"
#include "Add-ins/Word/AddinTexts.h"
#include "common/Language.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

namespace {

const QString General = QStringLiteral("General");

// Returns the widget, so creating and naming it fit in one expression.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The picture of the maker's button: its logo on a light banner, 82 x 16.
QPixmap morvcomButtonPicture() {
    QImage image(82, 16, QImage::Format_ARGB32_Premultiplied);
    // The banner colour shows through any transparent parts of the logo.
    image.fill(QColor(0xEE, 0xF3, 0xFA));
    QPainter painter(&image);
    painter.drawImage(QRect(0, 0, 82, 16),
                      AddinPictures::Logo().scaled(82, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return QPixmap::fromImage(image);
}

void fillLanguages(QComboBox* combo, const char* setting) {
    // Blocks the list's signals, so filling and selecting do not fire currentIndexChanged, which
    // would save the choice back through Combo_SourceLang_Click or Combo_TargetLang_Click.
    const QSignalBlocker quiet(combo);
    Language::FillLanguageList(combo, 0);
    // The stored LCID, or 0 when the setting is missing; the list selects the index that
    // SelectListLanguageByLCID returns for it.
    const qint32 lcid =
        Variables::GetSetting(Variables::SettingInteger, General, QLatin1String(setting), QStringLiteral("0"))
            .toInt();
    combo->setCurrentIndex(Language::SelectListLanguageByLCID(0, lcid, combo));
}

void saveLanguage(QComboBox* combo, const char* setting) {
    // Writes the LCID of the list's current choice under General and passes the write's result to
    // SettingsWrites::Note.
    SettingsWrites::Note(Variables::SaveSetting(General, QLatin1String(setting),
                                                QString::number(Language::GetListLanguageLCID(0, combo))));
}

} // namespace

frmToolbar::frmToolbar() {
    setObjectName(QStringLiteral("frmToolbar"));
    setWindowTitle(QStringLiteral("Form1"));
    setAccessibleDescription(QStringLiteral("Provides the Toolbar"));
    setFont(QFont(QStringLiteral("Tahoma")));

    Picture_Morvcom = named(new QLabel(this), "Picture_Morvcom");
    Picture_Morvcom->setPixmap(QPixmap::fromImage(AddinPictures::Logo()));
    Picture_Morvcom->setFixedHeight(19);
    Picture_Morvcom->setCursor(Qt::PointingHandCursor);
    Picture_Morvcom->setToolTip(AddinTexts::HomePage());
    Picture_Morvcom->installEventFilter(this);
    Command_Morvcom = named(new QPushButton(this), "Command_Morvcom");
    Command_Morvcom->setIcon(morvcomButtonPicture());
    Command_Morvcom->setIconSize(QSize(82, 16));
    Text_gt = named(new QLineEdit(QStringLiteral(">"), this), "Text_gt");
    Text_gt->setFont(QFont(QStringLiteral("Tahoma")));
    Text_gt->setAlignment(Qt::AlignCenter);
    Text_gt->setReadOnly(true);
    Text_gt->setFrame(false);
    Combo_SourceLang = named(new QComboBox(this), "Combo_SourceLang");
    Combo_TargetLang = named(new QComboBox(this), "Combo_TargetLang");
    cboSearch = named(new QComboBox(this), "cboSearch");
    cboSearch->setEditable(true);
    // With NoInsert, pressing Enter adds nothing to the list; SearchFromToolbar adds each term it
    // sends itself.
    cboSearch->setInsertPolicy(QComboBox::NoInsert);
    // Init removes these items from the search list with clear().
    for (QComboBox* combo : {Combo_SourceLang.data(), Combo_TargetLang.data(), cboSearch.data()})
        combo->addItems({QStringLiteral("Combo1"), QStringLiteral("Combo2"), QStringLiteral("Combo3")});
    cboSearch->setEditText(QStringLiteral("Type your search string here"));

    // AddToolbarIcons reads the images by these keys, so the texts must match there.
    ToolbarImages.insert(QStringLiteral("Treva.NET"), AddinPictures::ProductIcon());
    ToolbarImages.insert(QStringLiteral("Search"), AddinPictures::SearchIcon());
    ToolbarImages.insert(QStringLiteral("Help"), AddinPictures::HelpIcon());

    MenuBar = named(new QMenuBar(this), "MenuBar");
    // The band opens these menus by looking up each title among the menu bar's items, so two
    // top-level menus with the same title would resolve to the first.
    mnuMorv = named(MenuBar->addMenu(QStringLiteral("Morvane")), "mnuMorv");
    mnuHome = mnuMorv->addAction(QStringLiteral("Home"));
    mnuHome->setObjectName(QStringLiteral("mnuHome"));
    mnuMyProfile = mnuMorv->addAction(QStringLiteral("My profile"));
    mnuMyProfile->setObjectName(QStringLiteral("mnuMyProfile"));
    mnuFile = named(MenuBar->addMenu(QStringLiteral("File")), "mnuFile");
    mnuAbout = mnuFile->addAction(QStringLiteral("&About Treva.NET Bar"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuSearch = named(MenuBar->addMenu(QStringLiteral("Search")), "mnuSearch");
    QAction* site = mnuSearch->addAction(QStringLiteral("Site"));
    site->setObjectName(QStringLiteral("mnuSite"));
    // mnuSite_Click reads the address pattern from the Tag property.
    site->setProperty("Tag", QString());
    mnuSite.append(site);

    connect(Command_Morvcom, &QPushButton::clicked, this, &frmToolbar::Command_Morvcom_Click);
    connect(mnuHome, &QAction::triggered, this, &frmToolbar::mnuHome_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmToolbar::mnuAbout_Click);
    // Each site action is connected with its own index, which mnuSite_Click uses to find its Tag.
    for (int index = 0; index < mnuSite.size(); ++index)
        connect(mnuSite[index], &QAction::triggered, this, [this, index] { mnuSite_Click(index); });
    connect(Combo_SourceLang, &QComboBox::currentIndexChanged, this, &frmToolbar::Combo_SourceLang_Click);
    connect(Combo_TargetLang, &QComboBox::currentIndexChanged, this, &frmToolbar::Combo_TargetLang_Click);
    // The connection is application-wide, so the destructor removes it.
    connect(qApp, &QApplication::focusChanged, this, &frmToolbar::onFocusChanged);
    ListChoice::KeepComboChoices(this);
}

// The focus leaves the band's lists as QWidget deletes them, after the band is gone: it is no
// longer told.
frmToolbar::~frmToolbar() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Called on each non-null site: keeps the browser, resets the menu language, and reloads the
// language table and both lists.
void frmToolbar::Init(Band::IWebBrowserApp* IE, Com::IUnknown* Toolbar) {
    m_oBrowser = Com::Ptr<Band::IWebBrowserApp>(IE);
    m_oToolbar = Toolbar;
    TextElements::SetCurrentMenuLanguage(0);
    Unicode::DetermineSavingMode(true);
    Language::FillLanguageTable(0, 0, false);
    if (Combo_SourceLang)
        fillLanguages(Combo_SourceLang, "SourceLang");
    if (Combo_TargetLang)
        fillLanguages(Combo_TargetLang, "TargetLang");
    if (cboSearch) {
        // clear() removes earlier terms, and the edit text is emptied as well.
        cboSearch->clear();
        cboSearch->setEditText(QString());
    }
}

bool frmToolbar::HasFocus() const {
    // True only while onFocusChanged has recorded the search list as holding the focus.
    return m_oActiveControl && m_oActiveControl == cboSearch;
}

void frmToolbar::SetSearchField(quint32 hwnd) {
    m_hWndSearchField = hwnd;
}

void frmToolbar::GoToMorvcom() {
    if (m_oBrowser)
        m_oBrowser->Navigate(AddinTexts::HomePage());
}

void frmToolbar::cboSearch_GotFocus() {
    m_oActiveControl = cboSearch;
}

void frmToolbar::cboSearch_LostFocus() {
    m_oActiveControl = nullptr;
}

void frmToolbar::Combo_SourceLang_Click() {
    saveLanguage(Combo_SourceLang, "SourceLang");
}

void frmToolbar::Combo_TargetLang_Click() {
    saveLanguage(Combo_TargetLang, "TargetLang");
}

void frmToolbar::Command_Morvcom_Click() {
    GoToMorvcom();
}

void frmToolbar::Picture_Morvcom_Click() {
    GoToMorvcom();
}

void frmToolbar::mnuHome_Click() {
    GoToMorvcom();
}

void frmToolbar::mnuAbout_Click() {
    MessageBoxUnicode::MsgBoxW(QStringLiteral("Treva.NET Bar, made by ") + AddinTexts::AuthorCredit(),
                               MessageBoxUnicode::OKOnly, QString());
}

void frmToolbar::mnuSite_Click(int index) {
    // Does nothing for an index outside mnuSite or when there is no browser.
    if (index < 0 || index >= mnuSite.size() || !m_oBrowser)
        return;
    // The search text goes into the address as data, never as part of its syntax.
    const QString search =
        cboSearch ? QString::fromLatin1(QUrl::toPercentEncoding(cboSearch->currentText())) : QString();
    QString address = mnuSite[index]->property("Tag").toString();
    // Every "<searchstring>" in the pattern is replaced, and a pattern without one is navigated to
    // unchanged.
    address.replace(QStringLiteral("<searchstring>"), search);
    m_oBrowser->Navigate(address);
}

bool frmToolbar::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the picture is being destroyed it is no longer a label, and the
    // guarded pointer may not be read as one.
    if (event->type() == QEvent::MouseButtonRelease && watched == Picture_Morvcom) {
        Picture_Morvcom_Click();
        // Consumes the release, so the label does nothing further with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmToolbar::onFocusChanged(QWidget* old, QWidget* now) {
    if (!cboSearch)
        return;
    // Counts the list and its children, such as the line edit of the editable list, as inside, so
    // moving between them reports nothing.
    const auto inSearch = [this](const QWidget* widget) {
        return widget && (widget == cboSearch || cboSearch->isAncestorOf(widget));
    };
    // Only crossings of the boundary are reported: entering calls cboSearch_GotFocus and leaving
    // calls cboSearch_LostFocus.
    if (inSearch(now) && !inSearch(old))
        cboSearch_GotFocus();
    else if (inSearch(old) && !inSearch(now))
        cboSearch_LostFocus();
}

// Compares caption exactly with the text of each top-level menu bar item and returns the first
// match's menu, or null when nothing matches or the form is null.
QMenu* FindSubMenu(frmToolbar* form, const QString& caption) {
    if (!form)
        return nullptr;
    for (QAction* item : form->MenuBar->actions())
        if (item->text() == caption)
            return item->menu();
    return nullptr;
}
