// One decoding function over four libraries. Each library reads from
// memory and reports its errors to us, never to the process's output.
#include "support/picture/picture_decoder.h"

#include <libheif/heif.h>
#include <stb/stb_image.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <cstring>
#include <memory>

#include "support/picture/heif_bounds.h"
#include "support/picture/ico_container.h"
#include "support/picture/png_structure.h"

namespace klu {
namespace {

// Names a picture's format from its leading bytes, reads its size and decodes it through the
// library for that format. The callers' order is pictureFormatOf, then decodePicture, which itself
// runs pictureSize before it picks a decoder. Each library has a pair of functions, one for the
// size and one for the pixels, and both parse the bytes anew, sharing no state. The pixels of
// every path end in packRgbaPixels, so the channel order and the rule that zero alpha gives 0 hold
// for all formats. An icon is first unwrapped to a PNG or BMP and then takes the stb_image path.
bool startsWith(const uint8_t* data, size_t size, const char* magic, size_t length, size_t at = 0) {
  return size >= at + length && std::memcmp(data + at, magic, length) == 0;
}

// Bounding both sides keeps a picture to 16384 x 16384 = 268435456 pixels, 1 GiB at four bytes
// each, so the size products below cannot overflow.
bool sidesInBounds(int width, int height) {
  return width > 0 && height > 0 && width <= kPictureMaxSide && height <= kPictureMaxSide;
}

// Bytes 4 to 7 must be "ftyp" and bytes 8 to 11 the major brand, hence the 12-byte minimum before
// the brand is compared. The compatible brands that follow are not looked at.
bool isHeifBrand(const uint8_t* data, size_t size) {
  if (!startsWith(data, size, "ftyp", 4, 4) || size < 12) return false;
  for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"}) {
    if (std::memcmp(data + 8, brand, 4) == 0) return true;
  }
  return false;
}

// The picture of a decoder's w x h RGBA bytes.
void takeRgba(const uint8_t* rgba, int w, int h, DecodedPicture& out) {
  out.width = w;
  out.height = h;
  out.pixels.resize(size_t(w) * size_t(h));
  packRgbaPixels(rgba, out.pixels.size(), out.pixels.data());
}

// --- stb_image ---------------------------------------------------------------

bool stbSize(const uint8_t* data, size_t size, int* width, int* height) {
  int channels = 0;
  return size <= size_t(INT32_MAX) && stbi_info_from_memory(data, int(size), width, height, &channels);
}

// The cast of size to int relies on stbSize having accepted the same bytes first, which
// decodePicture ensures by calling pictureSize.
bool stbDecode(const uint8_t* data, size_t size, DecodedPicture& out) {
  // stb reserves a PNG chunk's claimed length before reading it.
  PngHeader header;
  // This also covers a PNG taken out of an icon, since icoDecode comes through here. Other formats
  // skip the scan.
  if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8) && !scanPngStructure(data, size, &header)) return false;
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds; channels receives the file's own count and is not
  // used.
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
  if (!rgba) return false;
  const bool ok = sidesInBounds(w, h);
  if (ok) takeRgba(rgba, w, h, out);
  stbi_image_free(rgba);
  return ok;
}

// --- icons, through stb_image ------------------------------------------------

bool icoSize(const uint8_t* data, size_t size, int* width, int* height) {
  IcoPicture picture;
  return largestIcoPicture(data, size, picture) && stbSize(picture.file.data(), picture.file.size(), width, height);
}

// The colours are decoded first and the mask is then laid over them. A false return may leave out
// partly filled, which is harmless to callers of decodePicture because it passes a local picture.
bool icoDecode(const uint8_t* data, size_t size, DecodedPicture& out) {
  IcoPicture picture;
  if (!largestIcoPicture(data, size, picture) || !stbDecode(picture.file.data(), picture.file.size(), out))
    return false;
  // A stride of 0 means there is no separate mask, so the decoded alpha stands as it is.
  if (picture.maskStride == 0) return true;
  // The mask's rows run from the bottom up; a set bit is a transparent pixel.
  for (int y = 0; y < out.height; ++y) {
    // With a height of 32, y = 0 reads mask row 31. In that row x = 10 is byte 1, bit 0x80 >> 2 =
    // 0x20.
    const uint8_t* row = picture.mask.data() + size_t(out.height - 1 - y) * picture.maskStride;
    for (int x = 0; x < out.width; ++x)
      if (row[x / 8] & (0x80 >> (x % 8))) out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = 0;
  }
  return true;
}

// --- libtiff -----------------------------------------------------------------

struct TiffSource {
  const uint8_t* data;
  size_t size;
  toff_t at = 0;
};

