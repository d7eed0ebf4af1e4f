#pragma once
// Marks what the payments library offers its callers. Everything else in the library stays
// hidden; a caller reaches it only through what carries this mark.

#if defined(_WIN32)
#  if defined(KAVRO_PAYMENTS_BUILD)
#    define KAVRO_PAYMENTS_API __declspec(dllexport)
#  else
#    define KAVRO_PAYMENTS_API __declspec(dllimport)
#  endif
#else
#  define KAVRO_PAYMENTS_API __attribute__((visibility("default")))
#endif
