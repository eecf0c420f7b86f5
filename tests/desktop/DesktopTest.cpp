/*
 * Implements the desktop fixture, which points XDG_DATA_HOME at a temporary folder for as long as
 * a test runs. It also provides helpers that place library copies, read class ids, reset the
 * folders between table cases and answer one message box. SetUp saves the variable before
 * overriding it, and TearDown restores or unsets it, so later tests see the environment as it was.
 */
#include "tests/desktop/DesktopTest.h"

#include "common/Directories.h"
#include "tests/support/ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DesktopTest::SetUp() {
    TrevaTest::SetUp();
    ASSERT_TRUE(m_appData.isValid());
    // On restore, an empty saved value is treated as an unset variable.
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_appData.path().toLocal8Bit());
}

void DesktopTest::TearDown() {
    if (m_savedDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    TrevaTest::TearDown();
}

QString DesktopTest::appDataDir() const {
    return m_appData.path();
}

QString DesktopTest::place(const char* fixture, const QString& relativePath) const {
    const QString target = programDir() + '/' + relativePath;
    QDir().mkpath(QFileInfo(target).path());
    // The target is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::copy(QString::fromUtf8(fixture), target))
        ADD_FAILURE() << "cannot copy " << fixture << " to " << target.toStdString();
    return target;
}

QString DesktopTest::classIdOf(const QString& library, const QString& className) {
    const auto id = Directories::GetClassIdFromTypeLib(library, className);
    if (!id)
        ADD_FAILURE() << "no class " << className.toStdString() << " in " << library.toStdString();
    // A missing class fails the test but still returns an empty string, so the caller can go on.
    return id.value_or(QString());
}

void DesktopTest::clearState() const {
    for (const QString& path : {registryRoot(), programDir(), appDataDir()}) {
        QDir dir(path);
        // Each folder is removed and then recreated, so it exists and is empty.
        dir.removeRecursively();
        QDir().mkpath(path);
    }
}

ShownMessage AnswerMessage(const std::function<void()>& open, QMessageBox::StandardButton button) {
    ShownMessage shown;
    // The callback runs once the modal widget appears. The title is taken from any dialog, but
    // text and icon only from a QMessageBox.
    ModalAnswer answer([&](QWidget* modal) {
        shown.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.text = box->text();
            shown.icon = box->icon();
        }
        ModalAnswer::clickButton(modal, button);
    });
    open();
    // Records whether the callback ran, so a caller can tell that a box was shown at all.
    shown.answered = answer.answered();
    return shown;
}
