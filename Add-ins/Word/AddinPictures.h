#pragma once

#include <QImage>
#include <QString>

// The pictures of the add-ins, drawn here: 16 x 16 button faces and the maker's logo.
namespace AddinPictures {

QImage ProductIcon(); // the program: a speech bubble with "T"
QImage SearchIcon();  // a magnifying glass
QImage HelpIcon();    // a question mark in a circle
QImage OptionsIcon(); // a gear wheel
// The maker's logo, 98 x 19.
QImage Logo();

// The face of a word-processor command by its name ("ActivateTrevaNET",
// "SearchSelection", "ShowOptions", "StartHelp"); a null image for a command without one.
QImage CommandFace(const QString& command);

} // namespace AddinPictures
