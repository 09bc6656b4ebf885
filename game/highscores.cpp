#include "game/highscores.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "game/datafile.h"
#include "fight/fighter.h"
#include "game/gameflow.h"

HighScoreEntry highScores[11];

namespace {

struct DefaultRow {
  const char* name;
  double score;
  int16_t level;
};

const DefaultRow kDefaults[11] = {
    {"", 0, 0},
    {"AAA", 50000, 8}, {"BBB", 20000, 7}, {"CCC", 10000, 6}, {"DDD", 8000, 5}, {"EEE", 6000, 4},
    {"FFF", 5000, 3},  {"GGG", 4000, 2},  {"HHH", 3000, 1},  {"III", 2000, 1}, {"JJJ", 1000, 1},
};

// Names come back exactly as shown: no quotes or control characters, which
// could not be written back into a quoted field.
void SetName(FixedText<3>& name, std::string_view text) {
  char clean[3];
  int length = 0;
  for (char c : text) {
    if (length == 3) break;
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) continue;
    clean[length++] = c;
  }
  name = std::string_view(clean, static_cast<size_t>(length));
}

bool ReadNumberField(DataValueReader& r, double& value) {
  std::string_view field;
  return DataNextValue(r, field) && ParseNumberText(field, value);
}

bool ReadWholeField(DataValueReader& r, int16_t& value) {
  double number = 0;
  return ReadNumberField(r, number) && RoundHalfEven16(number, value);
}

// One record: name, score, level, fighter.
bool ReadRecord(DataValueReader& r, HighScoreEntry& entry) {
  std::string_view name;
  if (!DataNextValue(r, name)) return false;
  SetName(entry.name, name);
  return ReadNumberField(r, entry.score) && ReadWholeField(r, entry.level) && ReadWholeField(r, entry.fighter);
}

// Keeps the table in order after reading a hand-edited or damaged file;
// equal scores keep their order.
void SortRows() {
  for (int i = 2; i <= 10; ++i)
    for (int r = i; r > 1 && highScores[r].score > highScores[r - 1].score; --r) {
      HighScoreEntry swap = highScores[r];
      highScores[r] = highScores[r - 1];
      highScores[r - 1] = swap;
    }
}

// What the last successful save wrote, and the file it left. The game-over
// display saves every frame; while the table and the file are as we left
// them, the disk is not touched again.
struct LastSave {
  bool valid = false;
  char path[256] = {};
  HighScoreEntry rows[11];
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified = {};
};

LastSave lastSave;

// 1 when the file read at start-up was damaged or unreadable and could not be
// kept aside: no save may replace it in this run.
struct HighScoreFile {
  int16_t saveRefused = 0;
};
HighScoreFile highScoreFile;

bool SameRows(const HighScoreEntry* a, const HighScoreEntry* b) {
  for (int i = 1; i <= 10; ++i)
    if (!(a[i].name == b[i].name) || a[i].score != b[i].score || a[i].level != b[i].level ||
        a[i].fighter != b[i].fighter)
      return false;
  return true;
}

bool FileAsLeft(const char* path) {
  struct stat info;
  if (!lastSave.valid || std::strcmp(lastSave.path, path) != 0 || !SameRows(lastSave.rows, highScores)) return false;
  if (::stat(path, &info) != 0) return false;
  return info.st_dev == lastSave.device && info.st_ino == lastSave.inode && info.st_size == lastSave.size &&
         info.st_mtim.tv_sec == lastSave.modified.tv_sec && info.st_mtim.tv_nsec == lastSave.modified.tv_nsec;
}

void RememberSave(const char* path) {
  struct stat info;
  lastSave.valid = std::strlen(path) < sizeof lastSave.path && ::stat(path, &info) == 0;
  if (!lastSave.valid) return;
  std::strcpy(lastSave.path, path);
  for (int i = 0; i <= 10; ++i) lastSave.rows[i] = highScores[i];
  lastSave.device = info.st_dev;
  lastSave.inode = info.st_ino;
  lastSave.size = info.st_size;
  lastSave.modified = info.st_mtim;
}

} // namespace

