#pragma once
// A small JSON object writer for the per-frame trace. It appends to one
// buffer that is reused frame after frame.
#include <cstdint>
#include <string>
#include <string_view>

class JsonOut {
 public:
  void Begin() { buffer_.clear(); first_ = true; buffer_ += '{'; }
  void End() { buffer_ += '}'; }
  const std::string& Text() const { return buffer_; }

  void Field(std::string_view name, int64_t value);
  void Field(std::string_view name, int32_t value) { Field(name, static_cast<int64_t>(value)); }
  void Field(std::string_view name, int16_t value) { Field(name, static_cast<int64_t>(value)); }
  void Field(std::string_view name, uint32_t value) { Field(name, static_cast<int64_t>(value)); }
  void Field(std::string_view name, double value);
  void Field(std::string_view name, std::string_view value);
  void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }

  // Arrays of the used indexes of an indexed value.
  template <typename T>
  void Array(std::string_view name, const T* values, int count) {
    Name(name);
    buffer_ += '[';
    for (int i = 0; i < count; ++i) {
      if (i) buffer_ += ',';
      Value(values[i]);
    }
    buffer_ += ']';
  }

  // A nested object: BeginObject("side1") ... EndObject().
  void BeginObject(std::string_view name);
  void EndObject();
  // An array of objects: BeginArray("projectile"), then for each element
  // BeginElement() ... its fields ... EndElement(), then EndArray().
  void BeginArray(std::string_view name);
  void BeginElement();
  void EndElement();
  void EndArray();
  // A table of rows as an array of arrays.
  template <typename T, int Columns>
  void Table(std::string_view name, const T (*rows)[Columns], int rowCount) {
    Name(name);
    buffer_ += '[';
    for (int r = 0; r < rowCount; ++r) {
      if (r) buffer_ += ',';
      buffer_ += '[';
      for (int c = 0; c < Columns; ++c) {
        if (c) buffer_ += ',';
        Value(rows[r][c]);
      }
      buffer_ += ']';
    }
    buffer_ += ']';
  }
  // A field whose value is already JSON text.
  void Raw(std::string_view name, std::string_view json);

  void Value(int64_t v);
  void Value(int32_t v) { Value(static_cast<int64_t>(v)); }
  void Value(int16_t v) { Value(static_cast<int64_t>(v)); }
  void Value(double v);
  void Value(std::string_view v);

  static void AppendEscaped(std::string& out, std::string_view text);

 private:
  void Name(std::string_view name);
  std::string buffer_;
  bool first_ = true;
  int elementCount_ = 0;
};
