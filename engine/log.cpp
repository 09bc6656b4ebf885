#include "engine/log.h"

#include <cstdio>

namespace {

bool active = false;
FILE* file = nullptr;
size_t written = 0;
size_t limit = 0;

constexpr std::string_view kFull = "kvo.log is full: later lines go to standard error only";

void WriteToFile(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
  written += text.size() + 1;
}

} // namespace

void LogOpen(const char* path, size_t limitBytes) {
  LogClose();
  active = true;
  written = 0;
  limit = limitBytes;
  file = std::fopen(path, "wb");
  if (!file) std::fprintf(stderr, "kvo_system: cannot write the log file '%s'; log lines go here only\n", path);
}

void LogWriteLine(std::string_view text) {
  if (!active) return;
  std::fprintf(stderr, "kvo_system: %.*s\n", static_cast<int>(text.size()), text.data());
  if (!file) return;
  if (written + text.size() + 1 + kFull.size() + 1 > limit) {
    WriteToFile(kFull);
    std::fclose(file);
    file = nullptr;
    return;
  }
  WriteToFile(text);
}

void LogClose() {
  if (file) std::fclose(file);
  file = nullptr;
  active = false;
}

bool LogActive() { return active; }
