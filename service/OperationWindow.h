#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>

#include "service/AccountCheck.h"

// What the service operations that a member starts from a window need of the main window: the
// request header, the round trip, the account and version check of the reply, the member who
// sends, and whether the member wants to see the service's success messages.
class OperationWindow : public AccountWindow {
public:
    virtual QDomDocument CreateXMLHeader(const QString& Typ, const QString& DownloadMode) = 0;
    // The round trip of the request document the program built: the reply document, or a null
    // document when the round trip failed (and said why).
    virtual QDomDocument ConnectToMorv(const QDomDocument& Request, const QString& Mode,
                                       bool HTTPCompress) = 0;
    virtual void VersionCheck(const QDomElement& XMLHeader, bool ShowVersionInfo) = 0;
    // The member a request names as its sender: his id and name as known, else as the account
    // check, run first, brings them. The id is empty when that failed too, which was told.
    virtual AccountCheck::Member OwnServiceMember() = 0;
    // `CheckBox_SuccessMessage` of the settings page.
    virtual bool SuccessMessagesWanted() const = 0;
    // Every view of the window that shows the question holding `element` (the question itself,
    // one of its answers or reviews) shows it again from the element, after a change to it.
    virtual void ShowChangedElement(const QDomElement& element) = 0;
    // What a request of the member's is about to do at the service is on disk before it leaves: the
    // archive whose document holds `node` is saved at once, with every archive whose confirmed
    // changes wait to be saved. Where its file does not take it, `takeBack` undoes the request's
    // marks before the member is told why, nothing having been sent, and false comes back. True
    // where `node` lies in none of the archives: no file can hold it.
    virtual bool SaveBeforeRequest(const QDomNode& node, const std::function<void()>& takeBack) = 0;
    // The archive whose document holds `node` is saved at once, a failure told; nothing for
    // another document.
    virtual void SaveArchiveAt(const QDomNode& node) = 0;
    // The questions of the member's archives that are `question` at the service (its service id),
    // in every archive, `question` itself among them where it lies in one: each copy of it that a
    // request about it may be marked below. Empty for a question without an id.
    virtual QList<QDomElement> ArchivedCopies(const QDomElement& question) = 0;
};
