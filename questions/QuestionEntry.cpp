#include "questions/QuestionEntry.h"

#include "common/StringsFunctions.h"
#include "service/QuestionElement.h"

namespace QuestionEntry {

namespace {

bool Filled(const QDomNode& question, const char* field) {
    return !QuestionElement::ReadField(question, QString::fromLatin1(field)).isEmpty();
}

} // namespace

QString EntryText(const QString& boxText, const QString& placeholder) {
    return boxText == placeholder ? QString() : boxText.trimmed();
}

QString LevelCode(int listRow) {
    return listRow == 0 ? QStringLiteral("easy") : QStringLiteral("pro");
}

int LevelRow(const QString& level) {
    return level == QLatin1String("easy") ? 0 : 1;
}

std::optional<int> FieldRow(const QString& field, int rowCount) {
    bool isNumber = false;
    const int code = field.trimmed().toInt(&isNumber);
    if (!isNumber || code < 0 || code > rowCount)
        return std::nullopt;
    return code - 1;
}

bool HasSearchFields(const QDomNode& question) {
    return Filled(question, "term") && Filled(question, "source_lang") && Filled(question, "target_lang");
}

bool HasAllFields(const QDomNode& question) {
    return HasSearchFields(question) && Filled(question, "context");
}

Lock LockState(const QDomNode& question) {
    if (Filled(question, "treva_id"))
        return Lock::Service;
    if (Filled(question, "searched"))
        return Lock::Search;
    return Lock::None;
}

EntryButtons EntryButtonStates(const QString& termBoxText, const QDomNode& entryQuestion) {
    // A box that shows its placeholder passes this first test; its question has no term, so it
    // ends with every button disabled all the same.
    if (termBoxText.trimmed().isEmpty())
        return {};
    if (HasAllFields(entryQuestion))
        return {true, true, true};
    if (HasSearchFields(entryQuestion))
        return {true, false, false};
    return {};
}

int WordCount(const QString& text) {
    StringsFunctions::TextStatistics stats;
    return StringsFunctions::CountTextStatistics(0, text, false, stats);
}

QString CutToWordLimit(const QString& text, int limit) {
    const QString trimmed = text.trimmed();
    if (WordCount(trimmed) <= limit)
        return trimmed;

    // The longest beginning that still has no more than `limit` words ends just before the
    // first character of the next word; a word count never falls as a text grows.
    qsizetype fits = 0;
    qsizetype tooLong = trimmed.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (WordCount(trimmed.left(middle)) <= limit)
            fits = middle;
        else
            tooLong = middle;
    }
    const QString beginning = trimmed.left(fits).trimmed();

    // What stands between the last word and the next (commas, dashes, brackets) goes as well,
    // unless the count takes it for a word of its own.
    qsizetype end = beginning.size();
    while (end > 0 && !beginning.at(end - 1).isLetterOrNumber())
        --end;
    const QString cut = beginning.left(end);
    return WordCount(cut) == WordCount(beginning) ? cut : beginning;
}

} // namespace QuestionEntry
