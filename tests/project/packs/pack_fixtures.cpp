/*
 * Builds the inputs of the pack tests: real ZIP archives, PNGs of one colour, and manifests put
 * into the registry. For an archive, the entries go to python3 as a JSON list in a temporary
 * folder, and the bytes of the ZIP it writes are read back.
 */
#include "tests/project/packs/pack_fixtures.h"

#include <fstream>
#include <iterator>

#include "project/packs/manifests.h"
#include "support/base64.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

namespace pack_test {

namespace {

constexpr const char* kZipWriter = R"PY(
import base64, json, sys, zipfile
entries = json.load(open(sys.argv[1]))
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in entries:
        if name.endswith('/'):
            z.writestr(zipfile.ZipInfo(name), b'')
        else:
            z.writestr(name, base64.b64decode(data))
)PY";

// Escapes quotes and backslashes only, so entry names must not hold control characters.
std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<uint8_t> pythonZip(const std::vector<Entry>& entries) {
  if (klu::testing::python3().empty()) return {};
  klu::testing::TempDir dir;
  std::string list = "[";
  for (const Entry& e : entries) {
    if (list.size() > 1) list += ",";
    // The contents travel as base64 because JSON text cannot carry arbitrary bytes; the script
    // decodes them before writing.
    list += "[" + jsonText(e.name) + "," + jsonText(klu::base64Encode(e.bytes.data(), e.bytes.size())) + "]";
  }
  list += "]";
  const std::string listPath = dir.write("entries.json", list);
  const std::string zipPath = dir.path() + "/out.zip";
  if (!klu::testing::runPython(dir, kZipWriter, {listPath, zipPath})) return {};
  std::ifstream in(zipPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> pngOf(int width, int height, uint32_t colour) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), colour);
  return klu::encodePng(pixels.data(), width, height);
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

bool registerText(const std::string& manifest, const std::vector<uint8_t>& archive) {
  // An empty archive is passed as a null pointer with length 0, which registers the manifest
  // without files.
  return klu::packs::loadManifest(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size(),
                                  archive.empty() ? nullptr : archive.data(), archive.size());
}

}  // namespace pack_test
