#pragma once
// The payments library's version. The major number changes whenever a caller built against an
// older header could break (a type's layout, a removed or changed function); it is the shared
// library's SONAME version. The build reads these three lines.
#define KAVRO_PAYMENTS_VERSION_MAJOR 2
#define KAVRO_PAYMENTS_VERSION_MINOR 0
#define KAVRO_PAYMENTS_VERSION_PATCH 0

#include <kavro/payments/Export.h>

namespace kavro::payments {

// The version of the library actually loaded, "major.minor.patch"; a caller may compare it
// with the numbers above, which are those of the headers it was built with.
KAVRO_PAYMENTS_API const char* libraryVersion();

} // namespace kavro::payments
