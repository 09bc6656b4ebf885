#include "engine/json.h"

#include <charconv>
#include <cmath>

void JsonOut::AppendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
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
