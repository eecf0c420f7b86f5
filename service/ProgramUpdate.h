#pragma once

#include <QString>

#include "service/ServiceExchange.h"

// Downloading the installation file of a new program version that the service offered.
//
// The file is fetched only from a secure address of the service's own domain, kept only
// when it arrived whole, and never started: it lies, not executable, in "Downloads", and
// the user is told where and shown the folder. The program stays open.
namespace ProgramUpdate {

// `TrevaMain.LaunchProgram`. URL is the offered file's address ("link"), InstallSize its
// size in bytes as the service announced it ("size", 0 when unknown); DownloadPage is
// accepted and not used. True when the complete file lies in "Downloads".
//  - An address that is not https on the service's domain (or a subdomain) is refused with
//    "UpdateLinkRefused": it is neither fetched nor handed to the browser.
//  - Offline: false; the online test has told the member (RAS::EnsureOnline).
//  - With the browser transport chosen, the browser's download gets the URL: false.
//  - Each redirect is followed only to an update link as well; any other ends the download
//    with "UpdateRedirectRefused", deletes what was saved and hands nothing to the browser.
//  - The transport saves the file beside any earlier one of its name (Http::PartialDownload); it
//    takes that name, replacing the earlier file, only when it came whole and as offered: its
//    length equals the length the server announced, where it announced one, and InstallSize,
//    where that is above 0; at least one of them must be known. Otherwise it is deleted (the
//    earlier file stays), and the member is told what was wrong and asked whether the browser
//    should download the update instead: "DownloadInstCause" with the transport's words where it
//    brought no file (a refused certificate, a proxy it could not reach, a full disk, a body past
//    its bound, an error page, the member's Esc, a cut) or "DownloadInstNotAFile" where the
//    server sent no file; "DownloadInstFailed" with the bytes missing, "DownloadInstTooLong"
//    with the bytes too many, or "DownloadInstNoLength" when neither the server nor the service
//    gave a length. Where the time-out ended the download, that box begins with the transport's
//    "TimeOut": one box.
bool LaunchProgram(ServiceWindow& window, QString& URL, qint32 InstallSize, const QString& DownloadPage);

// Whether the program fetches an update from url: https on the service's domain or one of
// its subdomains (or the tests' host, ServiceConfig::SetTestHost).
bool IsUpdateLink(const QString& url);

} // namespace ProgramUpdate
