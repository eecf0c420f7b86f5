#include "service/ArchiveStore.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "service/LocalArchives.h"
#include "service/StartUpArchives.h"

#include <QThread>

#include <algorithm>
#include <utility>

ArchiveStore::ArchiveStore(Documents documents, QObject* parent)
    : QObject(parent), m_documents(std::move(documents)) {
    m_gather.setSingleShot(true);
    connect(&m_gather, &QTimer::timeout, this, &ArchiveStore::SaveGathered);
}

void ArchiveStore::Moved(const QString& giver, const QDomElement& question) {
    if (!question.isNull())
        m_kept[giver] << Kept{question, question.cloneNode(true).toElement(), question.nextSiblingElement()};
}

bool ArchiveStore::MovePending(const QString& giver) const {
    return !m_kept.value(giver).isEmpty();
}

ArchiveStore::~ArchiveStore() {
    Wait();
}

QList<ArchiveStore::Job> ArchiveStore::Plan(const QStringList& fileNames) {
    const QList<LocalArchives::ArchiveFile>& archives = LocalArchives::Archives();
    // A receiver's save that succeeds lets its giver drop the kept copies: the giver is saved
    // with it, so that its file does not hold them a moment longer than needed.
    QSet<QString> wanted(fileNames.cbegin(), fileNames.cend());
    for (const LocalArchives::ArchiveFile& archive : archives)
        if (MovePending(archive.fileName) && wanted.contains(archive.givesTo))
            wanted << archive.fileName;
    QList<Job> jobs;
    // Receivers come first in the list.
    for (const LocalArchives::ArchiveFile& archive : archives) {
        QDomDocument* document = m_documents(archive.fileName);
        if (!wanted.contains(archive.fileName) || document == nullptr || document->isNull())
            continue;
        m_changed.remove(archive.fileName);
        Job job;
        job.fileName = archive.fileName;
        job.receiver = archive.givesTo;
        job.document = *document;
        job.path = Directories::GetDatabasePath(archive.fileName);
        // An archive that did not load is never saved over: its file may be all the member has
        // of it.
        if (StartUpArchives::Held(archive.fileName))
            job.refusal =
                TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Miscellaneous"),
                                      QStringLiteral("ArchiveNotLoaded"));
        for (const LocalArchives::ArchiveFile& giver : archives)
            if (giver.givesTo == archive.fileName && MovePending(giver.fileName))
                job.givers << std::make_pair(giver.fileName, m_kept.value(giver.fileName).size());
        jobs << job;
    }
    return jobs;
}

void ArchiveStore::WithKept(const QString& fileName, QDomDocument& document,
                            const std::function<void()>& act) {
    const QList<Kept> kept = m_kept.value(fileName);
    QDomElement body;
    if (!kept.isEmpty()) {
        body = DOM_XML_parser::GetXMLNode(document.documentElement(), QStringLiteral("body"));
        if (body.isNull())
            body = DOM_XML_parser::CreateXMLPath(document, document.documentElement(), QStringLiteral("body"),
                                                 0);
        // Each in the place it left, where that place is still there. The question it stood
        // before may have left too: then it stands before that one's copy, or, where that is
        // not back yet, in the place that one left, so that questions moved together keep their
        // order.
        for (auto k = kept.crbegin(); k != kept.crend(); ++k) {
            QDomElement before = k->before;
            for (qsizetype hops = 0; !before.isNull() && hops < kept.size(); ++hops) {
                const auto left = std::find_if(kept.cbegin(), kept.cend(), [&before](const Kept& other) {
                    return other.question == before;
                });
                if (left == kept.cend())
                    break;
                before = left->copy.parentNode() == body ? left->copy : left->before;
            }
            if (!before.isNull() && before.parentNode() == body)
                body.insertBefore(k->copy, before);
            else
                body.appendChild(k->copy);
        }
    }
    act();
    for (const Kept& question : kept)
        body.removeChild(question.copy);
}

void ArchiveStore::Written(const Job& job, QList<Failure>& failed) {
    if (!job.saved) {
        failed << Failure{job.fileName, LocalArchives::FailureLine(job.fileName, job.error)};
        return;
    }
    m_told.remove(job.fileName);
    // The receiver's file holds what its givers kept for it when it was written; what they gave
    // since, they keep.
    for (const auto& [giver, count] : job.givers) {
        QList<Kept>& kept = m_kept[giver];
        kept.remove(0, std::min(count, kept.size()));
        if (kept.isEmpty())
            m_kept.remove(giver);
    }
}

bool ArchiveStore::Write(Job& job, const QDomDocument& document) {
    if (!job.refusal.isEmpty()) {
        job.error = job.refusal;
        return false;
    }
    return LocalArchives::SaveArchive(document, job.path, job.error);
}

QList<ArchiveStore::Failure> ArchiveStore::Save(const QStringList& fileNames, bool stamp) {
    // A gathered save still on its way is written first: no older file lands after a newer one.
    // Its failures go with this save's, to be told with them once, by whoever tells them.
    QList<Failure> failed = Wait();
    for (Job& job : Plan(fileNames)) {
        if (stamp)
            LocalArchives::StampSavingDate(job.document);
        WithKept(job.fileName, job.document, [&job] { job.saved = Write(job, job.document); });
        if (AfterWrite)
            AfterWrite(job.fileName);
        // A file written again has its latest outcome only.
        failed.removeIf([&job](const Failure& failure) { return failure.fileName == job.fileName; });
        Written(job, failed);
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
    Wait();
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

void ArchiveStore::SaveGathered() {
    if (m_changed.isEmpty())
        return;
    // One write at a time: the next gathers until this one is done.
    if (m_writer != nullptr) {
        m_gather.start(GatherMs);
        return;
    }
    m_writing = Plan(QStringList(m_changed.cbegin(), m_changed.cend()));
    QSet<QString> planned;
    for (const Job& job : m_writing)
        planned << job.fileName;
    // The documents are copied as they stand, with what their givers keep, and without it where the
    // receiver is written first: the copies are written away from the window, so that typing never
    // waits for the disk.
    for (Job& job : m_writing) {
        LocalArchives::StampSavingDate(job.document);
        QDomDocument& document = job.document;
        if (MovePending(job.fileName) && planned.contains(job.receiver))
            job.withoutKept = document.cloneNode(true).toDocument();
        WithKept(job.fileName, document, [&document] { document = document.cloneNode(true).toDocument(); });
    }
    m_writer = QThread::create([jobs = &m_writing] {
        QSet<QString> saved;
        for (Job& job : *jobs) {
            const QDomDocument& document =
                !job.withoutKept.isNull() && saved.contains(job.receiver) ? job.withoutKept : job.document;
            job.saved = Write(job, document);
            if (job.saved)
                saved << job.fileName;
        }
    });
    connect(m_writer, &QThread::finished, this, [this] { Tell(Wait()); });
    m_writer->start();
}

QList<ArchiveStore::Failure> ArchiveStore::Wait() {
    if (m_writer == nullptr)
        return {};
    m_writer->wait();
    delete m_writer;
    m_writer = nullptr;
    const QList<Job> written = std::exchange(m_writing, {});
    QList<Failure> failed;
    for (const Job& job : written) {
        if (AfterWrite)
            AfterWrite(job.fileName);
        Written(job, failed);
    }
    return failed;
}
