// The four pages of the viewer as plain values: what each fighter's row
// shows, worked out from the statistics without any drawing.
#pragma once

#include <string>

#include "viewer/stats_file.h"

// In the order of the buttons.
enum class Page { DamagePerSecond = 1, TotalDamage = 2, Hits = 3, TotalTime = 4 };

// The sixteen console colours by number.
constexpr unsigned kConsoleColours[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// One bar: a box from (100, top) to (100 + length, top + 30), filled and then
// outlined.
struct Bar {
  double length = 0;
  int fill = 0;
  int outline = 0;
};

struct PageRow {
  double value = 0;    // the row's figure (hits: the percentage)
  double won = 0;      // hits page only
  double thrown = 0;   // hits page only
  Bar bars[2];         // drawn in order; the hits page has two
  int barCount = 1;
  int textColour = 14;
  std::string text;    // the text printed at (110, top + 6)
};

struct PageView {
  const char* title = "";
  PageRow rows[kRosterSize + 1];  // rows 1..kRosterSize
};

constexpr int kRowTop0 = 150;    // top of row 1
constexpr int kRowPitch = 35;
constexpr int RowTop(int fighter) { return kRowTop0 + kRowPitch * (fighter - 1); }

const char* PageTitle(Page page);
const char* PageButtonCaption(Page page);

// Figures of one fighter.
double DamagePerSecond(const DuelStats& stats, int fighter);
double TotalDamage(const DuelStats& stats, int fighter);
double TotalTime(const DuelStats& stats, int fighter);
double HitsWon(const DuelStats& stats, int fighter);
double HitsThrown(const DuelStats& stats, int fighter);
double HitsPercent(double won, double thrown);

PageView ComputePage(const DuelStats& stats, Page page);

// A number as plain decimal text: point separator, no exponent, no thousands
// separators, up to 15 significant digits, trailing zeros dropped, a leading
// 0 before the point ("0.5").
std::string DecimalText(double value);

// The first `count` characters of a number's text, but never fewer than its
// whole part, so a large figure is not shown as a smaller one.
std::string CutNumberText(const std::string& text, size_t count);

// The hits page's row text: "<percent>%" then 31 blanks, then "(<won>/<thrown>)".
std::string HitsText(double percent, double won, double thrown);

// All four pages' figures as a table, one line per fighter, for scripts.
std::string StatsTable(const DuelStats& stats);
