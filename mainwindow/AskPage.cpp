// The page "Ask": the entry of a new question, the list of new questions and the results of
// the question shown.

#include "mainwindow/TrevaMain.h"

#include "common/TextElements.h"

#include "mainwindow/FormDesign.h"
#include "mainwindow/QuestionViews.h"
#include "mainwindow/WindowDesign.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace WindowDesign;

namespace {

// Placeholder and prompt texts are dark red (red 153, green 0, blue 0).
const QColor PromptColour(153, 0, 0);

// A locked box with a prompt, laid over the drop-down list it stands for while nothing is chosen.
QLineEdit* AddPrompt(QWidget* parent, const QString& name, const QComboBox* list) {
    // The prompt copies the list's geometry at this moment, so it must be made after the list is
    // placed; moving the list later leaves the prompt behind. Made later under the same parent, it
    // is stacked above the list. Being read-only, the user cannot type in it, and its text is left
    // to the caller.
    auto* prompt = new QLineEdit(parent);
    prompt->setObjectName(name);
    prompt->setGeometry(list->geometry());
    prompt->setReadOnly(true);
    // Only the Text role of a copy of the palette changes, so the prompt keeps every other colour
    // it has from its parent.
    QPalette palette = prompt->palette();
    palette.setColor(QPalette::Text, PromptColour);
    prompt->setPalette(palette);
    return prompt;
}

// The picture shown in the place of the results while a question is entered.
QPixmap TrevaPicture(const QSize& size, const QFont& font) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top-left corner (stop 0) to the bottom-right corner (stop 1). The
    // fill covers the whole pixmap, so no pixel keeps the uninitialised contents a new QPixmap
    // has.
    QLinearGradient background(0, 0, size.width(), size.height());
    background.setColorAt(0, QColor(24, 62, 112));
    background.setColorAt(1, QColor(70, 130, 180));
    painter.fillRect(picture.rect(), background);
    // The title is the given font made bold and 3.5 times larger; a 9-point font gives a
    // 31.5-point title.
    QFont title = font;
    title.setPointSizeF(font.pointSizeF() * 3.5);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The text is centred both ways in the full rectangle; a title wider than the picture is
    // clipped, not wrapped.
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Treva.NET"));
    return picture;
}

} // namespace

