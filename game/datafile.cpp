/*
 * Writes data files by buffering text into a temporary file named after the target and the process
 * id, syncing it, and renaming it over the target, so a failed write leaves the old file in place.
 * A writer keeps only its first error, and once one is set, flushes stop reaching the disk;
 * FinishDataFile reports the error and removes the temporary file. Beside this, the code removes
 * temporary files left by dead processes, keeps numbered copies of a damaged file before it may be
 * replaced, and decides whether a partly read file may be saved over. Numbers are written in fixed
 * notation.
 */
#include "game/datafile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"

// Set to 1, the next FinishDataFile writes half the buffer, closes the file and fails without
// renaming, then resets the flag to 0.
int dataFileFaultForTests = 0;

namespace {

// Only the first error is kept, and an error of 0 is stored as EIO so that a failure never reads
// as success.
void Fail(DataFileWriter& w, int error) {
  if (w.error == 0) w.error = error ? error : EIO;
}

// Loops over short writes and retries after EINTR; any other write error returns its errno.
bool WriteAll(int fd, const char* data, size_t size, int& error) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Empties the buffer even when nothing is written, after an error or with no file, so
// WriteDataText can go on filling it.
void FlushBuffer(DataFileWriter& w) {
  if (w.used == 0 || w.error != 0 || w.fd < 0) {
    w.used = 0;
    return;
  }
  int error = 0;
  if (!WriteAll(w.fd, w.buffer, w.used, error)) Fail(w, error);
  w.used = 0;
}

} // namespace

bool BeginDataFile(DataFileWriter& w, const char* path) {
  w.fd = -1;
  w.error = 0;
  w.used = 0;
  size_t length = std::strlen(path);
  // The path plus its terminator must fit targetPath; an empty or too long path fails with fd -1.
  if (length == 0 || length >= sizeof w.targetPath) {
    w.error = ENAMETOOLONG;
    return false;
  }
  std::memcpy(w.targetPath, path, length + 1);
  // The name has the form path.tmp.pid, which is the form RemoveStaleTempFiles looks for.
  std::snprintf(w.tempPath, sizeof w.tempPath, "%s.tmp.%ld", path, static_cast<long>(::getpid()));
  // O_TRUNC discards a leftover temporary file from an earlier process with the same pid;
  // O_NOFOLLOW refuses a symbolic link at that name.
  w.fd = ::open(w.tempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (w.fd < 0) {
    w.error = errno;
    return false;
  }
  return true;
}

// Copies text in pieces no larger than the free space and flushes whenever the buffer is full, so
// a text longer than the buffer spans several flushes.
void WriteDataText(DataFileWriter& w, std::string_view text) {
  while (!text.empty()) {
    if (w.used == sizeof w.buffer) FlushBuffer(w);
    size_t n = text.size() < sizeof w.buffer - w.used ? text.size() : sizeof w.buffer - w.used;
    std::memcpy(w.buffer + w.used, text.data(), n);
    w.used += n;
    text.remove_prefix(n);
  }
}

void WriteDataNumber(DataFileWriter& w, double value) {
  char number[400];
  size_t length = FormatPlainNumber(number, sizeof number, value);
  WriteDataText(w, std::string_view(number, length));
}

// Order matters: flush, fsync, close, and rename only when no error occurred, so the target is
// replaced only by a complete, synced file.
bool FinishDataFile(DataFileWriter& w) {
  if (w.fd < 0) {
    if (w.error == 0) w.error = EBADF;
    return false;
  }
  if (dataFileFaultForTests == 1) {
    // Simulated death in the middle of the write: half the text reaches the
    // temporary file, the process "ends" before the rename.
    dataFileFaultForTests = 0;
    int error = 0;
    WriteAll(w.fd, w.buffer, w.used / 2, error);
    ::close(w.fd);
    w.fd = -1;
    w.error = EINTR;
    return false;
  }
  FlushBuffer(w);
  if (w.error == 0 && ::fsync(w.fd) != 0) Fail(w, errno);
  if (::close(w.fd) != 0) Fail(w, errno);
  w.fd = -1;
  if (w.error == 0 && std::rename(w.tempPath, w.targetPath) != 0) Fail(w, errno);
  // After any error the temporary file is unlinked, while the target keeps its old contents.
  if (w.error != 0) {
    ::unlink(w.tempPath);
    return false;
  }
  return true;
}

const char* DataFileErrorText(const DataFileWriter& w) { return std::strerror(w.error); }

bool SaveFileAtomically(const char* path, std::string_view contents, int& error) {
  DataFileWriter writer;
  if (BeginDataFile(writer, path)) {
    WriteDataText(writer, contents);
    if (FinishDataFile(writer)) {
      error = 0;
      return true;
    }
  }
  // A failure from BeginDataFile or FinishDataFile with no recorded error is reported as EIO.
  error = writer.error ? writer.error : EIO;
  return false;
}

// Splits the path at its last slash: "/x" gives folder "/" and base "x", and a path without a
// slash uses ".".
int RemoveStaleTempFiles(const char* path) {
  std::string folder = ".", base = path;
  size_t slash = base.rfind('/');
  if (slash != std::string::npos) {
    folder = slash == 0 ? "/" : base.substr(0, slash);
    base = base.substr(slash + 1);
  }
  const std::string prefix = base + ".tmp.";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    // Only names with the prefix followed by 1 to 9 characters pass here; the next check requires
    // them to be digits.
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() || name.size() > prefix.size() + 9)
      continue;
    std::string_view digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    // pid 0 and this process's own pid are skipped. kill with signal 0 sends nothing; a file is
    // removed only when that call fails with ESRCH, so a living process that belongs to another
    // user, which gives EPERM, keeps its file.
    long pid = std::strtol(std::string(digits).c_str(), nullptr, 10);
    // A process that still lives may be saving right now.
    if (pid <= 0 || pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
      continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

namespace {

// Slot 1 is "path.damaged" and slot n is "path.damaged.n".
void DamagedCopyName(const char* path, int n, char (&name)[272]) {
  if (n == 1) std::snprintf(name, sizeof name, "%s.damaged", path);
  else std::snprintf(name, sizeof name, "%s.damaged.%d", path, n);
}

// True when the file holds exactly these bytes.
bool SameBytes(const char* name, std::string_view contents) {
  // Compares the sizes first, then the file chunk by chunk; a file longer than contents fails the
  // bounds check.
  int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info;
  bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) == contents.size();
  char buffer[65536];
  size_t at = 0;
  while (same) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      same = got == 0 && at == contents.size();
      break;
    }
    same = at + static_cast<size_t>(got) <= contents.size() &&
           std::memcmp(buffer, contents.data() + at, static_cast<size_t>(got)) == 0;
    at += static_cast<size_t>(got);
  }
  ::close(fd);
  return same;
}

} // namespace

