/*
 * Builds the table of forms that the key-handler code generator walks, keyed by form name. The
 * main window goes in as the live Instance. Every dialog gets a Create function that builds a new
 * one over the window when it is called, wired as its usual opener wires it, and hands ownership
 * to the caller through a unique_ptr. The functions capture the window and the dialogs object, so
 * both must outlive the returned table.
 */
#include "app/KeyEventsForms.h"

#include "desktop/EditShortCut.h"
#include "desktop/ExtProgDefine.h"
#include "desktop/ExtProgLaunch.h"
#include "desktop/ExtProgSelect.h"
#include "desktop/ExternalProgs.h"
#include "desktop/Info.h"
#include "desktop/InstallAddins.h"
#include "desktop/ShowMessages.h"
#include "desktop/Update.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/GradeAnswer.h"
#include "dialogs/History.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SelectTrevaGroup.h"
#include "dialogs/SendAddendum.h"
#include "dialogs/SendPeerReview.h"
#include "dialogs/SendRebuttal.h"
#include "localize/LocalizeEdit.h"
#include "localize/LocalizeSelect.h"
#include "localize/SearchText.h"
#include "lookup/MiniBrowser.h"
#include "lookup/ShowTranslationResults.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/ShowContent.h"
#include "transport/AvailableInternetConnections.h"
#include "transport/Connecting.h"
#include "transport/ProxySettings.h"

namespace {

// A dialog that takes the window as its host and parent only.
template <typename Dialog> std::function<std::unique_ptr<QWidget>()> OverWindow(TrevaMain& window) {
    // The window is captured by reference, so it must still exist whenever the generator calls
    // this function.
    return [&window] { return std::make_unique<Dialog>(&window); };
}

} // namespace

KeyEventsCode::FormSources KeyEventsForms(TrevaMain& window, QuestionDialogsWindow& dialogs) {
    // The lambdas below copy this pointer, not the reference, but it still points at the same
    // window.
    TrevaMain* w = &window;
    KeyEventsCode::FormSources forms;
    // The main window is the only entry with an Instance and no Create: it is used as it is open,
    // never built anew.
    forms["TrevaMain"].Instance = w;
    // The window fills three constructor parameters here, two as references and one as the parent
    // pointer.
    forms["AnswerQuestion"].Create = [w] { return std::make_unique<AnswerQuestion>(*w, *w, w); };
    forms["AvailableInternetConnections"].Create = OverWindow<AvailableInternetConnections>(window);
    forms["ClearDownloadedQues"].Create = [w] { return std::make_unique<ClearDownloadedQues>(w, w, w); };
    forms["Connecting"].Create = OverWindow<Connecting>(window);
    forms["DownloadMine"].Create = [w] { return std::make_unique<DownloadMine>(w, w, w); };
    forms["DownloadQuestions"].Create = [w] { return std::make_unique<DownloadQuestions>(w, w, w); };
    forms["EditShortCut"].Create = OverWindow<EditShortCut>(window);
    forms["ExternalProgs"].Create = OverWindow<ExternalProgs>(window);
    forms["ExtProgDefine"].Create = OverWindow<ExtProgDefine>(window);
    forms["ExtProgLaunch"].Create = OverWindow<ExtProgLaunch>(window);
    forms["ExtProgSelect"].Create = OverWindow<ExtProgSelect>(window);
    forms["GradeAnswer"].Create = [w] { return std::make_unique<GradeAnswer>(*w, *w, w); };
    // The question dialogs take `dialogs`, captured by reference, as the object they call back
    // into, with the window as their parent.
    forms["History"].Create = [&dialogs, w] { return std::make_unique<History>(dialogs, w); };
    forms["HistoryQuestionDetails"].Create = [&dialogs, w] {
        return std::make_unique<HistoryQuestionDetails>(dialogs, w);
    };
    forms["Info"].Create = OverWindow<Info>(window);
    forms["InstallAddins"].Create = OverWindow<InstallAddins>(window);
    forms["LocalizeEdit"].Create = OverWindow<LocalizeEdit>(window);
    forms["LocalizeSelect"].Create = OverWindow<LocalizeSelect>(window);
    forms["MiniBrowser"].Create = OverWindow<MiniBrowser>(window);
    forms["MoreInfo"].Create = [w] { return std::make_unique<MoreInfo>(*w, *w, w); };
    forms["ProxySettings"].Create = OverWindow<ProxySettings>(window);
    forms["QuestionDetails"].Create = [&dialogs, w] { return std::make_unique<QuestionDetails>(dialogs, w); };
    // The window builds its own search parameters dialog, so this entry relies on its
    // CreateSearchParams.
    forms["SearchParams"].Create = [w] { return w->CreateSearchParams(); };
    forms["SearchText"].Create = OverWindow<SearchText>(window);
    forms["SelectTrevaGroup"].Create = [w] { return std::make_unique<SelectTrevaGroup>(w, w, w); };
    forms["SendAddendum"].Create = [w] { return std::make_unique<SendAddendum>(*w, w); };
    forms["SendPeerReview"].Create = [w] { return std::make_unique<SendPeerReview>(*w, w); };
    forms["SendRebuttal"].Create = [w] { return std::make_unique<SendRebuttal>(*w, w); };
    // ShowContent gets the window and a null second argument.
    forms["ShowContent"].Create = [w] { return std::make_unique<ShowContent>(w, nullptr); };
    forms["ShowMessages"].Create = OverWindow<ShowMessages>(window);
    forms["ShowTranslationResults"].Create = OverWindow<ShowTranslationResults>(window);
    // Update gets a default-constructed LaunchProgramCall here, not the callback into the window's
    // LaunchProgram that ShowUpdateOffer passes.
    forms["Update"].Create = [w] { return std::make_unique<Update>(w, Update::LaunchProgramCall()); };
    return forms;
}
