/*
 * Implements the browser band, a COM object that gets a site from the browser. From that site it
 * finds the browser, builds a frmToolbar form and moves the form's logo, language lists, ">" field
 * and search field onto a ToolbarWindow that has three image buttons. SetSite builds the form
 * before the toolbar, and CreateToolbar hooks the form's window so that WindowProc receives its
 * command and notify messages. CloseDW or the destructor unhooks those messages and deletes the
 * toolbar. Keys from the browser pass through TranslateAcceleratorIO, the fields' focus changes go
 * back to the browser through the input site, and both buttons and keys end in MainCommands or the
 * form.
 */
#include "Add-ins/IE/CToolbar.h"

#include "Add-ins/IE/Identity.h"
#include "Add-ins/IE/MainCommands.h"
#include "Add-ins/IE/frmToolbar.h"
#include "platform/WindowMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

using Com::E_FAIL;
using Com::E_NOTIMPL;
using Com::HRESULT;
using Com::S_OK;

// Styles of the toolbar window: transparent, list, text right of the image, flat, tool
// tips, no divider, no automatic resize; a child window.
constexpr quint32 ToolbarStyle = 0x9944 | 0x40000000;
constexpr quint32 ExtendedDrawDropDownArrows = 1;
constexpr qint32 ToolbarDropDown = -710;

// Control ids of the fields moved into the toolbar.
constexpr quint16 SearchFieldId = 101;
constexpr quint16 SourceLangId = 102;
constexpr quint16 TargetLangId = 103;
constexpr quint16 GreaterId = 104;
// Caps each field at 22 pixels, the same height GetBandInfo gives the band.
constexpr int MaximumFieldHeight = 22;

// Reparents a field onto the toolbar, so the field is deleted with the toolbar, and sizes it to
// its preferred height capped at 22: a hint of 26 gives 22, while a hint of 19 stays 19. A null
// field is skipped.
void place(QWidget* field, QWidget* toolbar, int left, int top, int width) {
    if (!field)
        return;
    field->setParent(toolbar);
    field->setGeometry(left, top, width, std::min(field->sizeHint().height(), MaximumFieldHeight));
    field->show();
}

} // namespace

CToolbar::CToolbar() {
    // Paired with UnlockModule in the destructor, so the lock lasts for the object's whole life.
    Com::LockModule();
}

// The destructor is private, so only Release deletes the object, once its count reaches zero.
CToolbar::~CToolbar() {
    // A band detaches from its hidden window before it goes.
    if (m_toolbar || m_attached)
        DestroyToolbar();
    Com::UnlockModule();
}

// Hands out the requested interface and adds one reference. IUnknown goes through the IDeskBand
// base, the same pointer the class factory returns, so every query for IUnknown on a band gives
// one identity. An unknown id writes null and returns E_NOINTERFACE.
HRESULT CToolbar::QueryInterface(const QUuid& iid, void** object) {
    if (!object)
        return Com::E_POINTER;
    void* found = nullptr;
    if (iid == Com::IUnknown::Iid || iid == Band::IDeskBand::Iid)
        found = static_cast<Band::IDeskBand*>(this);
    else if (iid == Band::IOleWindow::Iid)
        found = static_cast<Band::IOleWindow*>(this);
    else if (iid == Band::IInputObject::Iid)
        found = static_cast<Band::IInputObject*>(this);
    else if (iid == Band::IObjectWithSite::Iid)
        found = static_cast<Band::IObjectWithSite*>(this);
    else if (iid == Band::IOleControlSite::Iid)
        found = static_cast<Band::IOleControlSite*>(this);
    else if (iid == Band::IPersist::Iid)
        found = static_cast<Band::IPersist*>(this);
    else if (iid == Band::IPersistStream::Iid)
        found = static_cast<Band::IPersistStream*>(this);
    else if (iid == ICToolbar::Iid)
        found = static_cast<ICToolbar*>(this);
    else if (iid == ISubclass::Iid)
        found = static_cast<ISubclass*>(this);
    *object = found;
    if (!found)
        return Com::E_NOINTERFACE;
    AddRef();
    return S_OK;
}

quint32 CToolbar::AddRef() {
    return m_refs.add();
}

