#pragma once

#include <QString>

// Delimited-field helpers. Many compound values of the program (XML paths, file
// paths, language-file lines, text keys, lists, timestamps) are delimited texts;
// these routines count, take and cut their fields. Field numbers start at 1.
namespace Variables {

int CountFields(const QString& text, const QString& delimiter);
QString GetField(const QString& text, int fieldNumber, const QString& delimiter);
QString TextAfterLast(const QString& text, const QString& delimiter);
QString TextBeforeLast(const QString& text, const QString& delimiter);
QString RemoveField(const QString& text, int fieldNumber, const QString& delimiter);
QString TextAfterField(const QString& text, int fieldNumber, const QString& delimiter);

// ---- Settings store ----

// ---- Service timestamps and date texts ----

} // namespace Variables
