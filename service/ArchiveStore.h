#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

class QThread;

// The seven archives of a running program, from their load to their last save: every save of an
// archive goes through here. A question that moves from one archive into another (LocalArchives::
// Archives, "givesTo") stays in the file it leaves until the receiving file holds it: until the
// receiver's save succeeds, every save of the giver writes a copy of it along with every other
// change of the giver. No save is ever held back for another. A change the member confirmed is
// saved a few seconds later, one write for a burst of changes; a failure is told once per file
// until that file is saved again. A file is written only when what it would hold differs from
// what it holds: closing writes the archives that changed, whether or not the road that changed
// one reported it, and no other.
class ArchiveStore : public QObject {
    Q_OBJECT

public:
    // The document of an archive by its file name; null for a name that is none of the seven.
    using Documents = std::function<QDomDocument*(const QString& fileName)>;
    explicit ArchiveStore(Documents documents, QObject* parent = nullptr);
    ~ArchiveStore() override;

    struct Failure {
        QString fileName;
        QString line; // LocalArchives::FailureLine
    };

    // `question` of the archive `giver` is about to leave it for the archive it gives to: its
    // copy as it stands is written with every save of the giver until the receiver's file holds
    // it.
    void Moved(const QString& giver, const QDomElement& question);
    // Whether the archive gave questions away that its receiver's file does not hold yet.
    bool MovePending(const QString& giver) const;

    // Saves the named archives that are loaded now, together with the archives a move not yet
    // on disk links them to, receivers first; with `stamp` each gets its saving date. An archive
    // that was never loaded holds nothing to lose and is passed over. A gathered save still on its
    // way is waited for first; its failures come back with these, each file once, and nothing is
    // told here: the caller tells them, or logs them where no box may open.
    QList<Failure> Save(const QStringList& fileNames, bool stamp);
    // Every archive, as closing saves them.
    QList<Failure> SaveAll(bool stamp);
    // Tells the failures of files not told since they last failed: in a message box, or in the
    // log when nobody is at the screen.
    void Tell(const QList<Failure>& failures);
    // Another report tells the user that the archive's file cannot be written (the start's, of the
    // archives it could not create): a failure of its saves is told again only once it was saved.
    void ToldElsewhere(const QString& fileName);

    // The member confirmed a change of the archive: it is saved within a few seconds, gathered
    // with the changes that follow it.
    void Changed(const QString& fileName);
    // The archives whose confirmed changes wait for the gathered save.
    QStringList Waiting() const;
    // The documents are released: nothing more is saved and no move is pending.
    void Forget();
    // Writes the changes gathered so far away from the window: the work of the gathering's timer.
    // Its failures are told when it is done, unless a save that waits for it takes them in.
    void SaveGathered();

    // How long a confirmed change waits for others before it is saved.
    int GatherMs = 2000;
    // Called after each archive file written or found unwritable (by the window's thread), not for
    // one that held what it would take; for tests that stop the program between two saves.
    std::function<void(const QString& fileName)> AfterWrite;
    // Called by the thread that writes, before each archive file it writes; for tests that hold a
    // gathered write on its way.
    std::function<void(const QString& fileName)> BeforeWrite;

    static QStringList Lines(const QList<Failure>& failures);

private:
    // One archive file to write: its bytes and the kept copies of its givers (by count) that it
    // takes in.
    struct Job {
        QString fileName;
        QString path;
        QString receiver; // the archive this one gives to
        QDomDocument document;
        // What the file is to hold, with the copies it keeps for its receiver.
        QByteArray bytes;
        // For the writer away from the window: the same without those copies, written when the
        // receiver's file took them in the same round.
        QByteArray lean;
        bool leanWritten = false;
        QList<std::pair<QString, qsizetype>> givers;
        QString refusal;    // why the file is not written: it is held (StartUpArchives::Held)
        bool saved = false; // the file holds what it was to hold
        bool wrote = false; // it held something else, and was written (or that failed)
        QString error;
    };
    QList<Job> Plan(const QStringList& fileNames);
    // The bytes of the job's document as it stands, in the memory of the archive's last save.
    QByteArray Serialised(const Job& job);
    // Writes the job's bytes (its lean bytes where its receiver was saved in `saved`), unless the
    // file holds them already or is held.
    void Write(Job& job, const QSet<QString>& saved) const;
    // Runs `act` while the document holds the copies its file keeps for the archive it gave to.
    void WithKept(const QString& fileName, QDomDocument& document, const std::function<void()>& act);
    // Takes in the outcome of one file written: its failure, or what its givers may now drop.
    void Written(Job& job, QList<Failure>& failed);
    // Waits for the gathered save on its way, and takes in its outcome: its failures, untold.
    QList<Failure> Wait();
    // Memory for the bytes of the changed archives that have none kept from a save, made ready
    // away from the window while the changes gather: new memory costs a first touch of each of its
    // pages, which the window would feel with an archive of thousands of questions.
    void Prepare();
    // Takes the memory made ready, once it is.
    void TakePrepared();

    Documents m_documents;
    // The question a giver gave, the copy it keeps for its receiver, and the elements it stood
    // before and after.
    struct Kept {
        QDomElement question;
        QDomElement copy;
        QDomElement before;
        QDomElement after;
    };
    QHash<QString, QList<Kept>> m_kept;
    // The memory of each archive's last bytes made, for its next save.
    QHash<QString, QByteArray> m_spare;
    QSet<QString> m_changed;
    QSet<QString> m_told;
    QTimer m_gather;
    QThread* m_writer = nullptr;
    QList<Job> m_writing;
    QThread* m_preparer = nullptr;
    QHash<QString, QByteArray> m_prepared;
};
