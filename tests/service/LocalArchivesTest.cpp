#include "service/LocalArchives.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TrevaTest.h"
#include "tests/support/WithoutPermissionOverride.h"

#include "tests/service/XmlTestHelpers.h"
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString Text(const QDomDocument& doc) {
    QString text;
    QTextStream stream(&text);
    doc.documentElement().save(stream, -1);
    return text;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document big enough that writing it runs past a small file-size limit.
QDomDocument BigArchive() {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    for (int i = 1; i <= 200; ++i)
        DOM_XML_parser::SetXMLValue(doc, doc.documentElement(), "body/question/term",
                                    DOM_XML_parser::WriteElement, "term number " + QString::number(i), 1);
    return doc;
}

class LocalArchivesTest : public TrevaTest {};

TEST_F(LocalArchivesTest, NewArchiveHeaderInOrderAndSaved) {
    EXPECT_TRUE(Variables::SaveSetting("General", "UserName", "Anna Berg"));
    const QString path = Directories::GetDatabasePath("MyQuestions.xml");
    QString error = "stale";

    const QDomDocument doc = LocalArchives::MakeNewXMLDatabase(path, "Treva questions database", error);

    EXPECT_EQ(error, "");
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "treva");
    EXPECT_EQ(ChildNames(root), QStringList({"header", "body"}));
    const QDomElement header = root.firstChildElement("header");
    EXPECT_EQ(ChildNames(header), QStringList({"type", "version", "creator", "creationdate", "savingdate"}));
    EXPECT_EQ(header.firstChildElement("type").text(), "Treva questions database");
    EXPECT_EQ(header.firstChildElement("version").text(), "0");
    EXPECT_EQ(header.firstChildElement("creator").text(), "Anna Berg");
    EXPECT_EQ(header.firstChildElement("savingdate").text().size(), 19);
    EXPECT_FALSE(root.firstChildElement("body").hasChildNodes());

    QDomDocument loaded;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(path, loaded), "");
    EXPECT_EQ(Text(loaded), Text(doc));
}

TEST_F(LocalArchivesTest, SaveAndReloadKeepsTheContent) {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    QDomElement question = DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), "body/question", 1);
    DOM_XML_parser::SetXMLValue(doc, question, "search_id", DOM_XML_parser::WriteAttribute, "4");
    DOM_XML_parser::SetXMLValue(doc, question, "term", DOM_XML_parser::WriteElement,
                                QString::fromUtf8("Größe & <Maß> \"x\" 日本"));
    DOM_XML_parser::SetXMLValue(doc, question, "context", DOM_XML_parser::WriteElement,
                                "  two  blanks\r\nline ");
    const QString path = Directories::GetDatabasePath("NewQuestions.xml");

    QString error;
    ASSERT_TRUE(LocalArchives::SaveArchive(doc, path, error)) << error.toStdString();

    QDomDocument loaded;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(path, loaded), "");
    EXPECT_EQ(Text(loaded), Text(doc));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(loaded.documentElement(), "body/question/term"),
              QString::fromUtf8("Größe & <Maß> \"x\" 日本"));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList({"NewQuestions.xml"}));
}

TEST_F(LocalArchivesTest, ControlCharactersInTextsDoNotMakeTheArchiveUnreadable) {
    const QString path = Directories::GetDatabasePath("MyAnswers.xml");
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    const QString pasted = QString("line one") + QChar(0x0B) + "line two" + QChar(0x01);
    const QDomElement question =
        DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), "body/question", 0);
    DOM_XML_parser::SetXMLValue(doc, question, "term", DOM_XML_parser::WriteElement, pasted);
    DOM_XML_parser::SetXMLValue(doc, question, "asker_name", DOM_XML_parser::WriteAttribute, pasted);
    QString error;

    ASSERT_TRUE(LocalArchives::SaveArchive(doc, path, error)) << error.toStdString();

    QDomDocument reloaded;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(path, reloaded), "");
    for (const char* field : {"body/question/term", "body/question/asker_name"}) {
        SCOPED_TRACE(field);
        const QString stored = DOM_XML_parser::GetXMLValue(reloaded.documentElement(), field);
        EXPECT_EQ(stored, "line one[_11_]line two[_1_]");
        EXPECT_EQ(DOM_XML_parser::DecodeInvalidXMLChars(stored), pasted);
    }
}

