/*
 * Gives each fuzz target a private working directory, made once per process, plus plain binary
 * writes and reads of files in it. A failure to make or enter the directory aborts the run.
 */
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
  // Falls back to /tmp when /dev/shm is not writable; the /tmp pattern is shorter, so it fits the
  // same buffer.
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
  // Truncating drops whatever the previous input left in the file.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string FuzzReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
