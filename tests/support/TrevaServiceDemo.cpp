// The demo service that scripts/try starts: a message, the member's teams and a few questions and
// answers of other members in German, English and French, with their accents, marked in the
// charset the service answers in.
#include "tests/support/TrevaServiceStandIn.h"

namespace {

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// One open question of another member, as the service sends it.
QString Question(const QString& id, const QString& term, const QString& context, const QString& source,
                 const QString& target, const QString& asker, const QString& askerId, const QString& asked,
                 const QString& answersXml, int replies) {
    return "<question><treva_id>" + id + "</treva_id><term>" + Escaped(term) + "</term><context>" +
           Escaped(context) + "</context><source_lang>" + source + "</source_lang><target_lang>" + target +
           "</target_lang><explanation_lang>" + target +
           "</explanation_lang><field>1</field><level>pro</level><asker_id>" + askerId +
           "</asker_id><asker_name>" + Escaped(asker) + "</asker_name><time_asked>" + asked +
           "</time_asked><status>open</status><charset>" + TrevaServiceStandIn::Charset +
           "</charset><replies>" + QString::number(replies) + "</replies><answers>" + answersXml +
           "</answers></question>";
}

QString Answer(const QString& id, const QString& answerer, const QString& answererId, const QString& posted,
               const QString& term, const QString& explanation, const QString& confidence) {
    return "<answer><reply_id>" + id + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><answerer_name>" + Escaped(answerer) + "</answerer_name><time_posted>" + posted +
           "</time_posted><answer_term>" + Escaped(term) + "</answer_term><answer_explanation>" +
           Escaped(explanation) + "</answer_explanation><reply_confidence>" + confidence +
           "</reply_confidence><charset>" + TrevaServiceStandIn::Charset + "</charset></answer>";
}

} // namespace

void TrevaServiceStandIn::addDemo() {
    AccountHeader account;
    account.userLevel = "Pro";
    account.maxQuestions = "20";
    account.questionsPerDay = "5";
    account.message = "Welcome to the Treva service stand-in. Everything here stays on this computer.";
    account.messageDate = "2024-05-14 09:30:00";
    account.teamsXml = "<team id=\"1\" name=\"Legal translators\"><team id=\"11\" name=\"Patents\"/></team>"
                       "<team id=\"2\" name=\"Engineering\"/>";
    setAccountHeader(account);

    addQuestion(Question("9001", "torque wrench", "Tighten the bolts with a torque wrench to 40 Nm.", "eng",
                         "deu", "Klaus", "2001", "2024-05-13 18:02:11",
                         Answer("7001", "Maria", "2002", "2024-05-13 19:15:00", "Drehmomentschlüssel",
                                "Der übliche Begriff in deutschen Werkstätten.", "5"),
                         1));
    addQuestion(Question("9002", "Gewährleistung", "Die Gewährleistung beträgt zwei Jahre ab Übergabe.",
                         "deu", "eng", "Petra", "2003", "2024-05-14 08:40:00", QString(), 0));
    addQuestion(
        Question("9003", "lead time", "The lead time for spare parts is six weeks.", "eng", "fra", "John",
                 "2004", "2024-05-14 09:05:30",
                 Answer("7002", "Luc", "2005", "2024-05-14 09:20:00", "délai de livraison",
                        "Courant dans les achats.", "4") +
                     Answer("7003", "Anne", "2006", "2024-05-14 09:25:00", "délai d'approvisionnement",
                            "Pour les pièces de rechange en particulier.", "3"),
                 2));
    addQuestion(Question("9004", "mise à l'échelle",
                         "La mise à l'échelle des données précède l'entraînement du modèle.", "fra", "deu",
                         "Claire", "2008", "2024-05-14 09:12:00", QString(), 0));
    addQuestion(Question(
        "8001", "Rückstellung", "Die Rückstellungen wurden erhöht.", "deu", "eng", "demo", "1000",
        "2024-05-12 10:00:00",
        Answer("7004", "Sarah", "2007", "2024-05-12 11:30:00", "provision", "Accounting term (IFRS).", "5"),
        1));
}
