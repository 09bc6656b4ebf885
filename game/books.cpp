/*
 * Keeps the cabinet's money and play counters, each as a since-clear figure and an all-time total,
 * in the global books, and reads and writes them as a text data file. The public Book* calls hand
 * a counting function to the frame's errand queue, or run it at once when it cannot be queued, so
 * books change only after a step. Counting sets books.changed and fills in empty dates. SaveBooks
 * writes only while changed is set, and it refuses when LoadBooks found a damaged file that could
 * not be kept aside. Play time runs on the cabinet clock from a start to game over and is banked
 * into PLAY SECONDS at each start, game over, clear and save.
 */
#include "game/books.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/random.h"
#include "fight/fighter.h"
#include "game/datafile.h"
#include "game/gameflow.h"
#include "game/roster.h"

Books books;

namespace {

// The counters as the file names them, in the order it lists them.
struct Counter {
  const char* name;
  // Member pointer applied to both books.since and books.total, so one table row serves both
  // figures.
  double BookFigures::*field;
  bool whole;  // a count; play seconds may have a fraction
};
// The save writes the counters in this order; the reader matches each record by its name, so their
// order in the file does not matter.
const Counter kCounters[] = {
    {"COINS", &BookFigures::coins, true},
    {"CREDITS PLAYED", &BookFigures::credits, true},
    {"ONE PLAYER STARTS", &BookFigures::starts, true},
    {"TWO PLAYER STARTS", &BookFigures::joins, true},
    {"CONTINUES", &BookFigures::continues, true},
    {"PLAY SECONDS", &BookFigures::playSeconds, false},
};

// Far beyond any cabinet's life, and exact as a double.
constexpr double kLargestFigure = 1e15;

bool GoodFigure(double value, bool whole) {
  return std::isfinite(value) && value >= 0 && value <= kLargestFigure && (!whole || value == std::floor(value));
}

// A missing field, text that is not a number, or a figure GoodFigure rejects each makes the whole
// record fail.
bool ReadFigure(DataValueReader& r, double& value, bool whole) {
  std::string_view field;
  return DataNextValue(r, field) && ParseNumberText(field, value) && GoodFigure(value, whole);
}

// Checks only the shape: ten characters, dashes at positions 4 and 7, digits elsewhere; month and
// day values are not range-checked.
bool GoodDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i = 0; i < 10; ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

// One record of the file into the figures; false when it is not one.
bool ReadRecord(DataValueReader& r) {
  std::string_view name;
  if (!DataNextValue(r, name)) return false;
  // Both dates are replaced only when both fields have the date shape; otherwise the record fails
  // and the dates keep their values.
  if (name == "DATES") {
    std::string_view since, first;
    if (!DataNextValue(r, since) || !DataNextValue(r, first) || !GoodDate(since) || !GoodDate(first)) return false;
    books.sinceDate = since;
    books.firstDate = first;
    return true;
  }
  if (name == "FIGHTS") {
    double number = 0, since = 0, total = 0;
    std::string_view fighterName;
    // The roster number is range-checked before it is used as an index into fights.
    if (!ReadFigure(r, number, true) || !InRosterRange(number)) return false;
    if (!DataNextValue(r, fighterName) || !ReadFigure(r, since, true) || !ReadFigure(r, total, true)) return false;
    // The figure is whole and inside the roster range, so the cast is exact.
    const int n = static_cast<int>(number);
    books.since.fights[n] = since;
    books.total.fights[n] = total;
    return true;
  }
  // Any other record name must match a counter; a name that matches none reaches the final false,
  // and the load stops there.
  for (const Counter& c : kCounters) {
    if (name != c.name) continue;
    double since = 0, total = 0;
    if (!ReadFigure(r, since, c.whole) || !ReadFigure(r, total, c.whole)) return false;
    books.since.*c.field = since;
    books.total.*c.field = total;
    return true;
  }
  return false;
}

// Fills an empty since date with today, and an empty first date with the since date, so the first
// event counted on a fresh cabinet stamps both with the same day.
void StartDates() {
  if (books.sinceDate.length == 0) books.sinceDate = TodayText().View();
  if (books.firstDate.length == 0) books.firstDate = books.sinceDate.View();
}

// A figure of the books since the last clear and its running total grow together.
void AddTo(double& since, double& total, double amount) {
  StartDates();
  since += amount;
  total += amount;
  // Marks the books so the next SaveBooks writes them.
  books.changed = 1;
}

void Add(double BookFigures::*field, double amount) { AddTo(books.since.*field, books.total.*field, amount); }

// The time of the game running so far goes into the books; it goes on being
// counted from now.
void BankPlayTime() {
  // Only a credited game's time counts; between game over and the next start nothing is banked.
  if (books.playing == 0) return;
  const uint64_t now = cabinetClock.elapsedMs;
  // Only a later clock reading adds time: from 5000 ms to 12500 ms adds 7.5 seconds.
  if (now > books.playingFromMs) Add(&BookFigures::playSeconds, static_cast<double>(now - books.playingFromMs) / 1000);
  // Restarting the measure at now means repeated banking, such as a save mid-game followed by game
  // over, never counts a span twice.
  books.playingFromMs = now;
}

// What the step reports is an errand for after the step (at once outside one).
void Report(void (*errand)(), std::string_view what) {
  // An errand that cannot be queued runs at once, so a report made outside a step is still
  // counted.
  if (!QueueFrameErrand(errand, what)) errand();
}

void CountCoin() { Add(&BookFigures::coins, 1); }
void CountCredit() { Add(&BookFigures::credits, 1); }
void CountStart() {
  // A game still marked as running is banked before the new measure starts, so a start without a
  // game over neither loses nor repeats time.
  BankPlayTime();
  Add(&BookFigures::starts, 1);
  books.playing = 1;
  books.playingFromMs = cabinetClock.elapsedMs;
}
void CountJoin() { Add(&BookFigures::joins, 1); }
void CountContinue() { Add(&BookFigures::continues, 1); }
void CountGameOver() {
  BankPlayTime();
  books.playing = 0;
}
void SaveBooksNow() { SaveBooks(); }
void ClearBooksNow() {
  // Banking first puts the running time into the total before the since figures are zeroed; totals
  // and the first date survive a clear.
  BankPlayTime();
  books.since = BookFigures{};
  books.sinceDate = TodayText().View();
  if (books.firstDate.length == 0) books.firstDate = books.sinceDate.View();
  books.changed = 1;
  LogMessage("books.data: the books since " + std::string(books.sinceDate.View()) + " cleared by the operator");
  SaveBooks();
}
// One function per fighter, because an errand is a plain function pointer without arguments.
template <int N>
void CountFight() {
  AddTo(books.since.fights[N], books.total.fights[N], 1);
}
// One errand per roster number (entry 0 unused).
template <int... N>
constexpr std::array<void (*)(), sizeof...(N) + 1> CountFightTable(std::integer_sequence<int, N...>) {
  // Entry n is CountFight<n>: with kRosterSize 3 the table is {nullptr, CountFight<1>,
  // CountFight<2>, CountFight<3>}.
  return {nullptr, CountFight<N + 1>...};
}
constexpr auto kCountFight = CountFightTable(std::make_integer_sequence<int, kRosterSize>{});

} // namespace

