#pragma once
// The per-frame trace: one JSON object per frame with every global value of
// the game and the events of the frame (log texts, message boxes, sounds,
// music). Headless tests and tools read it; window runs can write it too.
#include <cstdint>
#include <string>
#include <string_view>

class JsonOut;

bool TraceOpen(const std::string& path, std::string& error);
// Flushes and closes the file. False when a write or the close failed (the
// reason is then kept for TraceWriteError).
bool TraceClose();
bool TraceActive();
// The first failed write of the trace ("" while every write has reached the
// file). After a failure the trace stops writing.
const std::string& TraceWriteError();

// Events of the current frame (start-up events go with frame 1).
void TraceEvent(std::string_view json);
void TraceLogEvent(std::string_view text);
void TraceMessageBoxEvent(std::string_view text, std::string_view caption);
void TraceSoundEvent(std::string_view name);
void TraceMusicEvent(std::string_view name, int loop);
void TraceStopMusicEvent();

// Writes the frame's line and clears the events.
void TraceWriteFrame(int frame, uint32_t tick);
// Linked play writes a line for each game frame once both cabinets' controls
// for it are known (its confirmed frames), not one per drawn frame: while
// set, TraceWriteFrame writes nothing and TraceWriteConfirmedFrame does.
void TraceConfirmedFramesOnly(bool on);
void TraceWriteConfirmedFrame(int frame, uint32_t tick);
// Forgets the events recorded since the last line.
void TraceDiscardEvents();

// The events recorded since the last frame line, as JSON values separated by
// commas (tests use it).
const std::string& TraceEventsText();

// Builds the frame object without writing it (tests use it).
const std::string& TraceBuildFrame(int frame, uint32_t tick);

// Sections of the frame object, each written by the module that owns the
// values, in this order.
void TraceEngineSection(JsonOut& out);   // frame timing, screen, engine settings
void TraceInputSection(JsonOut& out);    // player1 / player2 input words
void TraceSoundSection(JsonOut& out);    // music state
// (the game's values follow through its trace hook)
