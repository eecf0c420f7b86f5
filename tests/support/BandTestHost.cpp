/*
 * Loads the class factory of a desk band and opens windows that each create one band, hand it a
 * site and embed its widget above a read-only address line. The factory comes from the function
 * passed in, or else from the library the registry names for a toolbar class id. The site records
 * focus reports on its window and answers a browser query with a new browser object whose Navigate
 * records and shows the address. Site and browser delete themselves when their count reaches zero
 * and reach the window only through a QPointer. An application-wide filter offers key presses in
 * the band's widgets to the band first.
 */
#include "tests/support/BandTestHost.h"

#include "platform/Registry.h"
#include "platform/VirtualKeys.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <dlfcn.h>

// The browser object of one window: it only navigates, which the window shows.
class BandTestBrowser final : public Band::IWebBrowserApp {
public:
    explicit BandTestBrowser(BrowserTestWindow* window) : m_window(window) {}

    Com::HRESULT QueryInterface(const QUuid& iid, void** object) override {
        // Only IUnknown and IWebBrowserApp are answered; any other id nulls the out pointer and
        // fails.
        if (iid != Com::IUnknown::Iid && iid != Band::IWebBrowserApp::Iid) {
            *object = nullptr;
            return Com::E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<Band::IWebBrowserApp*>(this);
        return Com::S_OK;
    }
    quint32 AddRef() override { return m_refs.add(); }
    quint32 Release() override {
        const quint32 left = m_refs.release();
        if (left == 0)
            delete this;
        return left;
    }
    Com::HRESULT Navigate(const QString& url) override {
        // Once the window is destroyed the QPointer reads null, so a browser the band still holds
        // fails instead of touching freed widgets.
        if (!m_window)
            return Com::E_FAIL;
        m_window->Navigations << url;
        m_window->AddressLine->setText(url);
        return Com::S_OK;
    }

private:
    ~BandTestBrowser() = default;
    Com::RefCount m_refs;
    QPointer<BrowserTestWindow> m_window;
};

// The site of one window's band.
class BandTestSite final : public Band::IInputObjectSite, public Band::IServiceProvider {
public:
    BandTestSite(BrowserTestWindow* window, BrowserTestWindow::SiteKind kind)
        : m_window(window), m_kind(kind) {}

    Com::HRESULT QueryInterface(const QUuid& iid, void** object) override {
        void* found = nullptr;
        // IUnknown is answered through the IInputObjectSite base, the same pointer Site() returns;
        // each SiteKind other than the full one withholds one interface.
        if (iid == Com::IUnknown::Iid)
            found = static_cast<Band::IInputObjectSite*>(this);
        else if (iid == Band::IInputObjectSite::Iid && m_kind != BrowserTestWindow::SiteWithoutInputSite)
            found = static_cast<Band::IInputObjectSite*>(this);
        else if (iid == Band::IServiceProvider::Iid && m_kind != BrowserTestWindow::SiteWithoutServices)
            found = static_cast<Band::IServiceProvider*>(this);
        *object = found;
        if (!found)
            return Com::E_NOINTERFACE;
        AddRef();
        return Com::S_OK;
    }
    quint32 AddRef() override { return m_refs.add(); }
    quint32 Release() override {
        const quint32 left = m_refs.release();
        if (left == 0)
            delete this;
        return left;
    }
    Com::HRESULT OnFocusChangeIS(Com::IUnknown* band, bool focused) override {
        if (m_window) {
            m_window->FocusReports << focused;
            m_window->FocusReporters << band;
        }
        return Com::S_OK;
    }
    Com::HRESULT QueryService(const QUuid& service, const QUuid& iid, void** object) override {
        *object = nullptr;
        if (service != Band::IWebBrowserApp::Iid)
            return Com::E_NOINTERFACE;
        // The Release after QueryInterface balances the reference the browser is created with, so
        // the caller's reference is the only one left; if the query failed, the browser is freed
        // here.
        auto* browser = new BandTestBrowser(m_window);
        const Com::HRESULT result = browser->QueryInterface(iid, object);
        browser->Release();
        return result;
    }

