/*
 * Writes each diagnostic line to standard error and, within a byte budget, to a log file.
 * LogWriteLine passes the raw text through LogPrintable, echoes it, and then uses the running byte
 * count in written to decide whether the file gets it. Routine lines (LogLineIsRoutine) are held
 * to the first three quarters of the limit; the other lines may use the rest. The state at
 * namespace level is shared by every call and is reset by LogOpen. No line reaches either output
 * before LogOpen or after LogClose.
 */
#include "engine/log.h"

#include <cstdio>

namespace {

bool active = false;
FILE* file = nullptr;
// Bytes put in the file so far, newline included; every write compares it with limit first.
size_t written = 0;
size_t limit = 0;
long dropped = 0;  // routine lines left out since the file became nearly full

// Room for this notice and its newline is kept back on every write, so the notice can always be
// the file's last line.
constexpr std::string_view kFull = "kvo.log is full: later lines go to standard error only";

// The progress lines every start-up and every save writes.
constexpr std::string_view kRoutinePrefixes[] = {
    "LOADING KVO CONFIG: ", "Load highscores...", "Highscores loaded.", "Saving highscores...",
    "Highscores saved.",    "Loading duelrec.data ...", "Saving duelrec.data ...", "Loading palette ",
};

// Flushes after each line, so the file is complete up to its last line whenever the program stops;
// written grows by the text plus one for the newline.
void WriteToFile(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
  written += text.size() + 1;
}

// Length of the valid UTF-8 sequence at text[i] (0 when it is not one).
size_t Utf8Length(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  // Lead bytes 0xC2..0xDF start 2 bytes, 0xE0..0xEF start 3 and 0xF0..0xF4 start 4. Bytes
  // 0x80..0xC1 (continuation bytes and overlong 2-byte leads) give 0. Bytes 0xF5 and above also
  // give 3 here; the next line clears that.
  size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) length = 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  // The second byte narrows ranges the lead byte alone cannot: for example E0 80 80 would be an
  // overlong form of a character that fits in 2 bytes.
  unsigned char next = static_cast<unsigned char>(text[i + 1]);
  if (c == 0xE0 && next < 0xA0) return 0;   // overlong
  if (c == 0xED && next >= 0xA0) return 0;  // surrogates
  if (c == 0xF0 && next < 0x90) return 0;   // overlong
  if (c == 0xF4 && next >= 0x90) return 0;  // past U+10FFFF
  return length;
}

} // namespace

bool LogLineIsRoutine(std::string_view text) {
  for (std::string_view prefix : kRoutinePrefixes)
    if (text.substr(0, prefix.size()) == prefix) return true;
  return false;
}

std::string LogPrintable(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() < kLogLineLimit ? text.size() : kLogLineLimit);
  // Room for the mark of a cut line.
  const size_t keep = kLogLineLimit - 40;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    char piece[4];
    size_t pieceLength = 0;
    if (c >= 0x20 && c < 0x7F) {
      piece[0] = static_cast<char>(c);
      pieceLength = 1;
    } else if (c >= 0x80 && (length = Utf8Length(text, i)) > 0) {
      for (size_t k = 0; k < length; ++k) piece[k] = text[i + k];
      pieceLength = length;
    } else {
      // A control byte, or a byte that starts no valid sequence, becomes four characters, such as
      // \x1B; length goes back to 1 because Utf8Length returned 0.
      length = 1;
      piece[0] = '\\';
      piece[1] = 'x';
      piece[2] = kHex[c >> 4];
      piece[3] = kHex[c & 15];
      pieceLength = 4;
    }
    // Past keep, the rest of the input is estimated, counting each byte outside printable ASCII as
    // 4, which is at least what it takes in the output, so the estimate never falls short. For
    // example, 600 printable bytes reach 472, estimate 600 > 512 and get the mark; 500 printable
    // bytes estimate 500 and are kept whole.
    if (out.size() + pieceLength > keep) {
      // Would the rest fit whole? Then no mark is needed.
      bool fits = true;
      size_t total = out.size();
      for (size_t j = i; j < text.size() && fits; ++j) {
        unsigned char d = static_cast<unsigned char>(text[j]);
        total += d >= 0x20 && d < 0x7F ? 1 : 4;
        fits = total <= kLogLineLimit;
      }
      if (!fits) {
        out += " ... [cut: the line has " + std::to_string(text.size()) + " bytes]";
        return out;
      }
    }
    out.append(piece, pieceLength);
    i += length;
  }
  return out;
}

void LogOpen(const char* path, size_t limitBytes) {
  // Closing first lets LogOpen be called again. active is set even when the file cannot open, so
  // lines still reach standard error.
  LogClose();
  active = true;
  written = 0;
  dropped = 0;
  limit = limitBytes;
  file = std::fopen(path, "wb");
  if (!file) std::fprintf(stderr, "kvo_system: cannot write the log file '%s'; log lines go here only\n", path);
}

void LogWriteLine(std::string_view raw) {
  if (!active) return;
  const std::string text = LogPrintable(raw);
  std::fprintf(stderr, "kvo_system: %s\n", text.c_str());
  if (!file) return;
  // The last quarter of the file is kept for warnings and errors.
  const size_t routineLimit = limit - limit / 4;
  const bool routine = LogLineIsRoutine(raw);
  // A routine line is dropped when it would cross the three-quarter mark or leave too little room
  // for the full notice; only the count is kept.
  if (routine && (written + text.size() + 1 > routineLimit || written + text.size() + 1 + kFull.size() + 1 > limit)) {
    ++dropped;
    return;
  }
  std::string line;
  // The drop count rides on the next line that is actually written, and it is cleared only after
  // that write.
  if (dropped > 0) {
    line = "[" + std::to_string(dropped) + " routine lines dropped: kvo.log is nearly full] ";
    line += text;
  }
  const std::string_view out = dropped > 0 ? std::string_view(line) : std::string_view(text);
  // A line that would leave no room for the notice is replaced by the notice, and the file is
  // closed. file stays null until LogOpen, so later lines go to standard error alone.
  if (written + out.size() + 1 + kFull.size() + 1 > limit) {
    WriteToFile(kFull);
    std::fclose(file);
    file = nullptr;
    return;
  }
  WriteToFile(out);
  dropped = 0;
}

void LogClose() {
  if (file) std::fclose(file);
  file = nullptr;
  active = false;
}

bool LogActive() { return active; }
