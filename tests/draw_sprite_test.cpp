// Bitmap pictures, the sprite sheets and drawing masked cells.
#include <fstream>
#include <vector>

#include "draw_fixture.h"
#include "engine/bmp.h"
#include "engine/sprites.h"

namespace {

void Put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BMP of 24 or 32 bits (32 with colour masks in a 108-byte header),
// bottom-up unless topDown.
std::string MakeBmp(int w, int h, const std::vector<uint32_t>& px, int bits, bool topDown) {
  const bool masks = bits == 32;
  const uint32_t header = masks ? 108 : 40;
  const uint32_t stride = ((static_cast<uint32_t>(bits * w) + 31) / 32) * 4;
  std::string b = "BM";
  Put32(b, 14 + header + stride * static_cast<uint32_t>(h));
  Put32(b, 0);
  Put32(b, 14 + header);
  Put32(b, header);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(topDown ? -h : h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, masks ? 3 : 0);
  Put32(b, stride * static_cast<uint32_t>(h));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  if (masks) {
    // Pixels stored as 0xBBGGRRAA in this test to prove the masks are used.
    Put32(b, 0x0000FF00);
    Put32(b, 0x00FF0000);
    Put32(b, 0xFF000000);
    Put32(b, 0x000000FF);
    b.append(header - 56, '\0');
  }
  for (int row = 0; row < h; ++row) {
    int y = topDown ? row : h - 1 - row;
    std::string line;
    for (int x = 0; x < w; ++x) {
      uint32_t p = px[static_cast<size_t>(y * w + x)];
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      if (bits == 24) {
        line += static_cast<char>(bl);
        line += static_cast<char>(g);
        line += static_cast<char>(r);
      } else {
        Put32(line, (bl << 24) | (g << 16) | (r << 8) | 0xFF);
      }
    }
    line.resize(stride, '\0');
    b += line;
  }
  return b;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

const std::vector<uint32_t> kPicture = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};

TEST(BmpTest, ReadsTwentyFourAndThirtyTwoBitPictures) {
  for (int bits : {24, 32}) {
    for (bool topDown : {false, true}) {
      BmpImage image;
      std::string problem;
      ASSERT_TRUE(DecodeBmp(MakeBmp(3, 2, kPicture, bits, topDown), image, problem)) << problem;
      EXPECT_EQ(image.width, 3);
      EXPECT_EQ(image.height, 2);
      EXPECT_EQ(image.pixels, kPicture) << bits << " bits, top-down " << topDown;
    }
  }
}

// A paletted BMP: 1 or 8 bits per pixel, a two-colour table (white, red).
std::string MakePalettedBmp(int bits, int w, int h, const std::vector<int>& index) {
  const uint32_t stride = ((static_cast<uint32_t>(bits * w) + 31) / 32) * 4;
  std::string b = "BM";
  Put32(b, 14 + 40 + 8 + stride * static_cast<uint32_t>(h));
  Put32(b, 0);
  Put32(b, 14 + 40 + 8);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  for (int i = 0; i < 3; ++i) Put32(b, 0);
  Put32(b, 0);
  Put32(b, 2); // colours used
  Put32(b, 0);
  Put32(b, 0x00FFFFFF);
  Put32(b, 0x00FF0000);
  for (int row = h - 1; row >= 0; --row) {
    std::string line(stride, '\0');
    for (int x = 0; x < w; ++x) {
      int v = index[static_cast<size_t>(row * w + x)];
      if (bits == 8) line[static_cast<size_t>(x)] = static_cast<char>(v);
      else if (v) line[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    b += line;
  }
  return b;
}

TEST(BmpTest, ReadsPalettedPictures) {
  const std::vector<int> index = {0, 1, 1, 0, 1, 0, 0, 0, 1, 1};
  for (int bits : {1, 8}) {
    BmpImage image;
    std::string problem;
    ASSERT_TRUE(DecodeBmp(MakePalettedBmp(bits, 10, 1, index), image, problem)) << problem;
    ASSERT_EQ(image.pixels.size(), 10u);
    for (size_t i = 0; i < index.size(); ++i)
      EXPECT_EQ(image.pixels[i], index[i] ? 0xFF0000u : 0xFFFFFFu) << bits << " bits, pixel " << i;
  }
}

TEST(BmpTest, BrokenPicturesFailWithAReason) {
  std::string good = MakeBmp(3, 2, kPicture, 24, false);
  std::string compressed = good;
  compressed[30] = 1; // run-length compressed
  std::string huge = good;
  huge[18] = '\xFF';
  huge[19] = '\xFF';
  huge[20] = '\xFF';
  huge[21] = '\x7F';
  std::string oddBits = good;
  oddBits[28] = 7;
  struct Case {
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"", "not a BMP"},
      {"PK" + good.substr(2), "not a BMP"},
      {good.substr(0, 40), "cut short"},
      {good.substr(0, good.size() - 1), "cut short"},
      {compressed, "compressed"},
      {huge, "size"},
      {oddBits, "bits per pixel"},
  };
  for (const Case& c : cases) {
    BmpImage image;
    std::string problem;
    EXPECT_FALSE(DecodeBmp(c.bytes, image, problem)) << c.problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  BmpImage image;
  std::string error;
  EXPECT_FALSE(LoadBmp("/nonexistent/kvo/right.bmp", image, error));
  EXPECT_NE(error.find("right.bmp"), std::string::npos);
}

class SpriteTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    dir = FreshTempDir("sprites");
    for (auto& s : spriteSheet) s = SpriteSheet{};
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    for (auto& s : spriteSheet) s = SpriteSheet{};
    DrawTest::TearDown();
  }
  void WriteSheet(const std::string& name) {
    WriteFile(dir / (name + ".bmp"), MakeBmp(3, 2, kPicture, 24, false));
    WriteFile(dir / (name + "_mask.bmp"), MakeBmp(3, 2, std::vector<uint32_t>(6, 0), 24, false));
  }
  std::filesystem::path dir;
};

TEST_F(SpriteTest, LoadsRightAndLeftSheetsWithTheirMasks) {
  SetSpriteSheetNames();
  EXPECT_EQ(spriteSheets.spriteSheetName[0], "");
  EXPECT_EQ(spriteSheets.spriteSheetName[1], "right");
  EXPECT_EQ(spriteSheets.spriteSheetName[2], "left");
  WriteSheet("right");
  WriteSheet("left");
  std::string error;
  ASSERT_TRUE(LoadSpriteSheets(error, dir.string() + "/")) << error;
  EXPECT_EQ(spriteSheet[1].pixels, kPicture);
  EXPECT_EQ(spriteSheet[2].maskWidth, 3);
  EXPECT_TRUE(spriteSheet[0].pixels.empty());
}

TEST_F(SpriteTest, AMissingOrBrokenPictureFailsNamingIt) {
  SetSpriteSheetNames();
  WriteSheet("right");
  std::string error;
  WriteFile(dir / "left.bmp", MakeBmp(3, 2, kPicture, 24, false));
  EXPECT_FALSE(LoadSpriteSheets(error, dir.string() + "/"));
  EXPECT_NE(error.find("left_mask.bmp"), std::string::npos) << error;
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  WriteFile(dir / "left_mask.bmp", "BM broken");
  EXPECT_FALSE(LoadSpriteSheets(error, dir.string() + "/"));
  EXPECT_NE(error.find("left_mask.bmp"), std::string::npos) << error;
}

// The mask is ANDed onto the screen, then the sheet ORed.
TEST_F(SpriteTest, CellGoesThroughTheMaskWithAndThenOr) {
  struct Case {
    uint32_t screen, mask, sheet, result;
  } cases[] = {
      {0x808080, 0x000000, 0xFF0000, 0xFF0000}, // opaque: the sheet's colour
      {0x808080, 0xFFFFFF, 0x000000, 0x808080}, // transparent: screen unchanged
      {0x808080, 0xFFFFFF, 0x0000FF, 0x8080FF}, // sheet not black under a white mask: mixed by OR
      {0x12F0F0, 0x00FF00, 0x000001, 0x00F001},
  };
  SpriteSheet& s = spriteSheet[1];
  s.width = s.maskWidth = 4;
  s.height = s.maskHeight = 1;
  s.pixels.clear();
  s.mask.clear();
  for (const Case& c : cases) {
    s.pixels.push_back(c.sheet);
    s.mask.push_back(c.mask);
  }
  for (int i = 0; i < 4; ++i) {
    Fill(0);
    Surface surf = PlatformSurface();
    surf.pixels[20 * surf.pitch + 10] = cases[i].screen;
    DrawSprite(10, 20, i, 0, 1, 1, 1);
    EXPECT_EQ(Pixel(10, 20), cases[i].result) << "case " << i;
  }
}

TEST_F(SpriteTest, CellIsCopiedOneToOneAtAnyZoomOrScale) {
  SpriteSheet& s = spriteSheet[2];
  s.width = s.maskWidth = 8;
  s.height = s.maskHeight = 8;
  s.pixels.assign(64, 0x00FF00);
  s.mask.assign(64, 0);
  Open(1280, 960); // canvas 640 x 480: the sprite position is not canvas-scaled
  engine.zoomX = engine.zoomY = 2;
  DrawSprite(700, 500, 2, 3, 4, 3, 2);
  LitBox b = Lit();
  // Zoom about the centre (640, 480): 640 + 2 x 60 = 760, 480 + 2 x 20 = 520.
  EXPECT_EQ(b.left, 760);
  EXPECT_EQ(b.top, 520);
  EXPECT_EQ(b.right, 763);
  EXPECT_EQ(b.bottom, 522);
  EXPECT_EQ(b.count, 12);
}

TEST_F(SpriteTest, CellsOffTheSurfaceOrTheSheetAreClipped) {
  SpriteSheet& s = spriteSheet[1];
  s.width = s.maskWidth = 4;
  s.height = s.maskHeight = 4;
  s.pixels.assign(16, 0xFFFFFF);
  s.mask.assign(16, 0);
  DrawSprite(-2, -2, 0, 0, 4, 4, 1);
  EXPECT_EQ(Lit().count, 4);
  ClearCanvas();
  DrawSprite(638, 478, 0, 0, 4, 4, 1);
  EXPECT_EQ(Lit().count, 4);
  ClearCanvas();
  DrawSprite(100, 100, 2, 2, 10, 10, 1); // only 2 x 2 of it lies on the sheet
  EXPECT_EQ(Lit().count, 4);
  ClearCanvas();
  DrawSprite(100, 100, -5000000, 7, 1000000, 2, 1);
  DrawSprite(1e300, -1e300, 0, 0, 4, 4, 1);
  DrawSprite(100, 100, 0, 0, 4, 4, 3);
  DrawSprite(100, 100, 0, 0, 4, 4, -1);
  DrawSprite(100, 100, 0, 0, 4, 4, 0); // slot 0 holds no picture
  DrawSprite(100, 100, 0, 0, -4, 4, 1);
  EXPECT_TRUE(Lit().Empty());
  EXPECT_EQ(drawing.loggedBadSheet, 1);
}

// A stretched cell takes for screen pixel (dx, dy) the source pixel
// (sourceX + (dx - left) * width / destWidth, sourceY + (dy - top) * height
// / destHeight), through the mask like any cell; parts off the sheet leave
// the screen alone. It marks only its own rectangle for the next clear, so
// the clear stays partial (a whole-surface clear of a big window for a
// few drops of blood) and still leaves the surface black.
TEST_F(SpriteTest, StretchedCellsFollowTheNearestPixelRuleAndMarkOnlyTheirRectangle) {
  Open(1920, 1440);
  SpriteSheet& s = spriteSheet[1];
  s.width = s.maskWidth = 9;
  s.height = s.maskHeight = 7;
  s.pixels.resize(63);
  s.mask.resize(63);
  for (int i = 0; i < 63; ++i) {
    // Every source pixel its own colour; every third one transparent.
    s.pixels[static_cast<size_t>(i)] = i % 3 == 0 ? 0 : 0x010203u * static_cast<uint32_t>(i + 1);
    s.mask[static_cast<size_t>(i)] = i % 3 == 0 ? 0xFFFFFFu : 0;
  }
  struct Case {
    int64_t left, top, destWidth, destHeight;
    int sourceX, sourceY, width, height;
  } cases[] = {
      {100, 50, 27, 21, 0, 0, 9, 7},        // three times larger
      {300, 200, 1500, 40, 1, 2, 7, 3},     // wider than a piece of a row
      {-5, 1420, 40, 50, 0, 0, 9, 7},       // off two edges of the surface
      {700, 700, 17, 13, 5, 4, 8, 6},       // partly off the sheet
      {900, 900, 5, 4, 2, 1, 6, 5},         // smaller than the cell
  };
  Surface surf = PlatformSurface();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell at " << c.left << "," << c.top << " size " << c.destWidth << "x"
                                    << c.destHeight);
    Fill(0x404040);
    ClearCanvas();  // a whole clear after Fill; the list is empty now
    ASSERT_TRUE(Lit().Empty());
    ASSERT_EQ(drawing.wholeDirty, 0);
    DrawSpriteStretched(c.left, c.top, c.destWidth, c.destHeight, c.sourceX, c.sourceY, c.width, c.height, 1);
    EXPECT_EQ(drawing.wholeDirty, 0) << "a stretched cell made the next clear a whole one";
    int wrong = 0;
    for (int y = 0; y < surf.height && wrong < 5; ++y)
      for (int x = 0; x < surf.width && wrong < 5; ++x) {
        uint32_t expected = 0;
        if (x >= c.left && x < c.left + c.destWidth && y >= c.top && y < c.top + c.destHeight) {
          const int64_t sx = c.sourceX + (x - c.left) * c.width / c.destWidth;
          const int64_t sy = c.sourceY + (y - c.top) * c.height / c.destHeight;
          if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) expected = s.pixels[static_cast<size_t>(sy * 9 + sx)];
        }
        if (Pixel(x, y) != expected) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << Pixel(x, y) << ", expected " << expected;
          ++wrong;
        }
      }
    ClearCanvas();
    EXPECT_TRUE(Lit().Empty()) << "the clear left some of the cell";
  }
}

} // namespace
