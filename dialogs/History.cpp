#include "dialogs/History.h"

#include "common/NamedControl.h"
#include "common/TextElements.h"
#include "dialogs/HistoryQuestionDetails.h"
#include "dialogs/QuestionDialogsWindow.h"
#include "dialogs/QuestionMatching.h"
#include "presentation/DialogOpener.h"
#include "presentation/ElementChanges.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <numeric>

namespace {

// The designed column widths of a main-window list, in points: its "Tag" ("215 pt;110 pt;…"),
// else its columns as they stand.
QList<double> designedColumnWidths(const QTreeWidget* list) {
    QList<double> widths;
    const QString tag = list->property("Tag").toString();
    for (QString part : tag.split(u';', Qt::SkipEmptyParts)) {
        part.remove(QStringLiteral("pt")).replace(u',', u'.');
        bool ok = false;
        const double points = part.trimmed().toDouble(&ok);
        widths << (ok ? points : 0);
    }
    if (widths.isEmpty()) {
        for (int column = 0; column < list->columnCount(); ++column)
            widths << NamedControls::ToPoints(list, list->header()->sectionSize(column));
    }
    return widths;
}

// Design of the window, in points.
constexpr double DesignWidth = 452;
constexpr double HeadingsTop = 70;
constexpr double HeadingHeight = 12;
constexpr double ListTop = 84;
constexpr double ListHeight = 200;
constexpr double ButtonHeight = 21;

// The designed widths in pixels, each widened to show its heading whole; when together they are
// wider than `room`, the first (the term) gives way first, down to half its width, then all in
// proportion, so that the list never scrolls sideways.
QList<int> fittedColumnWidths(const QList<int>& designed, const QList<int>& headingWidths, int room) {
    QList<int> widths = designed;
    for (qsizetype i = 0; i < widths.size() && i < headingWidths.size(); ++i)
        if (widths[i] > 0)
            widths[i] = qMax(widths[i], headingWidths[i]);
    const auto total = [&widths] { return std::accumulate(widths.cbegin(), widths.cend(), 0); };
    if (!widths.isEmpty() && total() > room)
        widths[0] = qMax(widths[0] / 2, widths[0] - (total() - room));
    if (const int sum = total(); sum > room && sum > 0) {
        for (int& width : widths)
            width = width * room / sum;
    }
    return widths;
}

} // namespace