// Scans the slots from 1 to kDamagedCopyLimit. An identical copy ends the search at once with
// already set. Otherwise the first missing slot is used, and failing that, the plain file with the
// oldest modification time is replaced. kept holds candidate names during the search, then the
// chosen name or an error text.
bool KeepDamagedCopy(const char* path, std::string_view contents, char (&kept)[272], bool* already) {
  if (already) *already = false;
  int freeSlot = 0, oldestSlot = 0;
  timespec oldest{};
  for (int n = 1; n <= kDamagedCopyLimit; ++n) {
    DamagedCopyName(path, n, kept);
    struct stat info;
    if (::lstat(kept, &info) != 0) {
      // Only a name lstat reports as missing counts as free; a name that fails for another reason
      // is left alone.
      if (errno == ENOENT && freeSlot == 0) freeSlot = n;
      continue;
    }
    if (SameBytes(kept, contents)) {
      if (already) *already = true;
      return true;
    }
    // Only a plain file of ours is ever replaced.
    if (!S_ISREG(info.st_mode)) continue;
    if (oldestSlot == 0 || info.st_mtim.tv_sec < oldest.tv_sec ||
        (info.st_mtim.tv_sec == oldest.tv_sec && info.st_mtim.tv_nsec < oldest.tv_nsec)) {
      oldestSlot = n;
      oldest = info.st_mtim;
    }
  }
  int slot = freeSlot ? freeSlot : oldestSlot;
  if (slot == 0) {
    std::snprintf(kept, sizeof kept, "no place for a damaged copy beside it");
    return false;
  }
  DamagedCopyName(path, slot, kept);
  int error = 0;
  if (SaveFileAtomically(kept, contents, error)) return true;
  std::snprintf(kept, sizeof kept, "%s", std::strerror(error));
  return false;
}

// A file that is missing or not regular can always be saved over. A read shorter than the file
// refuses saving. Whitespace-only contents hold nothing to lose. Any other content may be replaced
// only after a damaged copy is kept.
bool SaveOverDataFileAllowed(const char* path, bool readWhole, std::string_view contents) {
  if (readWhole) return true;
  struct stat info;
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return true;  // missing: the first save makes it
  std::string name(path);
  if (static_cast<off_t>(contents.size()) != info.st_size) {
    LogMessage(name + " cannot be read; it is not saved over in this run");
    return false;
  }
  if (contents.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;  // nothing to lose
  char kept[272];
  bool already = false;
  if (KeepDamagedCopy(path, contents, kept, &already)) {
    LogMessage(name + " could not be read completely; the damaged file is kept as " + kept +
               (already ? " (kept there already)" : ""));
    return true;
  }
  LogMessage(name + " could not be read completely and could not be kept aside (" + kept +
             "); it is not saved over in this run");
  return false;
}

// Writes fixed notation without an exponent, so 1234.5 gives "1234.5" and 1e15 gives sixteen
// digits; when the text does not fit, the result is "0" with length 1.
size_t FormatPlainNumber(char* out, size_t capacity, double value) {
  if (!std::isfinite(value) || value == 0) value = 0; // also turns -0 into 0
  auto result = std::to_chars(out, out + capacity, value, std::chars_format::fixed);
  if (result.ec != std::errc()) {
    out[0] = '0';
    return 1;
  }
  return static_cast<size_t>(result.ptr - out);
}
