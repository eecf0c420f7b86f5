#include "Add-ins/Word/Diverse.h"

#include "Add-ins/Word/SendData.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"

namespace Diverse {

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

void SearchSelection(Word::IWordHost& word) {
    for (const int unit : {Word::UnitWord, Word::UnitSentence, Word::UnitParagraph}) {
        if (word.SelectionStart() < word.SelectionEnd())
            break;
        word.ExpandSelection(unit);
    }
    const QString term = SendData::SearchTerm(word.SelectionText());
    if (term.isEmpty())
        return;
    Language::FillLanguageTable(0, TextElements::CurrentMenuLanguage(), false);
    SendData::SendToMainProgram(
        SendData::SearchMessage(term, languageCode("SourceLang"), languageCode("TargetLang")), false);
}

} // namespace Diverse