quint32 CToolbar::Release() {
    // The count is read once into left, because the members no longer exist after delete.
    const quint32 left = m_refs.release();
    if (left == 0)
        delete this;
    return left;
}

// ---- IDeskBand, IOleWindow ----

HRESULT CToolbar::GetWindow(QWidget** window) {
    // This is null before the first non-null SetSite and after the toolbar is destroyed, since
    // m_toolbar is a guarded pointer.
    if (window)
        *window = m_toolbar;
    return S_OK;
}

HRESULT CToolbar::ContextSensitiveHelp(bool) {
    return E_NOTIMPL;
}

HRESULT CToolbar::ShowDW(bool show) {
    // The toolbar is created hidden, so it appears only once the browser asks for it here.
    if (m_toolbar)
        m_toolbar->setVisible(show);
    return S_OK;
}

HRESULT CToolbar::CloseDW(quint32) {
    // Unhooks and deletes the toolbar; the form stays until the band itself is deleted.
    DestroyToolbar();
    return S_OK;
}

HRESULT CToolbar::ResizeBorderDW(const QRect*, Com::IUnknown*, bool) {
    return E_NOTIMPL;
}

HRESULT CToolbar::GetBandInfo(quint32, quint32, Band::DeskBandInfo* info) {
    // Fills only the fields whose bit is set in dwMask; the band is 200 by 22 at its minimum and
    // at its actual size.
    if (!info)
        return S_OK;
    if (info->dwMask & Band::DBIM_MINSIZE)
        info->ptMinSize = {200, 22};
    if (info->dwMask & Band::DBIM_MAXSIZE)
        info->ptMaxSize = {-1, -1};
    if (info->dwMask & Band::DBIM_INTEGRAL)
        info->ptIntegral = {1, 1};
    if (info->dwMask & Band::DBIM_ACTUAL)
        info->ptActual = {200, 22};
    if (info->dwMask & Band::DBIM_MODEFLAGS)
        info->dwModeFlags = 0;
    return S_OK;
}

// ---- IInputObject ----

HRESULT CToolbar::UIActivateIO(bool activate, const Band::Message*) {
    // Activation puts the focus in the search field. Deactivation tells the input site that the
    // band lost the focus, or does nothing when there is no input site.
    if (activate) {
        if (m_hWndSearch)
            m_hWndSearch->setFocus(Qt::OtherFocusReason);
        return S_OK;
    }
    return m_oInputSite ? m_oInputSite->OnFocusChangeIS(static_cast<Band::IDeskBand*>(this), false) : S_OK;
}

HRESULT CToolbar::HasFocusIO() {
    // Returns S_OK only while the form records the search field as its active control.
    return m_form && m_form->HasFocus() ? S_OK : E_FAIL;
}

// S_OK tells the browser that the band took the key, and E_FAIL leaves the key to the browser.
HRESULT CToolbar::TranslateAcceleratorIO(const Band::Message* message) {
    if (!message)
        return E_FAIL;
    const quintptr key = message->wParam;
    switch (message->msg) {
    case Band::WM_KEYDOWN:
        // Key 8 is forwarded to the search field as a character message, and keys 38, 40 and 46 as
        // key-down messages; any other key-down goes back to the browser.
        if (key == 8) {
            WindowMessages::SendKeyMessage(m_hWndSearch, Band::WM_CHAR, key);
            return S_OK;
        }
        if (key == 38 || key == 40 || key == 46) {
            WindowMessages::SendKeyMessage(m_hWndSearch, Band::WM_KEYDOWN, key);
            return S_OK;
        }
        return E_FAIL;
    case Band::WM_CHAR:
        // Character 13 runs the search and is not forwarded to the field.
        if (key == 13) {
            MainCommands::SearchFromToolbar(m_form.get());
            return S_OK;
        }
        return E_FAIL;
    case Band::WM_SYSKEYDOWN:
    case Band::WM_SYSCHAR:
        // Matched against upper-case letters only: H opens help, T the main program, M the home
        // page and S runs the search. Any other key returns E_FAIL.
        switch (key) {
        case 'H':
            MainCommands::ShowToolbarHelp();
            return S_OK;
        case 'T':
            MainCommands::ActivateMainProgram();
            return S_OK;
        case 'M':
            if (m_form)
                m_form->GoToMorvcom();
            return S_OK;
        case 'S':
            MainCommands::SearchFromToolbar(m_form.get());
            return S_OK;
        default:
            return E_FAIL;
        }
    default:
        return E_FAIL;
    }
}

