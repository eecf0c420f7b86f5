#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace {

// The browsers' session ends while the application object still stands: its thread closes the
// connections it keeps with the TLS layer in place, nothing of that layer is set up again on the
// way out, and a leak check of the process (the sanitizer build) finds nothing of it.
TEST(BrowsersSession, EndsBeforeTheApplicationWithTheConnectionsItKeeps) {
    QProcess program;
    program.start(QStringLiteral(TREVA_SESSION_END));
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("invalid nullptr parameter"))) << said.toStdString();
}

} // namespace
