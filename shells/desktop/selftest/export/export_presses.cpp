#include "shells/desktop/selftest/export/export_presses.h"

#include <cstring>

#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

bool pressExportSheet(ExportController& controller, const char* elementId, double now) {
  FoundNode node;
  KLUView* view = controller.view;
  if (!findElementNode(view, elementId, &node, false) || !klu_view_access_act(view, int(node.node.id), 1)) return false;
  const KLUFrame* frame = klu_view_frame(view, now);
  if (!frame || !controller.noteAction(*frame)) return false;
  controller.runAction();
  klu_view_frame(view, now + 0.01);
  return true;
}

int findAccessElement(KLUView* view, const char* elementId, int* flags) {
  if (view == nullptr || elementId == nullptr) return 0;
  klu_view_frame(view, 1.0);
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr ||
        std::strcmp(node.idText, elementId) != 0)
      continue;
    if (flags) *flags = int(node.flags);
    return int(node.id);
  }
  return 0;
}

bool readZipFile(const std::string& path, std::vector<klu::ZipEntry>& entries) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes) && readZipBytes(bytes.data(), bytes.size(), entries);
}

bool readZipBytes(const uint8_t* bytes, size_t size, std::vector<klu::ZipEntry>& entries) {
  if (bytes == nullptr || size == 0) return false;
  klu::UnzipLimits limits;
  limits.skipBadEntries = true;
  klu::UnzipReport report;
  std::vector<klu::ZipEntry> read;
  if (!klu::unzipAll(bytes, size, read, limits, &report)) return false;
  // The entries left out go back in their places, named and empty; a record
  // that cannot be read has no name to keep.
  size_t next = 0, skipped = 0;
  for (uint64_t index = 0; next < read.size() || skipped < report.skipped.size(); ++index) {
    if (skipped < report.skipped.size() && report.skipped[skipped].index == index) {
      const klu::UnzipSkipped& s = report.skipped[skipped++];
      if (s.why != klu::kSkipUnreadable) entries.push_back(klu::ZipEntry{s.name, {}});
    } else if (next < read.size()) {
      entries.push_back(std::move(read[next++]));
    }
  }
  return true;
}

const klu::ZipEntry* entryNamed(const std::vector<klu::ZipEntry>& entries, const char* name) {
  for (const klu::ZipEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

bool sameEntries(const std::vector<klu::ZipEntry>& a, const std::vector<klu::ZipEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name) return false;
    if (a[i].name != "settings.keltoproj" && a[i].bytes != b[i].bytes) return false;
  }
  return true;
}

}  // namespace klshell
