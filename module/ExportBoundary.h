#pragma once
// What a failure inside one of the exports becomes. A host may be written in C or in anything
// else that cannot catch a C++ exception, so nothing is thrown through the C boundary: the
// failure is written to standard error and shown as the host would have shown it (the error
// window, worded by the host database, when it can show it; a plain message box otherwise), and
// the call returns.

#include <exception>

namespace kavro::module {

// Runs `call`, reporting whatever escapes it under `exportName`.
template <typename Call>
void atTheBoundary(const char* exportName, Call&& call) noexcept;

void reportExportFailure(const char* exportName, std::exception_ptr error) noexcept;

template <typename Call>
void atTheBoundary(const char* exportName, Call&& call) noexcept
{
    try {
        call();
    } catch (...) {
        reportExportFailure(exportName, std::current_exception());
    }
}

} // namespace kavro::module
