/*
 * Reads and parses key scripts, lines of a frame or frame range followed by keys joined with +,
 * into ScriptEntry runs, and turns runs back into held keys or into text. ReadScriptFile loads a
 * file within size and line-length limits; ParseInputScript makes one entry per key per line;
 * KeysForFrame and ScriptPlayer give the held-key array for a frame, the player reusing its work
 * while frames move forward; KeyRecorder::Text writes runs in the same syntax. VirtualKeyFromName
 * and VirtualKeyName translate through the same name table, so written names parse again.
 */
#include "platform/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

struct KeyName {
  const char* name;
  int vk;
};

// Names are upper case because lookups upper-case their input first; single letters and digits are
// handled outside the table.
const KeyName kNamedKeys[] = {
    {"LEFT", VK_LEFT_KEY}, {"RIGHT", VK_RIGHT_KEY}, {"UP", VK_UP_KEY},      {"DOWN", VK_DOWN_KEY},
    {"RETURN", VK_RETURN_KEY}, {"SHIFT", VK_SHIFT_KEY}, {"CTRL", VK_CONTROL_KEY}, {"ALT", VK_ALT_KEY},
    {"F4", VK_F4_KEY},     {"F10", VK_F10_KEY},     {"F11", VK_F11_KEY},
    // Keys a player may be given in kvo.conf, and F2 (the service menu).
    {"SPACE", VK_SPACE_KEY}, {"TAB", VK_TAB_KEY}, {"BACKSPACE", VK_BACKSPACE_KEY}, {"F2", VK_F2_KEY},
};

bool ParseFrame(const std::string& text, int& value) {
  // At most 9 digits, so atoi cannot overflow an int; frame 0 is rejected because the value must
  // be at least 1.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::atoi(text.c_str());
  return value >= 1;
}

std::string FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

} // namespace

// Header words of a recording; the parser skips lines starting with them, so a recording reads as
// a script.
bool IsRecordingLineWord(const std::string& word) {
  return word == "version" || word == "seed" || word == "settings" || word == "start-tick" || word == "size" ||
         word == "options" || word == "ms";
}

int VirtualKeyFromName(const char* name, int length) {
  std::string n(name, static_cast<size_t>(length));
  for (auto& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A single letter or digit is its own code: "z" becomes 'Z', 90. Any other single character,
  // such as '+', gives -1.
  if (n.size() == 1) {
    char c = n[0];
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
    return -1;
  }
  for (const KeyName& k : kNamedKeys)
    if (n == k.name) return k.vk;
  return -1;
}

const char* VirtualKeyName(int vk) {
  static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  if (vk >= 'A' && vk <= 'Z') return letters[vk - 'A'];
  if (vk >= '0' && vk <= '9') return digits[vk - '0'];
  for (const KeyName& k : kNamedKeys)
    if (vk == k.vk) return k.name;
  return nullptr;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  const std::string name = "input script '" + path + "'";
  // O_NONBLOCK keeps opening a pipe without a writer from blocking; the regular-file check below
  // then rejects it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = name + " cannot be read: " + std::strerror(errno);
    return false;
  }
  struct stat info;
  // A failed fstat leaves mode 0, which fails S_ISREG and is reported as "not a regular file".
  if (::fstat(fd, &info) != 0) info.st_mode = 0;
  if (!S_ISREG(info.st_mode)) {
    error = name + " is " + FileKind(info.st_mode) + ", not a key script";
    ::close(fd);
    return false;
  }
  if (info.st_size > kScriptFileLimit) {
    error = name + " is " + std::to_string(info.st_size) + " bytes, more than the " +
            std::to_string(kScriptFileLimit) + " a key script may have";
    ::close(fd);
    return false;
  }
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  int line = 1;
  size_t lineLength = 0;
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried rather than treated as an error.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = name + " line " + std::to_string(line) + ": cannot be read: " + std::strerror(errno);
      break;
    }
    if (got == 0) {
      ::close(fd);
      return true;
    }
    // The file may still be growing: the limits hold for what is read.
    if (static_cast<long long>(text.size()) + got > kScriptFileLimit) {
      error = name + " grew past the " + std::to_string(kScriptFileLimit) + " bytes a key script may have";
      break;
    }
    bool tooLong = false;
    // The line number and lineLength carry across reads, so a line split between two 64 KiB chunks
    // is measured whole.
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        ++line;
        lineLength = 0;
      } else if (++lineLength > kScriptLineLimit) {
        tooLong = true;
        break;
      }
    }
    if (tooLong) {
      error = name + " line " + std::to_string(line) + ": longer than the " + std::to_string(kScriptLineLimit) +
              " bytes a line may have";
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  // On any error the partial text is dropped, so a caller never gets half a script.
  text.clear();
  text.shrink_to_fit();
  return false;
}

