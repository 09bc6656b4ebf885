#include "engine/sound.h"

#include "engine/json.h"
#include "engine/trace.h"

bool InitSound() { return true; }
void PlaySample(const std::string& fileName) { TraceSoundEvent(fileName); }
void PlayMusic(const std::string& fileName, int loop) { TraceMusicEvent(fileName, loop); }
void StopMusic() { TraceStopMusicEvent(); }

void TraceSoundSection(JsonOut&) {}
