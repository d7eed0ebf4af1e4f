#pragma once
#include <QString>

namespace kavro {

// The file of the library (or program) that holds the code at `address`; empty when unknown.
QString libraryFileOf(const void* address);

} // namespace kavro
