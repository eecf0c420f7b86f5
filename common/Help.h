#pragma once

#include <QList>
#include <QString>

#include <functional>

// Help for every window: a help name is mapped to a context id of the HTML help file of the
// interface language, which the platform's help viewer opens at that id's section.
namespace Help {

// Opens the help for `dialogName` ("Dialog_" and a window's help name, a main-window
// page name, or empty for the start of the file), or `topicName` when that is not
// empty, in the help file of `language`. Without any help file it shows the
// localized "HelpFilesNotFound" message instead, its "{v1}" replaced by the deliverable's own
// folder (the program folder, or an add-in's folder), where the files are to be put back. When no
// program opens the file, the user is told which file it is, then or once the desktop's
// handler has given up; the call never waits for it. `unused` and
// `reload` are kept for the callers' sake; the topic table never changes.
void ShowHelpTopic(int language, const QString& dialogName, const QString& topicName = QString(),
                   const QString& unused = QString(), bool reload = false);

// The help file to open for `language` ("Help/English.html", "Help/Deutsch.html" or the
// language file's name with ".html"), English when that one is missing, empty when
// no help file exists or the help folder is not an absolute path.
QString GetHelpFileName(int language);

// The folder of the help files: the program folder's "Help" unless a deliverable set
// its own.
QString GetHelpFolder();

// The context id (decimal text) of the name: `topicName`, or `dialogName` when that
// is empty, without a leading "Dialog_" in any case; "0" for a name without one.
QString GetHelpContextId(const QString& dialogName, const QString& topicName);

// ---- What an add-in library sets for its own copy of this module ----

struct HelpTopic {
    QString Name; // as GetHelpContextId compares it: without "Dialog_"
    int ContextId = 0;
};

// Where the help files lie, asked at every use; an empty function goes back to the
// program folder's "Help".
void SetHelpFolder(std::function<QString()> folder);
// The deliverable's own folder, which the missing-files message names ("{v1}"), asked when the
// message is shown; an empty function goes back to the program folder.
void SetOwnFolder(std::function<QString()> folder);
// The deliverable's topics; an empty list goes back to the program's.
void SetHelpTopics(QList<HelpTopic> topics);

} // namespace Help
