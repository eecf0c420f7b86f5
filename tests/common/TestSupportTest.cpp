#include "common/MessageBoxUnicode.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using MessageBoxUnicode::MsgBoxW;
using ::testing::HasSubstr;

namespace {

class TestSupportTest : public TrevaTest {
protected:
    // Runs `step` with the failures it reports caught here instead of failing this test; their
    // messages. A box the step leaves open is closed after a few seconds, so that a guard that
    // misses it fails this test in seconds too.
    std::vector<std::string> failuresOf(const std::function<void()>& step) {
        QTimer lateCloser;
        lateCloser.setSingleShot(true);
        QObject::connect(&lateCloser, &QTimer::timeout, [this] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                closedLate << modal->windowTitle();
                modal->reject();
            }
        });
        lateCloser.start(3000);
        ::testing::TestPartResultArray caught;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &caught);
            step();
        }
        std::vector<std::string> messages;
        for (int i = 0; i < caught.size(); ++i)
            messages.push_back(caught.GetTestPartResult(i).message());
        return messages;
    }

    QStringList closedLate;
};

// A box nobody arranged an answer for fails the test while it is shown, naming its title and text,
// and is closed: the code that opened it goes on at once.
TEST_F(TestSupportTest, AnUnarrangedBoxFailsTheTestAtOnceWithItsTitleAndText) {
    int answer = -1;
    const std::vector<std::string> failures = failuresOf([&] {
        answer = MsgBoxW("Save the changes to the question?",
                         MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question, "SaveQuestionChanges");
    });
    EXPECT_TRUE(closedLate.isEmpty()) << "the box was left open";
    EXPECT_NE(answer, MessageBoxUnicode::IdYes);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("no answer was arranged"));
    EXPECT_THAT(failures[0], HasSubstr("\"SaveQuestionChanges\""));
    EXPECT_THAT(failures[0], HasSubstr("Save the changes to the question?"));
}

// Arranged answers answer as before, each for as long as it stands ready; a box after a single
// answer has been given is nobody's.
TEST_F(TestSupportTest, ArrangedAnswersAnswerAndABoxAfterASingleAnswerFails) {
    QList<int> answers;
    QStringList recorded;
    const std::vector<std::string> failures = failuresOf([&] {
        {
            ModalAnswer yes(QMessageBox::Yes);
            answers << MsgBoxW("First?", MessageBoxUnicode::YesNo, "One");
            answers << MsgBoxW("Second?", MessageBoxUnicode::YesNo, "Two");
        }
        {
            MessageBoxes boxes({QMessageBox::No}, QMessageBox::Yes);
            answers << MsgBoxW("Third?", MessageBoxUnicode::YesNo, "Three");
            answers << MsgBoxW("Fourth?", MessageBoxUnicode::YesNo, "Four");
        }
        {
            MessageBoxRecorder recorder;
            MsgBoxW("Fifth.", MessageBoxUnicode::OKOnly, "Five");
            recorded = recorder.texts;
        }
    });
    EXPECT_TRUE(closedLate.isEmpty());
    ASSERT_EQ(answers.size(), 4);
    EXPECT_EQ(answers[0], MessageBoxUnicode::IdYes);
    EXPECT_NE(answers[1], MessageBoxUnicode::IdYes);
    EXPECT_EQ(answers.mid(2), QList<int>({MessageBoxUnicode::IdNo, MessageBoxUnicode::IdYes}));
    EXPECT_EQ(recorded, QStringList({"Fifth."}));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("\"Two\": Second?"));
}

// Qt's strings show in failures as text, quoted, with what cannot be seen escaped.
TEST(QtPrinters, StringsPrintAsTheirText) {
    EXPECT_EQ(::testing::PrintToString(QString("Straße \"Süd\"\\\r\n\t")),
              "\"Straße \\\"Süd\\\"\\\\\\r\\n\\t\"");
    EXPECT_EQ(::testing::PrintToString(QString::fromUtf16(u"a\u200Bb\x01 \U0001F600")),
              "\"a\\u200bb\\x01 \U0001F600\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(::testing::PrintToString(QStringList({"Herz", "hört"})), "{ \"Herz\", \"hört\" }");
    EXPECT_EQ(::testing::PrintToString(QStringList()), "{}");
    EXPECT_EQ(::testing::PrintToString(QByteArray("a\"\x01\xc3\xa4")), "\"a\\\"\\x01\\xc3\\xa4\"");
}

TEST(QtPrinters, AFailedComparisonShowsBothStrings) {
    const QString written = "Straße";
    const QString expected = "Strasse";
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(written, expected), "written\n    Which is: \"Straße\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(written, expected), "expected\n    Which is: \"Strasse\"");
    // A text of characters, not a pointer, beside a QString or a QByteArray.
    const char* literal = "Strasse";
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(written, literal), "literal\n    Which is: \"Strasse\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(written.toUtf8(), literal), "Which is: \"Stra\\xc3\\x9fe\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(written.toUtf8(), literal), "literal\n    Which is: \"Strasse\"");
    const QStringList texts = {"one", "two"};
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(texts, QStringList()), "Which is: { \"one\", \"two\" }");
}

} // namespace