// ---- IObjectWithSite ----

HRESULT CToolbar::SetSite(Com::IUnknown* site) {
    // Stored as given, even when null. m_oInputSite is null when the site lacks that interface,
    // and focus reports are then skipped.
    m_oSite = Com::Ptr<Com::IUnknown>(site);
    m_oInputSite = Com::Ptr<Band::IInputObjectSite>::Query(site);
    // A null site drops the browser but keeps the form and the toolbar.
    if (!site) {
        m_oIE.reset();
        return S_OK;
    }
    m_oIE = GetBrowserFromSite(site);
    // The form is built once but initialised on each non-null site, where Init refills the
    // language lists and empties the search field. The form must exist before CreateToolbar, which
    // takes its widgets.
    if (!m_form)
        m_form = std::make_unique<frmToolbar>();
    m_form->Init(m_oIE.get(), static_cast<Band::IDeskBand*>(this));
    // The browser gives a band its site once; a band whose toolbar exists keeps it.
    if (!m_toolbar)
        CreateToolbar();
    return S_OK;
}

HRESULT CToolbar::GetSite(const QUuid& interfaceId, void** site) {
    // The out pointer is cleared before the site is checked, so E_FAIL leaves null in it.
    if (!site)
        return Com::E_POINTER;
    *site = nullptr;
    if (!m_oSite)
        return E_FAIL;
    return m_oSite->QueryInterface(interfaceId, site);
}

Com::Ptr<Band::IWebBrowserApp> CToolbar::GetBrowserFromSite(Com::IUnknown* site) {
    // Returns null when the site offers no service provider, or when the lookup fails or returns
    // null.
    const auto services = Com::Ptr<Band::IServiceProvider>::Query(site);
    if (!services)
        return {};
    // The browser's service id and interface id are one id.
    const QUuid browser = Band::IWebBrowserApp::Iid;
    void* object = nullptr;
    if (Com::Failed(services->QueryService(browser, browser, &object)) || !object)
        return {};
    return Com::Ptr<Band::IWebBrowserApp>::Adopt(static_cast<Band::IWebBrowserApp*>(object));
}

// ---- IOleControlSite ----

HRESULT CToolbar::OnControlInfoChanged() {
    return E_NOTIMPL;
}

HRESULT CToolbar::LockInPlaceActive(bool) {
    return E_NOTIMPL;
}

HRESULT CToolbar::GetExtendedControl(void** control) {
    if (control)
        *control = nullptr;
    return E_NOTIMPL;
}

HRESULT CToolbar::TransformCoords(Band::Point*, Band::Point*, quint32) {
    return E_NOTIMPL;
}

HRESULT CToolbar::TranslateAccelerator(const Band::Message*, quint32) {
    return S_OK;
}

HRESULT CToolbar::IOleControlSite_OnFocus(bool) {
    return S_OK;
}

HRESULT CToolbar::ShowPropertyFrame() {
    return E_NOTIMPL;
}

// ---- IPersist, IPersistStream ----

HRESULT CToolbar::GetClassID(QUuid* classId) {
    // Looked up by ProgID on each call, so a class that is not registered gives
    // REGDB_E_CLASSNOTREG and writes the null id to classId.
    const QUuid registered = Com::ClassIdOfProgId(QLatin1String(ToolbarIdentity::ProgId));
    if (classId)
        *classId = registered;
    return registered.isNull() ? Com::REGDB_E_CLASSNOTREG : S_OK;
}

HRESULT CToolbar::IsDirty() {
    return E_NOTIMPL;
}

HRESULT CToolbar::Load(QIODevice*) {
    // Nothing is persisted: Load reads nothing and Save writes nothing, and both succeed.
    return S_OK;
}

HRESULT CToolbar::Save(QIODevice*, bool) {
    return S_OK;
}

HRESULT CToolbar::GetSizeMax(quint64* size) {
    if (size)
        *size = 0;
    return E_NOTIMPL;
}

