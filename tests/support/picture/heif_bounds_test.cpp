#include "support/picture/heif_bounds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "support/picture/heif_boxes.h"
#include "support/picture/hevc_sps.h"
#include "support/picture/picture_decoder.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELTO_HOOKS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_HOOKS_MALLOC 1
#endif
#endif
#ifdef KELTO_HOOKS_MALLOC
#include <sanitizer/allocator_interface.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// The largest block the process allocates while `run` runs, libheif's and
// libde265's included; measured in the sanitized build (the one CI tests),
// 0 elsewhere.
std::atomic<size_t> largestBlock{0};

template <typename Run>
size_t largestAllocationDuring(Run run) {
#ifdef KELTO_HOOKS_MALLOC
  static const int installed = __sanitizer_install_malloc_and_free_hooks(
      [](const volatile void*, size_t size) {
        size_t seen = largestBlock.load();
        while (size > seen && !largestBlock.compare_exchange_weak(seen, size)) {
        }
      },
      [](const volatile void*) {});
  EXPECT_NE(installed, 0);
#endif
  largestBlock = 0;
  run();
  return largestBlock.load();
}

// --- writing SPS NAL units ----------------------------------------------------

struct BitWriter {
  Bytes bytes;
  int used = 8;  // bits used in the last byte

  void bits(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (used == 8) bytes.push_back(0), used = 0;
      bytes.back() |= uint8_t(((value >> i) & 1) << (7 - used));
      ++used;
    }
  }
  void exp(uint32_t value) {
    const uint64_t coded = uint64_t(value) + 1;
    int length = 0;
    while ((coded >> length) > 1) ++length;
    bits(0, length);
    bits(coded, length + 1);
  }
};

struct BitReader {
  Bytes bytes;
  size_t at = 0;
  uint64_t bits(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i, ++at) value = (value << 1) | ((bytes.at(at / 8) >> (7 - at % 8)) & 1u);
    return value;
  }
  uint32_t exp() {
    int zeros = 0;
    while (bits(1) == 0) ++zeros;
    return uint32_t((uint64_t(1) << zeros) - 1 + bits(zeros));
  }
};

