#include "service/ArchiveStore.h"

#include "common/Directories.h"
#include "common/TextElements.h"
#include "service/LocalArchives.h"
#include "service/StartUpArchives.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TrevaTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

QString Archive(const QString& questions) {
    return "<treva><header><type>Treva questions database</type></header><body>" + questions +
           "</body></treva>";
}

QString Question(const QString& id, const QString& term, const QString& inside = {}) {
    return "<question><treva_id>" + id + "</treva_id><term>" + term + "</term>" + inside + "</question>";
}

QStringList Terms(const QDomDocument& doc) {
    QStringList terms;
    const QDomElement body = doc.documentElement().firstChildElement("body");
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        terms << q.firstChildElement("term").text();
    return terms;
}

// The asking list and the archive of the member's questions, the one giving to the other.
class ArchiveStoreTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        QDir().mkpath(Directories::GetDatabasePath(QString()));
        list = Parse(Archive(Question("1", "Keller") + Question("2", "Dach") + Question("3", "Hof")));
        archive = Parse(Archive(QString()));
        store.AfterWrite = [this](const QString& fileName) { written << fileName; };
        // Making the archives' bytes takes no time by the store's clock: the gathered saves and the
        // retries come every GatherMs and RetryMs, however slow the machine.
        store.Clock = [] { return qint64(0); };
    }

    static QDomDocument OnDisk(const QString& fileName) {
        return Parse(QString::fromUtf8(readFile(Directories::GetDatabasePath(fileName))));
    }

    // Moves the list's question of `term` into the archive, as "Move to archive" does.
    void Move(const QString& term) {
        QDomElement body = list.documentElement().firstChildElement("body");
        for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            if (q.firstChildElement("term").text() == term) {
                archive.documentElement().firstChildElement("body").appendChild(archive.importNode(q, true));
                store.Moved("NewQuestions.xml", q);
                body.removeChild(q);
                return;
            }
    }

    QDomDocument list, archive;
    QStringList written;
    ArchiveStore store{[this](const QString& fileName) -> QDomDocument* {
        if (fileName == "NewQuestions.xml")
            return &list;
        return fileName == "MyQuestions.xml" ? &archive : nullptr;
    }};
};

// While the archive cannot be written, the list's file keeps the moved questions in their places
// and takes every other change; once the archive's save succeeds the list's file lets them go.
TEST_F(ArchiveStoreTest, TheGiverKeepsWhatItGaveUntilTheReceiverHoldsIt) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    Move("Dach");
    Move("Keller");
    MessageBoxRecorder boxes;
    const QList<ArchiveStore::Failure> failed = store.Save({"MyQuestions.xml"}, true);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].fileName, "MyQuestions.xml");
    EXPECT_EQ(written, QStringList({"MyQuestions.xml", "NewQuestions.xml"}));
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Dach", "Hof"}));
    EXPECT_EQ(Terms(list), QStringList{"Hof"});

    // Another change of the list, saved for the list: nothing is held back, nothing is lost; the
    // archive that failed goes with it, and fails again.
    list.documentElement().firstChildElement("body").appendChild(
        list.importNode(Parse(Question("4", "Tor")).documentElement(), true));
    const QList<ArchiveStore::Failure> again = store.Save({"NewQuestions.xml"}, true);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].fileName, "MyQuestions.xml");
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Dach", "Hof", "Tor"}));
    EXPECT_TRUE(store.MovePending("NewQuestions.xml"));
    EXPECT_TRUE(boxes.texts.isEmpty());

    ASSERT_TRUE(QDir().rmdir(blocked));
    written.clear();
    EXPECT_TRUE(store.Save({"MyQuestions.xml"}, true).isEmpty());
    EXPECT_EQ(written, QStringList({"MyQuestions.xml", "NewQuestions.xml"}));
    EXPECT_EQ(Terms(OnDisk("MyQuestions.xml")), QStringList({"Dach", "Keller"}));
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Hof", "Tor"}));
    EXPECT_FALSE(store.MovePending("NewQuestions.xml"));
}