// ---- The band's own interface, the hidden window's messages ----

HRESULT CToolbar::CToolbar_OnFocus(bool focused) {
    // Forwards a field's focus change to the browser's input site, naming the band by its
    // IDeskBand pointer, as UIActivateIO does.
    return m_oInputSite ? m_oInputSite->OnFocusChangeIS(static_cast<Band::IDeskBand*>(this), focused) : S_OK;
}

// Handles the form window's messages that CreateToolbar hooked. The switch compares the whole
// wParam, so commands 1 to 4 run only when its upper part is zero. The upper part, wParam / 65536,
// is then checked as a field notification: for wParam 3 * 65536 + 101 the switch matches nothing
// and code is 3. handled is set only for focus notifications and drop-downs.
qint32 CToolbar::WindowProc(quint32, quint32 msg, quintptr wParam, qintptr lParam, bool& handled) {
    if (msg == WindowMessages::WM_COMMAND) {
        switch (wParam) {
        case 1:
            if (m_form)
                m_form->GoToMorvcom();
            break;
        case 2:
            MainCommands::ActivateMainProgram();
            break;
        case 3:
            MainCommands::SearchFromToolbar(m_form.get());
            break;
        case 4:
            MainCommands::ShowToolbarHelp();
            break;
        default:
            break;
        }
        const quintptr code = wParam / 65536;
        if (code == Toolbar::ComboSetFocus || code == Toolbar::EditSetFocus) {
            CToolbar_OnFocus(true);
            handled = true;
        } else if (code == Toolbar::ComboKillFocus || code == Toolbar::EditKillFocus) {
            CToolbar_OnFocus(false);
            handled = true;
        }
    } else if (msg == WindowMessages::WM_NOTIFY) {
        // lParam carries the address of the notification record, and a null record is ignored.
        const auto* record = reinterpret_cast<const WindowMessages::NotifyRecord*>(lParam);
        if (record && record->code == ToolbarDropDown) {
            ShowButtonMenu(record->iItem);
            handled = true;
        }
    }
    return 0;
}

// ---- The toolbar window ----

void CToolbar::CreateToolbar() {
    // Needs m_form to be set, which SetSite does first.
    frmToolbar* form = m_form.get();
    // Kept so that DestroyToolbar unhooks the same window.
    m_hWndForm = WindowMessages::HandleOf(form);
    m_toolbar = new Toolbar::ToolbarWindow(form, form, ToolbarStyle);
    m_toolbar->setObjectName(QStringLiteral("TrevanetToolbar"));
    // Stays hidden until ShowDW(true).
    m_toolbar->hide();
    m_toolbar->SetButtonSize(QSize(16, 16));
    AddToolbarIcons();
    m_toolbar->SetExtendedStyle(ExtendedDrawDropDownArrows);
    AddToolbarButtons();

    m_hWndLogo = form->Picture_Morvcom;
    m_hWndSourceLang = form->Combo_SourceLang;
    m_hWndTargetLang = form->Combo_TargetLang;
    m_hWndSearch = form->cboSearch;
    // Left edge of the source-language list: past the logo's 99 pixels, 3 more, the width of
    // button 2 and 2 more. GetButtonWidth reads the toolbar, so the buttons must already be added.
    // If button 2 is 24 wide, 99 + 3 + 24 + 2 = 128, so ">" starts at 278, the target list at 291
    // and the search field at 446. The fields span 518 pixels from sourceLeft.
    const int sourceLeft = 99 + 3 + GetButtonWidth(2) + 2;
    place(m_hWndLogo, m_toolbar, 0, 1, 99);
    place(m_hWndSourceLang, m_toolbar, sourceLeft, 0, 150);
    place(form->Text_gt, m_toolbar, sourceLeft + 150, 0, 13);
    place(m_hWndTargetLang, m_toolbar, sourceLeft + 150 + 13, 0, 150);
    place(m_hWndSearch, m_toolbar, sourceLeft + 150 + 13 + 150 + 5, 0, 200);
    // Registers each field with the toolbar under its control id; only the ">" field is passed
    // true.
    m_toolbar->WatchField(m_hWndSearch, SearchFieldId, false);
    m_toolbar->WatchField(m_hWndSourceLang, SourceLangId, false);
    m_toolbar->WatchField(m_hWndTargetLang, TargetLangId, false);
    m_toolbar->WatchField(form->Text_gt, GreaterId, true);

    // m_attached is set only when both handlers are added, and DestroyToolbar removes them only
    // then.
    try {
        modSubclass::AddMessageHandler(this, m_hWndForm, WindowMessages::WM_COMMAND);
        modSubclass::AddMessageHandler(this, m_hWndForm, WindowMessages::WM_NOTIFY);
        m_attached = true;
    } catch (const SubclassError&) {
        // Without its messages the band's buttons do nothing; the rest still works.
    }
}

