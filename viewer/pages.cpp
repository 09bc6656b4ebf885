// Page figures: sums over opponents, bar lengths, colours and row texts.
#include "viewer/pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Maps each page to the heading stored in PageView::title; the empty string after the switch is
// reached only for a value outside the four enumerators, such as static_cast<Page>(0).
const char* PageTitle(Page page) {
  switch (page) {
    case Page::DamagePerSecond: return "DAMAGE PER SECOND";
    case Page::TotalDamage: return "TOTAL DAMAGE";
    case Page::Hits: return "HITS WON / TOTAL HITS THROWN";
    case Page::TotalTime: return "TOTAL TIME";
  }
  return "";
}

// Same mapping as PageTitle except for Hits, whose caption is shorter than its title.
const char* PageButtonCaption(Page page) {
  switch (page) {
    case Page::DamagePerSecond: return "DAMAGE PER SECOND";
    case Page::TotalDamage: return "TOTAL DAMAGE";
    case Page::Hits: return "HITS";
    case Page::TotalTime: return "TOTAL TIME";
  }
  return "";
}

// Divides each opponent's damage by the time fought against that opponent, skipping opponents
// whose time is not positive so nothing is divided by zero. With twelve fighters, 120/10 + 30/5 =
// 18 and 18 / 12 = 1.5.
double DamagePerSecond(const DuelStats& stats, int fighter) {
  double sum = 0;
  for (int j = 1; j <= kRosterSize; ++j)
    if (stats.timeFought[fighter][j] > 0) sum += stats.damageDealt[fighter][j] / stats.timeFought[fighter][j];
  // An average over the whole roster, whoever was actually met.
  return sum / kRosterSize;
}

// Counts damage only against opponents with positive time, the same filter DamagePerSecond uses,
// so damage recorded with no time (the 500 in the tests) is dropped from both pages.
double TotalDamage(const DuelStats& stats, int fighter) {
  double sum = 0;
  for (int j = 1; j <= kRosterSize; ++j)
    if (stats.timeFought[fighter][j] > 0) sum += stats.damageDealt[fighter][j];
  return sum;
}

// Plain sum over opponents 1..kRosterSize; index 0 is never read here or in the two hit sums
// below.
double TotalTime(const DuelStats& stats, int fighter) {
  double sum = 0;
  for (int j = 1; j <= kRosterSize; ++j) sum += stats.timeFought[fighter][j];
  return sum;
}

double HitsWon(const DuelStats& stats, int fighter) {
  double sum = 0;
  for (int j = 1; j <= kRosterSize; ++j) sum += stats.hitsWon[fighter][j];
  return sum;
}

double HitsThrown(const DuelStats& stats, int fighter) {
  double sum = 0;
  for (int j = 1; j <= kRosterSize; ++j) sum += stats.hitsThrown[fighter][j];
  return sum;
}

// Whole-number percentage truncated toward zero. Zero thrown gives 0 whatever was won.
double HitsPercent(double won, double thrown) {
  if (thrown == 0) return 0;
  // 100 x won first: whole counts then divide exactly (29 of 100 is 29, not 28.999...).
  double percent = std::trunc(100 * won / thrown);
  // 1e300 won over 1e-300 thrown overflows to infinity; it is shown as 0 rather than as an
  // undrawable figure.
  return std::isfinite(percent) ? percent : 0;
}

std::string DecimalText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  if (value == 0) return "0";
  // Fifteen significant digits, as "d.dddddddddddddde+XX", then laid out plainly.
  char buffer[64];
  // One digit, a point and fourteen more digits give fifteen significant digits; the sign is taken
  // from value separately, so only the magnitude is formatted.
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  // Collects the mantissa digits without the point and leaves p on the 'e', so atoi(p + 1) reads
  // the signed exponent.
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  int point = exponent + 1;  // digits before the decimal point
  // 1e-7: digits "1", exponent -7, point -6, so "0." plus six zeros plus "1" gives "0.0000001".
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    out += digits;
    out.append(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(point));
    out += '.';
    out += digits.substr(static_cast<size_t>(point));
  }
  return out;
}

