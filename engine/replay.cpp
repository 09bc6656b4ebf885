/*
 * Writes and reads frame-length recordings. FrameLengthRecorder gathers each frame's measured
 * length in runs, and ReplayHeaderText writes the header lines. ParseReplay turns a recording back
 * into a header plus the absolute tick of every frame. ReplayRefusal then compares the header's
 * build and settings hash with this build's; SettingsHash is an FNV-1a hash over the two
 * configuration files.
 */
#include "engine/replay.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/input_script.h"

#ifndef KVO_BUILD_VERSION
#define KVO_BUILD_VERSION "unknown"
#endif

namespace {

constexpr size_t kMaxFrames = 100000000;  // about 18 days at 60 frames a second

bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
  // At most 19 digits, so the value always fits in uint64 before strtoull; the digit test refuses
  // signs and spaces.
  if (text.empty() || text.size() > 19) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return value <= limit;
}

// One FNV-1a pass with the 64-bit prime; the caller supplies the starting value.
uint64_t Fnv1a(uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001B3ULL;
  }
  return h;
}

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file hashes as no bytes.
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void FrameLengthRecorder::Add(int frame, uint32_t ms) {
  // The last run is extended only when this is the next frame and the length matches. Frames 1, 2
  // and 3 at 16 ms form one run, which Text prints as "ms 1-3 16".
  if (!runs_.empty() && runs_.back().ms == ms && runs_.back().to == frame - 1) {
    runs_.back().to = frame;
    return;
  }
  runs_.push_back({frame, frame, ms});
}

std::string FrameLengthRecorder::Text() const {
  std::string out;
  for (const Run& r : runs_) {
    out += "ms " + std::to_string(r.from);
    if (r.to != r.from) out += "-" + std::to_string(r.to);
    out += " " + std::to_string(r.ms) + "\n";
  }
  return out;
}

std::string BuildVersion() { return KVO_BUILD_VERSION; }

std::string SettingsHash() {
  uint64_t h = 0xCBF29CE484222325ULL;
  h = Fnv1a(h, FileText("kvo.conf"));
  // A zero byte between the two files stops bytes moved from one file to the other from giving the
  // same hash.
  h = Fnv1a(h, std::string(1, '\0'));
  h = Fnv1a(h, FileText("fyr.conf"));
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string ReplayHeaderText(const ReplayHeader& h) {
  std::string out = "# kvo_system recording: --replay plays it back; its keys also serve --input\n";
  out += "version " + h.version + "\n";
  out += "seed " + std::to_string(h.seed) + "\n";
  out += "settings " + h.settings + "\n";
  out += "start-tick " + std::to_string(h.startTick) + "\n";
  // The size line is written only for a positive width.
  if (h.width > 0) out += "size " + std::to_string(h.width) + "x" + std::to_string(h.height) + "\n";
  if (!h.options.empty()) {
    out += "options";
    for (const std::string& o : h.options) out += " " + o;
    out += "\n";
  }
  return out;
}

bool ParseReplay(const std::string& text, ReplayHeader& header, std::vector<uint32_t>& ticks, std::string& error) {
  header = ReplayHeader{};
  ticks.clear();
  std::vector<uint32_t> lengths;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    size_t hash = line.find('#');
    // Everything from '#' on is dropped. Lines whose first word IsRecordingLineWord rejects are
    // skipped.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word, a, b, extra;
    if (!(words >> word) || !IsRecordingLineWord(word)) continue;
    auto fail = [&](const std::string& why) {
      error = "recording line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    uint64_t n = 0;
    // options takes every remaining word, so it never reaches the check for extra words.
    if (word == "options") {
      while (words >> a) header.options.push_back(a);
      continue;
    }
    if (!(words >> a)) return fail("'" + word + "' needs a value");
    if (word == "version") {
      header.version = a;
    } else if (word == "seed") {
      if (!ParseNumber(a, UINT64_MAX, n)) return fail("bad seed '" + a + "'");
      header.hasSeed = true;
      header.seed = n;
    } else if (word == "settings") {
      header.settings = a;
    } else if (word == "start-tick") {
      if (!ParseNumber(a, UINT32_MAX, n)) return fail("bad start tick '" + a + "'");
      header.startTick = static_cast<uint32_t>(n);
    } else if (word == "size") {
      size_t x = a.find('x');
      uint64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(a.substr(0, x), 8192, w) || !ParseNumber(a.substr(x + 1), 8192, h) ||
          w < 64 || h < 64)
        return fail("bad size '" + a + "'");
      header.width = static_cast<int>(w);
      header.height = static_cast<int>(h);
    } else {  // ms FROM[-TO] MS
      if (!(words >> b)) return fail("'ms' needs frames and a length");
      uint64_t from = 0, to = 0, ms = 0;
      size_t dash = a.find('-');
      // For a single frame, to is set to from inside the expression.
      bool ok = dash == std::string::npos ? ParseNumber(a, kMaxFrames, from) && (to = from, true)
                                          : ParseNumber(a.substr(0, dash), kMaxFrames, from) &&
                                                ParseNumber(a.substr(dash + 1), kMaxFrames, to);
      if (!ok || from < 1 || to < from) return fail("bad frame range '" + a + "'");
      if (!ParseNumber(b, 100000, ms)) return fail("bad frame length '" + b + "'");
      // Runs must cover frames 1, 2, 3 ... with no gap or overlap, so lengths[k] is the length of
      // frame k + 1.
      if (from != lengths.size() + 1) return fail("frame lengths must follow each other from frame 1");
      lengths.insert(lengths.end(), to - from + 1, static_cast<uint32_t>(ms));
    }
    if (words >> extra) return fail("unexpected '" + extra + "'");
  }
  if (lengths.empty()) {
    error = "the recording has no frame lengths ('ms' lines): a key script plays with --input";
    return false;
  }
  if (!header.hasSeed) {
    error = "the recording has no seed";
    return false;
  }
  ticks.reserve(lengths.size());
  // Ticks add up from start-tick: start-tick 1000 with "ms 1-2 16" and "ms 3 17" gives 1016, 1032,
  // 1049, in wrapping uint32 arithmetic.
  uint32_t tick = header.startTick;
  for (uint32_t ms : lengths) {
    tick += ms;
    ticks.push_back(tick);
  }
  return true;
}

std::string ReplayRefusal(const ReplayHeader& header) {
  // An empty result means the recording may be played; otherwise the text says why not.
  if (header.version != BuildVersion())
    return "it was recorded by build " + (header.version.empty() ? std::string("(none named)") : header.version) +
           ", this is build " + BuildVersion();
  if (header.settings != SettingsHash())
    return "it was recorded with other settings (kvo.conf or fyr.conf differ from the recording's)";
  return "";
}