// The order of the list sets each image's position: Treva.NET, Search, Help.
void CToolbar::AddToolbarIcons() {
    QList<QImage> images;
    for (const char* key : {"Treva.NET", "Search", "Help"})
        images << m_form->ToolbarImages.value(QLatin1String(key));
    m_toolbar->SetImageList(images);
}

void CToolbar::AddToolbarButtons() {
    using Toolbar::ButtonDescriptor;
    // Kept in m_aButtons, which Buttons() returns, and then handed to the toolbar.
    m_aButtons = {
        ButtonDescriptor{102, 0, 0, Toolbar::StylesSeparator, 0, QString()},
        ButtonDescriptor{0, 2, Toolbar::StateEnabled, Toolbar::StyleAutoSize, 0, QString()},
        ButtonDescriptor{522, 0, 0, Toolbar::StylesSeparator, 0, QString()},
        ButtonDescriptor{1, 3, Toolbar::StateEnabled, Toolbar::StyleAutoSize, 0,
                         QStringLiteral(" &Search with Treva.NET")},
        ButtonDescriptor{2, 4, Toolbar::StateEnabled, Toolbar::StyleAutoSize, 0, QString()},
    };
    m_toolbar->AddButtons(m_aButtons);
}

int CToolbar::GetButtonWidth(qint32 commandId) const {
    // Returns 0 before the toolbar exists or after it is destroyed.
    return m_toolbar ? m_toolbar->GetRect(commandId).width() : 0;
}

// A second call does nothing, because m_attached is then false and both guarded pointers are null.
void CToolbar::DestroyToolbar() {
    if (m_attached) {
        modSubclass::RemoveMessageHandler(this, m_hWndForm, WindowMessages::WM_COMMAND);
        modSubclass::RemoveMessageHandler(this, m_hWndForm, WindowMessages::WM_NOTIFY);
        m_attached = false;
    }
    // The form watches the focus of its search field: it hears the field lose the focus while
    // the field is whole, not from the middle of its destruction, when it is no combo box.
    if (m_hWndSearch)
        m_hWndSearch->clearFocus();
    // delete on a null pointer does nothing, so a search field that is already gone is skipped.
    delete m_hWndSearch.data();
    // Deleting the toolbar also deletes the fields place() moved onto it, and the form's guarded
    // pointers to them then read null.
    delete m_toolbar.data();
}

void CToolbar::ShowButtonMenu(qint32 commandId) {
    if (!m_toolbar)
        return;
    QMenu* menu = nullptr;
    // Commands 1 to 3 map to the form's Morvane, File and Search menus, found in the menu bar by
    // title; command 2, for example, looks up "File". Any other id, or a title with no menu, only
    // releases the button.
    if (m_form && commandId >= 1 && commandId <= 3) {
        const QMenu* captions[] = {m_form->mnuMorv, m_form->mnuFile, m_form->mnuSearch};
        menu = FindSubMenu(m_form.get(), captions[commandId - 1]->title());
    }
    if (!menu) {
        m_toolbar->PressButton(commandId, false);
        return;
    }
    const QRect button = m_toolbar->GetRect(commandId);
    // The button is held pressed while the menu runs.
    m_toolbar->PressButton(commandId, true);
    menu->exec(m_toolbar->mapToGlobal(button.bottomLeft()));
    // exec runs a nested event loop, during which the band may be closed and the toolbar deleted,
    // so the guarded pointer is checked again.
    if (m_toolbar)
        m_toolbar->PressButton(commandId, false);
}
