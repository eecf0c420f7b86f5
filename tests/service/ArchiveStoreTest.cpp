#include "service/ArchiveStore.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "service/LocalArchives.h"
#include "service/QuestionElement.h"
#include "service/StartUpArchives.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TrevaTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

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

QString Answer(const QString& answerer, const QString& term) {
    return "<answer><answerer_id>" + answerer + "</answerer_id><answer_term>" + term +
           "</answer_term><answer_explanation>why</answer_explanation><reply_confidence>4</reply_confidence>"
           "</answer>";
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

    // Another change of the list alone, saved alone: nothing is held back, nothing is lost.
    list.documentElement().firstChildElement("body").appendChild(
        list.importNode(Parse(Question("4", "Tor")).documentElement(), true));
    EXPECT_TRUE(store.Save({"NewQuestions.xml"}, true).isEmpty());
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
}

// Changes confirmed one after another are written once, a moment after the first.
TEST_F(ArchiveStoreTest, ABurstOfConfirmedChangesCostsOneWrite) {
    store.GatherMs = 200;
    for (const char* term : {"Tor", "Tuer", "Zaun"}) {
        list.documentElement().firstChildElement("body").appendChild(
            list.importNode(Parse(Question("9", term)).documentElement(), true));
        store.Changed("NewQuestions.xml");
        QTest::qWait(20);
    }
    EXPECT_TRUE(written.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !written.isEmpty(); }, 3000));
    QTest::qWait(400);
    EXPECT_EQ(written, QStringList{"NewQuestions.xml"});
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")),
              QStringList({"Keller", "Dach", "Hof", "Tor", "Tuer", "Zaun"}));

    // The documents released, a change noted before is saved no more.
    store.Changed("NewQuestions.xml");
    store.Forget();
    QTest::qWait(400);
    EXPECT_EQ(written.size(), 1);
}

// A burst that goes on is saved a few seconds after its first change, not once it ends: the gathering
// runs from the first change, and a change while it runs does not start it again.
TEST_F(ArchiveStoreTest, ChangesThatGoOnAreSavedAFewSecondsAfterTheFirst) {
    store.GatherMs = 400;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    qint64 writtenAfter = -1;
    store.AfterWrite = [&](const QString&) {
        if (writtenAfter < 0)
            writtenAfter = sinceFirst.elapsed();
    };
    // A change every 50 ms for two seconds.
    for (int i = 0; i < 40; ++i) {
        list.documentElement().firstChildElement("body").appendChild(
            list.importNode(Parse(Question(QString::number(10 + i), "Tor")).documentElement(), true));
        store.Changed("NewQuestions.xml");
        QTest::qWait(50);
    }
    ASSERT_GE(writtenAfter, 0) << "no save while the changes went on";
    EXPECT_LT(writtenAfter, 1500);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return onItsWay.load(); }, 3000));
    QDomElement body = list.documentElement().firstChildElement("body");
    body.removeChild(body.firstChildElement("question").nextSiblingElement("question"));
    EXPECT_TRUE(store.Save({"NewQuestions.xml"}, true).isEmpty());
    // Whatever was on its way has landed.
    store.Forget();
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Hof"}));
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return written.size() == 2; }, 3000));
    EXPECT_EQ(written, QStringList({"MyQuestions.xml", "NewQuestions.xml"}));
    EXPECT_EQ(Terms(OnDisk("MyQuestions.xml")), QStringList{"Dach"});
    EXPECT_EQ(Terms(OnDisk("NewQuestions.xml")), QStringList({"Keller", "Hof"}));
    EXPECT_FALSE(store.MovePending("NewQuestions.xml"));
}

// A question a program that died between the two saves of "Send answers" left in both files: the
// downloaded copy gets the member's accepted answer as its draft, marked as the service's.
TEST_F(ArchiveStoreTest, ADownloadedQuestionTheAnswersArchiveHoldsShowsAsAnsweredAndIsNotSentAgain) {
    const QString draft = "<my_answer><answer_term>Herz</answer_term><answer_explanation>why"
                          "</answer_explanation><reply_confidence>4</reply_confidence></my_answer>";
    const QString answered = "<answers>" + Answer("900", "Herzen") + Answer("4711", "Herz") + "</answers>";
    const struct {
        const char* name;
        QString downloaded;
        QString archived;
        QString memberId;
        int settled;
        QString term;  // the draft's answer term afterwards
        bool accepted; // the draft carries the service's mark afterwards
    } cases[] = {
        {"a draft not marked sent", Question("3", "heart", draft), Question("3", "heart", answered), "4711",
         1, "Herz", true},
        {"no draft", Question("3", "heart"), Question("3", "heart", answered), "4711", 1, "Herz", true},
        {"the member not known", Question("3", "heart"), Question("3", "heart", answered), "", 1, "Herzen",
         true},
        {"accepted already",
         Question("3", "heart", QString(draft).replace("</my_answer>", "<saved>x</saved></my_answer>")),
         Question("3", "heart", answered), "4711", 0, "Herz", true},
        {"not archived", Question("3", "heart", draft), Question("5", "lung", answered), "4711", 0, "Herz",
         false},
        {"a second answer begun", Question("3", "heart", QString(draft).replace("Herz", "Kern")),
         Question("3", "heart", answered), "4711", 0, "Kern", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument downloaded = Parse(Archive(c.downloaded));
        const QDomDocument answers = Parse(Archive(c.archived));
        const QDomElement body = downloaded.documentElement().firstChildElement("body");
        EXPECT_EQ(ArchiveStore::SettleAnsweredDownloads(
                      downloaded, body, answers.documentElement().firstChildElement("body"), c.memberId),
                  c.settled);
        const QDomElement question = body.firstChildElement("question");
        EXPECT_EQ(QuestionElement::ReadField(question, "my_answer/answer_term"), c.term);
        EXPECT_EQ(!QuestionElement::ReadField(question, "my_answer/saved").isEmpty(), c.accepted);
        EXPECT_EQ(question.elementsByTagName("my_answer").size(), 1);
    }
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
