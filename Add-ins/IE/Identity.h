#pragma once

#include <QUuid>

// The identity of the browser toolbar as a component. The id texts are macros so that
// the type information block of the library is one string literal.
#define TREVANET_BAR_LIBRARY_ID "{0B601644-F339-49E9-926A-788BF949782C}"
#define TREVANET_BAR_CLASS_ID "{56104AB3-EE96-4B0B-843E-1F29F8F2205E}"

namespace ToolbarIdentity {

inline constexpr QUuid ClassId{0x56104AB3, 0xEE96, 0x4B0B, 0x84, 0x3E, 0x1F, 0x29, 0xF8, 0xF2, 0x20, 0x5E};
inline constexpr char ProgId[] = "TrevanetBar.CToolbar";
inline constexpr char ClassName[] = "CToolbar";
// The class's description: the toolbar's name in the browser.
inline constexpr char Description[] = "Treva.NET Toolbar";

} // namespace ToolbarIdentity
