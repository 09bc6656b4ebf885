// Texts that come from files and the command line: fixed texts take any view,
// and the trace writes any bytes as valid JSON in valid UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/config.h"
#include "engine/fixed_text.h"
#include "engine/json.h"
#include "engine/trace.h"
#include "game/highscores.h"
#include "tests/test_support.h"
#include "tests/utf8_check.h"

namespace {

struct EscapeCase {
  const char* name;
  std::string_view input;
  const char* json;
};

const EscapeCase kEscapeCases[] = {
    {"plain text", "FIGHT", "\"FIGHT\""},
    {"quotes, backslash and line ends", "a\"b\\c\r\n\t", "\"a\\\"b\\\\c\\r\\n\\t\""},
    {"control bytes and delete", std::string_view("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
    {"a zero byte", std::string_view("a\0b", 3), "\"a\\u0000b\""},
    {"well-formed two, three and four byte characters pass",
     "\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
    {"a Latin-1 byte from a high-score name", "J\xC9Z", "\"J\\u00c9Z\""},
    {"a stray continuation byte", "\x80" "A", "\"\\u0080A\""},
    {"a cut-off sequence at the end", "A\xE2\x82", "\"A\\u00e2\\u0082\""},
    {"a cut-off sequence before plain text", "\xE2\x82" "A", "\"\\u00e2\\u0082A\""},
    {"an overlong slash", "\xC0\xAF", "\"\\u00c0\\u00af\""},
    {"an overlong three byte form", "\xE0\x80\xAF", "\"\\u00e0\\u0080\\u00af\""},
    {"a surrogate", "\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},
    {"past the last code point", "\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
    {"bytes that never start a character", "\xFE\xFF", "\"\\u00fe\\u00ff\""},
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class TraceTextEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TraceTextEscape, WritesValidJsonInValidUtf8) {
  const EscapeCase& c = GetParam();
  std::string out;
  JsonOut::AppendEscaped(out, c.input);
  EXPECT_EQ(out, c.json);
  EXPECT_TRUE(IsValidUtf8(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceTextEscape, ::testing::ValuesIn(kEscapeCases),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return TestCaseName(info.param.name); });

TEST(TraceText, EveryByteValueGivesValidUtf8) {
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; second += 17) {
      const char bytes[3] = {static_cast<char>(first), static_cast<char>(second), '\xA9'};
      std::string out;
      JsonOut::AppendEscaped(out, std::string_view(bytes, 3));
      ASSERT_TRUE(IsValidUtf8(out)) << first << " " << second;
    }
}

// A high-score name and a bad kvo.conf line with bytes that are not UTF-8
// reach the frame line of the trace as valid text.
TEST(TraceText, AFrameWithForeignBytesFromFilesStaysValid) {
  TempDir dir;
  OpenHeadless();
  dir.Write("kvo.conf", "canvas width 8\xE9\r\n");
  dir.Write("fyr.highscores", "\"\xC9\xC9\xC9\",50000,8,8\r\n\"B\xFF\",20000,7,8\r\n\"CCC\",10000,6,8\r\n"
                              "\"DDD\",8000,5,8\r\n\"EEE\",6000,4,8\r\n\"FFF\",5000,3,8\r\n\"GGG\",4000,2,8\r\n"
                              "\"HHH\",3000,1,8\r\n\"III\",2000,1,8\r\n\"JJJ\",1000,1,8\r\n");
  SetEngineDefaults();
  SetDefaultHighScores();
  LoadHighScores();
  std::string frame = TraceBuildFrame(1, 0);
  EXPECT_NE(frame.find("Config Error: canvas width 8\\u00e9"), std::string::npos);
  EXPECT_NE(frame.find("\\u00c9\\u00c9\\u00c9"), std::string::npos) << "the name is in the trace";
  EXPECT_TRUE(IsValidUtf8(frame));
  CloseHeadless();
}

// Empty views may carry a null pointer; assigning, appending and clearing
// must not hand it to memcpy (the sanitizer build stops on it).
TEST(FixedTextValue, EmptyViewsAreHarmless) {
  FixedText<4> text("ABCD");
  text.Append(std::string_view());
  EXPECT_EQ(text.View(), "ABCD");
  text.Clear();
  EXPECT_EQ(text.length, 0);
  EXPECT_EQ(text.View(), "");
  text.Assign(std::string_view());
  text.Append("xy");
  text.Append(std::string_view());
  EXPECT_EQ(text.View(), "xy");
  FixedText<4> empty{std::string_view()};
  EXPECT_EQ(empty.View(), "");
}

} // namespace
