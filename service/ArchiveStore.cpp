#include "service/ArchiveStore.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "service/LocalArchives.h"
#include "service/StartUpArchives.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The memory the bytes of the archive at `path` take, with room for its growth.
qsizetype Room(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    return qsizetype(size + size / 16 + 4096);
}

// Why an archive that did not load is never saved over: its file may be all the member has of it.
QString HeldRefusal() {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Miscellaneous"),
                                 QStringLiteral("ArchiveNotLoaded"));
}

} // namespace

ArchiveStore::ArchiveStore(Documents documents, QObject* parent)
    : QObject(parent), m_documents(std::move(documents)) {
    m_gather.setSingleShot(true);
    connect(&m_gather, &QTimer::timeout, this, &ArchiveStore::SaveGathered);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ArchiveStore::SaveGathered);
}

void ArchiveStore::Moved(const QString& giver, const QDomElement& question) {
    if (!question.isNull())
        m_kept[giver] << Kept{question, question.cloneNode(true).toElement(), question.nextSiblingElement(),
                              question.previousSiblingElement()};
}

bool ArchiveStore::MovePending(const QString& giver) const {
    return !m_kept.value(giver).isEmpty();
}

ArchiveStore::~ArchiveStore() {
    Wait();
    TakePrepared();
}

QList<ArchiveStore::Job> ArchiveStore::Plan(const QStringList& fileNames, const QStringList& asked) {
    const QList<LocalArchives::ArchiveFile>& archives = LocalArchives::Archives();
    QSet<QString> wanted(fileNames.cbegin(), fileNames.cend());
    // What a failed save did not write goes with every later one: no change waits for another of
    // its own archive, nor for closing, while a crash may come first.
    for (auto failed = m_failed.cbegin(); failed != m_failed.cend(); ++failed)
        wanted << failed.key();
    // A receiver's save that succeeds lets its giver drop the kept copies: the giver is saved
    // with it, so that its file does not hold them a moment longer than needed.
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
        job.asked = asked.contains(archive.fileName) || m_asked.contains(archive.fileName);
        m_asked.remove(archive.fileName);
        job.receiver = archive.givesTo;
        job.document = *document;
        job.path = Directories::GetDatabasePath(archive.fileName);
        // An archive that did not load is never saved over: its file may be all the member has
        // of it.
        if (StartUpArchives::Held(archive.fileName))
            job.refusal = HeldRefusal();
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
        // order. Where the question it stood before is gone from the list, it follows the one it
        // followed, found the same way.
        const auto neighbour = [&kept, &body](QDomElement next, bool following) {
            for (qsizetype hops = 0; !next.isNull() && hops < kept.size(); ++hops) {
                const auto left = std::find_if(kept.cbegin(), kept.cend(),
                                               [&next](const Kept& other) { return other.question == next; });
                if (left == kept.cend())
                    break;
                next = left->copy.parentNode() == body ? left->copy : following ? left->before : left->after;
            }
            return next;
        };
        for (auto k = kept.crbegin(); k != kept.crend(); ++k) {
            const QDomElement before = neighbour(k->before, true);
            if (before.isNull()) {
                body.appendChild(k->copy);
                continue;
            }
            if (before.parentNode() == body) {
                body.insertBefore(k->copy, before);
                continue;
            }
            const QDomElement after = neighbour(k->after, false);
            if (after.isNull())
                body.insertBefore(k->copy, body.firstChild());
            else if (after.parentNode() == body)
                body.insertAfter(k->copy, after);
            else
                body.appendChild(k->copy);
        }
    }
    act();
    for (const Kept& question : kept)
        body.removeChild(question.copy);
}

