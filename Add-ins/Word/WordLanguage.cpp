#include "Add-ins/Word/WordLanguage.h"

#include "common/Language.h"

namespace Language {

void FillLanguageList(Word::IWordHost& word, Word::ObjectId combo) {
    word.ClearComboItems(combo);
    const QList<LanguageRecord>& list = LanguageDisplayList();
    for (qsizetype i = 1; i < list.size(); ++i)
        word.AddComboItem(combo, list.at(i).LocalizedName);
}

qint32 GetComboLanguageLCID(Word::IWordHost& word, Word::ObjectId combo) {
    const int index = word.ListIndex(combo);
    const QList<LanguageRecord>& list = LanguageDisplayList();
    if (index < 1 || index >= list.size())
        return 0;
    return list.at(index).LCID;
}

int FindLanguageListIndex(qint32 localeId) {
    if (localeId == -1)
        return -1;
    const QList<LanguageRecord>& list = LanguageDisplayList();
    for (qsizetype i = 1; i < list.size(); ++i)
        if (list.at(i).LCID == localeId)
            return int(i);
    return -1;
}

} // namespace Language
