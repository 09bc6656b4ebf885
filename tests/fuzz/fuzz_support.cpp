#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>


void FuzzEnterTempDir() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  // tmpfs when there is one: the savers flush every file to the disk.
  char pattern[] = "/dev/shm/kvo_fuzz_XXXXXX";
  if (access("/dev/shm", W_OK) != 0) std::snprintf(pattern, sizeof pattern, "/tmp/kvo_fuzz_XXXXXX");
  if (!mkdtemp(pattern) || chdir(pattern) != 0) {
    std::perror("kvo fuzz: temporary directory");
    std::abort();
  }
}

void FuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  FuzzWriteFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

void FuzzWriteFile(const char* name, std::string_view text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string FuzzReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FuzzValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0)) return false;
    unsigned long point = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const unsigned long shortest[] = {0, 0x80, 0x800, 0x10000};
    if (point < shortest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}