bool ParseInputScript(const std::string& text, std::vector<ScriptEntry>& entries, std::string& error,
                      const std::string& source) {
  entries.clear();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // '#' starts a comment anywhere in a line; blank and comment-only lines then skip at the next
    // check.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string range, keys, extra;
    if (!(words >> range)) continue;
    if (IsRecordingLineWord(range)) continue;
    auto fail = [&](const std::string& why) {
      error = (source.empty() ? std::string("input script") : "input script '" + source + "'") + " line " +
              std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (!(words >> keys)) return fail("a frame range needs keys");
    // A line has exactly two words: "10 LEFT RIGHT" fails, "10 LEFT+RIGHT" does not.
    if (words >> extra) return fail("unexpected '" + extra + "' (join keys with +)");
    int from = 0, to = 0;
    size_t dash = range.find('-');
    // "5" gives frames 5..5 and "10-20" gives 10..20; "20-10" fails, and so does "-5" because the
    // part before the dash is empty.
    if (dash == std::string::npos) {
      if (!ParseFrame(range, from)) return fail("bad frame '" + range + "'");
      to = from;
    } else if (!ParseFrame(range.substr(0, dash), from) || !ParseFrame(range.substr(dash + 1), to) || to < from) {
      return fail("bad frame range '" + range + "'");
    }
    if (to > kScriptFrameLimit)
      return fail("frame " + std::to_string(to) + " is past the last frame a script may name (" +
                  std::to_string(kScriptFrameLimit) + ")");
    size_t start = 0;
    // The <= reads the piece after the last '+'. An empty piece, as in "LEFT+" or "A++B", gives a
    // name of length 0, which matches nothing and fails as unknown key ''.
    while (start <= keys.size()) {
      size_t plus = keys.find('+', start);
      if (plus == std::string::npos) plus = keys.size();
      int vk = VirtualKeyFromName(keys.data() + start, static_cast<int>(plus - start));
      if (vk < 0) return fail("unknown key '" + keys.substr(start, plus - start) + "'");
      // Each key gets its own entry with the same frame range.
      entries.push_back({from, to, vk});
      start = plus + 1;
    }
  }
  return true;
}

// Stateless: every entry is checked on every call, whatever frames came before.
void KeysForFrame(const std::vector<ScriptEntry>& entries, int frame, std::array<bool, kVirtualKeyCount>& down) {
  down.fill(false);
  for (const ScriptEntry& e : entries)
    if (frame >= e.from && frame <= e.to) down[static_cast<size_t>(e.vk)] = true;
}

void ScriptPlayer::Load(const std::vector<ScriptEntry>& entries) {
  runs_ = entries;
  // The stable sort by start frame lets KeysFor take runs in order with one index.
  std::stable_sort(runs_.begin(), runs_.end(), [](const ScriptEntry& a, const ScriptEntry& b) { return a.from < b.from; });
  active_.clear();
  next_ = 0;
  lastFrame_ = 0;
}

void ScriptPlayer::KeysFor(int frame, std::array<bool, kVirtualKeyCount>& down) {
  // Going back to an earlier frame restarts the scan; moving forward keeps active_.
  if (frame < lastFrame_) {
    active_.clear();
    next_ = 0;
  }
  lastFrame_ = frame;
  while (next_ < runs_.size() && runs_[next_].from <= frame) active_.push_back(runs_[next_++]);
  // Runs that ended before this frame drop out. With runs A 1-3 and B 2-5, frame 2 holds A and B,
  // frame 4 only B.
  std::erase_if(active_, [frame](const ScriptEntry& e) { return e.to < frame; });
  down.fill(false);
  for (const ScriptEntry& e : active_)
    if (frame >= e.from) down[static_cast<size_t>(e.vk)] = true;
}

std::string KeyRecorder::Text() const {
  std::vector<ScriptEntry> all = runs_;
  // An open_ run with a nonzero start is a key still held; it is written as ending at lastFrame_,
  // while open_ itself stays unchanged.
  for (int vk = 0; vk < kVirtualKeyCount; ++vk)
    if (open_[static_cast<size_t>(vk)].from != 0) all.push_back({open_[static_cast<size_t>(vk)].from, lastFrame_, vk});
  // Sorting by start, then end, puts runs with identical ranges next to each other for merging.
  std::stable_sort(all.begin(), all.end(), [](const ScriptEntry& a, const ScriptEntry& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  std::string out = "# keys held, frame by frame\n";
  for (size_t i = 0; i < all.size();) {
    // Keys held over exactly the same frames share a line.
    size_t j = i;
    std::string keys;
    while (j < all.size() && all[j].from == all[i].from && all[j].to == all[i].to) {
      if (!keys.empty()) keys += '+';
      keys += VirtualKeyName(all[j].vk);
      ++j;
    }
    out += std::to_string(all[i].from);
    // A run of one frame writes just its number: A and B both held over 10-20 give "10-20 A+B", A
    // alone on frame 5 gives "5 A".
    if (all[i].to != all[i].from) {
      out += '-';
      out += std::to_string(all[i].to);
    }
    out += ' ';
    out += keys;
    out += '\n';
    i = j;
  }
  return out;
}
