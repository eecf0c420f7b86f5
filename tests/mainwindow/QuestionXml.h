#pragma once

#include <QString>

// Pieces of the question elements that the window tests fill their archives with.

inline const QString Pair = "<source_lang>deu</source_lang><target_lang>eng</target_lang>";
inline const QString Asked = "<time_asked>2004-05-03 10:00:00</time_asked>";

inline QString Q(const QString& inner) {
    return "<question>" + inner + "</question>";
}

// An answer; `extra` is written inside it after the term (a grade, its votes).
inline QString Answer(const QString& replyId, const QString& answererId, const QString& name,
                      const QString& term, const QString& extra = QString()) {
    return "<answer><reply_id>" + replyId + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><answerer_name>" + name +
           "</answerer_name><time_posted>2004-05-04 11:30:00</time_posted><answer_term>" + term +
           "</answer_term>" + extra + "</answer>";
}
