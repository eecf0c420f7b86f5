#include "common/DOM_XML_parser.h"
#include "common/Variables.h"
#include "platform/Registry.h"
#include "tests/service/CrashSaverContent.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QThread>

#include <csignal>

namespace {

class CrashSafetyTest : public TrevaTest {
protected:
    struct Progress {
        int archive = 0; // last generation the child reported saved
        int setting = 0;
    };

    // Starts the child on generations first..last with this test's program folder and registry.
    void start(QProcess& child, int first, int last) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TREVANET_HOME", programDir());
        env.insert("TREVANET_REGISTRY", registryRoot());
        child.setProcessEnvironment(env);
        child.start(TREVA_CRASH_SAVER, {QString::number(first), QString::number(last)});
        ASSERT_TRUE(child.waitForStarted(10000));
    }

    static Progress progressOf(QProcess& child, Progress progress) {
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 2)
                continue;
            (words[0] == "archive" ? progress.archive : progress.setting) = words[1].toInt();
        }
        return progress;
    }

    // The archive's generation when it is one whole version, else fails the test.
    int archiveGeneration() {
        const QString path = CrashSaverContent::ArchivePath();
        if (!QFile::exists(path))
            return 0;
        QDomDocument doc;
        const QString error = DOM_XML_parser::LoadXMLFile(path, doc);
        EXPECT_EQ(error, QString());
        const QDomElement root = doc.documentElement();
        const int generation = DOM_XML_parser::GetXMLValue(root, "header/version").toInt();
        const QDomNodeList questions = root.firstChildElement("body").elementsByTagName("question");
        EXPECT_EQ(questions.size(), CrashSaverContent::Questions);
        for (int i = 0; i < questions.size(); i += 97)
            EXPECT_TRUE(DOM_XML_parser::GetXMLValue(questions.at(i), "term")
                            .startsWith(QStringLiteral("%1-%2 ").arg(generation).arg(i)))
                << "question " << i << " of generation " << generation;
        return generation;
    }

    // The setting's generation when the registry file is one whole version, else fails the test.
    int settingGeneration() {
        QFile file(registryRoot() + "/HKEY_CURRENT_USER.reg");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError());
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith('\n'));
        const QString value = Variables::GetSetting(8, CrashSaverContent::SettingSection,
                                                    CrashSaverContent::SettingName, QString())
                                  .toString();
        if (value.isEmpty())
            return 0;
        const int generation = value.section(':', 0, 0).toInt();
        EXPECT_EQ(value, CrashSaverContent::Setting(generation));
        return generation;
    }
};

// The child is killed while it saves; after every kill each file is an old or the new version,
// whole, and loads; the next child saves over what the killed one left (its lock included).
TEST_F(CrashSafetyTest, ArchiveAndSettingsSurviveSigkillAtAnyMoment) {
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    constexpr int Kills = 12;
    int archive = 0;
    int setting = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess child;
        start(child, archive + 1, archive + 1000);
        // The first kills may come before the first save; later ones land anywhere in a save.
        QThread::msleep(random.bounded(20u, 400u));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
        const Progress reported = progressOf(child, {archive, setting});

        const int archiveNow = archiveGeneration();
        EXPECT_TRUE(archiveNow == reported.archive || archiveNow == reported.archive + 1)
            << "archive generation " << archiveNow << " after reported " << reported.archive;
        const int settingNow = settingGeneration();
        // The setting of a generation is saved right after its archive.
        EXPECT_TRUE(settingNow == reported.setting || settingNow == reported.archive)
            << "setting generation " << settingNow << " after reported " << reported.setting;
        if (HasFailure())
            return;
        archive = archiveNow;
        setting = settingNow;
    }

    // A child left alone finishes its generations over whatever the killed ones left.
    QProcess child;
    start(child, archive + 1, archive + 2);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(archiveGeneration(), archive + 2);
    EXPECT_EQ(settingGeneration(), archive + 2);
    // Its saves removed the new files that the killed ones left, as large as their files.
    for (const QString& folder : {registryRoot(), QFileInfo(CrashSaverContent::ArchivePath()).path()})
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(".new-"), QStringList())
            << folder.toStdString();
}

} // namespace
