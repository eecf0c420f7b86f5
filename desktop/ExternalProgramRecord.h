#pragma once

#include <QList>
#include <QString>

// The user's external programs as the setting General/"UserDefinedPrograms" keeps them:
// records joined by "|-|"; each record is the name, "|..|", the shortcut codes (joined by
// ";"), "|..|", the definition of the command; the definition is the program file,
// "|.|", a part of the program's window title, "|.|", the keystroke sequence (steps
// joined by ";"), "|.|", the same steps as display texts.
namespace ExternalProgramRecord {

extern const QString RecordSeparator;     // "|-|"
extern const QString FieldSeparator;      // "|..|"
extern const QString DefinitionSeparator; // "|.|"

struct Record {
    QString Name;
    QString ShortcutCodes;
    QString DefinitionOfCommand;
};

struct Definition {
    QString ProgramFile;
    QString WindowTitle;
    QString Commands;
    QString CommandsDisplay;
};

// The records of the setting, empty ones skipped; the definition is the whole text
// after a record's last "|..|".
QList<Record> ReadUserDefinedPrograms();

Definition SplitDefinition(const QString& definitionOfCommand);
QString JoinDefinition(const Definition& definition);

} // namespace ExternalProgramRecord
