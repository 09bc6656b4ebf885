// Drawing the fight on surfaces of any size: blood lands where it was spilt.
#include <gtest/gtest.h>

#include "engine/sprites.h"
#include "game/fight_draw.h"
#include "fight/fighter.h"
#include "tests/draw_fixture.h"

namespace {

// One drop of blood, spilt at canvas (320, 240) of the view, on surfaces
// of several sizes: its cell is centred on the same spot of the picture.
TEST_F(DrawTest, BloodLandsWhereItWasSpiltAtEverySurfaceSize) {
  struct Case {
    int width, height;
  } cases[] = {{640, 480}, {1280, 960}, {1920, 1440}, {800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Open(c.width, c.height);
    SpriteSheet& s = spriteSheet[1];
    s.width = s.maskWidth = 64;
    s.height = s.maskHeight = 64;
    s.pixels.assign(64 * 64, 0xC00000);
    s.mask.assign(64 * 64, 0);
    for (BloodDrop& d : fight.blood) d = BloodDrop{};
    fight.viewOffsetX = 100;
    fight.viewOffsetY = 20;
    BloodDrop& d = fight.blood[0];
    d.dropX = 420;
    d.dropY = 260;
    d.dropFlip = 1;
    d.dropFrame = 1;
    d.dropLife = 1000;
    d.dropFrameTimer = 1000;
    engine.frameDelta = 0;
    DrawBlood();
    const LitBox b = Lit();
    ASSERT_FALSE(b.Empty());
    EXPECT_NEAR((b.left + b.right) / 2.0, c.width / 2.0, 2);
    EXPECT_NEAR((b.top + b.bottom) / 2.0, c.height / 2.0, 2);
  }
  spriteSheet[1] = SpriteSheet{};
}

// The same drop drawn at several surface sizes and stretches: its cell
// covers the canvas area it covers at 640 x 480, so the blood keeps its size
// against the fighters (a sheet copied at its pixel size would leave specks
// in a big window).
TEST_F(DrawTest, BloodGrowsWithTheCanvas) {
  struct Case {
    int width, height;
    double aspectWidth, aspectHeight;
  } cases[] = {{640, 480, 1, 1}, {1280, 960, 1, 1}, {1920, 1440, 1, 1}, {800, 600, 1, 1}, {640, 480, 1.5, 1},
               {1920, 1080, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " aspect " << c.aspectWidth);
    Open(c.width, c.height);
    SpriteSheet& s = spriteSheet[1];
    s.width = s.maskWidth = 64;
    s.height = s.maskHeight = 64;
    s.pixels.assign(64 * 64, 0xC00000);
    s.mask.assign(64 * 64, 0);
    for (BloodDrop& d : fight.blood) d = BloodDrop{};
    fight.viewOffsetX = 0;
    fight.viewOffsetY = 0;
    BloodDrop& d = fight.blood[0];
    d.dropX = 300;
    d.dropY = 200;
    d.dropFlip = 1;
    d.dropFrame = 1;  // a 16 x 16 cell
    d.dropLife = 1000;
    d.dropFrameTimer = 1000;
    engine.frameDelta = 0;
    engine.zoomX = c.aspectWidth;
    engine.zoomY = c.aspectHeight;
    DrawBlood();
    engine.zoomX = engine.zoomY = 1;
    const LitBox b = Lit();
    ASSERT_FALSE(b.Empty());
    const double kx = c.width / 640.0 * c.aspectWidth, ky = c.height / 480.0 * c.aspectHeight;
    EXPECT_NEAR(b.right - b.left + 1, 16 * kx, 1);
    EXPECT_NEAR(b.bottom - b.top + 1, 16 * ky, 1);
    EXPECT_EQ(b.count, (b.right - b.left + 1) * (b.bottom - b.top + 1)) << "holes in the stretched cell";
  }
  spriteSheet[1] = SpriteSheet{};
}

} // namespace
