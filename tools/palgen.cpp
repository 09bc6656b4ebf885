// palgen: builds pal.data from the readable colour table in assets/palette.txt.
//
//   palgen <palette.txt> <pal.data>
//
// pal.data holds 513 lines "r,g,b" (CR LF), entries 0..512 in order.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Every channel starts at 255, so any entry that no directive sets is written as white and counted
// in the warning at the end.
struct Rgb {
  int r = 255, g = 255, b = 255;
};

constexpr int kEntries = 513;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Interpolates linearly and rounds half up. For example, a=0, b=255, step 1 of 2 gives 127.5 +
// 0.5, which truncates to 128. With steps 0 (a one-entry span) it returns a.
int Blend(int a, int b, int step, int steps) {
  if (steps <= 0) return a;
  double t = static_cast<double>(step) / steps;
  return static_cast<int>(a + (b - a) * t + 0.5);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: palgen <palette.txt> <pal.data>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "palgen: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::array<Rgb, kEntries> pal{};
  std::array<bool, kEntries> set{};
  std::string line;
  int lineNo = 0;
  // Reports file:line, then returns 1, so a branch can exit main with `return fail(...)`.
  auto fail = [&](const std::string& why) {
    std::cerr << argv[1] << ":" << lineNo << ": " << why << "\n";
    return 1;
  };
  // Directives apply in file order, so a later line overwrites an entry an earlier one set.
  while (std::getline(in, line)) {
    ++lineNo;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ss(line);
    std::string first;
    if (!(ss >> first)) continue;
    if (first == "ramp") {
      int a, b, r1, g1, b1, r2, g2, b2;
      std::string name;
      if (!(ss >> a >> b >> name >> r1 >> g1 >> b1 >> r2 >> g2 >> b2)) return fail("bad ramp");
      // The second bound may not be below the first, so a span covers a..b inclusive and may be a
      // single entry.
      if (!InRange(a, 0, kEntries - 1) || !InRange(b, a, kEntries - 1)) return fail("ramp out of range");
      for (int i = a; i <= b; ++i) {
        pal[i] = {Blend(r1, r2, i - a, b - a), Blend(g1, g2, i - a, b - a), Blend(b1, b2, i - a, b - a)};
        set[i] = true;
      }
    } else if (first == "cube") {
      int a;
      // The cube fills 216 consecutive entries, so its start must be at most 297.
      if (!(ss >> a) || !InRange(a, 0, kEntries - 216)) return fail("bad cube");
      // The loops give 6 x 6 x 6 = 216 colours, with blue varying fastest.
      static const int level[6] = {0, 51, 102, 153, 204, 255};
      int i = a;
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) {
            pal[i] = {level[r], level[g], level[b]};
            set[i++] = true;
          }
    } else if (first == "grey") {
      int a, b;
      // The grey runs from black at a to white at b.
      if (!(ss >> a >> b) || !InRange(a, 0, kEntries - 1) || !InRange(b, a, kEntries - 1)) return fail("bad grey");
      for (int i = a; i <= b; ++i) {
        int v = Blend(0, 255, i - a, b - a);
        pal[i] = {v, v, v};
        set[i] = true;
      }
    } else {
      int index, r, g, b;
      std::string name;
      try {
        index = std::stoi(first);
      } catch (...) {
        return fail("unknown directive '" + first + "'");
      }
      if (!(ss >> name >> r >> g >> b)) return fail("expected: index name r g b");
      if (!InRange(index, 0, kEntries - 1)) return fail("index out of range");
      if (!InRange(r, 0, 255) || !InRange(g, 0, 255) || !InRange(b, 0, 255)) return fail("channel out of 0..255");
      pal[index] = {r, g, b};
      set[index] = true;
    }
  }
  // Binary mode keeps the "\r\n" line ends exactly as written.
  std::ofstream out(argv[2], std::ios::binary);
  if (!out) {
    std::cerr << "palgen: cannot write " << argv[2] << "\n";
    return 1;
  }
  for (const Rgb& c : pal) out << c.r << "," << c.g << "," << c.b << "\r\n";
  int unset = 0;
  for (bool s : set) unset += s ? 0 : 1;
  if (unset) std::cerr << "palgen: " << unset << " entries left white\n";
  // Only a failed write gives a nonzero result; entries left white are reported but do not fail
  // the run.
  return out ? 0 : 1;
}
