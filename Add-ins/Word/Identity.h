#pragma once

#include <QString>
#include <QUuid>

// The identity of the word-processor add-in as a component. The id texts are macros so
// that the type information block of the library is one string literal.
#define TREVANET_WORD_LIBRARY_ID "{E3749405-7296-4504-A499-A0250D6D1CEF}"
#define TREVANET_WORD_CLASS_ID "{8B7A1085-3BA5-4B26-A46D-9C41E2DF3B9C}"

namespace WordAddinIdentity {

inline constexpr QUuid ClassId{0x8B7A1085, 0x3BA5, 0x4B26, 0xA4, 0x6D, 0x9C, 0x41, 0xE2, 0xDF, 0x3B, 0x9C};
inline constexpr char ProgId[] = "Trevanet.InterfaceWord";
inline constexpr char ClassName[] = "InterfaceWord";
inline constexpr char DisplayName[] = "Treva.NET";
// The add-in's template beside its library, and its name in the word processor's
// lists in lower case.
inline constexpr char TemplateFile[] = "Trevanet.dot";
inline constexpr char TemplateNameLower[] = "trevanet.dot";

} // namespace WordAddinIdentity