void ForgetLastHighScoreSave() {
  lastSave = LastSave{};
  highScoreFile = HighScoreFile{};
}

void SetDefaultHighScores() {
  for (int i = 1; i <= 10; ++i) {
    highScores[i].name = kDefaults[i].name;
    highScores[i].score = kDefaults[i].score;
    highScores[i].level = kDefaults[i].level;
    highScores[i].fighter = 8;
  }
}

void LoadHighScores(const char* path) {
  LogMessage("Load highscores...");
  std::string contents;
  bool ok = ReadDataFile(path, contents);
  if (ok) {
    DataValueReader reader{contents};
    int records = 0;
    while (!DataAtEnd(reader)) {
      // A longer file is read again from row 1: the last group of ten wins.
      HighScoreEntry entry;
      if (!ReadRecord(reader, entry)) {
        ok = false;
        break;
      }
      highScores[records % 10 + 1] = entry;
      ++records;
    }
    if (records == 0 || records % 10 != 0) ok = false;
    SortRows();
  }
  LogMessage(ok ? "Highscores loaded." : "No Highscores found. Using defaults?");
  highScoreFile.saveRefused = SaveOverDataFileAllowed(path, ok, contents) ? 0 : 1;
  RemoveStaleTempFiles(path);  // of saves cut short by a crash
}

bool SaveHighScores(const char* path) {
  // Called every frame of a game-over display: the texts are built once.
  static const std::string kSaving = "Saving highscores...";
  static const std::string kSaved = "Highscores saved.";
  if (FileAsLeft(path)) {
    // Nothing reaches the disk: the trace notes the save, the operator's log
    // is not filled with one pair of lines per frame.
    TraceLogEvent(kSaving);
    TraceLogEvent(kSaved);
    return true;
  }
  LogMessage(kSaving);
  lastSave.valid = false;
  DataFileWriter writer;
  if (highScoreFile.saveRefused) {
    LogMessage(std::string("Could not save highscores: ") + path + " is damaged and left as it was");
    return false;
  }
  bool ok = BeginDataFile(writer, path);
  if (ok) {
    for (int i = 1; i <= 10; ++i) {
      WriteDataText(writer, "\"");
      WriteDataText(writer, highScores[i].name.View());
      WriteDataText(writer, "\",");
      WriteDataNumber(writer, highScores[i].score);
      WriteDataText(writer, ",");
      WriteDataNumber(writer, highScores[i].level);
      WriteDataText(writer, ",");
      WriteDataNumber(writer, highScores[i].fighter);
      WriteDataText(writer, "\r\n");
    }
    ok = FinishDataFile(writer);
  }
  if (!ok) {
    LogMessage(std::string("Could not save highscores: ") + DataFileErrorText(writer));
    return false;
  }
  RememberSave(path);
  LogMessage(kSaved);
  return true;
}

void InsertHighScore(int sideNumber, const char* path) {
  if (sideNumber < 1 || sideNumber > 2) return;
  GameSide& side = game.side[sideNumber];
  int16_t level = 0;
  for (int i = 1; i <= kRosterSize; ++i)
    if (game.beaten[i] != 0) ++level;

  bool qualifies = false;
  if (side.entryName.length > 0)
    for (int r = 1; r <= 10; ++r)
      if (side.finalScore > highScores[r].score) qualifies = true;

  if (qualifies) {
    FixedText<8> name = side.entryName;
    for (int i = 0; i < 3 && name.length > 0 && name.text[name.length - 1] == '?'; ++i)
      name.Assign(name.View().substr(0, static_cast<size_t>(name.length - 1)));
    HighScoreEntry& last = highScores[10];
    SetName(last.name, name.View());
    last.score = side.finalScore;
    last.level = level;
    last.fighter = side.finalFighter;
    for (int r = 9; r >= 1; --r) {
      if (!(highScores[r + 1].score > highScores[r].score)) break;
      HighScoreEntry swap = highScores[r];
      highScores[r] = highScores[r + 1];
      highScores[r + 1] = swap;
    }
    fighter[sideNumber].score = 0;
    side.finalScore = 0;
    side.entryName.Clear();
  }
  SaveHighScores(path);
}
