#include "engine/json.h"

#include <charconv>
#include <cmath>

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, 0 when the
// first byte does not start one (a stray continuation byte, an overlong form,
// a surrogate, a code point past U+10FFFF or a cut-off sequence).
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) { length = 3; low = 0xA0; }
  else if (lead == 0xED) { length = 3; high = 0x9F; }
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) { length = 4; low = 0x90; }
  else if (lead == 0xF4) { length = 4; high = 0x8F; }
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 0;
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

const char kHex[] = "0123456789abcdef";

void AppendCodeEscape(std::string& out, unsigned char c) {
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

} // namespace

// Texts come from files and the command line and may hold any bytes. Well-
// formed UTF-8 passes through; every other byte above 0x7F is written as the
// character of that byte value (\u0080..\u00ff), so the trace stays valid
// UTF-8 and still shows which byte it was.
void JsonOut::AppendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        AppendCodeEscape(out, c);
        ++i;
      } else {
        out.append(text.data() + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) AppendCodeEscape(out, c);
        else out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

void JsonOut::Name(std::string_view name) {
  if (!first_) buffer_ += ',';
  first_ = false;
  AppendEscaped(buffer_, name);
  buffer_ += ':';
}

void JsonOut::Value(int64_t v) {
  char tmp[32];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
  buffer_.append(tmp, r.ptr);
}

void JsonOut::Value(double v) {
  if (!std::isfinite(v)) {
    buffer_ += "null";
    return;
  }
  char tmp[64];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
  buffer_.append(tmp, r.ptr);
}

void JsonOut::Value(std::string_view v) { AppendEscaped(buffer_, v); }

void JsonOut::Field(std::string_view name, int64_t value) { Name(name); Value(value); }
void JsonOut::Field(std::string_view name, double value) { Name(name); Value(value); }
void JsonOut::Field(std::string_view name, std::string_view value) { Name(name); Value(value); }

void JsonOut::BeginObject(std::string_view name) {
  Name(name);
  buffer_ += '{';
  first_ = true;
}

void JsonOut::EndObject() {
  buffer_ += '}';
  first_ = false;
}

void JsonOut::Raw(std::string_view name, std::string_view json) {
  Name(name);
  buffer_ += json;
}

void JsonOut::BeginArray(std::string_view name) {
  Name(name);
  buffer_ += '[';
  elementCount_ = 0;
}

void JsonOut::BeginElement() {
  if (elementCount_++ > 0) buffer_ += ',';
  buffer_ += '{';
  first_ = true;
}

void JsonOut::EndElement() { buffer_ += '}'; }

void JsonOut::EndArray() {
  buffer_ += ']';
  first_ = false;
}
