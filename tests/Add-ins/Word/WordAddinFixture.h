#pragma once

#include "Add-ins/Word/AddinStartup.h"
#include "Add-ins/Word/ExtProgs.h"
#include "Add-ins/Word/Identity.h"
#include "Add-ins/Word/Menu.h"
#include "Add-ins/Word/SendData.h"
#include "Add-ins/Word/WordAddinServer.h"
#include "Add-ins/Word/WordLanguage.h"
#include "common/Help.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/CopyData.h"
#include "platform/DesktopServices.h"
#include "platform/ForegroundWindow.h"
#include "platform/HelpViewer.h"
#include "platform/Registry.h"
#include "tests/support/TrevaTest.h"
#include "tests/support/WordTestHost.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The add-in linked into the test, registered in the test's registry under a library
// file in the program folder's "Add-ins/Word/XP" (with the template beside it), and a
// word processor that loads it from there. Everything the add-in sets for its copy of
// the common modules is set back afterwards.
class WordAddinTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        QDir().mkpath(addinFolder());
        QDir().mkpath(wordFolder() + "/Startup");
        QFile::copy(QStringLiteral(TREVA_WORD_TEMPLATE), addinFolder() + "/Trevanet.dot");
        writeFile(libraryFile(), "stands for the library");
        ASSERT_EQ(WordAddinServer::RegisterServer(libraryFile()), Com::S_OK);
    }

    void TearDown() override {
        host.reset();
        receiver.reset();
        Variables::SetSettingsKey(QString());
        TextElements::SetBuiltInGroups({});
        TextElements::SetLanguageFilesDir({});
        Help::SetHelpFolder({});
        Help::SetHelpTopics({});
        HelpViewer::SetViewer({});
        DesktopServices::SetUrlHandler({});
        ForegroundWindow::SetTitleSource({});
        SendData::SetHost({});
        ExtProgs::SetWaitScale(1);
        Menu::ResetState();
        Language::ResetLanguageTable();
        Language::ResetListedLanguages();
        Unicode::ResetSavingMode();
        TrevaTest::TearDown();
    }

    QString addinFolder() const { return programDir() + "/Add-ins/Word/XP"; }
    // The program's language folder, which the add-in finds through the program folder that
    // the program recorded when it installed the add-in.
    QString languageFolder() const {
        const auto key = Registry::Key::Create(Registry::Root::LocalMachine, "Software\\Morvane\\Trevanet");
        EXPECT_TRUE(key && key->SetValue("InstallDir", Registry::Value::String(programDir())));
        const QString folder = programDir() + "/LanguageFiles";
        QDir().mkpath(folder);
        return folder;
    }
    QString libraryFile() const { return addinFolder() + "/TrevaNET.so"; }
    QString wordFolder() const { return programDir() + "/Word"; }

    // Starts the word processor of `build` with the add-in.
    void startWord(const QString& build = QStringLiteral("10.0.6612")) {
        host = std::make_unique<WordTestHost>(build, wordFolder());
        ASSERT_EQ(host->Start(&WordAddinServer::GetClassObject), 1)
            << host->LoadErrors().join("; ").toStdString();
    }

    // A setting of the add-in's store, as the add-in itself reads and writes them.
    void saveAddinSetting(const QString& name, const QString& value) {
        Variables::SetSettingsKey(QStringLiteral("Software\\TrevanetDOT\\"));
        EXPECT_TRUE(Variables::SaveSetting("General", name, value));
    }
    QString addinSetting(const QString& name) {
        Variables::SetSettingsKey(QStringLiteral("Software\\TrevanetDOT\\"));
        return Variables::GetSetting(Variables::SettingRawText, "General", name, QString()).toString();
    }

    // The main program's receiver, as a test plays it.
    void listen() {
        receiver = std::make_unique<CopyData::Receiver>(QStringLiteral("DS Treva.NET"));
        ASSERT_TRUE(receiver->IsListening());
        received = std::make_unique<QSignalSpy>(receiver.get(), &CopyData::Receiver::Received);
    }
    // The messages received until none came for a short while.
    QList<QByteArray> messages(int expected = 1) {
        (void)QTest::qWaitFor([&] { return received->size() >= expected; }, 5000);
        QTest::qWait(30);
        QList<QByteArray> list;
        for (const QList<QVariant>& signal : *received)
            list << signal.at(0).toByteArray();
        return list;
    }

    Word::ObjectId addinTemplate() const { return host->TemplateNamed("Trevanet.dot"); }
    Word::ObjectId popup() const {
        for (const Word::ObjectId control : host->Controls(host->BarNamed("Menu Bar")))
            if (host->GetControlText(control, Word::ControlText::Caption) == "&Treva.NET")
                return control;
        return 0;
    }
    Word::ObjectId toolbar() const { return host->BarNamed("Treva.NET"); }
    Word::ObjectId toolbarControl(const QString& action) const {
        for (const Word::ObjectId control : host->Controls(toolbar()))
            if (host->GetControlText(control, Word::ControlText::OnAction) == action)
                return control;
        return 0;
    }

    std::unique_ptr<WordTestHost> host;
    std::unique_ptr<CopyData::Receiver> receiver;
    std::unique_ptr<QSignalSpy> received;
};

// The bytes of a literal, embedded and final NULs written in it included.
template <qsizetype N> QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}
