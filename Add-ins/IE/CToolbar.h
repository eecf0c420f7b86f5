#pragma once

#include "Add-ins/IE/modSubclass.h"
#include "platform/BandHost.h"
#include "platform/ToolbarWindow.h"

#include <QList>
#include <QPointer>

#include <memory>

class frmToolbar;
class QWidget;

// The band's own interface: the toolbar's fields report their focus through it.
class ICToolbar : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0xC4C59F16, 0xD43A, 0x4F5C, 0xAA, 0xEF, 0xFA, 0xD2, 0xC2, 0x09, 0x07, 0xD4};
    virtual Com::HRESULT OnFocus(bool focused) = 0;

protected:
    ~ICToolbar() = default;
};

namespace CToolbarParts {

// The two OnFocus methods (of the band's interface and of IOleControlSite) do different
// things; each is forwarded to a name of its own.
class ToolbarInterface : public ICToolbar {
public:
    Com::HRESULT OnFocus(bool focused) final { return CToolbar_OnFocus(focused); }
    virtual Com::HRESULT CToolbar_OnFocus(bool focused) = 0;

protected:
    ~ToolbarInterface() = default;
};

class ControlSiteInterface : public Band::IOleControlSite {
public:
    Com::HRESULT OnFocus(bool gotFocus) final { return IOleControlSite_OnFocus(gotFocus); }
    virtual Com::HRESULT IOleControlSite_OnFocus(bool gotFocus) = 0;

protected:
    ~ControlSiteInterface() = default;
};

} // namespace CToolbarParts

// The browser toolbar band: one per browser window. It builds its toolbar when it gets
// its site, routes keys and focus between the browser and its fields, and runs the
// commands of the toolbar's buttons.
class CToolbar final : public Band::IDeskBand,
                       public Band::IOleWindow,
                       public Band::IInputObject,
                       public Band::IObjectWithSite,
                       public CToolbarParts::ControlSiteInterface,
                       public Band::IPersist,
                       public Band::IPersistStream,
                       public CToolbarParts::ToolbarInterface,
                       public ISubclass {
public:
    CToolbar();

    // IUnknown
    Com::HRESULT QueryInterface(const QUuid& interfaceId, void** object) override;
    quint32 AddRef() override;
    quint32 Release() override;

    // IDeskBand and IOleWindow
    Com::HRESULT GetWindow(QWidget** window) override;
    Com::HRESULT ContextSensitiveHelp(bool enterMode) override;
    Com::HRESULT ShowDW(bool show) override;
    Com::HRESULT CloseDW(quint32 reserved) override;
    Com::HRESULT ResizeBorderDW(const QRect* border, Com::IUnknown* site, bool reserved) override;
    Com::HRESULT GetBandInfo(quint32 bandId, quint32 viewMode, Band::DeskBandInfo* info) override;

    // IInputObject
    Com::HRESULT UIActivateIO(bool activate, const Band::Message* message) override;
    Com::HRESULT HasFocusIO() override;
    Com::HRESULT TranslateAcceleratorIO(const Band::Message* message) override;

    // IObjectWithSite
    Com::HRESULT SetSite(Com::IUnknown* site) override;
    Com::HRESULT GetSite(const QUuid& interfaceId, void** site) override;

    // IOleControlSite
    Com::HRESULT OnControlInfoChanged() override;
    Com::HRESULT LockInPlaceActive(bool lock) override;
    Com::HRESULT GetExtendedControl(void** control) override;
    Com::HRESULT TransformCoords(Band::Point* himetric, Band::Point* container, quint32 flags) override;
    Com::HRESULT TranslateAccelerator(const Band::Message* message, quint32 modifiers) override;
    Com::HRESULT IOleControlSite_OnFocus(bool gotFocus) override;
    Com::HRESULT ShowPropertyFrame() override;

    // IPersist and IPersistStream
    Com::HRESULT GetClassID(QUuid* classId) override;
    Com::HRESULT IsDirty() override;
    Com::HRESULT Load(QIODevice* stream) override;
    Com::HRESULT Save(QIODevice* stream, bool clearDirty) override;
    Com::HRESULT GetSizeMax(quint64* size) override;

    // The band's own interface
    Com::HRESULT CToolbar_OnFocus(bool focused) override;

    // The hidden window's messages
    qint32 WindowProc(quint32 hwnd, quint32 msg, quintptr wParam, qintptr lParam, bool& handled) override;

    // The browser of the band's site, found by its service; null when the site has none.
    static Com::Ptr<Band::IWebBrowserApp> GetBrowserFromSite(Com::IUnknown* site);

    // What the band built, for those that look at it.
    frmToolbar* Form() const { return m_form.get(); }
    Toolbar::ToolbarWindow* ToolbarWindow() const { return m_toolbar; }
    QList<Toolbar::ButtonDescriptor> Buttons() const { return m_aButtons; }
    int GetButtonWidth(qint32 commandId) const;
    void ShowButtonMenu(qint32 commandId);

private:
    ~CToolbar();

    void CreateToolbar();
    void AddToolbarIcons();
    void AddToolbarButtons();
    void DestroyToolbar();

    Com::RefCount m_refs;
    Com::Ptr<Com::IUnknown> m_oSite;
    Com::Ptr<Band::IInputObjectSite> m_oInputSite;
    Com::Ptr<Band::IWebBrowserApp> m_oIE;
    std::unique_ptr<frmToolbar> m_form;
    quint32 m_hWndForm = 0;
    QPointer<Toolbar::ToolbarWindow> m_toolbar;
    QPointer<QWidget> m_hWndSearch;
    QPointer<QWidget> m_hWndSourceLang;
    QPointer<QWidget> m_hWndTargetLang;
    QPointer<QWidget> m_hWndLogo;
    QList<Toolbar::ButtonDescriptor> m_aButtons;
    bool m_attached = false;
};