    // Called from the window's destructor, where the QPointer still points at the window until
    // QObject's own destructor runs; a band that kept the site then records nothing.
    void Forget() { m_window = nullptr; }

private:
    ~BandTestSite() = default;
    Com::RefCount m_refs{};
    QPointer<BrowserTestWindow> m_window;
    BrowserTestWindow::SiteKind m_kind;
};

BrowserTestWindow::BrowserTestWindow(Com::IUnknown* band, SiteKind siteKind) {
    setObjectName(QStringLiteral("BrowserWindow"));
    setWindowTitle(QStringLiteral("Browser stand-in"));
    DeskBand = Com::Ptr<Band::IDeskBand>::Query(band);
    InputObject = Com::Ptr<Band::IInputObject>::Query(band);
    ObjectWithSite = Com::Ptr<Band::IObjectWithSite>::Query(band);
    // The window owns one reference to the site, released in its destructor.
    m_site = new BandTestSite(this, siteKind);

    AddressLine = new QLineEdit(this);
    AddressLine->setObjectName(QStringLiteral("AddressLine"));
    AddressLine->setReadOnly(true);
    auto* page = new QLabel(QStringLiteral("The page of this window."), this);
    page->setAlignment(Qt::AlignCenter);
    page->setMinimumHeight(120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    if (ObjectWithSite)
        ObjectWithSite->SetSite(static_cast<Band::IInputObjectSite*>(m_site));
    if (DeskBand) {
        Band::DeskBandInfo info;
        info.dwMask = Band::DBIM_MINSIZE | Band::DBIM_ACTUAL;
        DeskBand->GetBandInfo(0, 0, &info);
        QWidget* window = nullptr;
        DeskBand->GetWindow(&window);
        BandWindow = window;
        if (window) {
            // As a child placed in the layout above the address line, the band's widget is deleted
            // with this window.
            window->setParent(this);
            window->setMinimumSize(info.ptMinSize.x, info.ptMinSize.y);
            layout->addWidget(window);
        }
        DeskBand->ShowDW(true);
    }
    layout->addWidget(AddressLine);
    layout->addWidget(page, 1);
    // Installed on the application, the filter sees key presses of every widget, including those
    // inside the band's widget.
    qApp->installEventFilter(this);
}

BrowserTestWindow::~BrowserTestWindow() {
    // The band is closed and loses its site while the window can still record its reports; only
    // then does the site forget the window.
    CloseBand();
    m_site->Forget();
    m_site->Release();
}

Com::IUnknown* BrowserTestWindow::Site() const {
    return static_cast<Band::IInputObjectSite*>(m_site);
}

void BrowserTestWindow::CloseBand() {
    if (DeskBand)
        DeskBand->CloseDW(0);
    if (ObjectWithSite)
        ObjectWithSite->SetSite(nullptr);
    // All three pointers are reset, so a second call, as the destructor makes after a test's own,
    // does nothing.
    DeskBand.reset();
    InputObject.reset();
    ObjectWithSite.reset();
}

bool BrowserTestWindow::eventFilter(QObject* watched, QEvent* event) {
    // Keys the band itself sends to its fields go to them directly, as window messages do.
    if (event->type() != QEvent::KeyPress || !RouteKeys || !InputObject || !BandWindow || m_offering)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // The filter sees one press for each object it is delivered to; only the delivery to the focus
    // widget inside the band is offered.
    if (watched != focus || !focus || !(focus == BandWindow || BandWindow->isAncestorOf(focus)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QScopedValueRollback offering(m_offering, true);
    const bool alt = key->modifiers() & Qt::AltModifier;
    // A press with a virtual-key code is offered first as WM_KEYDOWN, or WM_SYSKEYDOWN with Alt;
    // S_OK from the band consumes it.
    const int code = VirtualKeys::KeyCode(*key);
    if (code != 0) {
        const Band::Message down{alt ? Band::WM_SYSKEYDOWN : Band::WM_KEYDOWN, quintptr(code), 0};
        if (InputObject->TranslateAcceleratorIO(&down) == Com::S_OK)
            return true;
    }
    // Codes 8 and 13 go on as themselves, any other press as the first UTF-16 unit of its text;
    // Shift+A gives 65 as WM_CHAR.
    const quintptr character = code == 8 || code == 13 ? quintptr(code)
                               : key->text().isEmpty() ? 0
                                                       : quintptr(key->text().at(0).unicode());
    if (character != 0) {
        const Band::Message typed{alt ? Band::WM_SYSCHAR : Band::WM_CHAR, character, 0};
        if (InputObject->TranslateAcceleratorIO(&typed) == Com::S_OK)
            return true;
    }
    return false;
}

BandTestHost::BandTestHost(Com::DllGetClassObjectFunction classObjects) {
    const auto toolbars = Registry::Key::Open(Registry::Root::LocalMachine, QLatin1String(Band::ToolbarKey));
    const QStringList classIds = toolbars ? toolbars->ValueNames() : QStringList();
    for (const QString& classId : classIds) {
        // A function passed in serves every class id; otherwise each id's library is named by the
        // default value of its InprocServer32 key.
        Com::DllGetClassObjectFunction getClassObject = classObjects;
        if (!getClassObject) {
            const auto server =
                Registry::Key::Open(Registry::Root::ClassesRoot,
                                    QStringLiteral("CLSID\\") + classId + QStringLiteral("\\InprocServer32"));
            const auto file = server ? server->Query(QString()) : std::nullopt;
            if (!file) {
                m_errors << classId + QStringLiteral(": not registered");
                continue;
            }
            // Only the handle of the last library opened is kept, for CanUnloadNow.
            m_library = dlopen(QFile::encodeName(file->text).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!m_library) {
                m_errors << classId + QStringLiteral(": ") + QString::fromLocal8Bit(dlerror());
                continue;
            }
            getClassObject = reinterpret_cast<Com::DllGetClassObjectFunction>(
                dlsym(m_library, Com::DllGetClassObjectName));
            if (!getClassObject) {
                m_errors << classId + QStringLiteral(": no DllGetClassObject");
                continue;
            }
        }
        const QUuid clsid = QUuid::fromString(classId);
        void* factory = nullptr;
        // Each failing id adds one line to m_errors and the next id is tried; the loop stops at
        // the first factory obtained.
        if (Com::Failed(getClassObject(&clsid, &Com::IClassFactory::Iid, &factory))) {
            m_errors << classId + QStringLiteral(": no class factory");
            continue;
        }
        m_factory = Com::Ptr<Com::IClassFactory>::Adopt(static_cast<Com::IClassFactory*>(factory));
        break;
    }
}

BandTestHost::~BandTestHost() {
    // A window already deleted elsewhere reads null through its QPointer, and deleting null does
    // nothing.
    for (const QPointer<BrowserTestWindow>& window : std::as_const(m_windows))
        delete window.data();
    m_factory.reset();
    // The library stays loaded: a library of Qt widgets is not unloaded under a running application.
}

BrowserTestWindow* BandTestHost::OpenWindow(BrowserTestWindow::SiteKind siteKind) {
    if (!m_factory)
        return nullptr;
    void* band = nullptr;
    if (Com::Failed(m_factory->CreateInstance(nullptr, Band::IDeskBand::Iid, &band)))
        return nullptr;
    auto* window = new BrowserTestWindow(static_cast<Band::IDeskBand*>(band), siteKind);
    // The reference from CreateInstance is dropped once the window holds the band through its own
    // pointers.
    static_cast<Band::IDeskBand*>(band)->Release();
    m_windows << window;
    return window;
}

Com::HRESULT BandTestHost::CanUnloadNow() const {
    // When a function was passed in, no library was opened here, so there is nothing to ask and
    // E_FAIL is returned.
    if (!m_library)
        return Com::E_FAIL;
    const auto canUnload =
        reinterpret_cast<Com::DllCanUnloadNowFunction>(dlsym(m_library, Com::DllCanUnloadNowName));
    return canUnload ? canUnload() : Com::E_FAIL;
}
