/*
 * Turns BMP bytes held in memory into a BmpImage of 0x00RRGGBB pixels, top row first, and LoadBmp
 * reads a whole file into a string before handing it to DecodeBmp. DecodeBmp first checks the
 * header. It then builds colour masks or a colour table according to the bit depth, checks that
 * every padded row fits in the data, and converts pixel by pixel. The caller's image is assigned
 * only after every check has passed, so a failure leaves it as it was.
 */
#include "engine/bmp.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Largest accepted width or height, which keeps width * height and the int casts of the size
// small.
constexpr int kMaxSide = 16384;

// Little-endian reads with no bounds check: the caller must make sure bytes at through at + 1 (at
// + 3 for U32) exist.
uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
int32_t S32(std::string_view b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
};

// shift is the position of the lowest set bit and max is the mask moved down by it, e.g. 0x03E0
// gives shift 5 and max 31; a zero mask leaves max 0.
Channel MakeChannel(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1u) == 0) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

uint32_t ChannelValue(const Channel& c, uint32_t pixel) {
  if (c.mask == 0 || c.max == 0) return 0;
  uint32_t v = (pixel & c.mask) >> c.shift;
  // Scales to 0..255 rounding to nearest, e.g. a 5-bit value of 16 gives (16 * 255 + 15) / 31 =
  // 132.
  return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255u + c.max / 2) / c.max);
}

} // namespace

