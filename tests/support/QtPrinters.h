#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <iosfwd>
#include <string>

// GoogleTest shows a value of a type it does not know as its bytes ("2-byte object <…>"). A failing
// comparison of Qt's strings shows them as text: quoted, in UTF-8, with control characters and
// other invisible ones escaped. GoogleTest finds these by argument-dependent lookup where it
// prints, so every test source includes this header (tests/support/TrevaTest.h does), or one test
// executable would print the same type in two ways.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& texts, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
// A node of a document shows where it stands ("/treva/body/question[2]") and what it holds, as
// XML on one line; two copies of one question tell apart by their places. A null node shows as
// "(null node)".
void PrintTo(const QDomNode& node, std::ostream* os);
void PrintTo(const QDomElement& element, std::ostream* os);

// A text literal compared with a QString or a QByteArray shows as its text, as GoogleTest shows
// one compared with a std::string, not as its address.
namespace QtPrinters {
template <typename Char> struct LiteralAsText {
    static std::string Format(Char* value) { return ::testing::PrintToString(value); }
};
} // namespace QtPrinters

namespace testing::internal {
template <> class FormatForComparison<char*, QString> : public QtPrinters::LiteralAsText<char> {};
template <> class FormatForComparison<const char*, QString> : public QtPrinters::LiteralAsText<const char> {};
template <> class FormatForComparison<char*, QByteArray> : public QtPrinters::LiteralAsText<char> {};
template <>
class FormatForComparison<const char*, QByteArray> : public QtPrinters::LiteralAsText<const char> {};
} // namespace testing::internal