// Questions moved together, as "Send answers" moves them (every one noted before any leaves), come
// back into the list's file in their order while the archive cannot be written, whichever of them
// moved and whether or not one stood between them.
TEST_F(ArchiveStoreTest, QuestionsMovedTogetherComeBackInTheirOrder) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    const QStringList all = {"Keller", "Dach", "Hof", "Tor"};
    const QList<QStringList> moves = {{"Keller", "Dach"},
                                      {"Dach", "Hof", "Tor"},
                                      {"Keller", "Hof"},
                                      {"Keller", "Dach", "Hof", "Tor"},
                                      {"Tor", "Keller"}};
    for (const QStringList& moved : moves) {
        SCOPED_TRACE(moved.join(", ").toStdString());
        list = Parse(Archive(Question("1", "Keller") + Question("2", "Dach") + Question("3", "Hof") +
                             Question("4", "Tor")));
        archive = Parse(Archive(QString()));
        store.Forget();
        QDomElement body = list.documentElement().firstChildElement("body");
        QList<QDomElement> leaving;
        for (const QString& term : moved)
            for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
                if (q.firstChildElement("term").text() == term) {
                    archive.documentElement().firstChildElement("body").appendChild(
                        archive.importNode(q, true));
                    store.Moved("NewQuestions.xml", q);
                    leaving << q;
                }
        for (const QDomElement& q : leaving)
            body.removeChild(q);

        EXPECT_EQ(store.Save({"MyQuestions.xml"}, true).size(), 1);
        EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), all);
        QStringList stays = all;
        for (const QString& term : moved)
            stays.removeOne(term);
        EXPECT_EQ(Terms(list), stays);
    }
}

// The question that stood after a moved one may be deleted from the list before the archive is
// written: the moved question is kept in its place all the same, after the one it followed.
TEST_F(ArchiveStoreTest, AQuestionMovedKeepsItsPlaceThoughTheOneAfterItIsDeleted) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    const struct Case {
        QStringList moved;
        QString deleted;
        QStringList onDisk;
    } cases[] = {
        {{"Dach"}, "Hof", {"Keller", "Dach", "Tor"}},
        {{"Keller", "Dach"}, "Hof", {"Keller", "Dach", "Tor"}},
        {{"Keller"}, "Dach", {"Keller", "Hof", "Tor"}},
        {{"Hof"}, "Tor", {"Keller", "Dach", "Hof"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.moved.join(", ") + " moved, " + c.deleted + " deleted").toStdString());
        list = Parse(Archive(Question("1", "Keller") + Question("2", "Dach") + Question("3", "Hof") +
                             Question("4", "Tor")));
        archive = Parse(Archive(QString()));
        store.Forget();
        for (const QString& term : c.moved)
            Move(term);
        QDomElement body = list.documentElement().firstChildElement("body");
        for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            if (q.firstChildElement("term").text() == c.deleted) {
                body.removeChild(q);
                break;
            }
        EXPECT_EQ(store.Save({"MyQuestions.xml"}, true).size(), 1);
        EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), c.onDisk);
    }
}

// A failure of a gathered save still on its way comes back with the save that waits for it, once,
// and is told only by whoever tells that save's failures: never a box of its own in between.
TEST_F(ArchiveStoreTest, AGatheredSaveOnItsWayFailsOnceWithTheSaveThatWaitsForIt) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every archive, as closing saves" : "the list alone");
        archive.documentElement().firstChildElement("body").appendChild(
            archive.importNode(Parse(Question("9", all ? "Zaun" : "Tor")).documentElement(), true));
        store.Changed("MyQuestions.xml");
        store.SaveGathered();
        MessageBoxRecorder boxes;
        const QList<ArchiveStore::Failure> failed =
            all ? store.SaveAll(false) : store.Save({"NewQuestions.xml"}, true);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].fileName, "MyQuestions.xml");
        store.Tell(failed);
        // Each file is told once until it is saved again.
        EXPECT_EQ(boxes.texts.size(), all ? 0 : 1);
    }
}

