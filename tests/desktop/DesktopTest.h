#pragma once

#include "tests/support/TrevaTest.h"

#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// What a message box showed.
struct ShownMessage {
    bool answered = false;
    QString title;
    QString text; // as the box shows it: lines broken by LF
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `open`, which is to show one message box, and answers the box with `button`.
ShownMessage AnswerMessage(const std::function<void()>& open,
                           QMessageBox::StandardButton button = QMessageBox::Ok);

// Base fixture of the desktop tests: besides the registry and the program folder, the
// user's application-data folder lies in the test's own temporary directory.
class DesktopTest : public TrevaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application-data folder (without a final "/"); it exists.
    QString appDataDir() const;

    // Copies the library `fixture` (a path) to `relativePath` in the program folder and
    // returns the copy's full path.
    QString place(const char* fixture, const QString& relativePath) const;

    // Empties the registry, the program folder and the application-data folder, for the
    // next case of a table.
    void clearState() const;

    // The class id that the library's type information gives for className.
    static QString classIdOf(const QString& library, const QString& className);

private:
    QTemporaryDir m_appData;
    QByteArray m_savedDataHome;
};
