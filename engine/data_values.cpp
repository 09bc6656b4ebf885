/*
 * Reads plain-text data one value at a time through a DataValueReader cursor: DataNextValue finds
 * each value, and the number readers build on it with the shared parsers in config.h. They report
 * a problem with the line number and a quoted piece of the text. ReadDataFile loads the whole file
 * that the reader then walks.
 */
#include "engine/data_values.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/config.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Skips blanks and line ends, counting lines.
void SkipBlankSpace(DataValueReader& r) {
  // Only '\n' is counted, so "\r\n" adds one line.
  while (r.pos < r.text.size()) {
    char c = r.text[r.pos];
    if (c == '\n') ++r.line;
    if (!IsSpace(c) && !IsLineEnd(c)) break;
    ++r.pos;
  }
}

// Keeps messages short: at most 40 characters are shown, then "...".
std::string Quote(std::string_view v) {
  std::string s = "'";
  s.append(v.substr(0, 40));
  if (v.size() > 40) s += "...";
  s += "'";
  return s;
}

std::string AtLine(const DataValueReader& r) { return " on line " + std::to_string(r.line); }

} // namespace

bool DataAtEnd(DataValueReader& r) {
  SkipBlankSpace(r);
  return r.pos >= r.text.size();
}

bool DataNextValue(DataValueReader& r, std::string_view& value) {
  if (DataAtEnd(r)) return false;
  const std::string_view t = r.text;
  // A quoted value also ends at a line end, so an unclosed quote takes the rest of its line.
  // Commas inside the quotes are kept.
  if (t[r.pos] == '"') {
    size_t begin = r.pos + 1;
    size_t end = begin;
    while (end < t.size() && t[end] != '"' && !IsLineEnd(t[end])) ++end;
    value = t.substr(begin, end - begin);
    r.pos = end;
    if (r.pos < t.size() && t[r.pos] == '"') ++r.pos;
    // Anything between the closing quote and the separator is ignored.
    while (r.pos < t.size() && t[r.pos] != ',' && !IsLineEnd(t[r.pos])) ++r.pos;
  } else {
    size_t begin = r.pos;
    size_t end = begin;
    while (end < t.size() && t[end] != ',' && !IsLineEnd(t[end])) ++end;
    size_t last = end;
    while (last > begin && IsSpace(t[last - 1])) --last;
    value = t.substr(begin, last - begin);
    // The line end is left for the next skip to count, so AtLine still names the line of the value
    // just read.
    r.pos = end;
  }
  // Only one comma is taken: in "1,,2" the second value is empty, and DataNextNumber rejects it as
  // "has ''".
  if (r.pos < t.size() && t[r.pos] == ',') ++r.pos;
  return true;
}

bool DataNextNumber(DataValueReader& r, double& value, std::string& problem) {
  std::string_view text;
  if (!DataNextValue(r, text)) {
    problem = "ends too early";
    return false;
  }
  if (!ParseNumberText(text, value)) {
    problem = "has " + Quote(text) + AtLine(r) + " where a number belongs";
    return false;
  }
  return true;
}

bool DataNextInt16(DataValueReader& r, int16_t& value, std::string& problem) {
  double number = 0;
  if (!DataNextNumber(r, number, problem)) return false;
  if (!RoundHalfEven16(number, value)) {
    problem = "has the number " + FormatNumber(number) + AtLine(r) + ", which is out of range";
    return false;
  }
  return true;
}

bool DataNextWholeInt16(DataValueReader& r, int16_t& value, std::string& problem) {
  double number = 0;
  if (!DataNextNumber(r, number, problem)) return false;
  // Unlike DataNextInt16, which turns 2.5 into 2, this rejects any fraction.
  if (number != std::floor(number)) {
    problem = "has " + FormatNumber(number) + AtLine(r) + " where a whole number belongs";
    return false;
  }
  if (!RoundHalfEven16(number, value)) {
    problem = "has the number " + FormatNumber(number) + AtLine(r) + ", which is out of range";
    return false;
  }
  return true;
}

bool ReadDataFile(const std::string& path, std::string& contents) {
  std::error_code ec;
  // The error_code form does not throw: a missing path is just false.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}