// A failure is told once for each file until that file is saved again.
TEST_F(ArchiveStoreTest, AFailureIsToldOncePerFileUntilItIsSavedAgain) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    MessageBoxRecorder boxes;
    for (int i = 0; i < 3; ++i)
        store.Tell(store.Save({"MyQuestions.xml", "NewQuestions.xml"}, true));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(blocked))) << boxes.texts[0].toStdString();
    EXPECT_FALSE(boxes.texts[0].contains("NewQuestions.xml"));

    ASSERT_TRUE(QDir().rmdir(blocked));
    store.Tell(store.Save({"MyQuestions.xml"}, true));
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    store.Tell(store.Save({"MyQuestions.xml"}, true));
    EXPECT_EQ(boxes.texts.size(), 2);

    // An action of the member's that needs the file is told of it every time, with what it did
    // not do.
    for (int i = 0; i < 2; ++i)
        store.Tell(store.Save({"NewQuestions.xml"}, true, {"MyQuestions.xml"}), "Nothing was moved.");
    ASSERT_EQ(boxes.texts.size(), 4);
    EXPECT_TRUE(boxes.texts[3].contains(QDir::toNativeSeparators(blocked))) << boxes.texts[3].toStdString();
    EXPECT_TRUE(boxes.texts[3].endsWith("Nothing was moved.")) << boxes.texts[3].toStdString();
}

// A save that failed leaves its archive changed: once its file can take it, it is written by the
// next save of another archive, or by itself a moment later, with no change made since. Tried
// again while its file refuses it, it tells nothing more; another cause is told once.
TEST_F(ArchiveStoreTest, AFailedSaveIsWrittenAgainUntilItsFileTakesIt) {
    store.GatherMs = 50;
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    const auto landed = qScopeGuard([this] { store.Forget(); });
    for (const bool byItself : {true, false}) {
        SCOPED_TRACE(byItself ? "tried again by itself" : "with the save of another archive");
        const QString term = byItself ? "Zaun" : "Tor";
        store.RetryMs = byItself ? 100 : 60000;
        QFile::remove(blocked);
        ASSERT_TRUE(QDir().mkpath(blocked));
        archive.documentElement().firstChildElement("body").appendChild(
            archive.importNode(Parse(Question("9", term)).documentElement(), true));
        MessageBoxRecorder boxes;
        written.clear();
        store.Changed("MyQuestions.xml");
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, 20000));
        EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(blocked)))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(
            boxes.texts[0].endsWith(TextElements::GetText(0, "Miscellaneous", "ArchivesWrittenAgain")))
            << boxes.texts[0].toStdString();
        if (byItself) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return written.count("MyQuestions.xml") >= 3; }, 20000));
            // Another cause: the file may not grow past a few bytes.
            ASSERT_TRUE(QDir().rmdir(blocked));
            {
                const FileSizeLimit tooSmall(64);
                ASSERT_TRUE(tooSmall.ok());
                const qsizetype tries = written.count("MyQuestions.xml");
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return written.count("MyQuestions.xml") >= tries + 3; }, 20000));
            }
            ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join('\n').toStdString();
            EXPECT_NE(boxes.texts[1], boxes.texts[0]);
        } else {
            ASSERT_TRUE(QDir().rmdir(blocked));
            EXPECT_TRUE(store.Save({"NewQuestions.xml"}, true).isEmpty());
        }
        // The file is there once it is written, and the store knows it: the write lands on disk a
        // moment before the window takes in that it did.
        const auto onDisk = [&term] {
            QFile file(Directories::GetDatabasePath("MyQuestions.xml"));
            QDomDocument doc;
            return file.open(QIODevice::ReadOnly) && doc.setContent(&file) && Terms(doc).contains(term);
        };
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return onDisk() && store.WhyUnsaved("MyQuestions.xml").isEmpty(); }, 20000));
        // Written, it is tried no more.
        const qsizetype writes = written.size();
        QTest::qWait(300);
        EXPECT_EQ(written.size(), writes);
    }
}