// whole is the length of the integer part (the full length when there is no point); keeping
// max(count, whole) characters means "1234.5678" cut to 6 is "1234.5" but "1234567.25" keeps all
// of "1234567".
std::string CutNumberText(const std::string& text, size_t count) {
  size_t whole = text.find('.');
  if (whole == std::string::npos) whole = text.size();
  return text.substr(0, std::max(count, whole));
}

// Counts are truncated before formatting so fractional counts show whole parts: 7.2 of 10.8 gives
// "(7/10)".
std::string HitsText(double percent, double won, double thrown) {
  return DecimalText(percent) + "%" + std::string(31, ' ') + "(" + DecimalText(std::trunc(won)) + "/" +
         DecimalText(std::trunc(thrown)) + ")";
}

// Fills rows 1..kRosterSize; row 0 keeps its defaults. Bar lengths are the figure scaled per page
// (x50 for damage per second, x0.02 for total damage and time, x0.1 for hits), and barCount stays
// 1 except on the hits page.
PageView ComputePage(const DuelStats& stats, Page page) {
  PageView view;
  view.title = PageTitle(page);
  for (int i = 1; i <= kRosterSize; ++i) {
    PageRow& row = view.rows[i];
    switch (page) {
      case Page::DamagePerSecond:
        row.value = DamagePerSecond(stats, i);
        row.bars[0] = {row.value * 50, 5, 13};
        row.textColour = 14;
        // Six characters of text, so 0.81405... becomes "0.8140"; the time page keeps eight.
        row.text = CutNumberText(DecimalText(row.value), 6);
        break;
      case Page::TotalDamage:
        row.value = TotalDamage(stats, i);
        row.bars[0] = {row.value * 0.02, 1, 9};
        row.textColour = 14;
        row.text = CutNumberText(DecimalText(row.value), 6);
        break;
      case Page::TotalTime:
        row.value = TotalTime(stats, i);
        row.bars[0] = {row.value * 0.02, 7, 15};
        row.textColour = 13;
        row.text = CutNumberText(DecimalText(row.value), 8);
        break;
      case Page::Hits:
        row.won = HitsWon(stats, i);
        row.thrown = HitsThrown(stats, i);
        row.value = HitsPercent(row.won, row.thrown);
        // Thrown first, the hits that landed over it.
        row.bars[0] = {row.thrown * 0.1, 2, 10};
        row.bars[1] = {row.won * 0.1, 4, 12};
        row.barCount = 2;
        row.textColour = 14;
        row.text = HitsText(row.value, row.won, row.thrown);
        break;
    }
  }
  return view;
}

// Row 0 is the header and each fighter adds one row of full, uncut DecimalText figures; every
// column is padded to its widest cell plus two blanks, except the last, so lines carry no trailing
// blanks.
std::string StatsTable(const DuelStats& stats) {
  std::vector<std::vector<std::string>> cells;
  cells.push_back({"FIGHTER", "DAMAGE/S", "TOTAL_DAMAGE", "HITS%", "HITS_WON", "HITS_THROWN", "TOTAL_TIME"});
  for (int i = 1; i <= kRosterSize; ++i) {
    double won = HitsWon(stats, i), thrown = HitsThrown(stats, i);
    cells.push_back({FighterName(i), DecimalText(DamagePerSecond(stats, i)), DecimalText(TotalDamage(stats, i)),
                     DecimalText(HitsPercent(won, thrown)), DecimalText(won), DecimalText(thrown),
                     DecimalText(TotalTime(stats, i))});
  }
  // Sized from the header; every data row has the same seven cells.
  std::vector<size_t> width(cells[0].size(), 0);
  for (const auto& row : cells)
    for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  std::string out;
  for (const auto& row : cells) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(width[c] - row[c].size() + 2, ' ');
    }
    out += line + "\n";
  }
  return out;
}
