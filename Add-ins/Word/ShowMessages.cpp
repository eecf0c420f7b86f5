/*
 * Builds a small dialog of a message label over a progress bar, then, when it is first activated,
 * runs the action named in Procedure. Any Procedure other than "BrowserStarten" closes the dialog
 * at once as rejected. "BrowserStarten" hides the bar, shows the localized launching text, closes
 * the dialog as accepted and then asks the desktop to open the page held in Parameter.
 */
#include "Add-ins/Word/ShowMessages.h"

#include "Add-ins/Word/DialogUtilities.h"
#include "Add-ins/Word/ExtProgs.h"
#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"

#include <QLabel>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

ShowMessages::ShowMessages(QWidget* parent)
    : DialogBase(QStringLiteral("ShowMessages"), QString(), nullptr, parent) {
    Label_Message = new QLabel(this);
    Label_Message->setObjectName(QStringLiteral("Label_Message"));
    Label_Message->setMinimumWidth(320);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Message);
    layout->addWidget(ProgressBar1);
    setWindowTitle(QStringLiteral("Treva.NET"));
    FinishControls();
    DialogUtilities::ApplyVisualStyle(this);
}

void ShowMessages::FirstActivation() {
    // Procedure and Parameter must be set before the dialog is first activated, because this check
    // reads them only then.
    if (Procedure != u"BrowserStarten") {
        reject();
        return;
    }
    const int language = TextElements::CurrentMenuLanguage();
    ProgressBar1->hide();
    Label_Message->show();
    SetCaption(Label_Message, TextElements::GetText(language, QStringLiteral("Dialog_Messages"),
                                                    QStringLiteral("LaunchingBrowser")));
    // repaint() draws the label at once, so the launching text is painted before accept() closes
    // the window.
    repaint();
    const QString page = Parameter;
    accept();
    ExtProgs::Pause(0.1);
    // The browser may give up after this window has gone; the page is named, so that the user
    // can open it himself.
    DesktopServices::OpenUrl(QUrl(page), Miscelleanous::WhenNotOpened(QUrl(page), language));
}