// Also resets saveRefused, changed and the play-time measure.
void ClearBooks() { books = Books{}; }

// Records apply in file order until the first bad one; the ones before it stay in books, and the
// figures after it keep their prior values.
void LoadBooks(const char* path) {
  LogMessage("Loading books.data ...");
  std::string contents;
  const bool found = ReadDataFile(path, contents);
  bool ok = found;
  if (found) {
    DataValueReader reader{contents};
    while (ok && !DataAtEnd(reader)) ok = ReadRecord(reader);
  }
  if (!found) LogMessage("books.data: none yet, the books start today");
  else if (!ok) LogMessage("books.data could not be read completely; the figures read so far are kept");
  // A missing file or a fully read one always allows saving; only a damaged file that could not be
  // kept aside sets saveRefused.
  books.saveRefused = SaveOverDataFileAllowed(path, ok, contents) ? 0 : 1;
  // A damaged file is replaced by what could be read at the next save.
  books.changed = found && !ok ? 1 : 0;
  // Removes temporary files left by earlier processes that no longer run.
  RemoveStaleTempFiles(path);
}

bool SaveBooks(const char* path) {
  // Banking the running game's seconds can itself set changed, so a save during a game writes.
  BankPlayTime();
  if (books.changed == 0) return true;
  LogMessage("Saving books.data ...");
  if (books.saveRefused) {
    LogMessage("books.data: the damaged file is left as it was; the books are not saved");
    return false;
  }
  // Stamps dates in case figures changed while no date was set, so the DATES line is never empty.
  StartDates();
  DataFileWriter writer;
  bool ok = BeginDataFile(writer, path);
  if (ok) {
    // Each line is a quoted name followed by the since and total figures and a CRLF ending; the
    // DATES line quotes both dates.
    WriteDataText(writer, "\"DATES\",\"");
    WriteDataText(writer, books.sinceDate.View());
    WriteDataText(writer, "\",\"");
    WriteDataText(writer, books.firstDate.View());
    WriteDataText(writer, "\"\r\n");
    for (const Counter& c : kCounters) {
      WriteDataText(writer, "\"");
      WriteDataText(writer, c.name);
      WriteDataText(writer, "\",");
      WriteDataNumber(writer, books.since.*c.field);
      WriteDataText(writer, ",");
      WriteDataNumber(writer, books.total.*c.field);
      WriteDataText(writer, "\r\n");
    }
    // Every roster fighter is written, zero counts included, under the name the roster tables give
    // now.
    for (int n = 1; n <= kRosterSize; ++n) {
      WriteDataText(writer, "\"FIGHTS\",");
      WriteDataNumber(writer, n);
      WriteDataText(writer, ",\"");
      WriteDataText(writer, rosterTables.fighterName[n].View());
      WriteDataText(writer, "\",");
      WriteDataNumber(writer, books.since.fights[n]);
      WriteDataText(writer, ",");
      WriteDataNumber(writer, books.total.fights[n]);
      WriteDataText(writer, "\r\n");
    }
    ok = FinishDataFile(writer);
  }
  // changed stays set after a failure, so the next save tries again; the old file is left in place
  // by FinishDataFile.
  if (ok) books.changed = 0;
  else LogMessage(std::string("books.data could not be saved: ") + DataFileErrorText(writer));
  return ok;
}