History::History(QuestionDialogsWindow& main, QWidget* parent)
    : DialogBase(QStringLiteral("History"), QStringLiteral("Dialog_History"), main.Host(), parent),
      m_main(main) {
    Frame_Info = NamedControl<QGroupBox>(this, "Frame_Info");
    Label_User = NamedLabel(Frame_Info, "Label_User");
    TextBox_UserName = NamedControl<QLineEdit>(Frame_Info, "TextBox_UserName");
    Label_Field = NamedLabel(Frame_Info, "Label_Field");
    TextBox_Field = NamedControl<QLineEdit>(Frame_Info, "TextBox_Field");
    for (QLineEdit* box : {TextBox_UserName, TextBox_Field})
        box->setReadOnly(true);
    Label_TermAsked2 = NamedLabel(this, "Label_TermAsked2");
    Label_SourceLang2 = NamedLabel(this, "Label_SourceLang2");
    Label_TargetLang2 = NamedLabel(this, "Label_TargetLang2");
    Label_Graded = NamedLabel(this, "Label_Graded");
    Label_NoOfAnswers = NamedLabel(this, "Label_NoOfAnswers");
    Label_TermAsked3 = NamedLabel(this, "Label_TermAsked3");
    Label_SourceLangAnswer = NamedLabel(this, "Label_SourceLangAnswer");
    Label_TargetLangAnswer = NamedLabel(this, "Label_TargetLangAnswer");
    Label_Grade = NamedLabel(this, "Label_Grade");
    Label_MyAnswer = NamedLabel(this, "Label_MyAnswer");
    ListBox_Questions = NamedListBox(this, "ListBox_Questions", 1);
    ListBox_Questions->setAllColumnsShowFocus(true);
    ListBox_Questions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CommandButton_Help = NamedControl<QPushButton>(this, "CommandButton_Help");
    CommandButton_ViewSelected = NamedControl<QPushButton>(this, "CommandButton_ViewSelected");
    CommandButton_Close = NamedControl<QPushButton>(this, "CommandButton_Close");
    // Enter opens the selected rows, as a double click does; it never presses "Help".
    CommandButton_ViewSelected->setDefault(true);

    NamedControls::SetPlace(Frame_Info, {6, 4, 440, 46});
    // The labels take the room their captions need in any language; the boxes share the rest.
    auto* info = new QHBoxLayout(Frame_Info);
    info->addWidget(Label_User);
    info->addWidget(TextBox_UserName, 1);
    info->addSpacing(NamedControls::ToPixels(this, 8));
    info->addWidget(Label_Field);
    info->addWidget(TextBox_Field, 1);
    // The headings stand on the row above the list; Prepare puts them over their columns.
    for (QLabel* heading :
         {Label_TermAsked2, Label_SourceLang2, Label_TargetLang2, Label_Graded, Label_NoOfAnswers,
          Label_TermAsked3, Label_SourceLangAnswer, Label_TargetLangAnswer, Label_Grade, Label_MyAnswer})
        NamedControls::SetPlace(heading, {8, HeadingsTop, 60, HeadingHeight});
    NamedControls::SetPlace(ListBox_Questions, {6, ListTop, 440, ListHeight});
    // Only the designed columns show: the last one (the question's id) is no wider than designed.
    ListBox_Questions->header()->setStretchLastSection(false);
    const double buttonsTop = ListTop + ListHeight + 6;
    NamedControls::SetPlace(CommandButton_Help, {6, buttonsTop, 60, ButtonHeight});
    NamedControls::SetPlace(CommandButton_ViewSelected, {176, buttonsTop, 100, ButtonHeight});
    NamedControls::SetPlace(CommandButton_Close, {368, buttonsTop, 78, ButtonHeight});
    resize(NamedControls::ToPixels(this, DesignWidth),
           NamedControls::ToPixels(this, buttonsTop + ButtonHeight + 6));

    connect(CommandButton_Help, &QPushButton::clicked, this, &History::CommandButton_Help_Click);
    connect(CommandButton_ViewSelected, &QPushButton::clicked, this, &History::ShowQuestions);
    // "View selected" is offered while a row is chosen; with none, Enter does nothing either.
    connect(ListBox_Questions, &QTreeWidget::itemSelectionChanged, this, &History::OfferViewSelected);
    connect(CommandButton_Close, &QPushButton::clicked, this, &History::CommandButton_Close_Click);
    ListBox_Questions->viewport()->installEventFilter(this);
    // A follow-up sent from one of the listed questions shows in its row at once; the rows that
    // were chosen stay chosen.
    connect(&main.Presentation().Changes(), &ElementChanges::Changed, this,
            [this](const QDomElement& changed) {
                if (ElementChanges::Concerns(QuestionsNode, changed))
                    m_main.Presentation().ListQuestions(QuestionsNode, ListBox_Questions, m_listMode,
                                                        m_userId, -1, 0);
            });
    FinishControls();
}

void History::Prepare(const HistoryMembers& members) {
    SourceDOM = members.SourceDOM;
    QuestionsNode = members.QuestionsNode;
    const bool questions = members.Mode == QStringLiteral("retrieve_my_questions");
    const auto* mainList = qobject_cast<const QTreeWidget*>(NamedControls::Find(
        m_main.Presentation().MainWidget(),
        questions ? QStringLiteral("ListBox_MyQuestions") : QStringLiteral("ListBox_MyAnswers")));
    const QList<QLabel*> questionHeadings = {Label_TermAsked2, Label_SourceLang2, Label_TargetLang2,
                                             Label_Graded, Label_NoOfAnswers};
    const QList<QLabel*> answerHeadings = {Label_TermAsked3, Label_SourceLangAnswer, Label_TargetLangAnswer,
                                           Label_Grade, Label_MyAnswer};
    const QList<QLabel*>& headings = questions ? questionHeadings : answerHeadings;
    for (QLabel* heading : questions ? answerHeadings : questionHeadings)
        heading->hide();
    if (mainList != nullptr) {
        ListBox_Questions->setColumnCount(mainList->columnCount());
        QList<int> designed;
        for (const double points : designedColumnWidths(mainList))
            designed << NamedControls::ToPixels(this, points);
        QList<int> headingWidths;
        for (const QLabel* heading : headings)
            headingWidths << heading->fontMetrics().horizontalAdvance(heading->text()) +
                                 2 * heading->fontMetrics().averageCharWidth();
        // The room beside a vertical scroll bar, which a long history shows.
        const int room =
            ListBox_Questions->width() - 2 * ListBox_Questions->frameWidth() -
            ListBox_Questions->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox_Questions);
        const QList<int> widths = fittedColumnWidths(designed, headingWidths, room);
        for (int column = 0; column < widths.size() && column < ListBox_Questions->columnCount(); ++column)
            ListBox_Questions->setColumnWidth(column, widths[column]);
    }
    // Each heading over its column, the last one reaching to the list's end.
    const QHeaderView* header = ListBox_Questions->header();
    const int columnsLeft = ListBox_Questions->x() + ListBox_Questions->frameWidth();
    const int columnsRight = ListBox_Questions->geometry().right() - ListBox_Questions->frameWidth();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const int left = columnsLeft + header->sectionPosition(int(i));
        const int right =
            i + 1 < headings.size() ? columnsLeft + header->sectionPosition(int(i) + 1) - 1 : columnsRight;
        headings[i]->setGeometry(left, ListBox_Questions->y() - headings[i]->height(), qMax(right - left, 0),
                                 headings[i]->height());
    }
    m_listMode = questions ? 0 : 1;
    m_userId = members.UserID;
    m_main.Presentation().ListQuestions(QuestionsNode, ListBox_Questions, m_listMode, m_userId, -1, 0);
    OfferViewSelected();
    NamedControls::SetValue(TextBox_UserName, members.UserName);
    NamedControls::SetValue(TextBox_Field, members.FieldName);
}