// Places every control of the page at fixed coordinates. Several controls share one place, and all
// but one of each such set are hidden here, so the page starts in entry mode. The signals are
// connected only at the end, once every widget exists.
void TrevaMain::BuildAskPage(const FormDesign& design) {
    QWidget* page = Page_Ask;

    // The entry of a question, one row of controls under the other.
    Frame_Question = design.AddFrame(page, "Frame_Question", Margin, Gap, 372, 188);
    QWidget* frame = Frame_Question;
    const double labelLeft = 6;
    const double labelWidth = 96;
    const double boxLeft = 104;
    const double boxWidth = 262;
    // With a Gap of 2, each half box is (262 - 2) / 2 = 130 wide, and the second half starts at
    // 104 + 130 + 2 = 236.
    const double halfWidth = (boxWidth - Gap) / 2;
    const double secondLeft = boxLeft + halfWidth + Gap;
    // Each label sits 2 below the top of its row, so its text lines up with the box beside it.
    const auto label = [&](const char* name, double top, double width) {
        return design.AddLabel(frame, name, labelLeft, top + 2, width, LabelHeight);
    };

    // The rows are 18 apart (16, 34, 52). The context box is 36 high, so the row after it starts
    // at 90.
    Label_TermAsked = label("Label_TermAsked", 16, labelWidth);
    TextBox_TermAsked = design.Add<QLineEdit>(frame, "TextBox_TermAsked", boxLeft, 16, boxWidth, BoxHeight);
    Label_Languages = label("Label_Languages", 34, labelWidth);
    ComboBox_SourceLang =
        design.Add<QComboBox>(frame, "ComboBox_SourceLang", boxLeft, 34, halfWidth, BoxHeight);
    ComboBox_TargetLang =
        design.Add<QComboBox>(frame, "ComboBox_TargetLang", secondLeft, 34, halfWidth, BoxHeight);
    Label_Context = label("Label_Context", 52, labelWidth);
    TextBox_ContextAsked = design.AddMultiLine(frame, "TextBox_ContextAsked", boxLeft, 52, boxWidth, 36);
    Label_Field = label("Label_Field", 90, labelWidth);
    ComboBox_Field = design.Add<QComboBox>(frame, "ComboBox_Field", boxLeft, 90, halfWidth, BoxHeight);
    Label_SpecificFields = label("Label_SpecificFields", 108, labelWidth);
    TextBox_SpecificFieldsAsked =
        design.Add<QLineEdit>(frame, "TextBox_SpecificFieldsAsked", boxLeft, 108, boxWidth, BoxHeight);
    // The two long labels take the room of the first half of their row.
    Label_ExplanationLang = label("Label_ExplanationLang", 126, secondLeft - labelLeft - Gap);
    ComboBox_ExplanationLang =
        design.Add<QComboBox>(frame, "ComboBox_ExplanationLang", secondLeft, 126, halfWidth, BoxHeight);
    Label_Level = label("Label_Level", 144, secondLeft - labelLeft - Gap);
    ComboBox_Level = design.Add<QComboBox>(frame, "ComboBox_Level", secondLeft, 144, halfWidth, BoxHeight);
    // The email box lies in the first half of the level row, under the level label. It starts
    // hidden, so the label shows there.
    TextBox_EmailAddress =
        design.Add<QLineEdit>(frame, "TextBox_EmailAddress", boxLeft, 144, halfWidth, BoxHeight);
    TextBox_EmailAddress->hide();

    // The prompts are made after their lists because AddPrompt copies each list's geometry and
    // must be stacked over it.
    TextBox_SelectSourceLang = AddPrompt(frame, "TextBox_SelectSourceLang", ComboBox_SourceLang);
    TextBox_SelectTargetLang = AddPrompt(frame, "TextBox_SelectTargetLang", ComboBox_TargetLang);
    TextBox_SelectField = AddPrompt(frame, "TextBox_SelectField", ComboBox_Field);
    TextBox_SelectExplanationLang =
        AddPrompt(frame, "TextBox_SelectExplanationLang", ComboBox_ExplanationLang);

    // The view of a listed question covers the entry rows while it is shown: the info box and
    // the two buttons over the first row, the question view (with the glossary entry at its foot)
    // over the others. The buttons fill their place, so nothing of the entry shows between them.
    const double infoHeight = 17;
    // The question view spans from 31 to 160. The glossary line's bottom edge meets that same
    // bottom, which ends just above the button row at 164.
    const double viewTop = 14 + infoHeight;
    const double viewHeight = 129;
    // The info box (6 to 196) and the two buttons (196 to 281, 281 to 366) touch each other and
    // end at 366, the right edge of the entry boxes.
    TextBox_InfoNewQues =
        QuestionViews::AddShownText(design, frame, "TextBox_InfoNewQues", 6, 14, 190, infoHeight);
    CommandButton_DetailsAsk =
        design.Add<QPushButton>(frame, "CommandButton_DetailsAsk", 196, 14, 85, infoHeight);
    CommandButton_InternetNewQues =
        design.Add<QPushButton>(frame, "CommandButton_InternetNewQues", 281, 14, 85, infoHeight);
    TextBox_GlossaryEntryNewQues = QuestionViews::AddShownText(
        design, frame, "TextBox_GlossaryEntryNewQues", 6, viewTop + viewHeight - BoxHeight, 360, BoxHeight);
    TextBox_QuestionNewQues =
        QuestionViews::AddTextView(design, frame, "TextBox_QuestionNewQues", 6, viewTop, 360, viewHeight);
    for (QPushButton* button : {CommandButton_DetailsAsk, CommandButton_InternetNewQues})
        button->setAutoFillBackground(true);
    // All five views start hidden, so the entry rows are what shows first.
    for (QWidget* view : std::initializer_list<QWidget*>{
             TextBox_InfoNewQues, CommandButton_DetailsAsk, CommandButton_InternetNewQues,
             TextBox_GlossaryEntryNewQues, TextBox_QuestionNewQues})
        view->hide();

    // The button row is laid out as EnterNext at 6 to 78, SearchSingle at 80 to 138 and
    // QuickSearchSingle at 140 to 160. EditQuestion takes exactly the span of the two search
    // buttons, and SaveChanges takes the place of AddToList.
    const double buttonTop = 164;
    CommandButton_EnterNext =
        design.Add<QPushButton>(frame, "CommandButton_EnterNext", 6, buttonTop, 72, ButtonHeight);
    CommandButton_SearchSingle =
        design.Add<QPushButton>(frame, "CommandButton_SearchSingle", 80, buttonTop, 58, ButtonHeight);
    CommandButton_QuickSearchSingle =
        design.Add<QPushButton>(frame, "CommandButton_QuickSearchSingle", 140, buttonTop, 20, ButtonHeight);
    CommandButton_EditQuestion =
        design.Add<QPushButton>(frame, "CommandButton_EditQuestion", 80, buttonTop, 80, ButtonHeight);
    CommandButton_SendQuestionsSingle =
        design.Add<QPushButton>(frame, "CommandButton_SendQuestionsSingle", 162, buttonTop, 88, ButtonHeight);
    CommandButton_AddToList =
        design.Add<QPushButton>(frame, "CommandButton_AddToList", 252, buttonTop, 114, ButtonHeight);
    CommandButton_SaveChanges =
        design.Add<QPushButton>(frame, "CommandButton_SaveChanges", 252, buttonTop, 114, ButtonHeight);
    // Hiding these two leaves the search and add buttons showing in their places.
    CommandButton_EditQuestion->hide();
    CommandButton_SaveChanges->hide();

    // The list of new questions and its buttons.
    const double listLeft = 381;
    // The list fills the width from 381 to the right margin, beside the entry frame, which ends at
    // Margin + 372.
    const double listWidth = PageWidth - listLeft - Margin;
    Label_Terms = design.AddLabel(page, "Label_Terms", listLeft, 4, listWidth, LabelHeight);
    ListBox_Questions =
        design.AddList(page, "ListBox_Questions", listLeft, 16, listWidth, 130, {180, 24, 24}, 0);
    // Extended selection lets the user pick several rows with Shift or Ctrl. MoveToArchive moves
    // all the picked rows.
    ListBox_Questions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const double halfList = (listWidth - Gap) / 2;
    CommandButton_Search =
        design.Add<QPushButton>(page, "CommandButton_Search", listLeft, 150, 104, ButtonHeight);
    CommandButton_QuickSearch =
        design.Add<QPushButton>(page, "CommandButton_QuickSearch", listLeft + 106, 150, 20, ButtonHeight);
    // Send and UpdateAnswers share the span from listLeft + 128 to the end of the list.
    // UpdateAnswers starts hidden, so Send shows there.
    CommandButton_SendQuestions = design.Add<QPushButton>(page, "CommandButton_SendQuestions", listLeft + 128,
                                                          150, listWidth - 128, ButtonHeight);
    CommandButton_UpdateAnswers = design.Add<QPushButton>(page, "CommandButton_UpdateAnswers", listLeft + 128,
                                                          150, listWidth - 128, ButtonHeight);
    CommandButton_UpdateAnswers->hide();
    // The archive and delete buttons split the list's width in two, with a Gap between them.
    CommandButton_MoveToArchive =
        design.Add<QPushButton>(page, "CommandButton_MoveToArchive", listLeft, 170, halfList, ButtonHeight);
    CommandButton_DeleteRequest = design.Add<QPushButton>(
        page, "CommandButton_DeleteRequest", listLeft + halfList + Gap, 170, halfList, ButtonHeight);

    // The results of the shown question; while a question is entered, a picture takes their place.
    Label_ActiveRequest = design.AddLabel(page, "Label_ActiveRequest", Margin + 3, 194, 300, LabelHeight);
    const double resultsTop = 206;
    const double resultsWidth = PageWidth - 2 * Margin;
    // The results fill the page from 206 down to the bottom margin and across both margins.
    const double resultsHeight = PageHeight - resultsTop - Margin;
    QuestionViews::BuildResultsArea(design, page, Margin, resultsTop, resultsWidth, resultsHeight,
                                    {"Ask", "NewQues", ""},
                                    {MultiPage_ResultsAsk,
                                     MultiPage_SearchResultsNewQues,
                                     MultiPage_InternetSearchResults,
                                     ListBox_Treva,
                                     CommandButton_TrevaDetails,
                                     CommandButton_DeleteTreva,
                                     ListBox_Internet,
                                     CommandButton_InternetDetails,
                                     CommandButton_SpecialViewSearchResult,
                                     CommandButton_ViewSearchResultInBrowser,
                                     CommandButton_DeleteInternet,
                                     ListBox_ResultLinks,
                                     CommandButton_SpecialViewLinks,
                                     CommandButton_ViewLinkInBrowser,
                                     CommandButton_DeleteLink,
                                     ListBox_ResultEngines,
                                     CommandButton_SpecialViewEngines,
                                     CommandButton_ViewEngineInBrowser,
                                     CommandButton_DeleteEngine,
                                     ListBox_AnswersAsk,
                                     TextBox_AnswererAsk,
                                     CommandButton_ViewAnswererAsk,
                                     CommandButton_AnswererHistoryAsk,
                                     TextBox_TimeAnswerAsk,
                                     TextBox_AnswerAsk});
    // The results, the picture and the help text all share one rectangle; only the picture starts
    // visible.
    MultiPage_ResultsAsk->hide();
    Image_Treva = design.AddLabel(page, "Image_Treva", Margin, resultsTop, resultsWidth, resultsHeight);
    // The pixmap is drawn once, at the label's size and in the window's font as they are at build
    // time. setScaledContents stretches it if the label is later resized.
    Image_Treva->setPixmap(TrevaPicture(Image_Treva->size(), font()));
    Image_Treva->setScaledContents(true);
    TextBox_Help = QuestionViews::AddTextView(design, page, "TextBox_Help", Margin, resultsTop, resultsWidth,
                                              resultsHeight);
    TextBox_Help->hide();

    // The connections are made last so that every control they refer to already exists.
    ConnectQuestionEntry();
}

// ---- Operations of the page ----

// The eight subject fields of the field list.
void TrevaMain::FillFieldList() {
    // Without a filler set, the field list is left as it is.
    if (m_fieldListFiller)
        m_fieldListFiller(ComboBox_Field);
}

void TrevaMain::FillLevelList() {
    const int language = TextElements::CurrentMenuLanguage();
    // Clearing first means that each call replaces the two entries instead of adding more. The
    // clear also resets the choice and emits QComboBox's index-change signal. After the fill,
    // index 0 is the easy level and index 1 is the pro level.
    ComboBox_Level->clear();
    // Both texts come from the menu language current at the call, so calling again after a
    // language change updates them.
    ComboBox_Level->addItem(TextElements::GetText(language, "Dialog_MorvTreva", "EasyShort"));
    ComboBox_Level->addItem(TextElements::GetText(language, "Dialog_MorvTreva", "ProShort"));
}