// While a file refuses its writes, a retry holds the window for a twentieth of its time at most:
// an archive whose bytes take long to make is tried less often than every RetryMs. What the making
// takes is read from the store's clock, which the test moves on by the same step at each reading.
// The gap between the failed write and its retry is the retry's wait at least, however slow the
// machine.
TEST_F(ArchiveStoreTest, AnArchiveLongToMakeIsTriedAgainLessOften) {
    const struct {
        qint64 makingMs;
        qint64 waitMs; // the retry's wait the making calls for
    } cases[] = {{10, 300}, {60, 1200}};
    store.GatherMs = 10;
    store.RetryMs = 300;
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    const auto landed = qScopeGuard([&] {
        store.Forget();
        QDir().rmdir(blocked);
    });
    MessageBoxRecorder boxes;
    QList<qint64> tries;
    QElapsedTimer clock;
    store.AfterWrite = [&](const QString& fileName) {
        if (fileName == "MyQuestions.xml")
            tries << clock.elapsed();
    };
    qint64 now = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("making takes " + std::to_string(c.makingMs) + " ms");
        store.Clock = [&now, making = c.makingMs] { return now += making; };
        tries.clear();
        clock.start();
        store.Changed("MyQuestions.xml");
        ASSERT_TRUE(QTest::qWaitFor([&] { return tries.size() >= 2; }, int(c.waitMs + 30000)));
        // A timer may fire a twentieth of its interval early.
        EXPECT_GE(tries[1] - tries[0], c.waitMs * 19 / 20);
        store.Forget();
    }
}

// Steady work on an archive whose bytes take long to make is saved less often than every GatherMs:
// the gathered saves hold the window for a twentieth of its time at most. What the last gathered
// save's making took is read from the store's clock, which the test moves on by the same step at
// each reading; the gap between the write of one gathering and that of the next is the gathering's
// time at least, however slow the machine.
TEST_F(ArchiveStoreTest, ChangesToAnArchiveLongToMakeAreGatheredLonger) {
    const struct {
        qint64 makingMs;
        qint64 waitMs; // the gathering's time the making calls for
    } cases[] = {{10, 300}, {60, 1200}};
    store.GatherMs = 300;
    QList<qint64> writes;
    QElapsedTimer clock;
    store.AfterWrite = [&](const QString&) { writes << clock.elapsed(); };
    // A write still on its way when the test ends lands while what it reports to still lives.
    const auto landed = qScopeGuard([this] { store.Forget(); });
    qint64 now = 0;
    int added = 0;
    // A change that makes the file differ, as the member's changes do.
    const auto change = [&] {
        list.documentElement().firstChildElement("body").appendChild(
            list.importNode(Parse(Question(QString::number(100 + ++added), "Tor")).documentElement(), true));
        store.Changed("NewQuestions.xml");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("making takes " + std::to_string(c.makingMs) + " ms");
        store.Clock = [&now, making = c.makingMs] { return now += making; };
        writes.clear();
        clock.start();
        // The first gathered save takes as long as the case says to make.
        change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return writes.size() == 1; }, 30000));
        change();
        ASSERT_TRUE(QTest::qWaitFor([&] { return writes.size() == 2; }, int(c.waitMs + 30000)));
        // A timer may fire a twentieth of its interval early.
        EXPECT_GE(writes[1] - writes[0], c.waitMs * 19 / 20);
    }
}

