// Drawing a frame allocates nothing: every primitive works on the surface,
// the fixed pose table and the palette.
#include <cstdlib>
#include <new>

#include "draw_fixture.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "test_paths.h"

namespace {
long allocations = 0;
bool counting = false;
} // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every other form of plain new and delete goes through the same pair, so
// memory from one form is never freed by another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

void Frame() {
  ClearCanvas();
  DrawScreenBox(7);
  DrawLine(0, 400, 640, 400, 2, 0);
  DrawLine(10, 10, 100, 50, 4, 1);
  DrawLine(10, 10, 100, 50, 4, 2);
  DrawCircle(300, 200, 30, 13);
  engine.zoomX = engine.zoomY = 1.2;
  DrawPinman(1, 250, 400, 1, 1, 15);
  drawing.pinmanAngle = 20;
  DrawPinmanRecoloured(1, 390, 400, 0, 1, 1, 1);
  DrawPinmanSolid(1, 320, 400, 0, 1, 12);
  DrawSprite(300, 300, 0, 0, 4, 4, 1);
  engine.zoomX = engine.zoomY = 1;
  DrawText(2, 2, "Round 1 fight!#99", 14, 12, 0.06, 64, 32);
  DebugPrint(1, 1, "debug 123", 10);
}

TEST_F(DrawTest, DrawingAFrameAllocatesNothing) {
  OneLinePose(1, 0, 0, 10, -80, 12);
  Line(1, 2, 2, 1, 9);
  for (int p = 500; p <= 538; ++p) OneLinePose(p, 0, 0, 50, 100, 15);
  spriteSheet[1].width = spriteSheet[1].maskWidth = 4;
  spriteSheet[1].height = spriteSheet[1].maskHeight = 4;
  spriteSheet[1].pixels.assign(16, 0xFF0000);
  spriteSheet[1].mask.assign(16, 0);
  for (int smooth : {1, 0}) {
    kvo.smoothLines = static_cast<int16_t>(smooth);
    Frame(); // the first frame may set up the debug font
    allocations = 0;
    counting = true;
    Frame();
    Frame();
    counting = false;
    EXPECT_EQ(allocations, 0) << "smooth " << smooth;
  }
  EXPECT_GT(Lit().count, 500);
  spriteSheet[1] = SpriteSheet{};
}

} // namespace

// ---- A whole fight frame ----------------------------------------------------

#include <filesystem>

#include "engine/sound.h"
#include "fight/hits.h"
#include "tests/fight_fixture.h"

namespace {

// Both players attacking, blood flying and a knife in the air, on the stages
// with the most scenery: every frame of the fight, update and drawing,
// allocates nothing (as in play, with no trace file).
TEST_F(FightTest, AFightFrameAllocatesNothing) {
  std::string script;
  for (int f = 1; f < 400; f += 30) {
    script += std::to_string(f) + "-" + std::to_string(f + 8) + " RIGHT+J\n";
    script += std::to_string(f + 10) + " Z+V\n";
    script += std::to_string(f + 20) + " D+F\n";
  }
  // From the game directory, so the sounds load as they do in play.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KVO_GAME_DIR);
  Open(script);
  PreloadSamples();
  std::string error;
  ASSERT_TRUE(LoadPaletteFile(std::string(KVO_GAME_DIR) + "/pal.data", error)) << error;
  ASSERT_TRUE(LoadSpriteSheets(error, std::string(KVO_GAME_DIR) + "/data/sprites/")) << error;
  StartFight(9, 9, false, 12);
  TraceClose();
  fyr.drawWhammys = 1;
  Frames(40);
  const int16_t stages[] = {12, 11, 1, 6, 8};
  for (int round = 0; round < 5; ++round) {
    game.stageNumber = stages[round];
    fight.currentPlayer = 1;
    fight.opponent = 2;
    SpawnBlood(120, fighter[2].x, 300);
    SpawnProjectile(fighter[1].pose, 1, 0.3, 1);
    Frames(5);
    allocations = 0;
    counting = true;
    Frames(40);
    counting = false;
    EXPECT_EQ(allocations, 0) << "round " << round;
  }
  int live = 0;
  for (const BloodDrop& d : fight.blood) live += d.dropFrame != 0;
  EXPECT_GT(live, 0);
  spriteSheet[1] = SpriteSheet{};
  spriteSheet[2] = SpriteSheet{};
  std::filesystem::current_path(previous);
}

} // namespace

// ---- A training frame ---------------------------------------------------------

#include "training/training.h"

namespace {

// The training mode's frame allocates nothing either: its dummy, meter,
// input display, menu and move list page (once the page has been made for
// the fighter shown).
TEST_F(FightTest, ATrainingFrameWithItsMenuAndPagesAllocatesNothing) {
  // Twice the same session: jabs, then the menu, down to MOVE LIST, its
  // page, back, and out; the second one is counted.
  std::string script;
  for (int pass = 0; pass < 2; ++pass) {
    const int o = pass * 150;
    script += std::to_string(o + 1) + "-" + std::to_string(o + 30) + " RIGHT\n";
    script += std::to_string(o + 35) + "-" + std::to_string(o + 36) + " Z\n";
    script += std::to_string(o + 60) + "-" + std::to_string(o + 61) + " P\n";
    for (int i = 0; i < 12; ++i) script += std::to_string(o + 64 + 3 * i) + " DOWN\n";
    script += std::to_string(o + 110) + " Z\n" + std::to_string(o + 120) + " X\n";
    script += std::to_string(o + 130) + "-" + std::to_string(o + 131) + " P\n";
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KVO_GAME_DIR);
  Open(script);
  PreloadSamples();
  std::string error;
  ASSERT_TRUE(LoadPaletteFile(std::string(KVO_GAME_DIR) + "/pal.data", error)) << error;
  StartTraining(1, 9, 9, 9);
  screenHandlers.updateFight = UpdateTraining;
  screenHandlers.drawFight = DrawTraining;
  TraceClose();
  Frames(150);
  allocations = 0;
  counting = true;
  Frames(115);
  const bool pageShown = training.menuOpen == 1 && training.moveListPage == 1;
  Frames(35);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(pageShown);
  EXPECT_EQ(training.active, 1);
  EXPECT_EQ(training.menuOpen, 0);
  EXPECT_GT(frameMeter.exchanges, 0);
  StopTraining();
  ResetTraining();
  std::filesystem::current_path(previous);
}

} // namespace
