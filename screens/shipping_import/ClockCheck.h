#pragma once
#include <QDateTime>

namespace kavro::shipping {

// True when the server's clock and the workstation's differ by more than 0.125 day (3 hours)
// either way; exactly 3 hours is still close enough.
bool clocksTooFarApart(const QDateTime& server, const QDateTime& local);

} // namespace kavro::shipping
