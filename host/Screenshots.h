#pragma once
#include <QString>

namespace kavro::host {

// Renders every top-level form of the module (objects named "F_...") to DIR/<name>.png, showing
// hidden ones for the moment of the picture.
void saveScreenshots(const QString& dir);

} // namespace kavro::host
