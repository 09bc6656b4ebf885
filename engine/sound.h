#pragma once
// Sound effects and music.
#include <string>

// Start-up of the sound output. False ends the program.
bool InitSound();
void PlaySample(const std::string& fileName);
void PlayMusic(const std::string& fileName, int loop);
void StopMusic();
