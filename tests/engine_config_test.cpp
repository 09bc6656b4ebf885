// kvo.conf: the line syntax, every conversion rule and the stop-at-first-error
// behaviour.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/config.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

// One table row holds a kvo.conf text, the values four settings should have after loading it, and
// the message box text expected, if any.
struct ConfigCase {
  const char* name;
  const char* file;
  // Expected values after loading.
  int16_t canvasWidth;
  int16_t resWidth;
  double aspectWidth;
  int16_t musicVolume;
  // Expected message box text, or nullptr for none.
  const char* messageBox;
};

// When a line is refused, the settings from earlier lines are kept and later lines are ignored.
// For example, "stop at the first bad line" keeps 800 and 1024 but drops "canvas width 1" and
// "music volume 50".
const ConfigCase kCases[] = {
    {"capitals", "CANVAS WIDTH 800\r\n", 800, 640, 1.0, 0, nullptr},
    {"key without its blank matches nothing", "canvas width800\n", 640, 640, 1.0, 0, nullptr},
    {"whole numbers round down", "res width 800.9\n", 640, 800, 1.0, 0, nullptr},
    {"whole numbers round toward minus infinity", "res width 700.5\n", 640, 700, 1.0, 0, nullptr},
    {"blanks around a whole number", "res width    1024   \n", 640, 1024, 1.0, 0, nullptr},
    {"val keeps the leading number", "aspect width 1.25xyz\n", 640, 640, 1.25, 0, nullptr},
    {"val of letters is 0, which squeezes the fight to nothing", "aspect width wide\n", 640, 640, 1.0, 0,
     "Config Error: aspect width wide"},
    {"val reads an exponent", "aspect width 2e-1\n", 640, 640, 0.2, 0, nullptr},
    {"music volume halves to even (down)", "music volume 2.5\n", 640, 640, 1.0, 2, nullptr},
    {"music volume halves to even (up)", "music volume 3.5\n", 640, 640, 1.0, 4, nullptr},
    {"music volume of text is 0", "music volume loud\n", 640, 640, 1.0, 0, nullptr},
    {"a later line overrides", "canvas width 800\ncanvas width 1024\n", 1024, 640, 1.0, 0, nullptr},
    {"comments and unknown keys are ignored", "# canvas width 9\nfoo 1\n\ncanvas width 700", 700, 640, 1.0, 0,
     nullptr},
    {"stop at the first bad line",
     "canvas width 800\nres width 1024\nres hz fast\ncanvas width 1\nmusic volume 50\n", 800, 1024, 1.0, 0,
     "Config Error: res hz fast"},
    {"16-bit overflow is an error", "res width 40000\ncanvas width 800\n", 640, 640, 1.0, 0,
     "Config Error: res width 40000"},
    {"the lowest 16-bit value is fine", "music volume -32768\n", 640, 640, 1.0, -32768, nullptr},
    {"empty whole value is an error", "canvas width \n", 640, 640, 1.0, 0, "Config Error: canvas width "},
    {"music volume overflow is an error", "music volume 99999\n", 640, 640, 1.0, 0,
     "Config Error: music volume 99999"},
    // Values that would leave no picture, a mirrored one, one out of all
    // proportion or a surface no display has are refused like a bad line.
    {"a forced surface beyond any display", "res force 1\nres width 32767\nres height 32767\n", 640, 640, 1.0, 0,
     "Config Error: res width 32767"},
    {"a surface too small to show anything", "res width 10\n", 640, 640, 1.0, 0, "Config Error: res width 10"},
    {"a negative surface", "res height -480\n", 640, 640, 1.0, 0, "Config Error: res height -480"},
    {"the largest surface is fine", "res width 8192\n", 640, 8192, 1.0, 0, nullptr},
    {"the smallest surface is fine", "res width 64\n", 640, 64, 1.0, 0, nullptr},
    {"a canvas of zero width", "canvas width 0\nmusic volume 5\n", 640, 640, 1.0, 0, "Config Error: canvas width 0"},
    {"an inverted canvas", "canvas height -480\n", 640, 640, 1.0, 0, "Config Error: canvas height -480"},
    {"the settings before the refused line stay", "canvas width 800\ncanvas width 0\n", 800, 640, 1.0, 0,
     "Config Error: canvas width 0"},
    {"a zero stretch", "aspect width 0\n", 640, 640, 1.0, 0, "Config Error: aspect width 0"},
    {"a mirroring stretch", "aspect height -1\n", 640, 640, 1.0, 0, "Config Error: aspect height -1"},
    {"a stretch out of all proportion", "aspect width 1e300\n", 640, 640, 1.0, 0, "Config Error: aspect width 1e300"},
    {"a small stretch is fine", "aspect width 0.5\n", 640, 640, 0.5, 0, nullptr},
};

// gtest prints a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class EngineConfigTable : public ::testing::TestWithParam<ConfigCase> {};

// Each row's text is written as kvo.conf in a fresh TempDir, then SetEngineDefaults loads it.
TEST_P(EngineConfigTable, LoadsAsExpected) {
  const ConfigCase& c = GetParam();
  TempDir dir;
  OpenHeadless();
  dir.Write("kvo.conf", c.file);
  SetEngineDefaults();
  EXPECT_EQ(kvo.canvasWidth, c.canvasWidth);
  EXPECT_EQ(kvo.resWidth, c.resWidth);
  EXPECT_DOUBLE_EQ(kvo.aspectWidth, c.aspectWidth);
  EXPECT_EQ(kvo.musicVolume, c.musicVolume);
  const std::string& events = TraceEventsText();
  if (c.messageBox) {
    // A refused line gives a message box with the program's caption, plus a log entry that repeats
    // the line. Example: "Config Error: res hz fast" must be joined by the log "ERROR with
    // command: res hz fast".
    std::string expected = std::string("{\"messageBox\":\"") + c.messageBox + "\",\"caption\":\"KVO Hyperdeck\"}";
    EXPECT_NE(events.find(expected), std::string::npos) << events;
    std::string line = std::string(c.messageBox).substr(std::string("Config Error: ").size());
    EXPECT_NE(events.find("{\"log\":\"ERROR with command: " + line + "\"}"), std::string::npos) << events;
  } else {
    // A file with no refused line raises no message box at all.
    EXPECT_EQ(events.find("messageBox"), std::string::npos) << events;
  }
  CloseHeadless();
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineConfigTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return TestCaseName(info.param.name); });

