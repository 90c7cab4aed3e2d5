// The Export sheet drawn by the CPU renderer, kept as PNG goldens: the web
// build idle, a desktop build ready with its file, and a failed share.
#include <gtest/gtest.h>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/account/account_feature.h"
#include "ui/export/export_sheet.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

TEST(ExportSheetRender, ItsStates) {
  account_set_feature(0);
  struct Scene {
    const char* name;
    int mode;
    unsigned status;
    const char* text;
  };
  const Scene scenes[] = {{"export_web_idle", 0, 0, nullptr},
                          {"export_linux_ready", 1, 2, "KeltoGame (Linux).zip"},
                          {"export_share_failed", 2, 3, "Sharing needs Kelto's share service"}};
  for (const Scene& s : scenes) {
    for (bool dark : {false, true}) {
      SCOPED_TRACE(s.name);
      klu::ExportSheet sheet;
      sheet.attach(klu::kViewExport, nullptr);
      sheet.setSystemDark(dark);
      sheet.setShare(true);
      sheet.applyMode(s.mode);
      sheet.setStatus(s.status, s.text);
      sheet.setSize(640, 480);
      const KLUFrame* f = sheet.frame(0);
      CpuRenderer r;
      ASSERT_TRUE(r.beginTarget(640, 480, 0x808080FFu));
      r.drawList(f, 0, 0, 1);
      test::expectPictureGolden(std::string(s.name) + (dark ? "_dark.png" : "_light.png"), r.pixels(), 640, 480);
    }
  }
  account_set_feature(-1);
}

}  // namespace
}  // namespace klshell
