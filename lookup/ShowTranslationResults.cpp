/*
 * Shows the dictionary hits of the current search in a fixed-size dialog, with a list of engines
 * on the left and the chosen hit's text on the right. The constructor binds the named controls,
 * places them, connects the buttons and loads the captions. FirstActivation then fills the list
 * from Miscelleanous::DictionaryHits() and selects StartIndex. Each handler turns the chosen row
 * straight into an index into that same hit list, so the rows and the hits must stay in the same
 * order.
 */
#include "lookup/ShowTranslationResults.h"

#include "common/ListChoice.h"
#include "common/Miscelleanous.h"
#include "common/NamedControl.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/NamedControls.h"
#include "presentation/SearchResultActions.h"
#include "presentation/TextView.h"
#include "transport/Internet.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The dialog's size in design units, the same units as the rectangles given to SetPlace below;
// ToPixels converts them.
constexpr double DesignWidth = 582;
constexpr double DesignHeight = 409.5;

} // namespace

ShowTranslationResults::ShowTranslationResults(DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("ShowTranslationResults"), QStringLiteral("Dialog_ShowTranslationResults"),
                 host, parent),
      Label_Engines(NamedControl<QLabel>(this, "Label_Engines")),
      ListBox_Engines(NamedControl<QListWidget>(this, "ListBox_Engines")),
      Label_Results(NamedControl<QLabel>(this, "Label_Results")),
      TextBox_Content(NamedControl<TextView>(this, "TextBox_Content")),
      Label_URL(NamedControl<QLabel>(this, "Label_URL")),
      TextBox_URL(NamedControl<QLineEdit>(this, "TextBox_URL")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      CommandButton_ViewInBrowser(NamedControl<QPushButton>(this, "CommandButton_ViewInBrowser")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")) {
    setStyleSheet(QStringLiteral(
        "ShowTranslationResults, QListWidget#ListBox_Engines, QLineEdit#TextBox_URL"
        " { background-color: rgb(255, 255, 204); }"
        "QPushButton { background-color: rgb(188, 188, 137); border: 1px solid rgb(128, 128, 90);"
        " border-radius: 2px; padding: 1px 4px; }"
        "QPushButton#CommandButton_OK { font-weight: bold; }"
        "QPushButton:focus { border: 2px solid rgb(96, 96, 48); }"));
    // The size is fixed, and the control rectangles below fit inside it: the OK button ends at 498
    // + 78.75 = 576.75 of 582, and the buttons' bottom at 381 + 22.5 = 403.5 of 409.5.
    setFixedSize(NamedControls::ToPixels(this, DesignWidth), NamedControls::ToPixels(this, DesignHeight));

    TextBox_Content->setReadOnly(true);
    TextBox_Content->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextBox_URL->setReadOnly(true);
    // The URL label and box take the same places as Label_Results and the top of TextBox_Content,
    // so they stay hidden; the box is still filled on each choice.
    Label_URL->hide();
    TextBox_URL->hide();
    CommandButton_OK->setDefault(true);

    NamedControls::SetPlace(Label_Engines, {9, 6, 117, 11.25});
    NamedControls::SetPlace(ListBox_Engines, {6, 21, 121.5, 354});
    NamedControls::SetPlace(Label_Results, {135, 6, 438, 11.25});
    NamedControls::SetPlace(TextBox_Content, {132, 21, 444, 354});
    NamedControls::SetPlace(Label_URL, {135, 6, 438, 11.25});
    NamedControls::SetPlace(TextBox_URL, {132, 21, 444, 15.75});
    NamedControls::SetPlace(CommandButton_Help, {6, 381, 47.25, 22.5});
    NamedControls::SetPlace(CommandButton_ViewInBrowser, {132, 381, 120.75, 22.5});
    NamedControls::SetPlace(CommandButton_OK, {498, 381, 78.75, 22.5});

    // The handler ignores the row passed in and reads the chosen row itself.
    ListChoice::OnChoice(ListBox_Engines, [this](int) { ListBox_Engines_Click(); });
    // The address is the chosen row's: with none chosen there is nothing to view.
    ListChoice::EnableWhileChosen(ListBox_Engines, {CommandButton_ViewInBrowser});
    connect(CommandButton_Help, &QPushButton::clicked, this,
            &ShowTranslationResults::CommandButton_Help_Click);
    connect(CommandButton_ViewInBrowser, &QPushButton::clicked, this,
            &ShowTranslationResults::CommandButton_ViewInBrowser_Click);
    connect(CommandButton_OK, &QPushButton::clicked, this, &ShowTranslationResults::CommandButton_OK_Click);

    const QString content = QStringLiteral("Dialog_ShowContent");
    const QString dialogs = QStringLiteral("Dialogs");
    // Each caption is looked up by section and key: most come from the dialog's own section, Help
    // and OK from the shared dialog section, and the browser button from another dialog's section.
    SetCaptionRows({
        {this, content, QStringLiteral("Title_Results")},
        {Label_Engines, content, QStringLiteral("Label_Engines")},
        {Label_Results, content, QStringLiteral("Label_Results")},
        {Label_URL, content, QStringLiteral("Label_URL")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_ViewInBrowser, QStringLiteral("Dialog_MorvTreva"),
         QStringLiteral("Button_BrowserView")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
    });
    FinishControls();
}

void ShowTranslationResults::FirstActivation() {
    const QList<Miscelleanous::DictionaryHit>& hits = Miscelleanous::DictionaryHits();
    // Without hits there is nothing to list, so the dialog closes at once as rejected.
    if (hits.isEmpty()) {
        reject();
        return;
    }
    // Rows are added in hit order, so row i shows hit i; the click handlers rely on that.
    for (const Miscelleanous::DictionaryHit& hit : hits)
        ListBox_Engines->addItem(ShownText::FieldLine(hit.Engine));
    // StartIndex is 0 by default; a negative value or one past the rows, e.g. 3 with three hits,
    // leaves the list unselected.
    if (StartIndex >= 0 && StartIndex < ListBox_Engines->count())
        NamedControls::SelectRow(ListBox_Engines, StartIndex);
    else
        // No row until the user picks one, also when the list takes the focus.
        ListBox_Engines->setCurrentIndex(QModelIndex());
}

void ShowTranslationResults::ListBox_Engines_Click() {
    const int row = ListChoice::ChosenRow(ListBox_Engines);
    if (ListBox_Engines->count() == 0 || row < 0)
        return;
    const QList<Miscelleanous::DictionaryHit>& hits = Miscelleanous::DictionaryHits();
    // The row is checked against the hits again, since an index past them is out of range for
    // at().
    if (row < hits.size()) {
        SetPlainTextWithinBounds(TextBox_URL, hits.at(row).URL);
        TextBox_Content->SetContent(hits.at(row).Text);
    }
    // The content box is focused and scrolled to its top for the new text, then the focus goes
    // back to the list so the keys keep moving through the engines.
    Miscelleanous::FocusAndScrollToTop(TextBox_Content, this);
    ListBox_Engines->setFocus();
}

// The address is an archived result page: only web pages go to the user's browser.
void ShowTranslationResults::CommandButton_ViewInBrowser_Click() {
    // The address the hit holds, not the line its box shows of it.
    const int row = ListChoice::ChosenRow(ListBox_Engines);
    const QList<Miscelleanous::DictionaryHit>& hits = Miscelleanous::DictionaryHits();
    // With no row chosen, ChosenRow is negative and nothing opens.
    if (row < 0 || row >= hits.size())
        return;
    Internet::OpenWebPage(hits.at(row).URL);
}

void ShowTranslationResults::CommandButton_OK_Click() {
    accept();
}

void ShowTranslationResults::changeEvent(QEvent* event) {
    // The dialog tells the main window of itself when resized, not on activation.
    QDialog::changeEvent(event);
}
