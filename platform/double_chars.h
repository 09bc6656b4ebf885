#pragma once
// Doubles as text the way std::to_chars writes them: the shortest digits
// that read back as the same double, laid out in fixed or scientific
// notation (whichever is shorter, fixed on a tie), only fixed (whole numbers
// then exactly), or fixed with a given number of decimals. The browser build's C++ library lacks the floating-
// point std::to_chars; platform/web/charconv_compat.h lends it these, so
// traces and files read the same in both builds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace double_chars {

// Writes the text into [first, last); returns the end, or nullptr when it
// does not fit.
inline char* Put(char* first, char* last, const char* text, size_t length) {
  if (static_cast<size_t>(last - first) < length) return nullptr;
  std::memcpy(first, text, length);
  return first + length;
}

// Fixed notation with `decimals` digits after the point (printf rounding).
inline char* FixedDecimals(char* first, char* last, double value, int decimals) {
  char text[400];
  int n = std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 6 : decimals > 60 ? 60 : decimals, value);
  if (n < 0 || n >= static_cast<int>(sizeof text)) return nullptr;
  return Put(first, last, text, static_cast<size_t>(n));
}

// The shortest text that reads back as `value`; fixedOnly keeps fixed
// notation even where scientific would be shorter.
inline char* Shortest(char* first, char* last, double value, bool fixedOnly) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
  if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
  char text[400];
  size_t used = 0;
  if (std::signbit(value)) {
    text[used++] = '-';
    value = -value;
  }
  if (value == 0) {
    text[used++] = '0';
    return Put(first, last, text, used);
  }
  // The fewest significant digits that read back exactly.
  char sci[40];
  int precision = 1;
  for (; precision <= 17; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, value);
    if (std::strtod(sci, nullptr) == value) break;
  }
  char digits[20];
  int count = 0;
  const char* p = sci;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[count++] = *p;
  int exponent = std::atoi(p + 1);
  while (count > 1 && digits[count - 1] == '0') --count;

  // Fixed: the digits around the point. A whole number is written exactly
  // (beyond 2^53 its digits go on past the shortest ones; the length is the
  // same).
  char fixed[400];
  size_t f = 0;
  if (exponent >= count - 1) {
    int n = std::snprintf(fixed, sizeof fixed, "%.0f", value);
    f = n > 0 && n < static_cast<int>(sizeof fixed) ? static_cast<size_t>(n) : 0;
  } else if (exponent >= 0) {
    for (int i = 0; i < count; ++i) {
      fixed[f++] = digits[i];
      if (i == exponent) fixed[f++] = '.';
    }
  } else {
    fixed[f++] = '0';
    fixed[f++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) fixed[f++] = '0';
    for (int i = 0; i < count; ++i) fixed[f++] = digits[i];
  }
  // Scientific: d[.ddd]e+XX.
  char scientific[40];
  size_t s = 0;
  scientific[s++] = digits[0];
  if (count > 1) {
    scientific[s++] = '.';
    for (int i = 1; i < count; ++i) scientific[s++] = digits[i];
  }
  s += static_cast<size_t>(std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d", exponent < 0 ? '-' : '+',
                                         exponent < 0 ? -exponent : exponent));
  const bool useFixed = fixedOnly || f <= s;
  std::memcpy(text + used, useFixed ? fixed : scientific, useFixed ? f : s);
  used += useFixed ? f : s;
  return Put(first, last, text, used);
}

} // namespace double_chars
