#pragma once

#include "platform/BandHost.h"

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// The toolbar's hidden window: it owns the fields the band moves into its toolbar (the
// logo, the language choices, the ">" box, the search field), the button pictures, the
// menus (never shown by the toolbar itself), the browser of the band's window and the
// focus state of the search field. It is never shown.
class frmToolbar : public QWidget {
    Q_OBJECT

public:
    frmToolbar();
    ~frmToolbar() override;

    // Takes the browser (may be null) and the band; English texts; fills the language
    // choices from the settings and empties the search field.
    void Init(Band::IWebBrowserApp* IE, Com::IUnknown* Toolbar);
    // True while the search field has the focus.
    bool HasFocus() const;
    void SetSearchField(quint32 hwnd);
    // The browser of the band's window opens the maker's home page.
    void GoToMorvcom();

    void cboSearch_GotFocus();
    void cboSearch_LostFocus();
    void Combo_SourceLang_Click();
    void Combo_TargetLang_Click();
    void Command_Morvcom_Click();
    void Picture_Morvcom_Click();
    void mnuHome_Click();
    void mnuAbout_Click();
    void mnuSite_Click(int index);

    // Controls; the fields are moved into the band's toolbar, which destroys them with it.
    QPointer<QLabel> Picture_Morvcom;
    QPointer<QPushButton> Command_Morvcom;
    QPointer<QLineEdit> Text_gt;
    QPointer<QComboBox> Combo_SourceLang;
    QPointer<QComboBox> Combo_TargetLang;
    QPointer<QComboBox> cboSearch;
    // The image list, by key: "Treva.NET", "Search", "Help".
    QMap<QString, QImage> ToolbarImages;
    QMenuBar* MenuBar;
    QMenu* mnuMorv;
    QAction* mnuHome;
    QAction* mnuMyProfile;
    QMenu* mnuFile;
    QAction* mnuAbout;
    QMenu* mnuSearch;
    QList<QAction*> mnuSite;

    quint32 SearchFieldHandle() const { return m_hWndSearchField; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);

    Com::Ptr<Band::IWebBrowserApp> m_oBrowser;
    Com::IUnknown* m_oToolbar = nullptr; // the band, which owns this window
    QPointer<QWidget> m_oActiveControl;
    quint32 m_hWndSearchField = 0;
};

// The sub-menu of the window's menu bar whose caption is exactly `caption`; null when none.
QMenu* FindSubMenu(frmToolbar* form, const QString& caption);
