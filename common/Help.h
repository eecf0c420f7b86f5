#pragma once

#include <QString>

// Help for every window: a help name is mapped to a context id of the compiled help
// file of the interface language, which the platform's help viewer opens.
namespace Help {

// Opens the help for `dialogName` ("Dialog_" and a window's help name, a main-window
// page name, or empty for the start of the file), or `topicName` when that is not
// empty, in the help file of `language`. Without any help file it shows the
// localized "HelpFilesNotFound" message instead. `unused` and `reload` are kept for
// the callers' sake; the topic table never changes.
void ShowHelpTopic(int language, const QString& dialogName, const QString& topicName = QString(),
                   const QString& unused = QString(), bool reload = false);

// The help file to open for `language` ("Help/English.chm", "Help/Deutsch.chm" or the
// language file's name with ".chm"), English when that one is missing, empty when
// no help file exists.
QString GetHelpFileName(int language);

// The context id (decimal text) of the name: `topicName`, or `dialogName` when that
// is empty, without a leading "Dialog_" in any case; "0" for a name without one.
QString GetHelpContextId(const QString& dialogName, const QString& topicName);

} // namespace Help
