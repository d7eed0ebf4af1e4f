/*
 * Compares the times as day counts: a server at 12:00 accepts local times from 09:00 to 15:00.
 */
#include "ClockCheck.h"

#include "platform/core/Convert.h"

namespace kavro::shipping {

bool clocksTooFarApart(const QDateTime& server, const QDateTime& local)
{
    constexpr double tolerance = 0.125;
    const double s = toDays(server);
    const double l = toDays(local);
    return s - tolerance > l || s + tolerance < l;
}

} // namespace kavro::shipping
