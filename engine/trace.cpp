/*
 * Gathers a frame's events as comma-separated JSON text and, when a frame is written, builds one
 * JSON object from the engine, input, sound and game sections plus an events array, and writes it
 * as one line of the trace file. Events are only gathered while a file is open and not during a
 * sync test's re-steps. The first failed write or close keeps its reason, closes the file and
 * clears the events, so later calls write nothing. While the confirmed-frames-only switch is set,
 * lines come only through TraceWriteConfirmedFrame.
 */
#include "engine/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/hooks.h"
#include "engine/json.h"
#include "engine/synctest.h"

namespace {

FILE* traceFile = nullptr;
std::string tracePath;
std::string writeError;  // the first failure, said once
std::string events;     // the frame's events as JSON values, comma separated
JsonOut frameObject;
std::string eventsArray;  // reused frame after frame

void AddEvent(const std::string& json) {
  if (OutputHeld()) return;  // a sync test's re-step: the events were written once
  if (!traceFile) return;
  if (!events.empty()) events += ',';
  events += json;
}

} // namespace

namespace {

// A write that did not reach the file ends the trace: the file is closed and
// the reason kept for the runner to report.
void TraceFailed(int error) {
  if (writeError.empty())
    writeError = "cannot write the trace file '" + tracePath + "': " + std::strerror(error ? error : EIO);
  if (traceFile) std::fclose(traceFile);
  traceFile = nullptr;
  // These events can no longer reach a file.
  events.clear();
}

} // namespace

bool TraceOpen(const std::string& path, std::string& error) {
  // A new trace starts with no failure from an earlier one.
  writeError.clear();
  tracePath = path;
  traceFile = std::fopen(path.c_str(), "wb");
  if (!traceFile) {
    error = "cannot write the trace file '" + path + "': " + std::strerror(errno);
    return false;
  }
  // Room for 64 KiB of events, so appending seldom reallocates.
  events.reserve(1 << 16);
  return true;
}

bool TraceClose() {
  if (traceFile) {
    // Cleared so an older errno is not reported; a flush failure's errno is kept, and the close's
    // errno is taken only when the flush succeeded.
    errno = 0;
    bool ok = std::fflush(traceFile) == 0 && !std::ferror(traceFile);
    int error = errno;
    if (std::fclose(traceFile) != 0 && ok) {
      ok = false;
      error = errno;
    }
    traceFile = nullptr;
    if (!ok) TraceFailed(error);
  }
  events.clear();
  // True also when no file was ever open.
  return writeError.empty();
}

const std::string& TraceWriteError() { return writeError; }

bool TraceActive() { return traceFile != nullptr; }

const std::string& TraceEventsText() { return events; }

void TraceEvent(std::string_view json) { AddEvent(std::string(json)); }

void TraceLogEvent(std::string_view text) {
  if (!traceFile) return;
  std::string e = "{\"log\":";
  JsonOut::AppendEscaped(e, text);
  AddEvent(e + "}");
}

void TraceMessageBoxEvent(std::string_view text, std::string_view caption) {
  if (!traceFile) return;
  std::string e = "{\"messageBox\":";
  JsonOut::AppendEscaped(e, text);
  e += ",\"caption\":";
  JsonOut::AppendEscaped(e, caption);
  AddEvent(e + "}");
}

void TraceSoundEvent(std::string_view name) {
  if (!traceFile) return;
  std::string e = "{\"sound\":";
  JsonOut::AppendEscaped(e, name);
  AddEvent(e + "}");
}

void TraceMusicEvent(std::string_view name, int loop) {
  if (!traceFile) return;
  std::string e = "{\"music\":";
  JsonOut::AppendEscaped(e, name);
  e += ",\"loop\":";
  e += loop ? "1" : "0";
  AddEvent(e + "}");
}

// No check of its own: AddEvent drops it when no file is open.
void TraceStopMusicEvent() { AddEvent("{\"stopMusic\":1}"); }

// The frame object and events array are reused, so the returned text is only valid until the next
// call. The events are copied in but not cleared, which lets the sync test dump states without
// losing them.
const std::string& TraceBuildFrame(int frame, uint32_t tick) {
  frameObject.Begin();
  frameObject.Field("frame", static_cast<int64_t>(frame));
  frameObject.Field("tick", tick);
  TraceEngineSection(frameObject);
  TraceInputSection(frameObject);
  TraceSoundSection(frameObject);
  if (gameHooks.trace) gameHooks.trace(frameObject);
  eventsArray.assign(1, '[');
  eventsArray += events;
  eventsArray += ']';
  frameObject.Raw("events", eventsArray);
  frameObject.End();
  return frameObject.Text();
}

namespace {

bool confirmedFramesOnly = false;

// Writes the frame's line to the trace file and empties the events it carried.
void WriteLine(int frame, uint32_t tick) {
  if (!traceFile) return;
  const std::string& line = TraceBuildFrame(frame, tick);
  // Reset so TraceFailed gets the write's own errno, or EIO when none was set.
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), traceFile) != line.size() || std::fputc('\n', traceFile) == EOF ||
      std::ferror(traceFile)) {
    TraceFailed(errno);
    return;
  }
  // Cleared only after the whole line reached the file; on failure TraceFailed clears them.
  events.clear();
}

} // namespace

void TraceConfirmedFramesOnly(bool on) { confirmedFramesOnly = on; }

void TraceDiscardEvents() { events.clear(); }

void TraceWriteConfirmedFrame(int frame, uint32_t tick) { WriteLine(frame, tick); }

void TraceWriteFrame(int frame, uint32_t tick) {
  if (!confirmedFramesOnly) WriteLine(frame, tick);
}
