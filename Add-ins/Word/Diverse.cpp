#include "Add-ins/Word/Diverse.h"

#include "Add-ins/Word/Menu.h"
#include "Add-ins/Word/SendData.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"

namespace Diverse {

namespace {

// The language the toolbar's own box shows: the stored one is whatever another window of the word
// processor chose last. Without the toolbar the stored one is all there is.
QString languageCode(Word::IWordHost& word, bool source) {
    const char* setting = source ? "SourceLang" : "TargetLang";
    const qint32 lcid =
        Menu::ToolbarLanguage(word, source)
            .value_or(Variables::GetSetting(Variables::SettingInteger, QStringLiteral("General"),
                                            QLatin1String(setting), QStringLiteral("0"))
                          .toInt());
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
        SendData::SearchMessage(term, languageCode(word, true), languageCode(word, false)), false);
}

} // namespace Diverse
