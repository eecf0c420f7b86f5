#pragma once

#include "platform/BandHost.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLineEdit;
class BandTestSite;

// One browser window as the toolbar band sees it: the band in the window's toolbar
// area, an address line that shows where the browser went, the site the band got. Key
// presses in the band are offered to it as WM_KEYDOWN and WM_CHAR records (260 and 261
// with Alt) and delivered normally when it does not take them.
class BrowserTestWindow : public QWidget {
    Q_OBJECT

public:
    // What the window's site offers the band.
    enum SiteKind { FullSite, SiteWithoutServices, SiteWithoutInputSite };

    BrowserTestWindow(Com::IUnknown* band, SiteKind siteKind);
    ~BrowserTestWindow() override;

    // Closes the band as the browser does when the window closes: CloseDW, then no site.
    void CloseBand();

    Com::Ptr<Band::IDeskBand> DeskBand;
    Com::Ptr<Band::IInputObject> InputObject;
    Com::Ptr<Band::IObjectWithSite> ObjectWithSite;
    Com::IUnknown* Site() const;
    // The band's window, as it gave it.
    QPointer<QWidget> BandWindow;
    QLineEdit* AddressLine;

    // What the site and the browser were told.
    QList<bool> FocusReports;
    QList<Com::IUnknown*> FocusReporters;
    QStringList Navigations;

    // Offers keys to the band (on by default).
    bool RouteKeys = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class BandTestSite;
    BandTestSite* m_site = nullptr;
    bool m_offering = false;
};

// The browser as it loads toolbars: it reads the class ids the local machine lists
// under "SOFTWARE\Microsoft\Internet Explorer\Toolbar", loads the registered library of
// the first one it can (CLSID\{id}\InprocServer32), and gives every window it opens a
// band of its own.
class BandTestHost {
public:
    // With `classObjects` the class factory comes from that function instead of the
    // registered library (for a toolbar linked into the test).
    explicit BandTestHost(Com::DllGetClassObjectFunction classObjects = nullptr);
    ~BandTestHost();

    bool Loaded() const { return bool(m_factory); }
    QStringList LoadErrors() const { return m_errors; }
    // A new window with its band; null when no toolbar is loaded.
    BrowserTestWindow* OpenWindow(BrowserTestWindow::SiteKind siteKind = BrowserTestWindow::FullSite);
    // What the library's DllCanUnloadNow answers; E_FAIL for a toolbar linked into the test.
    Com::HRESULT CanUnloadNow() const;

private:
    Com::Ptr<Com::IClassFactory> m_factory;
    void* m_library = nullptr;
    QStringList m_errors;
    QList<QPointer<BrowserTestWindow>> m_windows;
};
