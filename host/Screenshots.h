#pragma once
#include <QString>

namespace kavro::host {

// Renders every top-level form of the module (objects named "F_...") to DIR/<name>.png, showing
// hidden ones for the moment of the picture. The lookup dialogs are pictured filled from a
// demo query of the customers, while their modal run waits (the report lookup twice: word
// search and multi-selection).
void saveScreenshots(const QString& dir);

} // namespace kavro::host
