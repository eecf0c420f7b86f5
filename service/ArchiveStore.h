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
// saved a few seconds later (later for archives whose bytes take long to make), one write for a
// burst of changes. A save that failed leaves its archive changed: every later save, whatever
// archive it was asked for, writes it again, and so does a retry every few seconds while failures
// remain, until its file takes it. A failure of a save nobody asked for is told once for each
// cause until its file is saved again; one of an action of the member's that needs the file is
// told every time. A file is written only when what it would hold differs from what it holds:
// closing writes the archives that changed, whether or not the road that changed one reported it,
// and no other.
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
        // An action of the member's asked for the save: he is told of its failure every time.
        bool asked = false;
    };

    // `question` of the archive `giver` is about to leave it for the archive it gives to: its
    // copy as it stands is written with every save of the giver until the receiver's file holds
    // it.
    void Moved(const QString& giver, const QDomElement& question);
    // Whether the archive gave questions away that its receiver's file does not hold yet.
    bool MovePending(const QString& giver) const;

    // Saves the named archives that are loaded now, together with the archives a move not yet
    // on disk links them to and those whose last save failed, receivers first; with `stamp` each
    // gets its saving date. An archive that was never loaded holds nothing to lose and is passed
    // over. A gathered save still on its way is waited for first; its failures come back with
    // these, each file once, and nothing is told here: the caller tells them, or logs them where
    // no box may open. The failures of `asked` (the files an action of the member's needs) are
    // told every time.
    QList<Failure> Save(const QStringList& fileNames, bool stamp, const QStringList& asked = {});
    // Every archive, as closing saves them.
    QList<Failure> SaveAll(bool stamp);
    // Tells the failures of an action of the member's, and those of other files not told with
    // the same cause since they last failed, followed by `notDone`: what the action did not do;
    // without it, that the files are written again until they take the changes. In a message box,
    // or in the log when nobody is at the screen.
    void Tell(const QList<Failure>& failures, const QString& notDone = {});
    // Another report told the user that the archive's file cannot be written, and why (the
    // start's, of the archives it could not create): a failure of its saves for that reason is
    // told again only once it was saved.
    void ToldElsewhere(const QString& fileName, const QString& error);
    // The same for failures another report told as they came (closing's own box, the log of the
    // session's end).
    void ToldElsewhere(const QList<Failure>& failures);
    // Why the archive's file does not hold what its last save was to write, as a
    // LocalArchives::FailureLine: that save's failure, or that the archive did not load and is
    // never saved over. Empty when it does, or was never saved.
    QString WhyUnsaved(const QString& fileName) const;

    // The member confirmed a change of the archive: it is saved within a few seconds, gathered
    // with the changes that follow it. With `asked` the change is an action of the member's
    // (a deletion) whose failure he is told of every time.
    void Changed(const QString& fileName, bool asked = false);
    // The archives whose confirmed changes wait for the gathered save.
    QStringList Waiting() const;
    // The documents are released: nothing more is saved and no move is pending.
    void Forget();
    // Writes the changes gathered so far away from the window: the work of the gathering's timer.
    // Its failures are told when it is done, unless a save that waits for it takes them in.
    void SaveGathered();

    // How long a confirmed change waits for others before it is saved, or longer where making the
    // archives' bytes holds the window long: the gathered saves hold it for about a twentieth of
    // the time at most.
    int GatherMs = 2000;
    // How long after a failed save it is tried again, while its file refuses it: as often as
    // steady work is saved, or less often where making the archives' bytes holds the window long.
    int RetryMs = 2000;
    // The window's clock in milliseconds, by which the making of a gathered save's bytes is timed
    // (and with it the retry's wait); a steady clock unless a test gives one it controls.
    std::function<qint64()> Clock;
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
        bool asked = false; // an action of the member's needs the file
        bool saved = false; // the file holds what it was to hold
        bool wrote = false; // it held something else, and was written (or that failed)
        QString error;
    };
    QList<Job> Plan(const QStringList& fileNames, const QStringList& asked = {});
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
    // `waitMs`, or twenty times what the window took to make the bytes of the last gathered save
    // where that is longer.
    int AtMostATwentieth(int waitMs) const;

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
    // The archives with a change whose failure an action of the member's asks to hear of, until their
    // next save.
    QSet<QString> m_asked;
    // The archives whose last save failed, each with its failure line; and the line last told of
    // each, until it is saved.
    QHash<QString, QString> m_failed;
    QHash<QString, QString> m_told;
    QTimer m_gather;
    QTimer m_retry;
    // How long the window took to make the bytes of the last gathered save.
    qint64 m_makingMs = 0;
    QThread* m_writer = nullptr;
    QList<Job> m_writing;
    QThread* m_preparer = nullptr;
    QHash<QString, QByteArray> m_prepared;
};
