#pragma once
// Included before every source of the browser build: its C++ library
// (libc++ 13, Debian 12's emscripten) declares no floating-point
// std::to_chars, so the game's calls reach these. A newer library has its own.
#include <charconv>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include "platform/double_chars.h"

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  char* end = double_chars::Shortest(first, last, value, false);
  return end ? to_chars_result{end, errc()} : to_chars_result{last, errc::value_too_large};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  char* end = double_chars::Shortest(first, last, value, format == chars_format::fixed);
  return end ? to_chars_result{end, errc()} : to_chars_result{last, errc::value_too_large};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format, int precision) {
  char* end = double_chars::FixedDecimals(first, last, value, precision);
  return end ? to_chars_result{end, errc()} : to_chars_result{last, errc::value_too_large};
}

} // namespace std

#endif