void History::OfferViewSelected() {
    CommandButton_ViewSelected->setEnabled(!ListBox_Questions->selectedItems().isEmpty());
}

void History::ShowQuestions() {
    // Nothing chosen (a double click beside the rows, Enter): there is nothing to show.
    if (QuestionMatching::SelectedQuestions(ListBox_Questions, QuestionsNode).isEmpty())
        return;
    CommandButton_ViewSelected->setFocus();
    auto* details = new HistoryQuestionDetails(m_main, this);
    details->Mode = 0;
    details->CommandButton_GradeThisAnswer->hide();
    details->CommandButton_SendRebuttal->hide();
    details->CommandButton_SendReview->hide();
    details->SourceDOM = SourceDOM;
    details->HistoryBody = QuestionsNode;
    details->HistoryList = ListBox_Questions;
    details->ShowModal();
    ListBox_Questions->setFocus();
}

// Only the title and the member label speak the language asked; the rest follows the main
// window's own captions, whatever language it shows.
void History::ChangeLang(int& language) {
    const QString group = QStringLiteral("Dialog_MorvTreva");
    setWindowTitle(TextElements::GetText(language, group, QStringLiteral("Title_History")));
    const QWidget* window = m_main.Presentation().MainWidget();
    const auto copy = [window](QWidget* target, const char* source) {
        if (QWidget* from = NamedControls::Find(window, QLatin1String(source)))
            SetCaption(target, NamedControls::Caption(from));
    };
    copy(CommandButton_Close, "CommandButton_Close");
    copy(CommandButton_Help, "CommandButton_Help");
    copy(CommandButton_ViewSelected, "CommandButton_ViewSelectedMyQues");
    Label_User->setText(TextElements::GetText(language, group, QStringLiteral("Label_User")));
    const std::pair<QLabel*, const char*> labels[] = {
        {Label_Field, "Label_Field"},
        {Label_TermAsked2, "Label_TermAsked2"},
        {Label_SourceLang2, "Label_SourceLang2"},
        {Label_TargetLang2, "Label_TargetLang2"},
        {Label_Graded, "Label_Graded"},
        {Label_NoOfAnswers, "Label_NoOfAnswers"},
        {Label_MyAnswer, "Label_MyAnswer"},
        {Label_Grade, "Label_Grade"},
        {Label_SourceLangAnswer, "Label_SourceLangAnswer"},
        {Label_TargetLangAnswer, "Label_TargetLangAnswer"},
        {Label_TermAsked3, "Label_TermAsked3"},
    };
    for (const auto& [target, source] : labels)
        copy(target, source);
}

void History::CommandButton_Close_Click() {
    reject();
}

void History::changeEvent(QEvent* event) {
    // The dialog tells the main window of itself when resized, not on activation.
    QDialog::changeEvent(event);
}

bool History::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox_Questions->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ShowQuestions();
        return true;
    }
    return DialogBase::eventFilter(watched, event);
}