// The NAL unit of an SPS payload: its 2-byte header, then the payload with
// an emulation-prevention byte after each two zero bytes that precede a
// byte of 3 or less.
Bytes spsNal(const Bytes& payload) {
  Bytes nal = {uint8_t(klu::kHevcSpsNal << 1), 1};
  int zeros = 0;
  for (uint8_t byte : payload) {
    if (zeros >= 2 && byte <= 3) nal.push_back(3), zeros = 0;
    nal.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return nal;
}

Bytes unescaped(const Bytes& nal) {
  Bytes out;
  int zeros = 0;
  for (size_t i = 2; i < nal.size(); ++i) {
    if (zeros >= 2 && nal[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal[i] == 0 ? zeros + 1 : 0;
    out.push_back(nal[i]);
  }
  return out;
}

struct SpsFields {
  uint32_t subLayers = 0;
  uint32_t presentMask = 0;  // bit 2i: sub-layer i's profile, bit 2i+1: its level
  uint32_t chroma = 1;
  uint32_t width = 64, height = 64;
  bool window = false;
  uint32_t lumaBits = 8, chromaBits = 8;
  uint32_t windowOffsets[4] = {1, 2, 3, 4};
};

// The SPS fields up to the bit depths.
void writeSpsStart(BitWriter& w, const SpsFields& f) {
  w.bits(0, 4);
  w.bits(f.subLayers, 3);
  w.bits(1, 1);
  w.bits(0x01600000, 32), w.bits(0, 32), w.bits(0x5A, 32);  // Main profile, no flags, level 3
  for (uint32_t i = 0; i < f.subLayers; ++i) w.bits((f.presentMask >> (2 * i)) & 1, 1), w.bits((f.presentMask >> (2 * i + 1)) & 1, 1);
  if (f.subLayers > 0)
    for (uint32_t i = f.subLayers; i < 8; ++i) w.bits(0, 2);
  for (uint32_t i = 0; i < f.subLayers; ++i) {
    if ((f.presentMask >> (2 * i)) & 1) w.bits(0x01, 32), w.bits(0, 32), w.bits(0, 24);
    if ((f.presentMask >> (2 * i + 1)) & 1) w.bits(0x5A, 8);
  }
  w.exp(0);
  w.exp(f.chroma);
  if (f.chroma == 3) w.bits(0, 1);
  w.exp(f.width);
  w.exp(f.height);
  w.bits(f.window, 1);
  if (f.window)
    for (uint32_t offset : f.windowOffsets) w.exp(offset);
  w.exp(f.lumaBits - 8);
  w.exp(f.chromaBits - 8);
}

Bytes spsOf(const SpsFields& f) {
  BitWriter w;
  writeSpsStart(w, f);
  w.bits(1, 1);  // rbsp_stop_one_bit
  return spsNal(w.bytes);
}

// A real SPS with its size, chroma format and bit depths replaced and the
// rest of its bits kept, so that libde265 reads it whole.
Bytes rewrittenSps(const Bytes& nal, uint32_t width, uint32_t height, uint32_t chroma, uint32_t bits) {
  BitReader r{unescaped(nal)};
  r.bits(4);
  SpsFields f;
  f.subLayers = uint32_t(r.bits(3));
  r.bits(1 + 96);
  for (uint32_t i = 0; i < f.subLayers; ++i) {
    f.presentMask |= uint32_t(r.bits(1)) << (2 * i);
    f.presentMask |= uint32_t(r.bits(1)) << (2 * i + 1);
  }
  if (f.subLayers > 0) r.bits(2 * int(8 - f.subLayers));
  for (uint32_t i = 0; i < f.subLayers; ++i) r.bits(((f.presentMask >> (2 * i)) & 1 ? 88 : 0) + ((f.presentMask >> (2 * i + 1)) & 1 ? 8 : 0));
  EXPECT_EQ(r.exp(), 0u);
  if (r.exp() == 3) r.bits(1);
  r.exp(), r.exp();
  f.window = r.bits(1) != 0;
  if (f.window)
    for (uint32_t& offset : f.windowOffsets) offset = r.exp();
  r.exp(), r.exp();
  BitWriter w;
  f.chroma = chroma, f.width = width, f.height = height, f.lumaBits = f.chromaBits = bits;
  writeSpsStart(w, f);
  while (r.at < r.bytes.size() * 8) w.bits(r.bits(1), 1);
  return spsNal(w.bytes);
}

// --- writing HEIF files ---------------------------------------------------------

void put32(Bytes& b, uint64_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
Bytes box(const char* type, const Bytes& body, int fullVersion = -1) {
  Bytes b;
  put32(b, body.size() + 8 + (fullVersion >= 0 ? 4 : 0));
  b.insert(b.end(), type, type + 4);
  if (fullVersion >= 0) put32(b, uint32_t(fullVersion) << 24);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// One HEVC image of the declared size, its hvcC box's contents and its data
// (NAL units after 4-byte lengths) held in the item data box.
Bytes heifOf(const Bytes& hvcC, const Bytes& data, uint32_t width, uint32_t height, const char* type = "hvc1",
             const Bytes* secondHvcC = nullptr) {
  Bytes ispe;
  put32(ispe, width), put32(ispe, height);
  Bytes iloc = {0x44, 0x00, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1};  // 32-bit offsets and lengths; one item, from idat
  put32(iloc, 0), put32(iloc, data.size());
  const Bytes infe = box("infe", Bytes{0, 1, 0, 0} + text(type) + Bytes{0}, 2);
  const Bytes ipma = box("ipma", secondHvcC ? Bytes{0, 0, 0, 1, 0, 1, 3, 0x81, 2, 0x83} : Bytes{0, 0, 0, 1, 0, 1, 2, 0x81, 2}, 0);
  const Bytes meta = box("meta",
                         box("hdlr", Bytes(4, 0) + text("pict") + Bytes(13, 0), 0) + box("pitm", Bytes{0, 1}, 0) +
                             box("iloc", iloc, 1) + box("iinf", Bytes{0, 1} + infe, 0) +
                             box("iprp", box("ipco", box("hvcC", hvcC) + box("ispe", ispe, 0) + (secondHvcC ? box("hvcC", *secondHvcC) : Bytes())) + ipma) +
                             box("idat", data),
                         0);
  return box("ftyp", text("heic") + Bytes(4, 0) + text("mif1heic")) + meta;
}

// hvcC's contents with its SPS units replaced by `sps`, the other arrays
// (VPS, PPS) kept.
Bytes configurationWith(const Bytes& hvcC, const std::vector<Bytes>& sps) {
  std::vector<klu::HevcConfigurationNal> units;
  EXPECT_TRUE(klu::readHevcConfigurationNals(hvcC.data(), hvcC.size(), units));
  std::vector<std::pair<int, std::vector<Bytes>>> arrays;
  for (const klu::HevcConfigurationNal& unit : units) {
    if (arrays.empty() || arrays.back().first != unit.arrayType) arrays.push_back({unit.arrayType, {}});
    arrays.back().second.emplace_back(hvcC.begin() + long(unit.at), hvcC.begin() + long(unit.at + unit.length));
  }
  Bytes out(hvcC.begin(), hvcC.begin() + 22);
  out.push_back(uint8_t(arrays.size()));
  for (auto& [type, nals] : arrays) {
    if (type == klu::kHevcSpsNal) nals = sps;
    out.push_back(uint8_t(0x80 | type)), out.push_back(0), out.push_back(uint8_t(nals.size()));
    for (const Bytes& nal : nals) out.push_back(uint8_t(nal.size() >> 8)), out.push_back(uint8_t(nal.size())), out = out + nal;
  }
  return out;
}

Bytes lengthPrefixed(const Bytes& nal) {
  Bytes b;
  put32(b, nal.size());
  return b + nal;
}

// A real HEIC from Debian's heif-enc: a w x h picture of four colours.
Bytes heifEnc(const klu::testing::TempDir& dir, int w, int h, bool alpha, const std::string& options) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, low = y >= h / 2;
      pixels[size_t(y * w + x)] = right ? (low ? 0x3050E0FFu : 0x20C040FFu) : (low ? (alpha ? 0u : 0xF0F0F0FFu) : 0xD02010FFu);
    }
  const Bytes png = klu::encodePng(pixels.data(), w, h);
  const std::string source = dir.write("source.png", png.data(), png.size());
  const std::string target = dir.path() + "/out.heic";
  std::remove(target.c_str());
  EXPECT_TRUE(klu::testing::runCommand("heif-enc " + options + " -o '" + target + "' '" + source + "'"))
      << "heif-enc (libheif-examples) could not write the picture";
  return klu::testing::readFile(target);
}

struct Primary {
  Bytes hvcC;
  Bytes data;
  Bytes sps;
};

Primary primaryOf(const Bytes& file) {
  Primary p;
  klu::HeifBoxes boxes;
  EXPECT_TRUE(klu::readHeifBoxes(file.data(), file.size(), boxes));
  for (const klu::HeifItem& item : boxes.items) {
    const klu::HeifProperty* hvcC = klu::heifItemProperty(boxes, item, "hvcC");
    if (item.id != boxes.primary || !hvcC) continue;
    p.hvcC.assign(file.begin() + long(hvcC->body), file.begin() + long(hvcC->end));
    EXPECT_TRUE(klu::heifItemData(file.data(), file.size(), boxes, item, p.data));
  }
  std::vector<klu::HevcConfigurationNal> units;
  EXPECT_TRUE(klu::readHevcConfigurationNals(p.hvcC.data(), p.hvcC.size(), units));
  for (const klu::HevcConfigurationNal& unit : units) {
    if (klu::hevcNalType(p.hvcC.data() + unit.at, unit.length) == klu::kHevcSpsNal)
      p.sps.assign(p.hvcC.begin() + long(unit.at), p.hvcC.begin() + long(unit.at + unit.length));
  }
  EXPECT_FALSE(p.sps.empty()) << "no SPS in the primary image's hvcC";
  return p;
}

klu::HeifBound bounds(const Bytes& file) {
  return klu::checkHeifBounds(file.data(), file.size(), uint32_t(klu::kPictureMaxSide), klu::kPictureMaxAllocation);
}

// --- tests ----------------------------------------------------------------------

TEST(HevcSps, FieldsAreReadPastSubLayersAndEmulationPrevention) {
  const SpsFields cases[] = {
      {},
      {0, 0, 0, 1, 1, false, 8, 8},
      {2, 0b0110, 3, 16000, 16000, true, 16, 12},
      {6, 0xFFF, 2, 4097, 33, false, 10, 10},
      {1, 0b01, 1, 0xFFFFFFFEu, 7, true, 9, 8},
  };
  for (const SpsFields& f : cases) {
    SCOPED_TRACE(std::to_string(f.width) + " x " + std::to_string(f.height));
    const Bytes nal = spsOf(f);
    klu::HevcPictureFormat format;
    ASSERT_TRUE(klu::readHevcSps(nal.data(), nal.size(), format));
    EXPECT_EQ(format.width, f.width);
    EXPECT_EQ(format.height, f.height);
    EXPECT_EQ(format.chromaFormat, int(f.chroma));
    EXPECT_EQ(format.lumaBits, int(f.lumaBits));
    EXPECT_EQ(format.chromaBits, int(f.chromaBits));
  }
  // The profile's zero flags make runs of zero bytes, so the unit holds
  // emulation-prevention bytes that a reader must take out.
  const Bytes escaped = spsOf({0, 0, 1, 16000, 16000, false, 8, 8});
  EXPECT_NE(escaped.size(), unescaped(escaped).size() + 2);

  // Values HEVC does not allow, and a unit cut anywhere before its bit depths.
  const SpsFields wrong[] = {{7, 0, 1, 64, 64, false, 8, 8}, {0, 0, 4, 64, 64, false, 8, 8},
                             {0, 0, 1, 0, 64, false, 8, 8},  {0, 0, 1, 64, 64, false, 17, 8}};
  for (const SpsFields& f : wrong) {
    const Bytes nal = spsOf(f);
    klu::HevcPictureFormat format;
    EXPECT_FALSE(klu::readHevcSps(nal.data(), nal.size(), format)) << f.subLayers << " " << f.chroma;
  }
  const Bytes whole = spsOf(cases[2]);
  for (size_t keep = 0; keep + 1 < whole.size(); ++keep) {
    klu::HevcPictureFormat format;
    EXPECT_FALSE(klu::readHevcSps(whole.data(), keep, format)) << keep;
  }
  EXPECT_EQ(klu::hevcPictureBytes({16000, 16000, 3, 16, 16}), uint64_t(16000) * 16000 * 6);
  EXPECT_EQ(klu::hevcPictureBytes({64, 32, 1, 8, 8}), uint64_t(64) * 32 * 3 / 2);
  EXPECT_EQ(klu::hevcPictureBytes({64, 32, 0, 10, 8}), uint64_t(64) * 32 * 2);
}

TEST(HeifBounds, RealPicturesFromHeifEncDecode) {
  klu::testing::TempDir dir;
  struct Case {
    int w, h;
    bool alpha;
    const char* options;
  };
  // Odd sizes (coded rounded up to whole blocks), an alpha image, a
  // thumbnail, 4:4:4 and smaller coding blocks.
  const Case cases[] = {
      {301, 203, true, "-q 90 -t 64"},
      {64, 64, false, "-L -p chroma=444"},
      {17, 9, false, "-q 80 -p x265:ctu=32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const Bytes file = heifEnc(dir, c.w, c.h, c.alpha, c.options);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(bounds(file), klu::HeifBound::Fits);
    klu::DecodedPicture picture;
    ASSERT_TRUE(klu::decodePicture(klu::PictureFormat::Heif, file.data(), file.size(), picture));
    EXPECT_EQ(picture.width, c.w);
    EXPECT_EQ(picture.height, c.h);
    // The top-left colour survives the lossy coding.
    const uint32_t p = picture.pixels[0];
    EXPECT_NEAR(int(p >> 24), 0xD0, 24);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x20, 24);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0x10, 24);
  }
}

TEST(HeifBounds, ACodedSizeBeyondTheDeclaredSizeIsRefusedBeforeLibheifDecodes) {
  // Found by fuzzing: an image declaring a few pixels whose SPS codes
  // 16000 x 16000 made libde265 allocate its planes (past 1 GiB at 4:4:4
  // with 16-bit samples) before anything else was checked. heif-enc codes
  // a 64 x 64 picture as one image (smaller or odd ones as a padded grid).
  klu::testing::TempDir dir;
  const Primary p = primaryOf(heifEnc(dir, 64, 64, false, "-q 90"));
  ASSERT_FALSE(p.sps.empty());
  // Rebuilt with its own SPS, the picture still decodes.
  const Bytes same = heifOf(configurationWith(p.hvcC, {p.sps}), p.data, 64, 64);
  klu::DecodedPicture picture;
  ASSERT_EQ(bounds(same), klu::HeifBound::Fits);
  ASSERT_TRUE(klu::decodePicture(klu::PictureFormat::Heif, same.data(), same.size(), picture));
  EXPECT_EQ(picture.width, 64);

  struct Case {
    uint32_t declaredWidth, declaredHeight;
    uint32_t width, height, chroma, bits;
    klu::HeifBound expected;
  };
  const Case cases[] = {
      {2, 2, 64, 64, 1, 8, klu::HeifBound::Fits},  // rounded up to one whole block
      {65, 64, 128, 64, 1, 8, klu::HeifBound::Fits},
      {2, 2, 16000, 16000, 1, 8, klu::HeifBound::LargerThanDeclared},
      {2, 2, 16000, 16000, 3, 16, klu::HeifBound::LargerThanDeclared},
      {64, 64, 72, 64, 1, 8, klu::HeifBound::LargerThanDeclared},
      {64, 64, 64, 72, 1, 8, klu::HeifBound::LargerThanDeclared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " coded for " +
                 std::to_string(c.declaredWidth) + " x " + std::to_string(c.declaredHeight));
    const Bytes sps = rewrittenSps(p.sps, c.width, c.height, c.chroma, c.bits);
    const Bytes inBox = heifOf(configurationWith(p.hvcC, {sps}), p.data, c.declaredWidth, c.declaredHeight);
    // The same SPS after the box's own, inside the image's data.
    const Bytes inData =
        heifOf(configurationWith(p.hvcC, {p.sps}), lengthPrefixed(sps) + p.data, c.declaredWidth, c.declaredHeight);
    for (const Bytes* file : {&inBox, &inData}) {
      EXPECT_EQ(bounds(*file), c.expected);
      int w = 0, h = 0;
      ASSERT_TRUE(klu::pictureSize(klu::PictureFormat::Heif, file->data(), file->size(), &w, &h));
      EXPECT_EQ(uint32_t(w), c.declaredWidth);
      if (c.expected != klu::HeifBound::Fits) {
        klu::DecodedPicture refused;
        const size_t largest = largestAllocationDuring([&] {
          EXPECT_FALSE(klu::decodePicture(klu::PictureFormat::Heif, file->data(), file->size(), refused));
        });
        EXPECT_TRUE(refused.pixels.empty());
        EXPECT_LT(largest, size_t(1) << 20) << "libde265 was asked for the coded planes";
      }
    }
  }
}

TEST(HeifBounds, PicturesBeyondTheMemoryLimitOrUnreadableAreRefused) {
  klu::testing::TempDir dir;
  const Primary p = primaryOf(heifEnc(dir, 64, 64, false, "-q 90"));
  ASSERT_FALSE(p.sps.empty());
  // Declared and coded alike, 12000 x 12000 at 4:4:4 with 10-bit samples
  // needs 824 MB for one picture.
  const Bytes big = heifOf(configurationWith(p.hvcC, {rewrittenSps(p.sps, 12000, 12000, 3, 10)}), p.data, 12000, 12000);
  EXPECT_EQ(bounds(big), klu::HeifBound::BeyondMemory);
  const Bytes fits = heifOf(configurationWith(p.hvcC, {rewrittenSps(p.sps, 4096, 4096, 1, 8)}), p.data, 4096, 4096);
  EXPECT_EQ(bounds(fits), klu::HeifBound::Fits);
  // Images whose sizes this check does not read: AV1, and overlays, which
  // libheif composes on a canvas of their own size.
  for (const char* type : {"av01", "iovl"})
    EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {p.sps}), p.data, 64, 64, type)), klu::HeifBound::NotBounded);
  // A second hvcC box given to the image is read too.
  const Bytes second = configurationWith(p.hvcC, {rewrittenSps(p.sps, 16000, 64, 1, 8)});
  EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {p.sps}), p.data, 64, 64, "hvc1", &second)),
            klu::HeifBound::LargerThanDeclared);
  EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {p.sps}), p.data, 64, 64, "hvc1", &p.hvcC)), klu::HeifBound::Fits);
  // A declared size past the side limit.
  EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {p.sps}), p.data, 16385, 64)), klu::HeifBound::LargerThanDeclared);

  // An SPS cut short, in the box or in the data, cannot be bounded.
  const Bytes cut(p.sps.begin(), p.sps.begin() + 10);
  EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {cut}), p.data, 64, 64)), klu::HeifBound::Unreadable);
  EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {p.sps}), lengthPrefixed(cut) + p.data, 64, 64)),
            klu::HeifBound::Unreadable);
  // A NAL unit longer than the data that holds it.
  Bytes overlong = lengthPrefixed(p.sps);
  overlong[3] = uint8_t(overlong[3] + 1);
  EXPECT_EQ(bounds(heifOf(configurationWith(p.hvcC, {p.sps}), overlong, 64, 64)), klu::HeifBound::Unreadable);

  // The whole file cut anywhere is refused or read without reading past its end.
  const Bytes whole = heifOf(configurationWith(p.hvcC, {p.sps}), p.data, 64, 64);
  for (size_t keep = 0; keep < whole.size(); ++keep) {
    const Bytes part(whole.begin(), whole.begin() + long(keep));
    EXPECT_NE(bounds(part), klu::HeifBound::Fits) << keep;
  }
}

}  // namespace
