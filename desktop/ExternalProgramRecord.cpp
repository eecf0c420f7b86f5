#include "desktop/ExternalProgramRecord.h"

#include "common/Variables.h"

namespace ExternalProgramRecord {

const QString RecordSeparator = QStringLiteral("|-|");
const QString FieldSeparator = QStringLiteral("|..|");
const QString DefinitionSeparator = QStringLiteral("|.|");

QList<Record> ReadUserDefinedPrograms() {
    const QString text = Variables::GetSetting(Variables::SettingText, QStringLiteral("General"),
                                               QStringLiteral("UserDefinedPrograms"), QString())
                             .toString();
    QList<Record> records;
    const int count = Variables::CountFields(text, RecordSeparator);
    for (int i = 1; i <= count; ++i) {
        const QString record = Variables::GetField(text, i, RecordSeparator);
        if (record.isEmpty())
            continue;
        records.append({Variables::GetField(record, 1, FieldSeparator),
                        Variables::GetField(record, 2, FieldSeparator),
                        Variables::TextAfterLast(record, FieldSeparator)});
    }
    return records;
}

Definition SplitDefinition(const QString& definitionOfCommand) {
    return {Variables::GetField(definitionOfCommand, 1, DefinitionSeparator),
            Variables::GetField(definitionOfCommand, 2, DefinitionSeparator),
            Variables::GetField(definitionOfCommand, 3, DefinitionSeparator),
            Variables::GetField(definitionOfCommand, 4, DefinitionSeparator)};
}

QString JoinDefinition(const Definition& definition) {
    return definition.ProgramFile + DefinitionSeparator + definition.WindowTitle + DefinitionSeparator +
           definition.Commands + DefinitionSeparator + definition.CommandsDisplay;
}

} // namespace ExternalProgramRecord