tsize_t tiffRead(thandle_t h, tdata_t buffer, tsize_t n) {
  auto* s = static_cast<TiffSource*>(h);
  // A seek may leave the position past the end. Testing it here keeps the subtraction below from
  // wrapping round.
  if (n < 0 || s->at >= s->size) return 0;
  const size_t count = std::min(size_t(n), size_t(s->size - s->at));
  std::memcpy(buffer, s->data + s->at, count);
  s->at += count;
  return tsize_t(count);
}
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }
// The offset is unsigned, so it only moves forward from the base. A sum that would wrap returns
// toff_t(-1) and leaves the position unchanged.
toff_t tiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? toff_t(s->size) : 0;
  if (offset > toff_t(-1) - base) return toff_t(-1);
  s->at = base + offset;
  return s->at;
}
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->size; }
// Returning 0 says the source cannot be mapped, so libtiff fetches its data through tiffRead.
int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiffUnmap(thandle_t, tdata_t, toff_t) {}
// A nonzero result tells libtiff the message is handled, which keeps it from the global handler
// that prints.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// The TIFF keeps a pointer to source, so source must outlive it. Callers declare source first and
// it is therefore destroyed last.
std::unique_ptr<TIFF, TiffCloser> openTiff(TiffSource& source) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kPictureMaxAllocation));
  TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                 tiffMap, tiffUnmap, options);
  // The options are needed only during the open call, so they are freed whether or not it
  // succeeded.
  TIFFOpenOptionsFree(options);
  return std::unique_ptr<TIFF, TiffCloser>(tiff);
}

bool tiffSizeOf(TIFF* tiff, int* width, int* height) {
  uint32_t w = 0, h = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h)) return false;
  // TIFF sides are unsigned 32-bit values; one above INT32_MAX would turn negative in the casts
  // below.
  if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

bool tiffSize(const uint8_t* data, size_t size, int* width, int* height) {
  TiffSource source{data, size};
  auto tiff = openTiff(source);
  return tiff && tiffSizeOf(tiff.get(), width, height);
}

// The size is checked before the raster is allocated, because the header alone decides how much
// memory that takes.
bool tiffDecode(const uint8_t* data, size_t size, DecodedPicture& out) {
  TiffSource source{data, size};
  auto tiff = openTiff(source);
  int w = 0, h = 0;
  if (!tiff || !tiffSizeOf(tiff.get(), &w, &h) || !sidesInBounds(w, h)) return false;
  std::vector<uint32_t> raster(size_t(w) * size_t(h));
  // libtiff's plain RGBA call puts the bottom row first; asking for the top-left orientation gives
  // the row order DecodedPicture needs.
  if (!TIFFReadRGBAImageOriented(tiff.get(), uint32_t(w), uint32_t(h), raster.data(), ORIENTATION_TOPLEFT, 0))
    return false;
  // libtiff packs red in the lowest byte and alpha in the highest, so each value is split and
  // repacked in place: 0xFF332211 becomes 0x112233FF. The copy in rgba is taken before p is
  // overwritten.
  for (uint32_t& p : raster) {
    const uint8_t rgba[4] = {uint8_t(TIFFGetR(p)), uint8_t(TIFFGetG(p)), uint8_t(TIFFGetB(p)), uint8_t(TIFFGetA(p))};
    packRgbaPixels(rgba, 1, &p);
  }
  out.width = w;
  out.height = h;
  out.pixels = std::move(raster);
  return true;
}

// --- libwebp -----------------------------------------------------------------

bool webpSize(const uint8_t* data, size_t size, int* width, int* height) {
  return WebPGetInfo(data, size, width, height) != 0;
}

bool webpDecode(const uint8_t* data, size_t size, DecodedPicture& out) {
  int w = 0, h = 0;
  uint8_t* rgba = WebPDecodeRGBA(data, size, &w, &h);
  if (!rgba) return false;
  const bool ok = sidesInBounds(w, h);
  if (ok) takeRgba(rgba, w, h, out);
  // The buffer belongs to libwebp and goes back through its own free function, also when the size
  // is refused.
  WebPFree(rgba);
  return ok;
}

// --- libheif -----------------------------------------------------------------

