/*
 * Lays out the reduced question details window in design points, marks its question view kind and
 * adds its caption rows before `FinishControls`. The opener sets `Mode`, `HistoryList` and
 * `HistoryBody` (or `ActiveQuestionNode`) and then shows the dialog. Only then, on first
 * activation, are the questions listed. Exactly one question switches the window to its
 * one-question arrangement.
 */
#include "dialogs/HistoryQuestionDetails.h"

#include "dialogs/QuestionMatching.h"
#include "presentation/ContentViewer.h"
#include "presentation/NamedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Design of the window, in points.
constexpr double DesignWidth = 476;
// Worked layout: the answers area starts at 6 + 172 + 4 = 182 pt, the buttons at 182 + 262 + 4 =
// 448 pt, and the window is 448 + 21 + 6 = 475 pt high.
constexpr double FrameTop = 6;
constexpr double FrameHeight = 172;
constexpr double AnswersHeight = 262;
constexpr double ButtonHeight = 21;

} // namespace

HistoryQuestionDetails::HistoryQuestionDetails(QuestionDialogsWindow& main, QWidget* parent)
    : QuestionWindow(QStringLiteral("HistoryQuestionDetails"),
                     QStringLiteral("Dialog_HistoryQuestionDetails"), main, false, parent) {
    Miscelleanous::DeclareQuestionViewKind(this, Miscelleanous::HistoryQuestionDetailsView);
    NamedControls::SetPlace(Label_Questions, {6, FrameTop, 90, 12});
    NamedControls::SetPlace(ListBox_Questions, {6, FrameTop + 14, 90, FrameHeight - 14});
    NamedControls::SetPlace(Frame_Details, {102, FrameTop, 368, FrameHeight});
    const double answersTop = FrameTop + FrameHeight + 4;
    NamedControls::SetPlace(AnswersArea(), {6, answersTop, 464, AnswersHeight});
    const double buttonsTop = answersTop + AnswersHeight + 4;
    NamedControls::SetPlace(CommandButton_Help, {6, buttonsTop, 60, ButtonHeight});
    NamedControls::SetPlace(CommandButton_ViewInBrowser, {258, buttonsTop, 130, ButtonHeight});
    NamedControls::SetPlace(CommandButton_Cancel, {392, buttonsTop, 78, ButtonHeight});
    resize(NamedControls::ToPixels(this, DesignWidth),
           NamedControls::ToPixels(this, buttonsTop + ButtonHeight + 6));
    // The shared rows come first, then the browser button's own caption; both must be in place
    // before `FinishControls` runs.
    AddSharedCaptionRows();
    AddCaptionRow(CommandButton_ViewInBrowser, QStringLiteral("Dialog_MorvTreva"),
                  QStringLiteral("Button_BrowserView"));
    FinishControls();
}

void HistoryQuestionDetails::ChangeLang(int& language) {
    QuestionWindow::ChangeLang(language);
    CopySharedCaptions();
}

void HistoryQuestionDetails::FirstActivation() {
    // Mode 3 with a null `ActiveQuestionNode` falls through to the empty list, as any other mode
    // does.
    if (Mode == 0)
        ListQuestions(QuestionMatching::SelectedQuestions(HistoryList, HistoryBody), true);
    else if (Mode == 3 && !ActiveQuestionNode.isNull())
        ListQuestions({ActiveQuestionNode}, false);
    else
        ListQuestions({}, false);
    // The one-question arrangement depends on the nodes actually listed, so a history selection of
    // a single row gets it too.
    if (QuestionNodes().size() == 1)
        PrepareDialogForOneQuestion();
    // An empty list keeps no selection; otherwise the first row is chosen.
    if (ListBox_Questions->topLevelItemCount() > 0)
        NamedControls::SelectRow(ListBox_Questions, 0);
}

void HistoryQuestionDetails::PrepareDialogForOneQuestion() {
    ArrangeForOneQuestion({464, 203, 263, 360, 366, 175, 271, 284, 203, 240, 340});
}
