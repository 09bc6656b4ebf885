// The value reader of the comma-separated data files (poses, palette).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_values.h"

namespace {

// Drains the reader one value at a time until DataNextValue returns false, copying each view into
// an owned string so the results can be compared as a plain vector.
std::vector<std::string> AllValues(std::string_view text) {
  DataValueReader r{text};
  std::vector<std::string> values;
  std::string_view v;
  while (DataNextValue(r, v)) values.emplace_back(v);
  return values;
}

// The cases show that quotes are removed, blank and whitespace-only lines give no values, and an
// empty field between commas gives an empty value. Spaces around a value are trimmed, but spaces
// inside an unquoted value such as "x y" are kept.
TEST(DataValuesTest, SplitsOnCommasAndLineEndsAndUnquotesTexts) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    V values;
  } cases[] = {
      {"1,2,3\r\n4,5\r\n", V{"1", "2", "3", "4", "5"}},
      {"\"STAND 1\", -0.5 ,.25\n\n\n7", V{"STAND 1", "-0.5", ".25", "7"}},
      {"\"a, b\",\"\",x y\r\n", V{"a, b", "", "x y"}},
      {"1,,2", V{"1", "", "2"}},
      {"  \r\n \t\r\n", V{}},
      {"", V{}},
  };
  for (const Case& c : cases) { EXPECT_EQ(AllValues(c.text), c.values) << c.text; }
}

TEST(DataValuesTest, NumbersOfEachKind) {
  // Each call takes the next value in order, so the reader picks the kind of number by position:
  // 1e2 passes as a whole number, and 40000 is past the int16 limit of 32767.
  DataValueReader r{"1.5, -2, 1e2, 2.5, 3.5, 12.0, abc, 40000"};
  std::string problem;
  double d = 0;
  int16_t i = 0;
  ASSERT_TRUE(DataNextNumber(r, d, problem));
  EXPECT_EQ(d, 1.5);
  ASSERT_TRUE(DataNextInt16(r, i, problem));
  EXPECT_EQ(i, -2);
  ASSERT_TRUE(DataNextWholeInt16(r, i, problem));
  EXPECT_EQ(i, 100);
  ASSERT_TRUE(DataNextInt16(r, i, problem)); // halves go to the even neighbour
  EXPECT_EQ(i, 2);
  ASSERT_TRUE(DataNextInt16(r, i, problem));
  EXPECT_EQ(i, 4);
  ASSERT_TRUE(DataNextWholeInt16(r, i, problem));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(DataNextNumber(r, d, problem));
  EXPECT_NE(problem.find("'abc' on line 1"), std::string::npos) << problem;
  // The failed read of abc still moved past it, so this call meets 40000.
  EXPECT_FALSE(DataNextInt16(r, i, problem));
  EXPECT_NE(problem.find("out of range"), std::string::npos) << problem;
  EXPECT_FALSE(DataNextNumber(r, d, problem));
  EXPECT_EQ(problem, "ends too early");
  EXPECT_TRUE(DataAtEnd(r));
}

TEST(DataValuesTest, ProblemsNameTheLine) {
  DataValueReader r{"1,2\r\n3\r\n\r\n4.5\r\n"};
  std::string problem;
  int16_t i = 0;
  for (int k = 0; k < 3; ++k) { ASSERT_TRUE(DataNextWholeInt16(r, i, problem)); }
  EXPECT_FALSE(DataNextWholeInt16(r, i, problem));
  EXPECT_NE(problem.find("4.5 on line 4"), std::string::npos) << problem;
}

} // namespace
