#pragma once

#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Base fixture: every test gets its own registry root and program folder in a
// temporary directory and a fixed locale, so no test touches the user's settings
// or depends on the machine it runs on.
class TrevaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString registryRoot() const;
    QString programDir() const;

private:
    QTemporaryDir m_dir;
    QLocale m_savedLocale;
};
