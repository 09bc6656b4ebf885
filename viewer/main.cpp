// duelrec: shows the fight statistics the game writes to "duelrec.data" as
// four bar-chart pages. Reads the file only; never writes it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "viewer/form.h"
#include "viewer/pages.h"
#include "viewer/stats_file.h"

namespace {

const char* kCaption = "FYR Duelrec";

// The usage text goes to standard output for --help, and to standard error after an argument
// error.
const char* kUsage =
    "usage: duelrec [--file PATH] [--png PATH [--page N]] [--text] [--font PATH] [--help]\n"
    "\n"
    "Shows the fight statistics of \"duelrec.data\" in a window with four pages:\n"
    "damage per second, total damage, hits, total time (buttons or keys 1-4;\n"
    "Esc or closing the window quits).\n"
    "\n"
    "  --file PATH   statistics file to read (default: duelrec.data here)\n"
    "  --png PATH    draw a page into a PNG file instead of opening a window\n"
    "                (needs no display)\n"
    "  --page N      page for --png: 1 damage per second, 2 total damage,\n"
    "                3 hits, 4 total time (default 1); 0 the load messages\n"
    "  --text        print every fighter's figures as a table on standard output\n"
    "                (load messages go to standard error)\n"
    "  --font PATH   fixed-pitch TrueType font for the text\n"
    "  --help        this text\n";

struct Options {
  std::string file = "duelrec.data";
  std::string png;
  std::string font;  // empty: the default font
  int page = 1;
  bool text = false;
  bool help = false;
};

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
  bool pageGiven = false;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    // value takes the next argument and moves a past it. Repeated options keep the last value.
    auto value = [&](std::string& out) {
      if (a + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++a];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--text") {
      options.text = true;
    } else if (arg == "--file") {
      if (!value(options.file)) return false;
    } else if (arg == "--png") {
      if (!value(options.png)) return false;
    } else if (arg == "--font") {
      if (!value(options.font)) return false;
    } else if (arg == "--page") {
      std::string n;
      if (!value(n)) return false;
      // Only a single digit 0 to 4 is accepted, so "01" and "5" are both rejected.
      if (n.size() != 1 || n[0] < '0' || n[0] > '4') {
        error = "--page wants 1, 2, 3 or 4 (or 0 for the load messages), not '" + n + "'";
        return false;
      }
      options.page = n[0] - '0';
      pageGiven = true;
    } else {
      error = "unknown argument '" + arg + "'";
      return false;
    }
  }
  // --page without --png is refused, and so is --text together with --png. So --text with --page
  // is also an error.
  if (pageGiven && options.png.empty()) {
    error = "--page goes with --png";
    return false;
  }
  if (options.text && !options.png.empty()) {
    error = "use either --text or --png";
    return false;
  }
  return true;
}

DuelStats stats;  // the five tables, all 0 until loaded
Form bra;         // the window's client area

// False when the file could not be read (the program then ends with status 1
// once its page or window is done).
bool Form_Activate(const std::string& path) {
  // The tables are cleared before loading, so a file that fails to load shows zeros. The page goes
  // back to 0, where the load messages are drawn.
  ClearDuelStats(stats);
  DuelStatsLoad load = LoadDuelStats(path, stats);
  bra.messages = load.messages;
  bra.page = 0;
  if (!load.ok) std::fprintf(stderr, "duelrec: %s\n", load.problem.c_str());
  return load.ok;
}

void CommandClick(int button) {
  // A click shows that page and moves the focus rectangle to the button.
  bra.page = button;
  bra.focusButton = button;
}

int RunText(const Options& options) {
  ClearDuelStats(stats);
  DuelStatsLoad load = LoadDuelStats(options.file, stats);
  // The messages and the problem go to standard error. The table is still printed even when
  // loading failed.
  for (const std::string& line : load.messages) std::fprintf(stderr, "%s\n", line.c_str());
  if (!load.ok) std::fprintf(stderr, "(%s)\n", load.problem.c_str());
  std::fputs(StatsTable(stats).c_str(), stdout);
  bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  // The exit status is 1 if the table could not be fully written or the file did not load, and 0
  // otherwise.
  return written && load.ok ? 0 : 1;
}

int RunPng(const Options& options) {
  std::string error;
  if (!OpenForm(bra, options.font, kDefaultButtonFont, error)) {
    std::fprintf(stderr, "duelrec: %s\n", error.c_str());
    CloseForm(bra);
    return 1;
  }
  bool loaded = Form_Activate(options.file);
  // With --page 0 the page stays at 0 from Form_Activate, so the load messages are drawn.
  if (options.page != 0) CommandClick(options.page);
  RenderForm(bra, stats);
  bool written = WriteFormPng(bra, options.png, error);
  CloseForm(bra);
  if (!written) {
    std::fprintf(stderr, "duelrec: %s\n", error.c_str());
    return 1;
  }
  // A failed write takes precedence and returns 1. Otherwise the status follows the load result.
  return loaded ? 0 : 1;
}

