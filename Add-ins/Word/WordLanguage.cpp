#include "Add-ins/Word/WordLanguage.h"

#include "common/Language.h"
#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"

namespace Language {

namespace {

// The locale ids in the order the toolbar's lists show them, as they were last filled. The
// interface language can change after that (the options dialog switches it at once, and a
// cancelled dialog leaves it switched without rebuilding the toolbar), and with it the order
// of the table: a chosen position means the language that was listed there.
QList<qint32>& listedIds() {
    static QList<qint32> ids;
    return ids;
}

// Lists not filled by this process (kept in the template from an earlier session) were filled
// in the interface language the session starts with, so the table of that language orders them.
QList<qint32> orderOfTheLists() {
    if (!listedIds().isEmpty())
        return listedIds();
    QList<qint32> ids;
    const QList<LanguageRecord>& list = LanguageDisplayList();
    for (qsizetype i = 1; i < list.size(); ++i)
        ids << list.at(i).LCID;
    return ids;
}

} // namespace

void FillLanguageList(Word::IWordHost& word, Word::ObjectId combo) {
    FillLanguageTable(0, TextElements::CurrentMenuLanguage(), false);
    word.ClearComboItems(combo);
    listedIds().clear();
    const QList<LanguageRecord>& list = LanguageDisplayList();
    for (qsizetype i = 1; i < list.size(); ++i) {
        // The name from a language file is one field of the host's row.
        word.AddComboItem(combo, ShownText::FieldLine(list.at(i).LocalizedName));
        listedIds() << list.at(i).LCID;
    }
}

qint32 GetComboLanguageLCID(Word::IWordHost& word, Word::ObjectId combo) {
    const int index = word.ListIndex(combo);
    const QList<qint32> ids = orderOfTheLists();
    if (index < 1 || index > ids.size())
        return 0;
    return ids.at(index - 1);
}

int FindLanguageListIndex(qint32 localeId) {
    if (localeId == -1)
        return -1;
    const qsizetype at = orderOfTheLists().indexOf(localeId);
    return at < 0 ? -1 : int(at) + 1;
}

void ResetListedLanguages() {
    listedIds().clear();
}

} // namespace Language
