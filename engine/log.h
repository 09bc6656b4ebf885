#pragma once
// The operator's log: every diagnostic text (start-up, damaged files, failed
// saves, sounds that cannot load) goes to standard error and to "kvo.log" in
// the working directory as well as to the trace. The file starts afresh at
// each start-up, stops growing at its limit and is flushed line by line.
#include <cstddef>
#include <string_view>

inline constexpr const char* kLogFile = "kvo.log";
inline constexpr size_t kLogFileLimit = 1 << 20;

// Starts the log: truncates the file and echoes lines to standard error from
// now on. A file that cannot be written is said once on standard error; the
// lines still go there.
void LogOpen(const char* path = kLogFile, size_t limitBytes = kLogFileLimit);
// Writes one line (nothing before LogOpen).
void LogWriteLine(std::string_view text);
// Flushes and closes the file.
void LogClose();
bool LogActive();
