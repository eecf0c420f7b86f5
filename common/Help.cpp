/*
 * Opens the HTML help file of a language at the section for a window's help name. The help name,
 * stripped of a leading "Dialog_", is looked up in the built-in topic table, or in the
 * deliverable's own topics once an add-in has set them. The file is chosen in the help folder by
 * language, with English as the fallback. The shared Deliverable holds the folder functions and
 * topics, which are asked at each use, so a change takes effect on the next call. When no file
 * exists, a localized message box is shown instead.
 */
#include "common/Help.h"

#include "common/Directories.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/DesktopServices.h"
#include "platform/HelpViewer.h"

#include <QFileInfo>
#include <QUrl>

namespace Help {

namespace {

// A help name and the section it opens. Names compare exactly, case included.
struct BuiltInTopic {
    const char* Name;
    int ContextId; // 0: the file opens at its start
};

// Names are those the windows pass, without their "Dialog_" prefix.
constexpr BuiltInTopic Topics[] = {
    {"AnswerQuestions", 510},
    {"AvailableRAS", 110},
    {"Clear", 90},
    {"DownloadMine", 140},
    {"DownloadQuestions", 150},
    {"EditShortCut", 0},
    {"ExternalPrograms", 0},
    {"DefineExternalProgram", 0},
    {"LaunchExternalProgram", 0},
    {"SelectExternalProgram", 0},
    {"GradeAnswer", 180},
    {"History", 200},
    {"HistoryQuestionDetails", 490},
    {"About", 420},
    {"InstallAddins", 530},
    {"MorvTreva", 0},
    {"LocalizeEdit", 170},
    {"LocalizeAdmin", 280},
    {"MiniBrowser", 430},
    {"MoreInfo", 320},
    {"ProxySettings", 420},
    {"QuestionsDetails", 490},
    {"SearchParams", 350},
    {"SearchForText", 0},
    {"SelectTrevaGroup", 520},
    {"SendAddendum", 10},
    {"Send_PeerReview", 330},
    {"SendRebuttal", 410},
    {"ShowContent", 120},
    {"ShowTranslationResults", 460},
    {"Update", 470},
    {"Tab_SearchingAndAsking", 370},
    {"Tab_Answering", 20},
    {"Tab_MyQuestions", 300},
    {"Tab_MyAnswers", 290},
    {"Tab_Settings", 420},
};

// The help is one HTML file per language, with a section per context id.
const QString HelpFileExtension = QStringLiteral(".html");

// The missing-files message lives in one static string, which each failure overwrites before
// showing it.
QString& messageText() {
    static QString text;
    return text;
}

// What an add-in replaces. Empty functions and an empty topic list mean the program's defaults.
struct Deliverable {
    std::function<QString()> folder;
    // The folder that the missing-files message names.
    std::function<QString()> ownFolder;
    // Once non-empty, this list replaces the built-in table whole: a name it lacks gets "0", never
    // a built-in id.
    QList<HelpTopic> topics;
};

Deliverable& deliverable() {
    static Deliverable d;
    return d;
}

bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace

// topicName wins when it is given. For example, "Dialog_History" gives "200" and "DIALOG_About"
// gives "420", but "about" gives "0" because the name after the prefix is compared with case.
QString GetHelpContextId(const QString& dialogName, const QString& topicName) {
    QString name = topicName.isEmpty() ? dialogName : topicName;
    // Only the seven-character prefix is compared without case.
    if (name.left(7).toLower() == u"dialog_")
        name.remove(0, 7);
    if (!deliverable().topics.isEmpty()) {
        for (const HelpTopic& topic : deliverable().topics)
            if (name == topic.Name)
                return QString::number(topic.ContextId);
        return QStringLiteral("0");
    }
    for (const BuiltInTopic& topic : Topics) {
        if (name == QLatin1String(topic.Name))
            return QString::number(topic.ContextId);
    }
    return QStringLiteral("0");
}

QString GetHelpFolder() {
    // The add-in's function is called every time, so the folder it gives may differ between calls.
    if (deliverable().folder)
        return deliverable().folder();
    return Directories::GetProgramDir() + QStringLiteral("/Help");
}

QString GetHelpFileName(int language) {
    const QString base = GetHelpFolder();
    // A relative folder would depend on the host's current folder.
    if (base.isEmpty() || QFileInfo(base).isRelative())
        return {};
    const QString folder = base + u'/';
    QString name;
    // Languages 0 and 1 name fixed files. Any other language uses the MenuLanguageFile setting as
    // the file name, so a setting of "Français" looks for Help/Français.html.
    if (language == 0)
        name = QStringLiteral("English");
    else if (language == 1)
        name = QStringLiteral("Deutsch");
    else
        name =
            Variables::GetSetting(8, QStringLiteral("General"), QStringLiteral("MenuLanguageFile"), QString())
                .toString();
    const QString file = folder + name + HelpFileExtension;
    // A missing language file falls back to English. If English is missing as well, the result is
    // empty, and ShowHelpTopic reports that.
    if (isFile(file))
        return file;
    const QString english = folder + QStringLiteral("English") + HelpFileExtension;
    return isFile(english) ? english : QString();
}

void ShowHelpTopic(int language, const QString& dialogName, const QString& topicName,
                   const QString& /*unused*/, bool /*reload*/) {
    // The id comes from the deliverable's topics when they are set, and is looked up before the
    // file.
    const int contextId = GetHelpContextId(dialogName, topicName).toInt();
    const QString file = GetHelpFileName(language);
    // With no file, the message names where the files belong: the add-in's own folder when one is
    // set, else the program folder. Nothing is opened.
    if (file.isEmpty()) {
        messageText() =
            TextElements::GetText(language, QStringLiteral("Miscellaneous"),
                                  QStringLiteral("HelpFilesNotFound"))
                .replace(QStringLiteral("{v1}"),
                         deliverable().ownFolder ? deliverable().ownFolder() : Directories::GetProgramDir());
        MessageBoxUnicode::MsgBoxW(messageText(), MessageBoxUnicode::Exclamation,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // Without a program that shows HTML the user learns where the help is, to open it themselves.
    DesktopServices::Failed failed = Miscelleanous::WhenNotOpened(QUrl::fromLocalFile(file), language);
    // A non-zero id opens its section, and 0 opens the file at its start. The failure handler goes
    // to the viewer in either case.
    if (contextId != 0)
        HelpViewer::HtmlHelp(file, HelpViewer::HelpContext, contextId, std::move(failed));
    else
        HelpViewer::HtmlHelp(file, HelpViewer::DisplayTopic, 0, std::move(failed));
}

// Replaces any earlier function, and an empty function restores the default folder.
void SetHelpFolder(std::function<QString()> folder) {
    deliverable().folder = std::move(folder);
}

void SetOwnFolder(std::function<QString()> folder) {
    deliverable().ownFolder = std::move(folder);
}

// GetHelpContextId reads this list on every call, so later lookups use it at once.
void SetHelpTopics(QList<HelpTopic> topics) {
    deliverable().topics = std::move(topics);
}

} // namespace Help
