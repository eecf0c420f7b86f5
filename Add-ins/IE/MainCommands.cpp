#include "Add-ins/IE/MainCommands.h"

#include "Add-ins/IE/frmToolbar.h"
#include "Add-ins/Word/SendData.h"
#include "common/Help.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"

#include <QComboBox>

namespace MainCommands {

namespace {

QString languageCode(const char* setting) {
    const qint32 lcid = Variables::GetSetting(Variables::SettingInteger, QStringLiteral("General"),
                                              QLatin1String(setting), QStringLiteral("0"))
                            .toInt();
    return Language::GetLanguageCodeByLCID(lcid);
}

} // namespace

void ActivateMainProgram() {
    SendData::SendToMainProgram(SendData::ActivationMessage(), true);
}

void SearchFromToolbar(frmToolbar* form) {
    if (!form || !form->cboSearch)
        return;
    QComboBox* field = form->cboSearch;
    const QString term = SendData::SearchTerm(field->currentText());
    if (term.isEmpty())
        return;
    if (field->findText(term, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        field->addItem(term);
    field->setCurrentIndex(-1);
    field->setEditText(QString());
    Language::FillLanguageTable(0, 0, false);
    SendData::SendToMainProgram(
        SendData::SearchMessage(term, languageCode("SourceLang"), languageCode("TargetLang")), false);
}

void ShowToolbarHelp() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), QString());
}

} // namespace MainCommands
