#pragma once
// Fixed-capacity text for state words, phase words and logs: a plain array,
// so records holding it can be copied, compared and reset as values and
// nothing is allocated while the game runs.
#include <cstring>
#include <string_view>

template <int Capacity>
struct FixedText {
  char text[Capacity + 1] = {};
  int length = 0;

  FixedText() = default;
  FixedText(std::string_view s) { Assign(s); }

  void Assign(std::string_view s) {
    length = static_cast<int>(s.size() < static_cast<size_t>(Capacity) ? s.size() : Capacity);
    // An empty view may carry a null pointer, which memcpy must never see.
    if (length > 0) std::memcpy(text, s.data(), static_cast<size_t>(length));
    std::memset(text + length, 0, static_cast<size_t>(Capacity + 1 - length));
  }
  FixedText& operator=(std::string_view s) { Assign(s); return *this; }

  // Appends as much as fits.
  void Append(std::string_view s) {
    int room = Capacity - length;
    int n = static_cast<int>(s.size()) < room ? static_cast<int>(s.size()) : room;
    if (n > 0) std::memcpy(text + length, s.data(), static_cast<size_t>(n));
    length += n;
    text[length] = 0;
  }
  // Keeps only the last n characters.
  void KeepLast(int n) {
    if (n < 0) n = 0;
    if (length <= n) return;
    std::memmove(text, text + (length - n), static_cast<size_t>(n));
    std::memset(text + n, 0, static_cast<size_t>(Capacity + 1 - n));
    length = n;
  }
  void Clear() { Assign({}); }

  std::string_view View() const { return std::string_view(text, static_cast<size_t>(length)); }
  const char* CStr() const { return text; }
  bool operator==(std::string_view s) const { return View() == s; }
  bool operator==(const FixedText& o) const { return View() == o.View(); }
};