// A scraped translation of line breaks and U+FFFE, which no XML text holds: the archive keeps the
// character escaped, so the text is not blank on disk (a blank text comes back empty), and the
// result lists read it back as it was.
TEST_F(LocalArchivesTest, CharactersNoXmlTextHoldsComeBackAsTheyWere) {
    const QString path = Directories::GetDatabasePath("NewQuestions.xml");
    const QString texts[] = {QString("\n\n") + QChar(0xFFFE), QString("a") + QChar(0xFFFF) + "b",
                             QString(QChar(0xFFFE))};
    for (const QString& scraped : texts) {
        SCOPED_TRACE(scraped.toStdU16String().size());
        QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
        const QDomElement result = DOM_XML_parser::CreateXMLPath(
            doc, doc.documentElement(), "body/question/search_results/internet/leo", 1);
        DOM_XML_parser::SetXMLValue(doc, result, "result/translation", DOM_XML_parser::WriteElement, scraped);
        DOM_XML_parser::SetXMLValue(doc, result, "title", DOM_XML_parser::WriteAttribute, scraped);
        QString error;
        ASSERT_TRUE(LocalArchives::SaveArchive(doc, path, error)) << error.toStdString();

        QDomDocument loaded;
        ASSERT_EQ(DOM_XML_parser::LoadXMLFile(path, loaded), "");
        const QDomElement engine =
            DOM_XML_parser::GetXMLNode(loaded.documentElement(), "body/question/search_results/internet/leo");
        for (const char* field : {"result/translation", "title"})
            EXPECT_EQ(Unicode::DecodeText(QString(), QString(), DOM_XML_parser::GetXMLValue(engine, field),
                                          QString("utf-16")),
                      scraped)
                << field;
    }
}

// An archive is written as large as the load of a file needs for the nodes it holds, in whatever
// of the densest forms the writer spells them: empty elements of one letter, empty attributes (two
// nodes each), comments and instructions; past a reply's bound of nodes each such file loads again
// whole. Where the writer spells them in fewer bytes than a file may hold them in, the same text
// without the blanks after its root is refused: the bound of a file stays as it was.
TEST_F(LocalArchivesTest, AnArchiveOfNodesAsDenseAsItsWriterSpellsThemLoadsAgain) {
    constexpr qsizetype count = DOM_XML_parser::MaxNodes + 1000;
    const struct {
        const char* kind;
        bool denser; // spelt in fewer bytes than a file holds a node in
        std::function<void(QDomDocument&, QDomElement&)> add; // `count` nodes into the body
    } kinds[] = {
        {"empty elements", true,
         [](QDomDocument& doc, QDomElement& body) {
             for (qsizetype n = 0; n < count; ++n)
                 body.appendChild(doc.createElement("a"));
         }},
        {"empty attributes", true,
         [](QDomDocument& doc, QDomElement& body) {
             for (qsizetype n = 0; n < count;) {
                 QDomElement element = doc.createElement("a");
                 ++n;
                 for (int k = 0; k < DOM_XML_parser::MaxAttributes && n < count; ++k, n += 2)
                     element.setAttribute(QString(QChar(u'a' + k % 26)) +
                                              (k < 26 ? QString() : QString::number(k)),
                                          QString());
                 body.appendChild(element);
             }
         }},
        {"comments", false,
         [](QDomDocument& doc, QDomElement& body) {
             for (qsizetype n = 0; n < count; ++n)
                 body.appendChild(doc.createComment(QString()));
         }},
        {"instructions", true,
         [](QDomDocument& doc, QDomElement& body) {
             for (qsizetype n = 0; n < count; ++n)
                 body.appendChild(doc.createProcessingInstruction("a", QString()));
         }},
    };
    const QString path = Directories::GetDatabasePath("MyQuestions.xml");
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        qsizetype nodes = 0;
        {
            QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
            QDomElement body = DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), "body");
            kind.add(doc, body);
            nodes = body.childNodes().size();
            QString error;
            ASSERT_TRUE(LocalArchives::SaveArchive(doc, path, error)) << error.toStdString();
        }
        QDomDocument loaded;
        EXPECT_EQ(DOM_XML_parser::LoadXMLFile(path, loaded), QString());
        EXPECT_EQ(DOM_XML_parser::GetXMLNode(loaded.documentElement(), "body").childNodes().size(), nodes);
        loaded = QDomDocument();

        const QByteArray written = ReadAll(path);
        if (!kind.denser) {
            // Nothing but the writer's own line break after the root.
            EXPECT_LE(written.size(), written.trimmed().size() + 1);
            continue;
        }
        QFile dense(path);
        ASSERT_TRUE(dense.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(dense.write(written.trimmed()), written.trimmed().size());
        dense.close();
        const QString refused = DOM_XML_parser::LoadXMLFile(path, loaded);
        EXPECT_TRUE(refused.startsWith("XML error: the document holds more than")) << refused.toStdString();
    }
}

TEST_F(LocalArchivesTest, SkeletonWithoutPathHasTypeAndVersionOnly) {
    QDomDocument doc;
    QString error;
    LocalArchives::CheckDOMAndMake(doc, "temporary", "1.0", QString(), error);
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(ChildNames(doc.documentElement()), QStringList({"header", "body"}));
    EXPECT_EQ(ChildNames(doc.documentElement().firstChildElement("header")),
              QStringList({"type", "version"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(doc.documentElement(), "header/version"), "1.0");

    // An existing document stays as it is.
    DOM_XML_parser::SetXMLValue(doc, doc.documentElement(), "body/x", DOM_XML_parser::WriteElement, "kept");
    LocalArchives::CheckDOMAndMake(doc, "other", "2.0", QString(), error);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(doc.documentElement(), "header/type"), "temporary");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(doc.documentElement(), "body/x"), "kept");
}

