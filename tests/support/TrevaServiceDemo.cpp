// The demo service that scripts/try starts: a message, the member's teams, a few questions and
// answers of other members in German, English and French, with their accents, marked in the
// charset the service answers in, and glossary entries that a search finds.
#include "tests/support/TrevaServiceStandIn.h"

namespace {

// toHtmlEscaped turns &, <, > and " into entities, so the demo texts with quotes or apostrophes
// can sit inside element text; the ids, language codes and times below are inserted without it.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// One open question of another member, as the service sends it.
QString Question(const QString& id, const QString& term, const QString& context, const QString& source,
                 const QString& target, const QString& asker, const QString& askerId, const QString& asked,
                 const QString& answersXml, int replies) {
    // The explanation language is always the target language, and field, level and status are
    // fixed at "1", "pro" and "open"; answersXml goes in unescaped, so it must already be answer
    // elements, or empty for a question without answers.
    return "<question><treva_id>" + id + "</treva_id><term>" + Escaped(term) + "</term><context>" +
           Escaped(context) + "</context><source_lang>" + source + "</source_lang><target_lang>" + target +
           "</target_lang><explanation_lang>" + target +
           "</explanation_lang><field>1</field><level>pro</level><asker_id>" + askerId +
           "</asker_id><asker_name>" + Escaped(asker) + "</asker_name><time_asked>" + asked +
           "</time_asked><status>open</status><charset>" + TrevaServiceStandIn::Charset +
           "</charset><replies>" + QString::number(replies) + "</replies><answers>" + answersXml +
           "</answers></question>";
}

// One answer element to be placed inside a question's answers; the confidence is inserted as
// given, here "3" to "5".
QString Answer(const QString& id, const QString& answerer, const QString& answererId, const QString& posted,
               const QString& term, const QString& explanation, const QString& confidence) {
    return "<answer><reply_id>" + id + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><answerer_name>" + Escaped(answerer) + "</answerer_name><time_posted>" + posted +
           "</time_posted><answer_term>" + Escaped(term) + "</answer_term><answer_explanation>" +
           Escaped(explanation) + "</answer_explanation><reply_confidence>" + confidence +
           "</reply_confidence><charset>" + TrevaServiceStandIn::Charset + "</charset></answer>";
}

// A glossary entry as a search finds it.
QString Glossary(const QString& term, const QString& answer, const QString& source, const QString& target) {
    // Here the charset element is named charset_gloss, unlike the plain charset of questions and
    // answers.
    return "<glossary><source_lang>" + source + "</source_lang><target_lang>" + target +
           "</target_lang><charset_gloss>" + TrevaServiceStandIn::Charset + "</charset_gloss><term_gloss>" +
           Escaped(term) + "</term_gloss><answer_term_gloss>" + Escaped(answer) +
           "</answer_term_gloss></glossary>";
}

} // namespace

void TrevaServiceStandIn::addDemo() {
    // Account fields left unset stay empty, and defaultHeaderXml leaves empty fields out of the
    // reply header.
    AccountHeader account;
    account.userLevel = "Pro";
    account.maxQuestions = "20";
    account.questionsPerDay = "5";
    account.message = "Welcome to the Treva service stand-in. Everything here stays on this computer.";
    account.messageDate = "2024-05-14 09:30:00";
    // Each team as the service describes it; the element names are unique among their siblings,
    // since the program finds a team by its path.
    account.teamsXml = "<team_1 name=\"Legal translators\" size=\"14\" id=\"1\" type=\"team\">"
                       "<team_11 name=\"Patents\" size=\"5\" id=\"11\" type=\"team\"/></team_1>"
                       "<team_2 name=\"Engineering\" size=\"9\" id=\"2\" type=\"team\"/>";
    setAccountHeader(account);

    // One answer, so replies is 1, matching the count of answer elements.
    const QString torqueWrench =
        Question("9001", "torque wrench", "Tighten the bolts with a torque wrench to 40 Nm.", "eng", "deu",
                 "Klaus", "2001", "2024-05-13 18:02:11",
                 Answer("7001", "Maria", "2002", "2024-05-13 19:15:00", "Drehmomentschlüssel",
                        "Der übliche Begriff in deutschen Werkstätten.", "5"),
                 1);
    // QString() leaves the answers element empty and replies 0, so a retrieve_questions query with
    // status "0" still lists it.
    const QString warranty =
        Question("9002", "Gewährleistung", "Die Gewährleistung beträgt zwei Jahre ab Übergabe.", "deu", "eng",
                 "Petra", "2003", "2024-05-14 08:40:00", QString(), 0);
    // Two answers are concatenated into one answers element, giving replies 2.
    const QString leadTime =
        Question("9003", "lead time", "The lead time for spare parts is six weeks.", "eng", "fra", "John",
                 "2004", "2024-05-14 09:05:30",
                 Answer("7002", "Luc", "2005", "2024-05-14 09:20:00", "délai de livraison",
                        "Courant dans les achats.", "4") +
                     Answer("7003", "Anne", "2006", "2024-05-14 09:25:00", "délai d'approvisionnement",
                            "Pour les pièces de rechange en particulier.", "3"),
                 2);
    const QString scaling = Question("9004", "mise à l'échelle",
                                     "La mise à l'échelle des données précède l'entraînement du modèle.",
                                     "fra", "deu", "Claire", "2008", "2024-05-14 09:12:00", QString(), 0);
    // The only question asked under id "1000": retrieve_my_questions for that user id finds it,
    // and retrieve_questions leaves it out for a member whose user id is 1000.
    const QString provision = Question(
        "8001", "Rückstellung", "Die Rückstellungen wurden erhöht.", "deu", "eng", "demo", "1000",
        "2024-05-12 10:00:00",
        Answer("7004", "Sarah", "2007", "2024-05-12 11:30:00", "provision", "Accounting term (IFRS).", "5"),
        1);
    // Added in this order; questions asked at the same time keep this order when sorted newest
    // first.
    for (const QString& question : {torqueWrench, warranty, leadTime, scaling, provision})
        addQuestion(question);

    // What a search finds: the glossary's entry, and the question asked of the term where there is one.
    addSearchMatches("torque wrench",
                     Glossary("torque wrench", "Drehmomentschlüssel", "eng", "deu") + torqueWrench);
    // The key must equal a request's term exactly; the glossary entry and then the question are
    // placed together inside the reply's treva element.
    addSearchMatches("Gewährleistung", Glossary("Gewährleistung", "warranty", "deu", "eng") + warranty);
    addSearchMatches("lead time", Glossary("lead time", "délai de livraison", "eng", "fra") + leadTime);
    addSearchMatches("mise à l'échelle", Glossary("mise à l'échelle", "Skalierung", "fra", "deu") + scaling);
    addSearchMatches("Rückstellung", Glossary("Rückstellung", "provision", "deu", "eng") + provision);
    // These two terms have a glossary entry and no question; "délai de livraison" is also an
    // answer to "lead time", yet searching for it finds only the glossary.
    addSearchMatches("Haus", Glossary("Haus", "house", "deu", "eng"));
    addSearchMatches("délai de livraison", Glossary("délai de livraison", "delivery time", "fra", "eng"));
}
