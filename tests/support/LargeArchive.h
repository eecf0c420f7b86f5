#pragma once

#include <QByteArray>

// A member's own archive of questions as the program writes it, each question with its context, an
// answer with a grade and a vote, and a search result: 55,000 of them make 59 MB, the largest
// archive a member is known to keep.
inline QByteArray ArchiveOfQuestions(int count) {
    QByteArray archive = "<?xml version=\"1.0\"?><treva><header><type>My questions</type></header><body>";
    for (int i = 1; i <= count; ++i) {
        const QByteArray n = QByteArray::number(i);
        archive +=
            "<question search_id=\"" + n + "\" time_asked=\"2004-12-01 09:00:00\"><treva_id>" + n +
            "</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name><term>Kupplungsscheibe " + n +
            "</term><context>Im Fahrzeugbau, zwischen Motor und Getriebe, wenn der Fahrer schaltet."
            "</context><source_lang>deu</source_lang><target_lang>eng</target_lang><field>1</field>"
            "<special_field>Kfz</special_field><level>pro</level><status>1</status><answers><answer>"
            "<reply_id>" +
            n +
            "1</reply_id><answerer_id>201</answerer_id><answerer_name>Bea</answerer_name><answer_term>"
            "clutch disc</answer_term><answer_explanation>The disc between engine and gearbox, pressed "
            "by the pressure plate.</answer_explanation><reply_confidence>4</reply_confidence>"
            "<time_posted>2004-12-01 10:00:00</time_posted><grade>4</grade><grade_explanation>Genau das, "
            "danke für die schnelle Antwort.</grade_explanation><votes><vote><voter_id>301</voter_id>"
            "<agreement>agree</agreement></vote></votes></answer></answers><search_results><internet>"
            "<leo><result><translation>clutch plate</translation></result></leo></internet>"
            "</search_results></question>";
    }
    archive += "</body></treva>";
    return archive;
}