TEST_F(LocalArchivesTest, SkeletonWithPathIsStampedAndSaved) {
    QDomDocument doc;
    QString error;
    const QString path = Directories::GetDatabasePath("History.xml");
    LocalArchives::CheckDOMAndMake(doc, "temporary", "1.0", path, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ChildNames(doc.documentElement().firstChildElement("header")),
              QStringList({"type", "version", "creator", "creationdate", "savingdate"}));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(LocalArchivesTest, FailedWriteIsReportedAndTheOldFileStays) {
    const QString path = Directories::GetDatabasePath("QuestionsToAnswer.xml");
    QString error;
    ASSERT_TRUE(LocalArchives::SaveArchive(DOM_XML_parser::CreateXMLDocument("treva"), path, error));
    const QByteArray before = ReadAll(path);

    // A full disk: the save's first 512 bytes are written, the rest is not.
    bool ok = true;
    {
        const FileSizeLimit fullDisk(512);
        ASSERT_TRUE(fullDisk.ok());
        ok = LocalArchives::SaveArchive(BigArchive(), path, error);
    }

    EXPECT_FALSE(ok);
    // The reason is the disk's, not a guess.
    EXPECT_EQ(error, qt_error_string(EFBIG));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList({"QuestionsToAnswer.xml"}));

    // Saved as the program saves, the user is told which archive kept its old file, and why.
    MessageBoxRecorder boxes;
    {
        const FileSizeLimit fullDisk(512);
        ASSERT_TRUE(fullDisk.ok());
        ok = LocalArchives::SaveDOM(BigArchive(), "QuestionsToAnswer.xml");
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(path))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(qt_error_string(EFBIG))) << boxes.texts[0].toStdString();
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(LocalArchivesTest, SaveIntoReadOnlyFolderIsReportedAndTheOldFileStays) {
    const QString path = Directories::GetDatabasePath("MyAnswers.xml");
    QString error;
    ASSERT_TRUE(LocalArchives::SaveArchive(DOM_XML_parser::CreateXMLDocument("treva"), path, error));
    const QByteArray before = ReadAll(path);
    const QString folder = QFileInfo(path).absolutePath();
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    bool ok = true;
    {
        const WithoutPermissionOverride asOrdinaryUser;
        ASSERT_TRUE(asOrdinaryUser.ok());
        ok = LocalArchives::SaveArchive(BigArchive(), path, error);
    }
    QFile::setPermissions(folder, writable);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(LocalArchivesTest, NothingToSaveIsAFailure) {
    QString error;
    EXPECT_FALSE(LocalArchives::SaveArchive(QDomDocument(), Directories::GetDatabasePath("X.xml"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Directories::GetDatabasePath("X.xml")));
}

TEST_F(LocalArchivesTest, SaveDomStampsTheSavingDate) {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    DOM_XML_parser::SetXMLValue(doc, doc.documentElement(), "header/savingdate", DOM_XML_parser::WriteElement,
                                "2001-01-01 00:00:00");
    LocalArchives::SaveDOM(doc, "TrevaGroups.xml");

    QDomDocument loaded;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("TrevaGroups.xml"), loaded), "");
    const QString date = DOM_XML_parser::GetXMLValue(loaded.documentElement(), "header/savingdate");
    EXPECT_GT(date, QString("2001-01-01 00:00:00"));
    EXPECT_EQ(date.size(), 19);
}

// An archive holding a page as a page-as-translation engine stores it, all "<".
QDomDocument ArchiveWithPage(qsizetype size) {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    DOM_XML_parser::SetXMLValue(doc, doc.documentElement(), "body/question/translation",
                                DOM_XML_parser::WriteElement, QString(size, u'<'));
    return doc;
}

// Every later save of an archive that holds such a page must not crawl: its cost grows with the
// page's size, not with its square (CPU time, each work in a child of its own, so that a busy
// machine and a save that crawls both leave the verdict as it is).
TEST_F(LocalArchivesTest, SavingTimeGrowsWithThePagesSizeAlone) {
    const qsizetype small = 32 * 1024;
    const qsizetype large = 1024 * 1024;
    const QString path = Directories::GetDatabasePath("MyAnswers.xml");
    const auto saving = [&path](qsizetype size) {
        return [&path, size]() -> CostWork {
            return [doc = ArchiveWithPage(size), path] {
                QString error;
                if (!LocalArchives::SaveArchive(doc, path, error))
                    _exit(3);
            };
        };
    };
    // Growing with the size alone the large save costs about 32 times the small one; growing with
    // its square, a thousand times.
    constexpr double bound = 100.0;
    EXPECT_LT(CostGrowth(saving(small), saving(large), bound), bound);
    // What the large save writes loads again whole.
    QString error;
    ASSERT_TRUE(LocalArchives::SaveArchive(ArchiveWithPage(large), path, error)) << error.toStdString();
    QDomDocument loaded;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(path, loaded), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(loaded.documentElement(), "body/question/translation").size(),
              large);
}

} // namespace