void BookCoin() { Report(CountCoin, "books: a coin"); }
void BookCreditPlayed() { Report(CountCredit, "books: a credit played"); }
void BookGameStarted() { Report(CountStart, "books: a game started"); }
void BookPlayerJoined() { Report(CountJoin, "books: a player joined"); }
void BookContinue() { Report(CountContinue, "books: a continue"); }
void BookGameOver() { Report(CountGameOver, "books: the game is over"); }
void BookSave() { Report(SaveBooksNow, "save books.data"); }
void BookClear() { Report(ClearBooksNow, "books: cleared"); }

// Counts one fight for each side that has a controller and a fighter in roster range; two players
// count two fights, even on the same fighter.
void BookMatchStarted() {
  if (game.demoMode == 1) return;  // a demonstration fight is nobody's game
  for (int s = 1; s <= 2; ++s) {
    const int n = fighter[s].characterId;
    if (fighter[s].controller != 0 && InRosterRange(n)) Report(kCountFight[n], "books: a fight");
  }
}

FixedText<10> TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Local time, formatted as four-digit year, month and day into a buffer larger than the ten
  // characters FixedText<10> holds.
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  FixedText<10> out;
  out = std::string_view(text);
  return out;
}

std::string BookFigureText(double figure) {
  // Non-finite and negative figures show as 0.
  if (!std::isfinite(figure) || figure < 0) figure = 0;
  // Past seven digits in thousands, so a column keeps its width.
  if (figure >= 1e7) return FormatNumber(std::floor(figure / 1000)) + "K";
  return FormatNumber(figure);
}

// Example: 3725.9 s becomes 3725, which gives h 1, m 2, s 5 and the text "1H 02M"; 427 s gives "7M
// 07S"; 400000 s gives h 111 and "111H".
std::string BookTimeText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const long long whole = static_cast<long long>(std::floor(seconds));
  const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
  char text[48];
  if (h >= 100) std::snprintf(text, sizeof text, "%lldH", h);  // the minutes no longer matter
  else if (h > 0) std::snprintf(text, sizeof text, "%lldH %02lldM", h, m);
  else std::snprintf(text, sizeof text, "%lldM %02lldS", m, s);
  return text;
}