bool DecodeBmp(std::string_view b, BmpImage& image, std::string& problem) {
  // 26 bytes cover the 14-byte file header and a 12-byte core header, enough for the reads in the
  // first branch below.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
    problem = "is not a BMP picture";
    return false;
  }
  const uint32_t dataOffset = U32(b, 10);
  const uint32_t headerSize = U32(b, 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0, colourCount = 0;
  size_t paletteEntrySize = 4;
  // A 12-byte core header has 16-bit signed sizes, no compression or colour count, and 3-byte
  // colour table entries.
  if (headerSize == 12) {
    width = static_cast<int16_t>(U16(b, 18));
    height = static_cast<int16_t>(U16(b, 20));
    bits = U16(b, 24);
    paletteEntrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 124) {
    if (b.size() < 14 + 40) {
      problem = "is cut short in its header";
      return false;
    }
    width = S32(b, 18);
    height = S32(b, 22);
    bits = U16(b, 28);
    compression = U32(b, 30);
    colourCount = U32(b, 46);
  } else {
    problem = "has a header of an unknown kind";
    return false;
  }
  // A negative height marks rows stored top first; the sign is dropped before the size check.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    problem = "has an unusable size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  const uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) {
    problem = "is compressed (kind " + std::to_string(compression) + "), which is not supported";
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    problem = "has " + std::to_string(bits) + " bits per pixel, which is not supported";
    return false;
  }
  // Colour masks are accepted only for 16- and 32-bit pixels.
  if (compression != kRgb && bits != 16 && bits != 32) {
    problem = "has colour masks with " + std::to_string(bits) + " bits per pixel";
    return false;
  }

  // Colour masks for 16- and 32-bit pictures.
  Channel red, green, blue;
  // Without masks, 16 bits means 5-5-5 and 32 bits means 8-8-8 in the low 24 bits; 24-bit pixels
  // are read directly and never use these channels.
  if (compression == kRgb) {
    if (bits == 16) {
      red = MakeChannel(0x7C00);
      green = MakeChannel(0x03E0);
      blue = MakeChannel(0x001F);
    } else {
      red = MakeChannel(0xFF0000);
      green = MakeChannel(0x00FF00);
      blue = MakeChannel(0x0000FF);
    }
  } else {
    // The masks follow a 40-byte header, or are part of a longer one.
    if (b.size() < 14 + 40 + 12) {
      problem = "is cut short in its colour masks";
      return false;
    }
    // The masks are read at offset 54 whether they follow a 40-byte header or lie inside a longer
    // one.
    red = MakeChannel(U32(b, 54));
    green = MakeChannel(U32(b, 58));
    blue = MakeChannel(U32(b, 62));
  }

  // Colour table for 1-, 4- and 8-bit pictures.
  uint32_t table[256] = {};
  if (bits <= 8) {
    const uint32_t maxColours = 1u << bits;
    // A count of 0, or one above 2^bits, means the full table of 2^bits entries.
    if (colourCount == 0 || colourCount > maxColours) colourCount = maxColours;
    size_t tableAt = 14 + headerSize;
    if (compression == kBitFields && headerSize == 40) tableAt += 12;
    if (tableAt + colourCount * paletteEntrySize > b.size()) {
      problem = "is cut short in its colour table";
      return false;
    }
    for (uint32_t i = 0; i < colourCount; ++i) {
      size_t at = tableAt + i * paletteEntrySize;
      // Entries are stored blue, green, red; a fourth byte in 4-byte entries is skipped.
      uint32_t blueV = static_cast<uint8_t>(b[at]), greenV = static_cast<uint8_t>(b[at + 1]),
               redV = static_cast<uint8_t>(b[at + 2]);
      table[i] = (redV << 16) | (greenV << 8) | blueV;
    }
  }

  // Rows are padded to 4 bytes, e.g. 24 bits and width 5 gives (120 + 31) / 32 * 4 = 16 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(bits) * static_cast<uint64_t>(width) + 31) / 32) * 4;
  // dataOffset is tested first, so the subtraction cannot wrap; the product is formed in 64 bits.
  if (dataOffset > b.size() || stride * static_cast<uint64_t>(height) > b.size() - dataOffset) {
    problem = "is cut short in its pixels";
    return false;
  }

  BmpImage out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int64_t row = 0; row < height; ++row) {
    const size_t rowAt = dataOffset + static_cast<size_t>(row * static_cast<int64_t>(stride));
    // Bottom-up files store the image's last row first.
    const int64_t y = topDown ? row : height - 1 - row;
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y * width);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t rgb = 0;
      switch (bits) {
        case 1: {
          uint32_t byte = static_cast<uint8_t>(b[rowAt + static_cast<size_t>(x / 8)]);
          // The most significant bit holds the leftmost pixel.
          rgb = table[(byte >> (7 - x % 8)) & 1u];
          break;
        }
        case 4: {
          uint32_t byte = static_cast<uint8_t>(b[rowAt + static_cast<size_t>(x / 2)]);
          // The high nibble holds the left pixel of each pair.
          rgb = table[(x % 2 == 0) ? (byte >> 4) : (byte & 0x0F)];
          break;
        }
        case 8:
          rgb = table[static_cast<uint8_t>(b[rowAt + static_cast<size_t>(x)])];
          break;
        case 16: {
          uint32_t p = U16(b, rowAt + static_cast<size_t>(x * 2));
          rgb = (ChannelValue(red, p) << 16) | (ChannelValue(green, p) << 8) | ChannelValue(blue, p);
          break;
        }
        case 24: {
          size_t at = rowAt + static_cast<size_t>(x * 3);
          rgb = (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
                (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
                static_cast<uint32_t>(static_cast<uint8_t>(b[at]));
          break;
        }
        // Only 32 bits can reach here after the depth checks.
        default: {
          uint32_t p = U32(b, rowAt + static_cast<size_t>(x * 4));
          rgb = (ChannelValue(red, p) << 16) | (ChannelValue(green, p) << 8) | ChannelValue(blue, p);
          break;
        }
      }
      dst[x] = rgb;
    }
  }
  image = std::move(out);
  return true;
}

bool LoadBmp(const std::string& path, BmpImage& image, std::string& error) {
  std::error_code ec;
  // The error_code overload does not throw; any failure counts as a missing picture.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "The picture '" + path + "' is missing.";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::string bytes;
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file || file.bad()) {
    error = "The picture '" + path + "' cannot be read.";
    return false;
  }
  std::string problem;
  if (!DecodeBmp(bytes, image, problem)) {
    // Each problem is phrased to follow the quoted path, e.g. "The picture 'x.bmp' is not a BMP
    // picture."
    error = "The picture '" + path + "' " + problem + ".";
    return false;
  }
  return true;
}
