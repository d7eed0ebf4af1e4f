/*
 * Hands out the local time from one replaceable, process-wide function, or from the system clock
 * when none is set.
 */
#include "Clock.h"

namespace kavro {

namespace {
std::function<QDateTime()>& override()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime localNow()
{
    return override() ? override()() : QDateTime::currentDateTime();
}

void setLocalClock(std::function<QDateTime()> clock)
{
    override() = std::move(clock);
}

} // namespace kavro
