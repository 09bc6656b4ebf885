// Drawing a frame allocates nothing: every primitive works on the surface,
// the fixed pose table and the palette.
#include <cstdlib>
#include <new>

#include "draw_fixture.h"
#include "engine/sprites.h"
#include "engine/text.h"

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
