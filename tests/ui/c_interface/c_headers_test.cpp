// Every public header of the C interface is accepted by the C compiler on
// its own, strictly (C11, pedantic, warnings as errors), by the build's C
// compiler and by the system's cc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(CInterfaceHeaders, EachHeaderCompilesAloneAsC11) {
  const char* headers[] = {
      "ui/c_interface/klu_handles.h", "project/session/gamepad_records.h", "ui/c_interface/game/klu_game_files.h", "ui/c_interface/game/klu_game_run.h",
      "ui/c_interface/klu_views.h",   "ui/c_interface/klu_app.h", "ui/c_interface/workspace/klu_chrome.h",
      "ui/c_interface/workspace/klu_mcp.h",     "ui/c_interface/game/klu_packs.h", "ui/c_interface/account/klu_age.h",
      "ui/c_interface/editors/klu_code_view.h",
      "ui/c_interface/editors/klu_sprite.h", "ui/c_interface/editors/klu_tilemap.h",
      "ui/c_interface/workspace/klu_help.h",   "ui/c_interface/game/klu_readme.h", "ui/c_interface/home/klu_home.h", "ui/c_interface/home/klu_home_view.h", "ui/c_interface/home/klu_home_rows.h",
      "ui/c_interface/game/klu_game_origin.h", "ui/c_interface/game/klu_soundbank.h", "ui/c_interface/workspace/klu_guide_view.h",
      "ui/c_interface/game/klu_export.h", "ui/c_interface/workspace/klu_export_sheet.h", "ui/c_interface/editors/klu_font.h",
      "ui/c_interface/workspace/klu_help_view.h", "ui/c_interface/account/klu_account.h", "ui/c_interface/account/klu_share.h",
  };
  for (const char* compiler : {KELTO_C_COMPILER, "cc"})
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    // A translation unit holding the one include, as a C shell writes it.
    const std::string command = std::string("printf '#include \"") + header + "\"\\n' | " + compiler +
                                " -std=c11 -pedantic-errors -Wall -Wextra -Werror -fsyntax-only -I" +
                                KELTO_SOURCE_DIR + " -x c -";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
}

}  // namespace