// Changes confirmed one after another are written once, a moment after the first.
TEST_F(ArchiveStoreTest, ABurstOfConfirmedChangesCostsOneWrite) {
    // Longer than any stall between three changes, which turn the event loop without waiting.
    store.GatherMs = 1000;
    for (const char* term : {"Tor", "Tuer", "Zaun"}) {
        list.documentElement().firstChildElement("body").appendChild(
            list.importNode(Parse(Question("9", term)).documentElement(), true));
        store.Changed("NewQuestions.xml");
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(written.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !written.isEmpty(); }, 30000));
    QTest::qWait(400);
    EXPECT_EQ(written, QStringList{"NewQuestions.xml"});
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")),
              QStringList({"Keller", "Dach", "Hof", "Tor", "Tuer", "Zaun"}));

    // The documents released, a change noted before is saved no more.
    store.GatherMs = 10;
    store.Changed("NewQuestions.xml");
    store.Forget();
    QTest::qWait(400);
    EXPECT_EQ(written.size(), 1);
}

// A burst that goes on is saved a few moments after its first change, not once it ends: the
// gathering runs from the first change, and a change while it runs does not start it again.
TEST_F(ArchiveStoreTest, ChangesThatGoOnAreSavedAFewSecondsAfterTheFirst) {
    store.GatherMs = 400;
    int changes = 0;
    int writtenAfter = -1;
    store.AfterWrite = [&](const QString&) {
        if (writtenAfter < 0)
            writtenAfter = changes;
    };
    // A write still on its way when the test ends lands while what it reports to still lives.
    const auto landed = qScopeGuard([this] { store.Forget(); });
    // A change every tenth of the gathering's time, for ten seconds at least: a slow machine only
    // makes the changes fewer before the save.
    while (changes < 250 && writtenAfter < 0) {
        list.documentElement().firstChildElement("body").appendChild(
            list.importNode(Parse(Question(QString::number(10 + changes), "Tor")).documentElement(), true));
        store.Changed("NewQuestions.xml");
        ++changes;
        QTest::qWait(store.GatherMs / 10);
    }
    EXPECT_GE(writtenAfter, 0) << "no save while " << changes << " changes went on";
}

// A save asked for while a gathered write is on its way lands after it: the file ends with the
// newer document, without the question deleted in between.
TEST_F(ArchiveStoreTest, ASaveWhileAGatheredWriteIsOnItsWayLandsAfterIt) {
    store.GatherMs = 10;
    std::atomic<bool> onItsWay{false};
    // The gathered write waits a moment on its thread; the window's own writes do not.
    store.BeforeWrite = [&onItsWay](const QString&) {
        if (QThread::currentThread() == qApp->thread())
            return;
        onItsWay = true;
        QThread::msleep(300);
    };
    store.Changed("NewQuestions.xml");
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsWay.load(); }, 20000));
    QDomElement body = list.documentElement().firstChildElement("body");
    body.removeChild(body.firstChildElement("question").nextSiblingElement("question"));
    EXPECT_TRUE(store.Save({"NewQuestions.xml"}, true).isEmpty());
    // Whatever was on its way has landed.
    store.Forget();
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Hof"}));
}

// The member deletes a question of an archive whose file refuses its saves while a retry's write
// is on its way: the retries that come while it is on its way wait for it, his deletion's failure is
// told to him though the file's failure was told before, nothing else is told again, and once the
// cause is gone the file holds his deletion.
TEST_F(ArchiveStoreTest, AChangeWhileARetrysWriteIsOnItsWayIsToldAndWrittenOnceItCan) {
    store.GatherMs = 10;
    store.RetryMs = 20;
    const auto landed = qScopeGuard([this] { store.Forget(); });
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    std::atomic<int> onItsWay{0};
    store.BeforeWrite = [&onItsWay](const QString&) {
        if (QThread::currentThread() == qApp->thread())
            return;
        ++onItsWay;
        QThread::msleep(150);
    };
    MessageBoxRecorder boxes;
    QDomElement body = archive.documentElement().firstChildElement("body");
    for (const char* term : {"Zaun", "Tor"})
        body.appendChild(archive.importNode(Parse(Question("9", term)).documentElement(), true));
    store.Changed("MyQuestions.xml");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, 20000));
    // A retry's write is on its way.
    const int writes = onItsWay;
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsWay > writes; }, 20000));
    body.removeChild(body.firstChildElement("question"));
    store.Changed("MyQuestions.xml", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 2; }, 20000));
    EXPECT_TRUE(boxes.texts[1].contains(QDir::toNativeSeparators(blocked))) << boxes.texts[1].toStdString();
    const int later = onItsWay;
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsWay >= later + 2; }, 20000));
    EXPECT_EQ(boxes.texts.size(), 2) << boxes.texts.join('\n').toStdString();

    ASSERT_TRUE(QDir().rmdir(blocked));
    // The store takes in the write a moment after it lands.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QFileInfo(blocked).isFile() && Terms(OnDisk("MyQuestions.xml")) == QStringList{"Tor"} &&
                   store.WhyUnsaved("MyQuestions.xml").isEmpty();
        },
        3000));
}

