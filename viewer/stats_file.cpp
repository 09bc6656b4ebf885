// Reader for "duelrec.data". The viewer never writes the file.
#include "viewer/stats_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/roster.h"

const char* FighterName(int number) { return InRosterRange(number) ? RosterEntryOf(number).name : ""; }

void ClearDuelStats(DuelStats& stats) { std::memset(&stats, 0, sizeof stats); }

namespace {

const char* kLoadingMessage = "Loading duelrec.data ...";
const char* kLoadedMessage = "Stats loaded OK.";
const char* kFailedMessage = "Could not load duelrec but no worries, maybe it doesn't exist.";
const char* kEmptyMessage = "No statistics yet.";

// A line of the file is never longer than five numbers and four commas; this
// bound only keeps a binary or runaway file from being swallowed whole.
constexpr size_t kMaxLineLength = kStatsLineLimit;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads characters from `file` up to a line feed (dropped) into `line`.
// Returns false at the end of the file with nothing read. `tooLong` is set when
// the line exceeds the bound; reading stops there (the load is refused).
bool ReadLine(std::FILE* file, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  int c = std::fgetc(file);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line.size() >= kMaxLineLength) {
      tooLong = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
    c = std::fgetc(file);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF
  return true;
}

// Skips blanks and line ends; true when nothing else is left in the file.
// A run of blank space longer than a line may be is not skipped to its end
// (a device of endless blanks would hold the viewer forever).
bool OnlyWhiteSpaceLeft(std::FILE* file, int& lineNumber) {
  size_t run = 0;
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) return true;
    if (c == '\n') { ++lineNumber; run = 0; continue; }
    if ((c == ' ' || c == '\t' || c == '\r') && ++run <= kMaxLineLength) continue;
    std::ungetc(c, file);
    return false;
  }
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text.substr(0, 40)) out.push_back(static_cast<unsigned char>(c) < 32 ? '?' : c);
  if (text.size() > 40) out += "...";
  return out + "\"";
}

// Splits a record line into exactly five numbers.
bool ParseRecord(const std::string& line, double values[5], std::string& problem) {
  size_t start = 0;
  for (int field = 0; field < 5; ++field) {
    size_t comma = line.find(',', start);
    bool last = field == 4;
    if (!last && comma == std::string::npos) {
      problem = "has " + std::to_string(field + 1) + " numbers instead of 5";
      return false;
    }
    if (last && comma != std::string::npos) {
      problem = "has more than 5 numbers";
      return false;
    }
    size_t end = last ? line.size() : comma;
    std::string_view text(line.data() + start, end - start);
    if (!ParseStatNumber(text, values[field])) {
      problem = "number " + std::to_string(field + 1) + " " + Quoted(text) + " is not a number";
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

bool ParseStatNumber(std::string_view text, double& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Check the shape first: [sign] digits [. digits] | [sign] . digits, then
  // an optional exponent. This keeps out what the number parser would also
  // take (inf, nan, hexadecimal).
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t mantissaStart = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++digits; }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) { ++i; ++expDigits; }
    if (expDigits == 0) return false;
  }
  if (i != text.size()) return false;

  // from_chars takes neither a leading '+' nor any locale into account.
  std::string_view body = text.substr(mantissaStart);
  double parsed = 0;
  auto result = std::from_chars(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to hold is read as (nearly) zero; too large is refused.
    std::string copy(body);
    parsed = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(parsed)) return false;
  } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

DuelStatsLoad LoadDuelStats(const std::string& path, DuelStats& stats) {
  DuelStatsLoad load;
  load.messages.push_back(kLoadingMessage);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    load.problem = "cannot open '" + path + "': " + std::strerror(errno);
    load.messages.push_back(kFailedMessage);
    return load;
  }
  struct stat info;
  std::string refused;
  if (fstat(fileno(file), &info) != 0) refused = "cannot be read";
  else if (S_ISDIR(info.st_mode)) refused = "is a directory";
  else if (!S_ISREG(info.st_mode)) refused = "is not a regular file";
  else if (info.st_size > kStatsFileLimit)
    refused = "is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(kStatsFileLimit) +
              " a statistics file may have";
  if (!refused.empty()) {
    std::fclose(file);
    load.problem = "'" + path + "' " + refused;
    load.messages.push_back(kFailedMessage);
    return load;
  }
  // A byte order mark from a text editor is not part of the first number.
  unsigned char bom[3];
  size_t got = std::fread(bom, 1, 3, file);
  if (!(got == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF)) std::rewind(file);

  int lineNumber = 0;
  std::string line;
  bool ok = true;
  bool empty = true;
  while (ok && !OnlyWhiteSpaceLeft(file, lineNumber)) {
    empty = false;
    for (int i = 1; i <= kStoredRosterSize && ok; ++i) {
      for (int j = 1; j <= kStoredRosterSize && ok; ++j) {
        bool tooLong = false;
        if (!ReadLine(file, line, tooLong)) {
          load.problem = "'" + path + "' ends after " + std::to_string(load.records) +
                         " records (fighter " + std::to_string(i) + ", opponent " + std::to_string(j) + " missing)";
          ok = false;
          break;
        }
        ++lineNumber;
        double values[5];
        std::string why;
        if (tooLong) {
          why = "is too long (more than " + std::to_string(kMaxLineLength) + " bytes)";
        } else if (ParseRecord(line, values, why)) {
          if (i <= kRosterSize && j <= kRosterSize) {  // a stored fighter beyond the roster is skipped
            stats.hitsThrown[i][j] = values[0];
            stats.hitsWon[i][j] = values[1];
            stats.damageDealt[i][j] = values[2];
            stats.damageTaken[i][j] = values[3];
            stats.timeFought[i][j] = values[4];
          }
          ++load.records;
          continue;
        }
        load.problem = "'" + path + "' line " + std::to_string(lineNumber) + " " + why;
        ok = false;
      }
    }
  }
  if (std::ferror(file) && ok) {
    load.problem = "read error in '" + path + "'";
    ok = false;
  }
  std::fclose(file);
  load.ok = ok;
  load.empty = ok && empty;
  load.messages.push_back(!ok ? kFailedMessage : load.empty ? kEmptyMessage : kLoadedMessage);
  return load;
}
