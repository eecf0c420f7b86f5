#pragma once

#include "platform/ComServer.h"

#include <QString>
#include <QtGlobal>

class QIODevice;
class QRect;
class QWidget;

// The browser's hosting of a toolbar band, as the Treva.NET toolbar sees it: the
// interfaces the band answers and those of the site the browser gives it.
//
// How a band is loaded: the browser lists the class ids of its toolbars as the value
// names of the local machine's "SOFTWARE\Microsoft\Internet Explorer\Toolbar"; for
// each it takes the library (HKEY_CLASSES_ROOT\CLSID\{id}\InprocServer32), loads it,
// gets the band from its class factory, gives it a site (IObjectWithSite::SetSite),
// asks for its window and shows it. Each browser window has its own band.
namespace Band {

using Com::HRESULT;

// A keyboard or window message: the message number and its two parameters.
struct Message {
    quint32 msg = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
};

constexpr quint32 WM_KEYDOWN = 256;
constexpr quint32 WM_CHAR = 258;
constexpr quint32 WM_SYSKEYDOWN = 260;
constexpr quint32 WM_SYSCHAR = 261;

struct Point {
    qint32 x = 0;
    qint32 y = 0;
};

// Parts of DeskBandInfo that dwMask asks for.
enum BandInfoMask : quint32 {
    DBIM_MINSIZE = 0x1,
    DBIM_MAXSIZE = 0x2,
    DBIM_INTEGRAL = 0x4,
    DBIM_ACTUAL = 0x8,
    DBIM_TITLE = 0x10,
    DBIM_MODEFLAGS = 0x20,
    DBIM_BKCOLOR = 0x40,
};

struct DeskBandInfo {
    quint32 dwMask = 0;
    Point ptMinSize;
    Point ptMaxSize;
    Point ptIntegral;
    Point ptActual;
    QString wszTitle;
    quint32 dwModeFlags = 0;
    quint32 crBkgnd = 0;
};

// ---- What the band answers ----

class IOleWindow : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0xB2756FAD, 0xD464, 0x4CB7, 0xB4, 0xB4, 0x32, 0x33, 0x1C, 0x86, 0x2E, 0xA2};
    virtual HRESULT GetWindow(QWidget** window) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;

protected:
    ~IOleWindow() = default;
};

class IDeskBand : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x9BE262E3, 0xB97A, 0x4AD2, 0xBB, 0xEE, 0x57, 0x97, 0xCB, 0x33, 0x7F, 0x49};
    virtual HRESULT GetWindow(QWidget** window) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;
    virtual HRESULT ShowDW(bool show) = 0;
    virtual HRESULT CloseDW(quint32 reserved) = 0;
    virtual HRESULT ResizeBorderDW(const QRect* border, Com::IUnknown* site, bool reserved) = 0;
    virtual HRESULT GetBandInfo(quint32 bandId, quint32 viewMode, DeskBandInfo* info) = 0;

protected:
    ~IDeskBand() = default;
};

class IInputObject : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x1A238518, 0x3AEF, 0x4092, 0x8B, 0xA7, 0xFF, 0x3D, 0x3F, 0x75, 0xEE, 0x15};
    virtual HRESULT UIActivateIO(bool activate, const Message* message) = 0;
    // S_OK while the band has the keyboard focus, else E_FAIL.
    virtual HRESULT HasFocusIO() = 0;
    // S_OK when the band handled the message; E_FAIL leaves it to the browser.
    virtual HRESULT TranslateAcceleratorIO(const Message* message) = 0;

protected:
    ~IInputObject() = default;
};

class IObjectWithSite : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x0B76327A, 0x2F72, 0x4958, 0xBF, 0xCD, 0xF5, 0xC1, 0xA7, 0x2B, 0xEA, 0x07};
    virtual HRESULT SetSite(Com::IUnknown* site) = 0;
    virtual HRESULT GetSite(const QUuid& interfaceId, void** site) = 0;

protected:
    ~IObjectWithSite() = default;
};

class IOleControlSite : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x3D89FEB0, 0x0691, 0x46A3, 0xB5, 0x28, 0x07, 0x0F, 0x4A, 0xD4, 0xDE, 0x3B};
    virtual HRESULT OnControlInfoChanged() = 0;
    virtual HRESULT LockInPlaceActive(bool lock) = 0;
    virtual HRESULT GetExtendedControl(void** control) = 0;
    virtual HRESULT TransformCoords(Point* himetric, Point* container, quint32 flags) = 0;
    virtual HRESULT TranslateAccelerator(const Message* message, quint32 modifiers) = 0;
    virtual HRESULT OnFocus(bool gotFocus) = 0;
    virtual HRESULT ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};

class IPersist : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x65657DA6, 0xB718, 0x48BB, 0xB4, 0xB4, 0xEE, 0x6E, 0xDC, 0x3E, 0x61, 0xCF};
    virtual HRESULT GetClassID(QUuid* classId) = 0;

protected:
    ~IPersist() = default;
};

class IPersistStream : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x20817C0F, 0x5D03, 0x46F4, 0xAD, 0xD4, 0x05, 0xBA, 0x2C, 0x06, 0x04, 0xE4};
    virtual HRESULT GetClassID(QUuid* classId) = 0;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(QIODevice* stream) = 0;
    virtual HRESULT Save(QIODevice* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(quint64* size) = 0;

protected:
    ~IPersistStream() = default;
};

// ---- What the site offers ----

class IInputObjectSite : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x4307FAB2, 0x2C7B, 0x4966, 0xAB, 0xE2, 0xB3, 0x9D, 0x4E, 0xE6, 0x60, 0xCD};
    // The band reports that it got (true) or lost (false) the keyboard focus.
    virtual HRESULT OnFocusChangeIS(Com::IUnknown* band, bool focused) = 0;

protected:
    ~IInputObjectSite() = default;
};

class IServiceProvider : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x29134DFB, 0x37A0, 0x4271, 0x80, 0x21, 0x6A, 0xAE, 0x98, 0x5B, 0xD7, 0x26};
    virtual HRESULT QueryService(const QUuid& service, const QUuid& interfaceId, void** object) = 0;

protected:
    ~IServiceProvider() = default;
};

// The browser of the band's window; its service id and interface id are the same.
class IWebBrowserApp : public Com::IUnknown {
public:
    static constexpr QUuid Iid{0x0002DF05, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    virtual HRESULT Navigate(const QString& url) = 0;

protected:
    ~IWebBrowserApp() = default;
};

// Where the browser lists its toolbars.
inline constexpr char ToolbarKey[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";

} // namespace Band