// Closing writes what differs from what the files hold: an archive that did not change is left as
// it is, one changed by a road that reported nothing is written, and so is one whose file went.
TEST_F(ArchiveStoreTest, ClosingWritesTheArchivesThatChangedAndNoOther) {
    for (const auto& [fileName, doc] :
         {std::pair{QString("NewQuestions.xml"), &list}, std::pair{QString("MyQuestions.xml"), &archive}})
        writeFile(Directories::GetDatabasePath(fileName), LocalArchives::ArchiveBytes(*doc));
    EXPECT_TRUE(store.SaveAll(false).isEmpty());
    EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();

    // A change reported, and one that no road reported.
    Move("Dach");
    store.Changed("MyQuestions.xml");
    EXPECT_TRUE(store.SaveAll(false).isEmpty());
    EXPECT_EQ(written, QStringList({"MyQuestions.xml", "NewQuestions.xml"}));
    EXPECT_EQ(Terms(OnDisk("MyQuestions.xml")), QStringList{"Dach"});
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Hof"}));

    written.clear();
    list.documentElement().firstChildElement("body").appendChild(
        list.importNode(Parse(Question("4", "Tor")).documentElement(), true));
    EXPECT_TRUE(store.SaveAll(false).isEmpty());
    EXPECT_EQ(written, QStringList{"NewQuestions.xml"});
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Hof", "Tor"}));
    written.clear();
    EXPECT_TRUE(store.SaveAll(false).isEmpty());
    EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();

    ASSERT_TRUE(QFile::remove(Directories::GetDatabasePath("MyQuestions.xml")));
    EXPECT_TRUE(store.SaveAll(false).isEmpty());
    EXPECT_EQ(written, QStringList{"MyQuestions.xml"});
    EXPECT_EQ(Terms(OnDisk("MyQuestions.xml")), QStringList{"Dach"});
}

// A gathered save of the archive that took a question in lets the list's file drop it in the same
// write, away from the window; a question moved while it was on its way stays kept.
TEST_F(ArchiveStoreTest, AGatheredSaveOfTheReceiverLetsTheGiverDropWhatItHolds) {
    store.GatherMs = 50;
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    Move("Dach");
    store.Save({"MyQuestions.xml"}, true);
    ASSERT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Dach", "Hof"}));
    ASSERT_TRUE(QDir().rmdir(blocked));
    written.clear();
    store.Changed("MyQuestions.xml");
    ASSERT_TRUE(QTest::qWaitFor([this] { return written.size() == 2; }, 20000));
    EXPECT_EQ(written, QStringList({"MyQuestions.xml", "NewQuestions.xml"}));
    EXPECT_EQ(Terms(OnDisk("MyQuestions.xml")), QStringList{"Dach"});
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Hof"}));
    EXPECT_FALSE(store.MovePending("NewQuestions.xml"));
}