void ArchiveStore::Written(Job& job, QList<Failure>& failed) {
    // The memory of the bytes made takes the next save's.
    m_spare.insert(job.fileName, std::move(job.leanWritten ? job.lean : job.bytes));
    job.lean = job.bytes = QByteArray();
    if (!job.saved) {
        const QString line = LocalArchives::FailureLine(job.fileName, job.error);
        failed << Failure{job.fileName, line, job.asked};
        // A file that is held takes nothing while the program runs: there is nothing to try again.
        if (job.refusal.isEmpty()) {
            m_failed.insert(job.fileName, line);
            // While a file refuses its writes, which may last for hours, a retry holds the window
            // for about a twentieth of the time at most: archives whose bytes take long to make are
            // tried less often.
            if (!m_retry.isActive())
                m_retry.start(AtMostATwentieth(RetryMs));
        }
        return;
    }
    m_failed.remove(job.fileName);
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

QByteArray ArchiveStore::Serialised(const Job& job) {
    TakePrepared();
    QByteArray buffer = m_spare.take(job.fileName);
    // A first save takes memory of about its file's size at once, not growing into it.
    if (buffer.isNull())
        buffer.reserve(Room(job.path));
    return LocalArchives::ArchiveBytes(job.document, std::move(buffer));
}

void ArchiveStore::Write(Job& job, const QSet<QString>& saved) const {
    job.leanWritten = !job.lean.isNull() && saved.contains(job.receiver);
    const QByteArray& bytes = job.leanWritten ? job.lean : job.bytes;
    if (!job.refusal.isEmpty()) {
        job.wrote = true;
        job.error = job.refusal;
        return;
    }
    // A file that holds these bytes already is left as it is: closing writes only what changed.
    if (LocalArchives::FileHolds(job.path, bytes)) {
        job.saved = true;
        return;
    }
    if (BeforeWrite)
        BeforeWrite(job.fileName);
    job.wrote = true;
    job.saved = LocalArchives::WriteArchive(bytes, job.path, job.error);
}

QList<ArchiveStore::Failure> ArchiveStore::Save(const QStringList& fileNames, bool stamp,
                                                const QStringList& asked) {
    // A gathered save still on its way is written first: no older file lands after a newer one.
    // Its failures go with this save's, to be told with them once, by whoever tells them.
    QList<Failure> failed = Wait();
    QSet<QString> saved;
    // One file after the other: a giver is written after its receiver, without the copies it kept
    // for it once the receiver's file holds them.
    for (Job& job : Plan(fileNames, asked)) {
        if (stamp)
            LocalArchives::StampSavingDate(job.document);
        WithKept(job.fileName, job.document, [this, &job] { job.bytes = Serialised(job); });
        Write(job, saved);
        if (job.saved)
            saved << job.fileName;
        if (job.wrote && AfterWrite)
            AfterWrite(job.fileName);
        // A file written again has its latest outcome only; an action of the member's that needed
        // it before still hears of it.
        failed.removeIf([&job](const Failure& failure) {
            if (failure.fileName != job.fileName)
                return false;
            job.asked = job.asked || failure.asked;
            return true;
        });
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

void ArchiveStore::Tell(const QList<Failure>& failures, const QString& notDone) {
    QStringList lines;
    bool triedAgain = false;
    for (const Failure& failure : failures) {
        // A save nobody asked for, failing again for the same cause, has nothing new to tell.
        if (!failure.asked && m_told.value(failure.fileName) == failure.line)
            continue;
        m_told.insert(failure.fileName, failure.line);
        lines << failure.line;
        triedAgain = triedAgain || m_failed.contains(failure.fileName);
    }
    if (lines.isEmpty())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    QString text = lines.join(u'\r');
    const QString after = !notDone.isEmpty() ? notDone
                          : triedAgain ? TextElements::GetText(language, QStringLiteral("Miscellaneous"),
                                                               QStringLiteral("ArchivesWrittenAgain"))
                                       : QString();
    if (!after.isEmpty())
        text += QStringLiteral("\r\r") + after;
    const QString title = TextElements::GetMsgBoxTitle(TextElements::TitleError, language);
    if (Unattended::Active())
        Unattended::Log(title, text);
    else
        MessageBoxUnicode::MsgBoxW(text, MessageBoxUnicode::Critical, title);
}

void ArchiveStore::ToldElsewhere(const QString& fileName, const QString& error) {
    m_told.insert(fileName, LocalArchives::FailureLine(fileName, error));
}

void ArchiveStore::ToldElsewhere(const QList<Failure>& failures) {
    for (const Failure& failure : failures)
        m_told.insert(failure.fileName, failure.line);
}

QString ArchiveStore::WhyUnsaved(const QString& fileName) const {
    if (StartUpArchives::Held(fileName))
        return LocalArchives::FailureLine(fileName, HeldRefusal());
    return m_failed.value(fileName);
}

void ArchiveStore::Changed(const QString& fileName, bool asked) {
    m_changed << fileName;
    if (asked)
        m_asked << fileName;
    // Gathered from the first change on, not from the last: steady work is still saved every
    // few seconds, or, where making the archives' bytes holds the window long, so that the saves
    // hold it for about a twentieth of the time at most.
    if (!m_gather.isActive())
        m_gather.start(AtMostATwentieth(GatherMs));
    Prepare();
}

int ArchiveStore::AtMostATwentieth(int waitMs) const {
    return int(std::max<qint64>(waitMs, 20 * m_makingMs));
}

QStringList ArchiveStore::Waiting() const {
    return QStringList(m_changed.cbegin(), m_changed.cend());
}

void ArchiveStore::Prepare() {
    if (m_preparer != nullptr)
        return;
    QList<std::pair<QString, qsizetype>> wanted;
    for (const QString& fileName : std::as_const(m_changed))
        if (!m_spare.contains(fileName))
            wanted << std::make_pair(fileName, Room(Directories::GetDatabasePath(fileName)));
    if (wanted.isEmpty())
        return;
    m_preparer = QThread::create([this, wanted] {
        for (const auto& [fileName, size] : wanted) {
            QByteArray memory(size, '\0');
            memory.truncate(0);
            m_prepared.insert(fileName, std::move(memory));
        }
    });
    m_preparer->start();
}

void ArchiveStore::TakePrepared() {
    if (m_preparer == nullptr)
        return;
    m_preparer->wait();
    delete m_preparer;
    m_preparer = nullptr;
    for (auto memory = m_prepared.begin(); memory != m_prepared.end(); ++memory)
        if (!m_spare.contains(memory.key()))
            m_spare.insert(memory.key(), std::move(memory.value()));
    m_prepared.clear();
}

void ArchiveStore::Forget() {
    Wait();
    TakePrepared();
    m_gather.stop();
    m_retry.stop();
    m_changed.clear();
    m_asked.clear();
    m_failed.clear();
    m_kept.clear();
    m_spare.clear();
}

QStringList ArchiveStore::Lines(const QList<Failure>& failures) {
    QStringList lines;
    for (const Failure& failure : failures)
        lines << failure.line;
    return lines;
}

void ArchiveStore::SaveGathered() {
    if (m_changed.isEmpty() && m_failed.isEmpty())
        return;
    // One write at a time: the next gathers until this one is done.
    if (m_writer != nullptr) {
        m_gather.start(AtMostATwentieth(GatherMs));
        return;
    }
    m_writing = Plan(QStringList(m_changed.cbegin(), m_changed.cend()));
    QSet<QString> planned;
    for (const Job& job : m_writing)
        planned << job.fileName;
    // The window makes the bytes of the documents as they stand, with what their givers keep, and
    // without it where the receiver is written first; the disk is written away from the window, so
    // that typing never waits for it. The documents themselves never leave the window's thread.
    const auto now = [this] {
        return Clock ? Clock()
                     : qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
    };
    const qint64 making = now();
    for (Job& job : m_writing) {
        LocalArchives::StampSavingDate(job.document);
        if (MovePending(job.fileName) && planned.contains(job.receiver))
            job.lean = LocalArchives::ArchiveBytes(job.document);
        WithKept(job.fileName, job.document, [this, &job] { job.bytes = Serialised(job); });
        job.document = QDomDocument();
    }
    m_makingMs = now() - making;
    m_writer = QThread::create([this] {
        QSet<QString> saved;
        for (Job& job : m_writing) {
            Write(job, saved);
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
    QList<Job> written = std::exchange(m_writing, {});
    QList<Failure> failed;
    for (Job& job : written) {
        if (job.wrote && AfterWrite)
            AfterWrite(job.fileName);
        Written(job, failed);
    }
    return failed;
}
