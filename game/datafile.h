#pragma once
// The game's own data files (high scores, fight statistics): plain text,
// values separated by commas or line ends, records ended by CR LF.
//
// Writing never loses the previous copy: the new text goes to a temporary
// file beside the target ("PATH.tmp.PID", a name of this process's own, so
// two programs saving the same file never write into one temporary file), is
// flushed to the disk and closed, and only then renamed over the target. A
// failure at any point leaves the old file as it was, and a reader at any
// moment sees the old file or the new one, never a part. The writer uses one
// fixed buffer and allocates nothing.
#include <cstddef>
#include <string_view>

struct DataFileWriter {
  int fd = -1;
  int error = 0;            // errno of the first failure, 0 while all is well
  size_t used = 0;
  char targetPath[256] = {};
  char tempPath[288] = {};
  char buffer[4096] = {};
};

// Opens the temporary file for the target. False when it cannot be created.
bool BeginDataFile(DataFileWriter& w, const char* path);
void WriteDataText(DataFileWriter& w, std::string_view text);
// A number in plain decimal notation that reads back as the same double.
void WriteDataNumber(DataFileWriter& w, double value);
// Flushes, closes and renames over the target. False (and the temporary file
// removed) when anything failed since BeginDataFile.
bool FinishDataFile(DataFileWriter& w);
// The reason of the failure, for the log.
const char* DataFileErrorText(const DataFileWriter& w);

// Replaces the file at path with contents the same way (temporary file,
// flushed, renamed): the one way every settings or data file is rewritten.
// False with the errno in error when anything failed; the old file is then
// as it was.
bool SaveFileAtomically(const char* path, std::string_view contents, int& error);

// Removes the temporary files of saves of this file ("PATH.tmp.PID") left by
// programs that died in the middle of a save (their process is gone). Returns
// how many were removed.
int RemoveStaleTempFiles(const char* path);

// A data file that could not be read completely is kept beside it before the
// first save replaces it, once: its bytes go to "PATH.damaged" or the first
// free "PATH.damaged.2" .. "PATH.damaged.5". A copy with the same bytes kept
// already is not made again; with five copies kept, the oldest (by the time
// it was written) gives its name to the new one. True with the name of the
// copy (new or kept already) in kept, and `already` telling which; false when
// no copy could be written (kept then holds the reason).
inline constexpr int kDamagedCopyLimit = 5;
bool KeepDamagedCopy(const char* path, std::string_view contents, char (&kept)[272], bool* already = nullptr);

// What a loader says after reading its file: read whole, or how far it got.
// A file that exists but could not be read completely is kept aside (and the
// log says where); the result is false when saving over it would lose it (it
// could not be kept aside, or it cannot be read at all), and the caller then
// leaves it alone for the rest of the run.
bool SaveOverDataFileAllowed(const char* path, bool readWhole, std::string_view contents);

// Writes value into out (at least 400 characters) as plain decimal notation
// with a point, no exponent, no leading blank, the fewest digits that read back
// as the same double. -0 is written 0; infinities and NaN (never produced by
// the game) are written 0. Returns the length.
size_t FormatPlainNumber(char* out, size_t capacity, double value);

// Test hook: 1 makes the next FinishDataFile stop after half of the text as if
// the program died there (the temporary file stays, nothing is renamed).
extern int dataFileFaultForTests;
