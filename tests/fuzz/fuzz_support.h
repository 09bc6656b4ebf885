#pragma once
// Shared by the fuzz targets: every target works in a private temporary
// directory, writes the input where the reader expects its file, and checks
// what must hold whatever the input. A broken rule stops the run like a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/utf8_check.h"

// Enters a fresh temporary directory (once per process).
void FuzzEnterTempDir();
// Opens the headless platform with a small drawing surface (once).
void FuzzOpenHeadless();
// Writes the input bytes as a file in the working directory.
void FuzzWriteFile(const char* name, const uint8_t* data, size_t size);
void FuzzWriteFile(const char* name, std::string_view text);
std::string FuzzReadFile(const char* name);

// Stops the run with a message when a rule does not hold.
#define FUZZ_CHECK(condition)                                                       \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "broken rule: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
