/*
 * The busy dialog: the constructor finds its named labels and progress bar and stacks them in a
 * vertical layout. On first activation it runs the download named in Aktion, then whichever task
 * Procedure names, and finally closes itself with accept. Each task first shows the labels, hides
 * the progress bar and repaints, so its message appears before the blocking call runs.
 */
#include "desktop/ShowMessages.h"

#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "desktop/ExternalProgramRecord.h"
#include "desktop/ExternalPrograms.h"
#include "transport/Internet.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ShowMessages::ShowMessages(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ShowMessages"), QStringLiteral("Dialog_Messages"), host, parent),
      Label_Meldungen(NamedControl<QLabel>(this, "Label_Meldungen")),
      Label1(NamedControl<QLabel>(this, "Label1")),
      ProgressBar(NamedControl<QProgressBar>(this, "ProgressBar")) {
    // Plain text format keeps message text from being read as rich text, and word wrap lets long
    // messages fill several lines.
    Label_Meldungen->setTextFormat(Qt::PlainText);
    Label_Meldungen->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Meldungen);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar);
    setMinimumWidth(360);
    FinishControls();
}

void ShowMessages::showLabels() {
    Label_Meldungen->show();
    Label1->show();
    ProgressBar->hide();
}

void ShowMessages::FirstActivation() {
    const int language = TextElements::CurrentMenuLanguage();
    if (Aktion == u"DownloadFile") {
        showLabels();
        Label_Meldungen->setText(TextElements::GetText(language, QStringLiteral("Dialog_Messages"),
                                                       QStringLiteral("DownloadingFile")));
        // Repainting at once draws the message before the download blocks the event loop.
        repaint();
        QString path;
        try {
            // A thrown download error leaves the path empty, just as a download that gives no file
            // does. Both report failure below.
            path = Internet::URLDownload(URL, SavePath, 3);
        } catch (const Internet::DownloadError&) {
            // Only the main window's flag tells of a failed download.
        }
        // The caller may leave MainWindow null; the download still runs, but nobody learns the
        // result.
        if (MainWindow != nullptr)
            MainWindow->SetDownloadSuccess(!path.isEmpty());
    }
    // This check is separate from the Aktion check, so one activation can download first and then
    // open a page or start a program.
    if (Procedure == u"LaunchingBrowser") {
        showLabels();
        Label_Meldungen->setText(TextElements::GetText(language, QStringLiteral("Dialog_Messages"),
                                                       QStringLiteral("LaunchingBrowser")));
        repaint();
        // A result of 0 counts as failure. The error text is kept in the shared message text
        // before it is shown in a critical message box.
        if (Internet::OpenURL(Parameter) == 0) {
            TextElements::MessageText() = TextElements::GetText(language, QStringLiteral("Dialog_Connect"),
                                                                QStringLiteral("BrowserIniFailed"));
            MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Critical,
                                       TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
        }
    } else if (Procedure == u"ExternesProgramm") {
        showLabels();
        repaint();
        // The stored definition is split into program file, window title and commands, which go to
        // the program starter.
        const ExternalProgramRecord::Definition definition =
            ExternalProgramRecord::SplitDefinition(Parameter);
        ExternalPrograms::StartProgram(definition.ProgramFile, definition.WindowTitle, definition.Commands);
    }
    // The dialog closes in every case, whichever tasks ran.
    accept();
}
