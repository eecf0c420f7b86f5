#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;

// The texts the user reads for the short codes that questions and the engine catalogues
// store: subject fields, levels, resource and engine types, addressed teams, and the mark
// that tells how far the member's own draft answer has got. Every label is a text of the
// group "Dialog_MorvTreva" in the interface language; unknown codes give "".
namespace Miscelleanous {

// Clears the list, adds the eight field labels in code order 1 to 8 (row + 1 is the code)
// and selects row 0.
void FillFieldList(QComboBox* list);
void FillFieldList(QListWidget* list);

// The label of a subject field code 1 to 8, given as a number or as a text whose leading
// number is taken (rounded, a half to the even neighbour); "" for any other code.
QString GetFieldName(const QVariant& code);
// "easy" or "pro", in any case, as the localized short label; "" otherwise.
QString GetLevelName(const QString& level);
// The label of a translation-resource type "MT", "TM", "DIC", "ENC", "GLO" (any case).
QString GetResourceTypeName(const QString& type);
// The label of a search-engine type "engine" or "meta" (any case).
QString GetEngineTypeName(const QString& type);
// Forgets the type labels kept for the interface language, as at start-up.
void ResetTypeNameCache();

// The names of the member's teams among the "#"-separated ids, joined by ", ", looked up
// below "my_teams" of `teamsNode` (the teams document's body): a team, or one level of its
// sub-teams. Unknown ids and empty parts add nothing. Each name is a whole field of the line
// (ShownText::WholeField): a line break or a direction of one name ends with it.
QString GetTeamNames(const QString& teamIds, const QDomNode& teamsNode);

// The draft mark of the member's own unsent answer ("my_answer") to a downloaded question:
// "" nothing written, ".." something but no term, "~" a term without explanation or
// confidence, "+" complete enough to send.
QString GetAnswerDraftStatus(const QDomNode& question);

// The mark of the member's answer in the list of downloaded questions: "T+" for the answer the
// service accepted (it is at the service, as "T" marks a question sent on the asking page), "T?"
// for one on its way that the service has not told of yet, else the draft mark. An answer sent is
// never taken for a draft ready to send.
QString GetAnswerListMark(const QDomElement& question);

} // namespace Miscelleanous