struct HeifContextCloser {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleCloser {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageCloser {
  void operator()(heif_image* i) const { heif_image_release(i); }
};

// Members are destroyed in reverse order, so the handle is released before the context it came
// from. Keep the context declared first.
struct HeifPrimary {
  std::unique_ptr<heif_context, HeifContextCloser> context;
  std::unique_ptr<heif_image_handle, HeifHandleCloser> handle;
};

bool openHeif(const uint8_t* data, size_t size, HeifPrimary& out) {
  out.context.reset(heif_context_alloc());
  if (!out.context) return false;
  // libheif's own bound on the images it reads, at the side limit of the
  // other decoders.
  heif_context_set_maximum_image_size_limit(out.context.get(), kPictureMaxSide + 1);
  // The context refers to the caller's bytes instead of copying them, so data must stay valid as
  // long as the HeifPrimary lives.
  if (heif_context_read_from_memory_without_copy(out.context.get(), data, size, nullptr).code != heif_error_Ok)
    return false;
  heif_image_handle* handle = nullptr;
  if (heif_context_get_primary_image_handle(out.context.get(), &handle).code != heif_error_Ok) return false;
  out.handle.reset(handle);
  return true;
}

bool heifSize(const uint8_t* data, size_t size, int* width, int* height) {
  HeifPrimary primary;
  if (!openHeif(data, size, primary)) return false;
  *width = heif_image_handle_get_width(primary.handle.get());
  *height = heif_image_handle_get_height(primary.handle.get());
  return true;
}

bool heifDecode(const uint8_t* data, size_t size, DecodedPicture& out) {
  // This runs before any pixel is decoded, and every result other than Fits refuses the file.
  if (checkHeifBounds(data, size, uint32_t(kPictureMaxSide), kPictureMaxAllocation) != HeifBound::Fits) return false;
  HeifPrimary primary;
  if (!openHeif(data, size, primary)) return false;
  const int w = heif_image_handle_get_width(primary.handle.get());
  const int h = heif_image_handle_get_height(primary.handle.get());
  if (!sidesInBounds(w, h)) return false;
  heif_image* decoded = nullptr;
  if (heif_decode_image(primary.handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
          .code != heif_error_Ok)
    return false;
  std::unique_ptr<heif_image, HeifImageCloser> image(decoded);
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The decoded plane must have the size the handle gave, and each row must hold at least w
  // pixels, or the loop below would read outside it. A width of 100 needs a stride of 400 or more.
  if (!plane || heif_image_get_width(image.get(), heif_channel_interleaved) != w ||
      heif_image_get_height(image.get(), heif_channel_interleaved) != h || stride < 4 * w)
    return false;
  out.width = w;
  out.height = h;
  out.pixels.resize(size_t(w) * size_t(h));
  // Rows are packed one by one because a stride above 4 * w leaves padding at each row's end: 416
  // for a width of 100 skips 16 bytes.
  for (int y = 0; y < h; ++y) packRgbaPixels(plane + size_t(y) * size_t(stride), size_t(w), &out.pixels[size_t(y) * w]);
  return true;
}

}  // namespace


// Signatures are tried first and the file name last, so a PNG named "a.tga" is still Png.
PictureFormat pictureFormatOf(const uint8_t* data, size_t size, const std::string& fileName) {
  if (!data || size == 0) return PictureFormat::Unknown;
  if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
  if (startsWith(data, size, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
  if (startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6)) return PictureFormat::Gif;
  if (startsWith(data, size, "BM", 2)) return PictureFormat::Bmp;
  if (startsWith(data, size, "8BPS", 4)) return PictureFormat::Psd;
  if (startsWith(data, size, "II*\0", 4) || startsWith(data, size, "MM\0*", 4)) return PictureFormat::Tiff;
  // RIFF also wraps sound and video, so the form type at byte 8 decides; the four bytes between
  // are the length.
  if (startsWith(data, size, "RIFF", 4) && startsWith(data, size, "WEBP", 4, 8)) return PictureFormat::WebP;
  if (isHeifBrand(data, size)) return PictureFormat::Heif;
  if (looksLikeIco(data, size)) return PictureFormat::Ico;
  // The length test matters because substr throws when its start lies past the end. "PIC.TGA"
  // gives ".TGA", lowered to ".tga".
  std::string end = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : std::string();
  for (char& c : end) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".tga" ? PictureFormat::Tga : PictureFormat::Unknown;
}

// No side limit is applied in this function, so a true result can still carry a size that
// decodePicture refuses.
bool pictureSize(PictureFormat format, const uint8_t* data, size_t size, int* width, int* height) {
  if (!data || size == 0 || !width || !height) return false;
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
    case PictureFormat::Bmp:
    case PictureFormat::Psd:
    case PictureFormat::Tga: return stbSize(data, size, width, height);
    case PictureFormat::Tiff: return tiffSize(data, size, width, height);
    case PictureFormat::WebP: return webpSize(data, size, width, height);
    case PictureFormat::Heif: return heifSize(data, size, width, height);
    case PictureFormat::Ico: return icoSize(data, size, width, height);
    default: return false;
  }
}

bool decodePicture(PictureFormat format, const uint8_t* data, size_t size, DecodedPicture& out) {
  int width = 0, height = 0;
  if (!pictureSize(format, data, size, &width, &height) || !sidesInBounds(width, height)) return false;
  DecodedPicture picture;
  bool ok = false;
  switch (format) {
    case PictureFormat::Tiff: ok = tiffDecode(data, size, picture); break;
    case PictureFormat::WebP: ok = webpDecode(data, size, picture); break;
    case PictureFormat::Heif: ok = heifDecode(data, size, picture); break;
    case PictureFormat::Ico: ok = icoDecode(data, size, picture); break;
    // Unknown never arrives here, since pictureSize has already returned false for it.
    default: ok = stbDecode(data, size, picture); break;
  }
  // A decoder that yields another size than the header promised counts as failed. Only after this
  // test is out replaced, which keeps it untouched on every failure.
  if (!ok || picture.width != width || picture.height != height) return false;
  out = std::move(picture);
  return true;
}

}  // namespace klu
