// The viewer's window contents ("bra"): a software surface of the client
// area with the four buttons, the load messages and the pages, drawn with the
// window's fixed-pitch font. Used both for the window and for PNG output.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "viewer/pages.h"

constexpr int kFormWidth = 763;
constexpr int kFormHeight = 582;
constexpr int kButtonWidth = 161;
constexpr int kButtonHeight = 25;

struct ButtonPlace {
  int left, top;
};
// Command1 .. Command4 (index 0 unused), in the order of the pages.
constexpr ButtonPlace kButtonPlaces[5] = {{0, 0}, {240, 8}, {408, 8}, {408, 40}, {240, 40}};

// The bold cut of the fixed-pitch font comes closest to the heavy strokes of
// the classic fixed system font; the regular cut stands in when it is missing.
constexpr const char* kDefaultTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* kFallbackTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kDefaultButtonFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Form {
  SDL_Surface* surface = nullptr;   // the client area, 32-bit XRGB
  TTF_Font* font = nullptr;         // text font (fixed pitch)
  TTF_Font* buttonFont = nullptr;   // button captions
  int currentX = 0, currentY = 0;   // text position
  int foreColour = 15;
  int page = 0;                     // 0: the load messages, else the Page shown
  int pressedButton = 0;            // button held down under the mouse
  int focusButton = 1;              // button with the focus rectangle
  std::vector<std::string> messages;
};

// Creates the surface and opens the fonts (an empty text font path means the
// default one); `error` says what is missing.
bool OpenForm(Form& form, const std::string& textFontPath, const std::string& buttonFontPath, std::string& error);
void CloseForm(Form& form);

// Draws the whole client area from the statistics and the form's state.
void RenderForm(Form& form, const DuelStats& stats);

// The button (1..4) under a client-area point, 0 for none.
int ButtonAt(int x, int y);

// Writes the surface as a PNG file.
bool WriteFormPng(const Form& form, const std::string& path, std::string& error);
