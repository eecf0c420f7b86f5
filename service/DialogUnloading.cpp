/*
 * Closes an open top-level window by form name, but only for names in a fixed list. A window
 * matches by its object name or by its class name.
 */
#include "service/DialogUnloading.h"

#include <QApplication>
#include <QWidget>

namespace DialogUnloading {

const QStringList& UnloadableDialogs() {
    // The list is built once, on the first call, and is then shared read-only.
    static const QStringList names = {
        "AnswerQuestion",
        "AvailableInternetConnections",
        "ClearDownloadedQues",
        "Connecting",
        "DownloadMine",
        "DownloadQuestions",
        "EditShortCut",
        "ExternalProgs",
        "ExtProgDefine",
        "ExtProgLaunch",
        "ExtProgSelect",
        "GradeAnswer",
        "History",
        "HistoryQuestionDetails",
        "Icons",
        "Info",
        "InstallAddins",
        "LocalizeEdit",
        "LocalizeSelect",
        "MiniBrowser",
        "MoreInfo",
        "ProxySettings",
        "QuestionDetails",
        "SearchParams",
        "SearchText",
        "SelectTrevaGroup",
        "SendAddendum",
        "SendPeerReview",
        "SendRebuttal",
        "ShowContent",
        "ShowMessages",
        // The translation result viewer names itself as the others do: a message from an add-in
        // gets past it to the window as past them.
        "ShowTranslationResults",
        "Update",
        "WelcomeScreen",
    };
    return names;
}

void UnloadDialog(const QString& dialogName) {
    // The match is exact and case-sensitive, so "update" is not "Update" and closes nothing.
    if (!UnloadableDialogs().contains(dialogName, Qt::CaseSensitive))
        return;
    // metaObject()->className() is a byte string, so the name is compared in its Latin-1 bytes.
    const QByteArray className = dialogName.toLatin1();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, and each visible match is closed, so two open windows of one
        // form both close.
        if (widget->isVisible() &&
            (widget->objectName() == dialogName || className == widget->metaObject()->className()))
            widget->close();
    }
}

} // namespace DialogUnloading
