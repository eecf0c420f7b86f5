#include "service/ProgramUpdate.h"

#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "service/ServiceConfig.h"
#include "transport/Connecting.h"
#include "transport/ConnectionRequests.h"
#include "transport/EngineQuery.h"
#include "transport/Internet.h"
#include "transport/RAS.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace ProgramUpdate {

namespace {

QString& testHost() {
    static QString host;
    return host;
}

QString text(const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 key);
}

QString title(TextElements::MsgBoxTitleKind kind) {
    return TextElements::GetMsgBoxTitle(kind, TextElements::CurrentMenuLanguage());
}

std::optional<qint64> announcedLength(const ConnectionResult& result) {
    bool ok = false;
    const qint64 length = result.ContentLengthText.toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

void focus(QWidget* window, const char* name) {
    if (QWidget* control = window ? window->findChild<QWidget*>(QLatin1String(name)) : nullptr)
        control->setFocus();
}

} // namespace

bool IsUpdateLink(const QString& url) {
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = address.host().toLower();
    if (host.isEmpty())
        return false;
    const QString domain = ServiceConfig::ServiceDomain.toLower();
    return host == domain || host.endsWith(QLatin1Char('.') + domain) ||
           (!testHost().isEmpty() && host == testHost());
}

void SetTestHost(const QString& host) {
    testHost() = host.toLower();
}

bool LaunchProgram(ServiceWindow& window, QString& URL, qint32 InstallSize, const QString& /*DownloadPage*/) {
    if (!IsUpdateLink(URL)) {
        TextElements::MessageText() =
            text(QStringLiteral("UpdateLinkRefused")).replace(QLatin1String("{v1}"), URL);
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                                   title(TextElements::TitleError));
        return false;
    }
    if (!RAS::EnsureOnline(window.OwnerWindow(), &window))
        return false;

    ResizeConnectionRequests(0);
    EngineQuery download;
    download.Name = ServiceConfig::ServiceRequestName;
    download.URL = URL;
    Internet::AddHTTPRequest(download);
    ConnectionRequest& record = ConnectionRequests()[1];
    record.SaveToFile = true;

    if (window.InternetExplorerSelected()) {
        Internet::DownloadWithBrowserDialog(URL);
        return false;
    }
    Connecting::Run(&window, window.OwnerWindow());

    const ConnectionResult result = ConnectionRequests().value(1).Result;
    const bool haveFile = !result.FileName.isEmpty() && result.ErrorText.isEmpty();
    const qint64 fileLength = haveFile ? QFileInfo(result.FileName).size() : 0;
    const std::optional<qint64> announced = haveFile ? announcedLength(result) : std::nullopt;
    const bool complete =
        haveFile && announced && fileLength == *announced && (InstallSize <= 0 || fileLength == InstallSize);

    if (complete) {
        TextElements::MessageText() =
            text(QStringLiteral("UpdateDownloaded")).replace(QLatin1String("{v1}"), result.FileName);
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                   title(TextElements::TitleInfo));
        DesktopServices::OpenUrl(QUrl::fromLocalFile(QFileInfo(result.FileName).absolutePath()));
        return true;
    }

    // Nothing incomplete stays behind for the user to start by mistake.
    if (!result.FileName.isEmpty())
        QFile::remove(result.FileName);
    const qint64 expected = InstallSize > 0 ? qint64(InstallSize) : announced.value_or(0);
    const qint64 missing = expected - fileLength;
    TextElements::MessageText() =
        text(QStringLiteral("DownloadInstFailed"))
            .replace(QLatin1String("{v1}"),
                     missing == 0 ? QStringLiteral("0") : StringsFunctions::FormatDigitGroups(missing));
    const int answer = MessageBoxUnicode::MsgBoxW(
        TextElements::MessageText(), MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
        title(TextElements::TitleQuestion));
    MessageBoxUnicode::SetMessageAnswer(qint16(answer));
    if (answer == MessageBoxUnicode::IdYes) {
        focus(window.OwnerWindow(), "CommandButton_About");
        focus(window.OwnerWindow(), "CommandButton_CheckVersion");
        Internet::DownloadWithBrowserDialog(URL);
    }
    return false;
}

} // namespace ProgramUpdate