// A moved question while the receiver's file refuses it, then the giver's in its turn: the saves
// that try them again by themselves write the receiver with it as soon as it can take it, the
// giver without it once it can, and at no moment does neither file hold it.
TEST_F(ArchiveStoreTest, AMoveWhoseFilesRefuseInTurnIsFinishedByTheRetriesAndNeverLost) {
    store.RetryMs = 50;
    const auto landed = qScopeGuard([this] { store.Forget(); });
    const QString archivePath = Directories::GetDatabasePath("MyQuestions.xml");
    const QString listPath = Directories::GetDatabasePath("NewQuestions.xml");
    const auto onDisk = [](const QString& fileName) {
        return QFileInfo(Directories::GetDatabasePath(fileName)).isFile() ? Terms(OnDisk(fileName))
                                                                          : QStringList();
    };
    store.AfterWrite = [&](const QString& fileName) {
        written << fileName;
        EXPECT_TRUE(onDisk("NewQuestions.xml").contains("Dach") || onDisk("MyQuestions.xml").contains("Dach"))
            << "after a write of " << fileName.toStdString();
    };
    ASSERT_TRUE(store.Save({"NewQuestions.xml"}, true).isEmpty());
    MessageBoxRecorder boxes;
    ASSERT_TRUE(QDir().mkpath(archivePath));
    Move("Dach");
    const QList<ArchiveStore::Failure> failed = store.Save({"MyQuestions.xml"}, true);
    ASSERT_EQ(failed.size(), 1);
    store.Tell(failed);
    ASSERT_EQ(onDisk("NewQuestions.xml"), QStringList({"Keller", "Dach", "Hof"}));

    // The receiver takes it, the giver cannot drop it. A retry may have come while the box was
    // open: its write, on its way, is waited for (a save waits for it) before the list's file is
    // made to refuse, so that it does not land in place of the refusal.
    store.Save({}, false);
    ASSERT_TRUE(QFile::remove(listPath));
    ASSERT_TRUE(QDir().mkpath(listPath));
    ASSERT_TRUE(QDir().rmdir(archivePath));
    ASSERT_TRUE(QTest::qWaitFor([&] { return onDisk("MyQuestions.xml") == QStringList{"Dach"}; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.WhyUnsaved("NewQuestions.xml").isEmpty(); }, 20000));
    EXPECT_FALSE(store.MovePending("NewQuestions.xml"));

    ASSERT_TRUE(QDir().rmdir(listPath));
    // The store takes in the write a moment after it lands.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return onDisk("NewQuestions.xml") == QStringList({"Keller", "Hof"}) &&
                   store.WhyUnsaved("NewQuestions.xml").isEmpty();
        },
        3000));
    EXPECT_EQ(onDisk("MyQuestions.xml"), QStringList{"Dach"});
    EXPECT_EQ(store.WhyUnsaved("MyQuestions.xml"), "");
    // Each file's refusal was told once, in the order they came.
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(archivePath)))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[1].contains(QDir::toNativeSeparators(listPath))) << boxes.texts[1].toStdString();
}

TEST_F(ArchiveStoreTest, KeepOldCopyNeverReplacesACopyKeptBefore) {
    const QString archive = Directories::GetDatabasePath("MyQuestions.xml");
    const QString old = archive + " OLD";

    EXPECT_EQ(StartUpArchives::KeepOldCopy(archive), "");
    EXPECT_FALSE(QFileInfo::exists(old));

    writeFile(archive, "first");
    EXPECT_EQ(StartUpArchives::KeepOldCopy(archive), old);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(readFile(old), "first");

    writeFile(archive, "second");
    EXPECT_EQ(StartUpArchives::KeepOldCopy(archive), old + " 2");
    writeFile(archive, "third");
    EXPECT_EQ(StartUpArchives::KeepOldCopy(archive), old + " 3");
    EXPECT_EQ(readFile(old), "first");
    EXPECT_EQ(readFile(old + " 2"), "second");
    EXPECT_EQ(readFile(old + " 3"), "third");

    // An empty archive holds nothing to keep: it stays, and no copy is made of it.
    writeFile(archive, "");
    EXPECT_EQ(StartUpArchives::KeepOldCopy(archive), "");
    EXPECT_EQ(readFile(archive), "");
    EXPECT_FALSE(QFileInfo::exists(old + " 4"));
}

} // namespace
