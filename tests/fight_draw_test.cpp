// Drawing the fight on surfaces of any size: blood lands where it was spilt.
#include <gtest/gtest.h>

#include "engine/sprites.h"
#include "fight/fight_draw.h"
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

} // namespace
