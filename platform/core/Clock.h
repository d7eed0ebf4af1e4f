#pragma once
// The workstation's clock. Tests put a fixed clock in its place to check time rules exactly.

#include <QDateTime>
#include <functional>

namespace kavro {

QDateTime localNow();
// Replaces the clock; an empty function restores the real one.
void setLocalClock(std::function<QDateTime()> clock);

} // namespace kavro