// Copies the drawing to the window.
void Present(SDL_Window* window) {
  // The window surface is fetched anew each time, because SDL may replace it when the window is
  // resized.
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return;
  // The drawing is copied unscaled to the window's top left corner.
  SDL_BlitSurface(bra.surface, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(window);
}

int RunWindow(const Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "duelrec: cannot open a window (%s); --text and --png work without a display\n",
                 SDL_GetError());
    return 1;
  }
  std::string error;
  if (!OpenForm(bra, options.font, kDefaultButtonFont, error)) {
    std::fprintf(stderr, "duelrec: %s\n", error.c_str());
    CloseForm(bra);
    SDL_Quit();
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFormWidth,
                                        kFormHeight, SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "duelrec: cannot open a window (%s)\n", SDL_GetError());
    CloseForm(bra);
    SDL_Quit();
    return 1;
  }
  // The statistics are loaded once, when the window first shows.
  bool loaded = Form_Activate(options.file);
  RenderForm(bra, stats);
  Present(window);

  bool running = true;
  int downButton = 0;  // button the mouse went down on
  SDL_Event event;
  // SDL_WaitEvent blocks until an event arrives, and the loop also ends if it returns 0.
  while (running && SDL_WaitEvent(&event)) {
    bool redraw = false;
    switch (event.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        // Expose and size-change events re-present the existing drawing without rendering it
        // again.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          Present(window);
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
          running = false;
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE) {
          running = false;
        } else if (key >= SDLK_1 && key <= SDLK_4) {
          // SDL's keycodes for the digits are consecutive, so SDLK_1 to SDLK_4 minus SDLK_0 gives
          // buttons 1 to 4.
          CommandClick(key - SDLK_0);
          redraw = true;
        } else if (key == SDLK_KP_1 || key == SDLK_KP_2 || key == SDLK_KP_3 || key == SDLK_KP_4) {
          CommandClick(key == SDLK_KP_1 ? 1 : key == SDLK_KP_2 ? 2 : key == SDLK_KP_3 ? 3 : 4);
          redraw = true;
        } else if (key == SDLK_TAB) {
          bool back = (event.key.keysym.mod & KMOD_SHIFT) != 0;
          // Forward, focus goes 1, 2, 3, 4, then back to 1 ((4+0)%4+1 is 1). With Shift it goes
          // back, so 1 becomes 4 ((1+2)%4+1).
          bra.focusButton = (bra.focusButton + (back ? 2 : 0)) % 4 + 1;
          redraw = true;
        } else if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
          CommandClick(bra.focusButton);
          redraw = true;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          // Pressing on a button presses and focuses it. Pressing elsewhere leaves downButton at
          // 0, so motion and release are then ignored.
          downButton = ButtonAt(event.button.x, event.button.y);
          if (downButton) {
            bra.pressedButton = downButton;
            bra.focusButton = downButton;
            redraw = true;
          }
        }
        break;
      case SDL_MOUSEMOTION:
        if (downButton) {
          // Held down: the button looks pressed only while the mouse is over it.
          int over = ButtonAt(event.motion.x, event.motion.y) == downButton ? downButton : 0;
          if (over != bra.pressedButton) {
            bra.pressedButton = over;
            redraw = true;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && downButton) {
          // A click counts only if the button is released over the same button it went down on.
          // Releasing anywhere else cancels it.
          if (ButtonAt(event.button.x, event.button.y) == downButton) CommandClick(downButton);
          downButton = 0;
          bra.pressedButton = 0;
          redraw = true;
        }
        break;
      default:
        break;
    }
    if (redraw) {
      RenderForm(bra, stats);
      Present(window);
    }
  }
  SDL_DestroyWindow(window);
  CloseForm(bra);
  SDL_Quit();
  // The exit status depends only on whether the statistics file loaded.
  return loaded ? 0 : 1;
}

}  // namespace

int Main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseArguments(argc, argv, options, error)) {
    // A bad argument gives status 2, with the error and the usage text on standard error.
    std::fprintf(stderr, "duelrec: %s\n\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // --help comes first, then --text, then --png, and the window opens only when none of them was
  // given.
  if (options.text) return RunText(options);
  if (!options.png.empty()) return RunPng(options);
  return RunWindow(options);
}

int main(int argc, char** argv) {
  // Whatever the library throws ends the program with a message, not an abort.
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "duelrec: stopped by an unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "duelrec: stopped by an unexpected error\n");
  }
  return 1;
}
