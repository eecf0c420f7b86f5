#include "service/ArchiveStore.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "service/LocalArchives.h"
#include "service/QuestionElement.h"

ArchiveStore::ArchiveStore(Documents documents, QObject* parent)
    : QObject(parent), m_documents(std::move(documents)) {
    m_gather.setSingleShot(true);
    connect(&m_gather, &QTimer::timeout, this, &ArchiveStore::SaveGathered);
}

void ArchiveStore::Moved(const QString& giver, const QDomElement& question) {
    if (!question.isNull())
        m_kept[giver] << Kept{question.cloneNode(true).toElement(), question.nextSiblingElement()};
}

bool ArchiveStore::MovePending(const QString& giver) const {
    return !m_kept.value(giver).isEmpty();
}

QList<ArchiveStore::Failure> ArchiveStore::Save(const QStringList& fileNames, bool stamp) {
    const QList<LocalArchives::ArchiveFile>& archives = LocalArchives::Archives();
    // A receiver's save that succeeds lets its giver drop the kept copies: the giver is saved
    // with it, so that its file does not hold them a moment longer than needed.
    QSet<QString> wanted(fileNames.cbegin(), fileNames.cend());
    for (const LocalArchives::ArchiveFile& archive : archives)
        if (MovePending(archive.fileName) && wanted.contains(archive.givesTo))
            wanted << archive.fileName;

    QList<Failure> failed;
    // Receivers come first in the list.
    for (const LocalArchives::ArchiveFile& archive : archives) {
        QDomDocument* document = m_documents(archive.fileName);
        if (!wanted.contains(archive.fileName) || document == nullptr || document->isNull())
            continue;
        m_changed.remove(archive.fileName);
        if (stamp)
            LocalArchives::StampSavingDate(*document);
        const QList<Kept> kept = m_kept.value(archive.fileName);
        QDomElement body;
        if (!kept.isEmpty()) {
            body = DOM_XML_parser::GetXMLNode(document->documentElement(), QStringLiteral("body"));
            if (body.isNull())
                body = DOM_XML_parser::CreateXMLPath(*document, document->documentElement(),
                                                     QStringLiteral("body"), 0);
            // Each in the place it left, where that place is still there: the latest move first,
            // so that questions moved together keep their order.
            for (auto k = kept.crbegin(); k != kept.crend(); ++k) {
                if (!k->before.isNull() && k->before.parentNode() == body)
                    body.insertBefore(k->copy, k->before);
                else
                    body.appendChild(k->copy);
            }
        }
        QString error;
        const bool saved = LocalArchives::SaveArchiveFile(*document, archive.fileName, error);
        for (const Kept& question : kept)
            body.removeChild(question.copy);
        if (AfterWrite)
            AfterWrite(archive.fileName);
        if (!saved) {
            failed << Failure{archive.fileName, LocalArchives::FailureLine(archive.fileName, error)};
            continue;
        }
        m_told.remove(archive.fileName);
        // The receiver's file holds what its givers keep for it.
        for (const LocalArchives::ArchiveFile& giver : archives)
            if (giver.givesTo == archive.fileName)
                m_kept.remove(giver.fileName);
    }
    return failed;
}

QList<ArchiveStore::Failure> ArchiveStore::SaveAll(bool stamp) {
    m_gather.stop();
    QStringList all;
    for (const LocalArchives::ArchiveFile& archive : LocalArchives::Archives())
        all << archive.fileName;
    return Save(all, stamp);
}

void ArchiveStore::Tell(const QList<Failure>& failures) {
    QStringList lines;
    for (const Failure& failure : failures)
        if (!m_told.contains(failure.fileName)) {
            m_told << failure.fileName;
            lines << failure.line;
        }
    if (lines.isEmpty())
        return;
    const QString title =
        TextElements::GetMsgBoxTitle(TextElements::TitleError, TextElements::CurrentMenuLanguage());
    if (Unattended::Active())
        Unattended::Log(title, lines.join(u'\r'));
    else
        MessageBoxUnicode::MsgBoxW(lines.join(u'\r'), MessageBoxUnicode::Critical, title);
}

void ArchiveStore::Changed(const QString& fileName) {
    m_changed << fileName;
    // Gathered from the first change on, not from the last: steady work is still saved every
    // few seconds.
    if (!m_gather.isActive())
        m_gather.start(GatherMs);
}

void ArchiveStore::Forget() {
    m_gather.stop();
    m_changed.clear();
    m_kept.clear();
}

QStringList ArchiveStore::Lines(const QList<Failure>& failures) {
    QStringList lines;
    for (const Failure& failure : failures)
        lines << failure.line;
    return lines;
}

int ArchiveStore::SettleAnsweredDownloads(QDomDocument downloaded, const QDomElement& downloadedBody,
                                          const QDomElement& answeredBody, const QString& memberId) {
    const QString treva = QStringLiteral("treva_id");
    QHash<QString, QDomElement> answered;
    for (QDomElement question = answeredBody.firstChildElement(QStringLiteral("question"));
         !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question"))) {
        const QString id = QuestionElement::ReadField(question, treva);
        if (!id.isEmpty() && !answered.contains(id))
            answered.insert(id, question);
    }
    int settled = 0;
    for (QDomElement question = downloadedBody.firstChildElement(QStringLiteral("question"));
         !question.isNull(); question = question.nextSiblingElement(QStringLiteral("question"))) {
        const QDomElement archived = answered.value(QuestionElement::ReadField(question, treva));
        if (archived.isNull() ||
            !QuestionElement::ReadField(question, QStringLiteral("my_answer/saved")).isEmpty())
            continue;
        const QDomElement answers = archived.firstChildElement(QStringLiteral("answers"));
        QDomElement own = answers.firstChildElement(QStringLiteral("answer"));
        for (QDomElement answer = own; !answer.isNull() && !memberId.isEmpty();
             answer = answer.nextSiblingElement(QStringLiteral("answer")))
            if (QuestionElement::ReadField(answer, QStringLiteral("answerer_id")) == memberId) {
                own = answer;
                break;
            }
        if (own.isNull())
            continue;
        // A draft of another answer is a second answer to the question, not sent yet.
        const QDomElement old = DOM_XML_parser::GetXMLNode(question, QStringLiteral("my_answer"));
        const QString term = QStringLiteral("answer_term");
        if (!old.isNull() &&
            QuestionElement::ReadText(old, term, question) != QuestionElement::ReadText(own, term, archived))
            continue;
        // The archived answer is the one the service accepted: it stands in for the draft.
        QDomElement draft = downloaded.importNode(own, true).toElement();
        draft.setTagName(QStringLiteral("my_answer"));
        if (old.isNull())
            question.appendChild(draft);
        else
            question.replaceChild(draft, old);
        QuestionElement::WriteField(downloaded, draft, QStringLiteral("saved"),
                                    QuestionElement::CurrentTime());
        ++settled;
    }
    return settled;
}

void ArchiveStore::SaveGathered() {
    if (m_changed.isEmpty())
        return;
    const QStringList changed(m_changed.cbegin(), m_changed.cend());
    Tell(Save(changed, true));
}
