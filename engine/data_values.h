#pragma once
// Reads the game's plain-text data files value by value: values are separated
// by commas and/or line ends, a text value may be enclosed in double quotes,
// numbers are decimal with a point. Blank space around values and blank lines
// are ignored; a file that holds only blank space has no more values.
#include <cstdint>
#include <string>
#include <string_view>

struct DataValueReader {
  std::string_view text;
  size_t pos = 0;
  int line = 1;   // line of the value read last (1-based)
};

// True when nothing but blank space and line ends is left.
bool DataAtEnd(DataValueReader& reader);

// The next value as text (quotes removed). False when no value is left.
bool DataNextValue(DataValueReader& reader, std::string_view& value);

// The next value as a number / a whole 16-bit number (a value with a
// fraction is rounded half to even, as the 16-bit fields of the data files
// have always been read). False with a reason when there is no value or it
// is not a number of that kind.
bool DataNextNumber(DataValueReader& reader, double& value, std::string& problem);
bool DataNextInt16(DataValueReader& reader, int16_t& value, std::string& problem);
// The next value as a whole number without a fraction, 16-bit.
bool DataNextWholeInt16(DataValueReader& reader, int16_t& value, std::string& problem);

// Reads a whole data file. False when it is missing, not a regular file or
// cannot be read.
bool ReadDataFile(const std::string& path, std::string& contents);
