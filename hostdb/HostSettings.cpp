/*
 * Checks one name and value pair for the host settings and returns it with the name in lower case.
 * checkedHostSetting chooses the check by name, the helpers below answer only yes or no, and a
 * refusal becomes a HostDbError worded for the user. sysdate reads both settings back on its
 * calls, so a form accepted here has to be one it can parse.
 */
#include "HostSettings.h"

#include "HostDatabase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace kavro::hostdb {

namespace {

// Ten years either way: far enough for any demonstration of the clock check, near enough that
// the moved clock stays a date both databases can write.
constexpr long long kMaxOffsetSeconds = 10LL * 366 * 24 * 60 * 60;

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool checkOffset(std::string_view value)
{
    long long seconds = 0;
    // from_chars takes neither a leading space nor a plus sign, and the end test refuses
    // leftovers: "-10800" passes, while "+60", " 60" and "60s" fail. A number too large for long
    // long sets ec instead of wrapping.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    return ec == std::errc() && end == value.data() + value.size() && seconds >= -kMaxOffsetSeconds
           && seconds <= kMaxOffsetSeconds;
}

// Gives -1 for a non-digit, which checkMoment's range tests then refuse. The callers pass at most
// four digits, so the value cannot overflow.
int number(std::string_view digits)
{
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY-MM-DD HH:MM:SS", a day that exists, years 1900 to 2099.
bool checkMoment(std::string_view value)
{
    // The length is tested first, so the indexes and substrings that follow stay inside the text.
    if (value.size() != 19 || value[4] != '-' || value[7] != '-' || value[10] != ' ' || value[13] != ':'
        || value[16] != ':')
        return false;
    const int year = number(value.substr(0, 4)), month = number(value.substr(5, 2)), day = number(value.substr(8, 2));
    const int hour = number(value.substr(11, 2)), minute = number(value.substr(14, 2)),
              second = number(value.substr(17, 2));
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // date.ok() refuses days such as 2026-02-30. The tests on the plain ints are still needed,
    // because a -1 from number() loses its sign in the unsigned conversions above.
    return year >= 1900 && year <= 2099 && month >= 1 && day >= 1 && date.ok() && hour >= 0 && hour <= 23
           && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

} // namespace

HostSetting checkedHostSetting(std::string_view name, std::string_view value)
{
    HostSetting setting{lowerCase(name), std::string(value)};
    if (setting.name == "clock_offset_seconds") {
        // An empty value skips the check and is returned empty. The caller has to delete the row
        // rather than store it, since sysdate throws on an empty text.
        if (!value.empty() && !checkOffset(value))
            throw HostDbError("Valor inválido para clock_offset_seconds: \"" + setting.value
                              + "\". Informe um número inteiro de segundos entre -"
                              + std::to_string(kMaxOffsetSeconds) + " e " + std::to_string(kMaxOffsetSeconds)
                              + " (por exemplo -10800 para três horas atrás).");
    } else if (setting.name == "clock_fixed") {
        if (!value.empty() && !checkMoment(value))
            throw HostDbError("Valor inválido para clock_fixed: \"" + setting.value
                              + "\". Informe data e hora como AAAA-MM-DD HH:MM:SS (por exemplo 2026-12-18 "
                                "09:30:00), entre os anos 1900 e 2099.");
    } else {
        throw HostDbError("Configuração desconhecida: \"" + std::string(name)
                          + "\". O kavro-hostdb set grava clock_offset_seconds e clock_fixed.");
    }
    return setting;
}

} // namespace kavro::hostdb