// No line could be read: the box says what is wrong with the file, and every
// setting keeps its default.
TEST(EngineConfig, AMissingOrUnreadableFileIsNamedInTheBoxAndKeepsDefaults) {
  // Each case puts kvo.conf in one kind of unreadable state before loading.
  struct Case {
    const char* name;
    void (*make)(const TempDir& dir);
    const char* reason;
  };
  const Case cases[] = {
      {"missing", [](const TempDir&) {}, "kvo.conf is missing"},
      {"a directory", [](const TempDir& dir) { std::filesystem::create_directories(dir.Path() / "kvo.conf"); },
       "kvo.conf is a directory, not a settings file"},
      {"a dangling link", [](const TempDir& dir) { std::filesystem::create_symlink("nowhere", dir.Path() / "kvo.conf"); },
       "kvo.conf is missing"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir);
    OpenHeadless();
    SetEngineDefaults();
    EXPECT_EQ(kvo.canvasWidth, 640) << c.name;
    EXPECT_EQ(kvo.musicOn, 1) << c.name;
    const std::string& events = TraceEventsText();
    // The whole event text must match exactly: the loading log, one error log saying every setting
    // keeps its default, and the box. Nothing else may be logged.
    EXPECT_EQ(events, "{\"log\":\"LOADING KVO CONFIG: kvo.conf\"},{\"log\":\"Config Error: " + std::string(c.reason) +
                          "; every engine setting keeps its default\"},"
                          "{\"messageBox\":\"Config Error: " + c.reason + "\",\"caption\":\"KVO Hyperdeck\"}")
        << c.name;
    CloseHeadless();
  }
}

TEST(EngineConfig, ShippedFileLoadsWithoutErrorAndNamesEveryKey) {
  // The shipped file is read from the source tree, and the test stops at once if that file is
  // empty.
  std::string shipped = ReadFile(std::string(KVO_SOURCE_DIR) + "/content/kvo.conf");
  ASSERT_FALSE(shipped.empty());
  TempDir dir;
  OpenHeadless();
  dir.Write("kvo.conf", shipped);
  SetEngineDefaults();
  EXPECT_EQ(TraceEventsText().find("messageBox"), std::string::npos) << TraceEventsText();
  // Every setting is documented and set in the shipped file.
  std::string settings = EngineSettingsText();
  // EngineSettingsText holds one "key=value" line per setting. Each key must start a line of the
  // shipped file and be followed by a blank.
  size_t start = 0;
  while (start < settings.size()) {
    size_t eq = settings.find('=', start);
    size_t end = settings.find('\n', start);
    std::string key = settings.substr(start, eq - start);
    EXPECT_NE(shipped.find("\n" + key + " "), std::string::npos) << key;
    start = end + 1;
  }
  CloseHeadless();
}

TEST(EngineConfig, NumberHelpers) {
  // ValLeadingNumber skips leading blanks, drops blanks inside the number ("1 2" is 12), accepts d
  // as an exponent letter ("1d2" is 100) and stops at any other character. It gives 0 when there
  // are no digits or the exponent overflows ("1e400"); a bare trailing e is ignored, so "1e" is 1.
  struct { const char* text; double val; } vals[] = {
      {"  12abc", 12}, {"-.5", -0.5}, {".25", 0.25}, {"1 2", 12}, {"+3", 3}, {"", 0}, {"e5", 0}, {"1e", 1},
      {"1d2", 100}, {"1e400", 0},
  };
  for (auto& v : vals) { EXPECT_DOUBLE_EQ(ValLeadingNumber(v.text), v.val) << v.text; }

  // ParseWholeNumber16 needs the whole text, blanks aside, to be a number. It rounds the value
  // down and fails outside -32768 to 32767, so "12abc" and "-" are refused while "1e3" gives 1000.
  int16_t out = 0;
  EXPECT_TRUE(ParseWholeNumber16(" 32767 ", out));
  EXPECT_EQ(out, 32767);
  EXPECT_FALSE(ParseWholeNumber16("32768", out));
  EXPECT_FALSE(ParseWholeNumber16("12abc", out));
  EXPECT_FALSE(ParseWholeNumber16("-", out));
  // -32768.5 rounds down to -32769, one below the range.
  EXPECT_TRUE(ParseWholeNumber16("-32768.5", out) == false);  // rounds down past the range
  EXPECT_TRUE(ParseWholeNumber16("-0.5", out));
  EXPECT_EQ(out, -1) << "rounds toward minus infinity";
  EXPECT_TRUE(ParseWholeNumber16("1e3", out));
  EXPECT_EQ(out, 1000);

  // FormatNumber drops a trailing ".0" and prints 1/3 with sixteen digits.
  EXPECT_EQ(FormatNumber(1.0), "1");
  EXPECT_EQ(FormatNumber(0.8), "0.8");
  EXPECT_EQ(FormatNumber(1.0 / 3.0), "0.3333333333333333");
}

} // namespace
