/*
 * Carries out the toolbar's three commands by sending messages to the main program or opening
 * help. The search reads the form's search field and both language boxes, records the term in the
 * field's list and clears the field before sending.
 */
#include "Add-ins/IE/MainCommands.h"

#include "Add-ins/IE/frmToolbar.h"
#include "Add-ins/Word/SendData.h"
#include "common/Help.h"
#include "common/Language.h"
#include "common/TextElements.h"

#include <QComboBox>

namespace MainCommands {

namespace {

// The language the window's own box shows: the stored one is whatever another browser window
// chose last.
QString languageCode(const QComboBox* box) {
    return box ? Language::GetLanguageCodeByLCID(Language::GetListLanguageLCID(0, box)) : QString();
}

} // namespace

void ActivateMainProgram() {
    SendData::SendToMainProgram(SendData::ActivationMessage(), true);
}

void SearchFromToolbar(frmToolbar* form) {
    // Does nothing without a form or search list, or when SearchTerm leaves an empty term.
    if (!form || !form->cboSearch)
        return;
    QComboBox* field = form->cboSearch;
    const QString term = SendData::SearchTerm(field->currentText());
    if (term.isEmpty())
        return;
    // A term is added only when no item matches it exactly, case included: "Word" is added after
    // "word", but a second "Word" is not.
    if (field->findText(term, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        field->addItem(term);
    // Index -1 and empty text leave the field blank for the next term.
    field->setCurrentIndex(-1);
    field->setEditText(QString());
    Language::FillLanguageTable(0, 0, false);
    SendData::SendToMainProgram(SendData::SearchMessage(term, languageCode(form->Combo_SourceLang),
                                                        languageCode(form->Combo_TargetLang)),
                                false);
}

void ShowToolbarHelp() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), QString());
}

} // namespace MainCommands
