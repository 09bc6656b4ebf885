#pragma once
// The operator's log: every diagnostic text (start-up, damaged files, failed
// saves, sounds that cannot load) goes to standard error and to "kvo.log" in
// the working directory as well as to the trace. The file starts afresh at
// each start-up and is flushed line by line.
//
// A line is cut to kLogLineLimit bytes (marked as cut) and every byte that is
// not printable text is shown escaped (\xNN), so a damaged file echoed into a
// message can neither flood nor garble the log or the terminal. The file has
// a limit: routine progress lines ("Saving duelrec.data ...") stop when it is
// nearly full, and the room left keeps the warnings and errors, each with the
// count of lines dropped before it; only when that room is used up does the
// file stop (standard error still gets every line).
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr const char* kLogFile = "kvo.log";
inline constexpr size_t kLogFileLimit = 1 << 20;
inline constexpr size_t kLogLineLimit = 512;

// Starts the log: truncates the file and echoes lines to standard error from
// now on. A file that cannot be written is said once on standard error; the
// lines still go there.
void LogOpen(const char* path = kLogFile, size_t limitBytes = kLogFileLimit);
// Writes one line (nothing before LogOpen).
void LogWriteLine(std::string_view text);
// Flushes and closes the file.
void LogClose();
bool LogActive();

// True for the routine progress lines that give way first when the file is
// nearly full; every other line counts as a warning or error.
bool LogLineIsRoutine(std::string_view text);
// The text as the log writes it: non-printable bytes escaped, cut to
// kLogLineLimit bytes with a mark saying how long it was.
std::string LogPrintable(std::string_view text);
