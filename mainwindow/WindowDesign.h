#pragma once

// The design measures of the main window, in points. The window is designed at this size and
// rescales its controls in proportion to it.
namespace WindowDesign {

constexpr double WindowWidth = 640;
constexpr double WindowHeight = 460;
// The page control `MultiPage1` fills the window but for a margin.
constexpr double OuterMargin = 2;
// Height of a page control's tab row; a page's controls begin below it.
constexpr double TabRowHeight = 20;
// The room of one page of `MultiPage1`.
constexpr double PageWidth = WindowWidth - 4 * OuterMargin;
constexpr double PageHeight = WindowHeight - 2 * OuterMargin - TabRowHeight - 2 * OuterMargin;

constexpr double Margin = 3;
constexpr double Gap = 2;
constexpr double LabelHeight = 12;
constexpr double BoxHeight = 16;
constexpr double ButtonHeight = 18;

} // namespace WindowDesign
