// Every function of the game session, run, view and app settings sheet
// families given a null handle does nothing and gives its null result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace {

// One row of the table: the name to report and a closure that makes the call and tells whether it
// gave its null result. For a function that returns nothing the closure simply gives true, so such
// a row checks only that the call comes back.
struct NullResultCase {
  const char* function;
  std::function<bool()> givesNullResult;
};

// These functions answer with an empty text and not with a null pointer, so a caller can print the
// result without a check. A null pointer therefore fails here.
bool isEmptyText(const char* text) { return text && *text == 0; }

// The length is read through its pointer, after the call has written it.
template <typename Length>
bool nullWithLength(const void* result, const Length* length) {
  // The call and the length's address are arguments of one expression, and C++ does not say which
  // is evaluated first. Passed by value, the length could be copied before the call had set it to
  // 0; reading it in here avoids that.
  return result == nullptr && *length == 0;
}

TEST(CInterfaceNullHandles, EveryFunctionGivesItsNullResult) {
  // Shared by reference with the closures, which all run before this test returns. Each closure
  // that checks a length puts 7 in it first, so a 0 left by an earlier row cannot make a later one
  // pass.
  int length = -7;
  unsigned ulength = 7;
  // The text marks the buffer as untouched. Functions with no text to give must not even write a
  // terminator, so the first letter has to stay 'a'.
  char buffer[8] = "abcdefg";
  KLUAccessNode node{};
  // 99 is a mark: a call that finds no node must leave the caller's record as it was.
  node.id = 99;
  // The kind of 5 serves as the same sort of mark for the settings request.
  KLUAppSettingsRequest request{5, 0, "x"};
  const uint8_t bytes[] = {1, 2, 3};
  // What the text state of a null handle is compared with, byte by byte.
  const KLUTextState zero{};
  // To add a function, give it a row here. Where it writes through a pointer, start that value at
  // something other than the expected result, or the row cannot tell a write from no write.
  const std::vector<NullResultCase> cases = {
      {"klu_game_destroy", [] { klu_game_destroy(nullptr); return true; }},
      {"klu_game_open", [&] { return klu_game_open(nullptr, "", bytes, 3) == 0; }},
      {"klu_game_set_file", [&] { klu_game_set_file(nullptr, "a", bytes, 3); return true; }},
      {"klu_game_file_count", [] { return klu_game_file_count(nullptr) == 0; }},
      {"klu_game_dropped_count", [] { return klu_game_dropped_count(nullptr) == 0; }},
      {"klu_game_dropped_name", [] { return klu_game_dropped_name(nullptr, 0) == nullptr; }},
      {"klu_game_dropped_reason", [] { return klu_game_dropped_reason(nullptr, 0) == nullptr; }},
      {"klu_game_file_path", [] { return klu_game_file_path(nullptr, 0) == nullptr; }},
      {"klu_game_file", [&] { length = 7; return nullWithLength(klu_game_file(nullptr, "a", &length), &length); }},
      {"klu_game_archive", [&] { length = 7; return nullWithLength(klu_game_archive(nullptr, &length), &length); }},
      {"klu_game_package",
       [&] { ulength = 7; return nullWithLength(klu_game_package(nullptr, &ulength), &ulength); }},
      {"klu_game_settings_text",
       [&] { length = 7; return nullWithLength(klu_game_settings_text(nullptr, &length), &length); }},
      {"klu_game_needed_version", [] { return klu_game_needed_version(nullptr) == nullptr; }},
      {"klu_game_missing_pack_count", [] { return klu_game_missing_pack_count(nullptr) == 0; }},
      {"klu_game_missing_pack_id", [] { return klu_game_missing_pack_id(nullptr, 0) == nullptr; }},
      {"klu_game_missing_pack_alias", [] { return klu_game_missing_pack_alias(nullptr, 0) == nullptr; }},
      {"klu_game_install_packs", [] { return klu_game_install_packs(nullptr) == 0; }},
      {"klu_game_set_file_reader", [] { klu_game_set_file_reader(nullptr, nullptr, nullptr); return true; }},
      {"klu_game_flush_storage", [] { return klu_game_flush_storage(nullptr) == 0; }},
      {"klu_game_session_writes", [] { return klu_game_session_writes(nullptr) == 0; }},
      {"klu_game_rename_asset", [] { return klu_game_rename_asset(nullptr, "a.png", "b.png") == 0; }},
      {"klu_game_delete_asset", [] { return klu_game_delete_asset(nullptr, "a.png") == 0; }},
      {"klu_game_deleted_count", [] { return klu_game_deleted_count(nullptr) == 0; }},
      {"klu_game_deleted_path", [] { return klu_game_deleted_path(nullptr, 0) == nullptr; }},
      {"klu_game_deleted_bytes",
       [&] { ulength = 7; return nullWithLength(klu_game_deleted_bytes(nullptr, 0, &ulength), &ulength); }},
      {"klu_game_clear_deleted", [] { klu_game_clear_deleted(nullptr); return true; }},

      {"klu_game_run", [] { klu_game_run(nullptr); return true; }},
      {"klu_game_stop", [] { klu_game_stop(nullptr); return true; }},
      {"klu_game_set_paused", [] { klu_game_set_paused(nullptr, 1); return true; }},
      {"klu_game_reload", [] { klu_game_reload(nullptr); return true; }},
      {"klu_game_state", [] { return klu_game_state(nullptr) == 0; }},
      {"klu_game_error_message", [] { return isEmptyText(klu_game_error_message(nullptr)); }},
      {"klu_game_error_module", [] { return isEmptyText(klu_game_error_module(nullptr)); }},
      {"klu_game_error_line", [] { return klu_game_error_line(nullptr) == 0; }},
      {"klu_game_run_flags", [] { return klu_game_run_flags(nullptr) == 0; }},
      {"klu_game_clear_console", [] { klu_game_clear_console(nullptr); return true; }},
      {"klu_game_frame_count", [] { return klu_game_frame_count(nullptr) == 0; }},
      {"klu_game_update", [] { return klu_game_update(nullptr, 1.0) == 0; }},
      {"klu_game_seek", [] { klu_game_seek(nullptr, 3); return true; }},
      {"klu_game_shown_frame", [] { return klu_game_shown_frame(nullptr) == 0; }},
      {"klu_game_kept_range",
       [] {
         // Both ends start at 5 so the zeros must come from the call. The second call passes no
         // place for either end and has only to return.
         unsigned first = 5, last = 5;
         klu_game_kept_range(nullptr, &first, &last);
         klu_game_kept_range(nullptr, nullptr, nullptr);
         return first == 0 && last == 0;
       }},
      {"klu_game_followed_value", [] { return isEmptyText(klu_game_followed_value(nullptr)); }},
      {"klu_game_jump_to_change", [] { return klu_game_jump_to_change(nullptr, -1) == 0; }},
      {"klu_game_set_gamepad", [] { klu_game_set_gamepad(nullptr, 0, nullptr); return true; }},
      {"klu_game_gamepad_report",
       [] {
         GamepadReport report;
         // Each byte becomes 0x5A, so an untouched four-byte field reads 0x5A5A5A5A. Unlike the
         // lengths, which are set to 0, the report must be left alone when the result is 0.
         std::memset(&report, 0x5A, sizeof report);
         return klu_game_gamepad_report(nullptr, 0, &report) == 0 && report.connected == 0x5A5A5A5Au;
       }},
      {"klu_game_handle_event",
       [] {
         // The event itself is valid, so only the null game can be the reason for the 0.
         KLUEvent e{};
         return klu_game_handle_event(nullptr, &e, 0, 0, 100, 100) == 0;
       }},
      {"klu_game_set_window_open", [] { klu_game_set_window_open(nullptr, 1); return true; }},
      {"klu_game_window_open", [] { return klu_game_window_open(nullptr) == 0; }},
      {"klu_game_select", [] { klu_game_select(nullptr, 5); return true; }},
      {"klu_game_pick", [] { return klu_game_pick(nullptr, 1, 1) == 0; }},
      {"klu_game_selected_entity", [] { return klu_game_selected_entity(nullptr) == 0; }},
      {"klu_game_audio",
       [] {
         // Here a null game still has to write: the frames asked for become silence, since the
         // caller would otherwise play whatever its buffer held. Two stereo frames are four
         // floats, so samples 0 to 3 are cleared and sample 4 keeps its 5.
         float samples[6] = {1, 2, 3, 4, 5, 6};
         klu_game_audio(nullptr, samples, 2);
         // A frame count with no buffer behind it must not be believed, or a thousand frames would
         // be written through null.
         klu_game_audio(nullptr, nullptr, 1000);
         return samples[0] == 0 && samples[3] == 0 && samples[4] == 5;  // two stereo frames, no more
       }},
      {"klu_game_picture", [] { return klu_game_picture(nullptr) == nullptr; }},
      {"klu_game_image", [] { return klu_game_image(nullptr, 0) == nullptr; }},
      {"klu_view_game_picture", [] { return klu_view_game_picture(nullptr) == nullptr; }},
      {"klu_view_game_image", [] { return klu_view_game_image(nullptr, 0) == nullptr; }},
      {"klu_game_request_screenshot", [] { klu_game_request_screenshot(nullptr); return true; }},
      {"klu_game_screenshot_request",
       [] {
         // The scale is set to 0 along with the result, so a caller that reads it without looking
         // at the result finds no old value. The place for it may also be null.
         int scale = 7;
         return klu_game_screenshot_request(nullptr, &scale) == 0 && scale == 0 &&
                klu_game_screenshot_request(nullptr, nullptr) == 0;
       }},
      {"klu_game_deliver_screenshot",
       [&] { klu_game_deliver_screenshot(nullptr, 1, bytes, 1, 1, 4); return true; }},
      {"klu_game_screenshot",
       [] {
         // Both outputs start at 7 and must be cleared, so neither an old length nor an old serial
         // can be taken for those of a picture.
         unsigned length = 7, serial = 7;
         return klu_game_screenshot(nullptr, &length, &serial) == nullptr && length == 0 && serial == 0;
       }},
      {"klu_game_set_cover_png", [&] { return klu_game_set_cover_png(nullptr, bytes, 3) == 0; }},
      {"klu_game_cover_frame", [] { return klu_game_cover_frame(nullptr) == 0; }},
      {"klu_view_set_game", [] { klu_view_set_game(nullptr, nullptr); return true; }},
      {"klu_game_render_settings",
       [] {
         KLURenderSettings r;
         // Fills the record with a value that none of the expected fields has, so a field the call
         // forgets to write shows up as a failure.
         std::memset(&r, 0x7F, sizeof r);
         klu_game_render_settings(nullptr, &r);
         // Without a record to fill, the call has nothing to do; it must return and leave the one
         // above as it was.
         klu_game_render_settings(nullptr, nullptr);
         // The null result is a set of defaults and not all zeros: effects as a whole are on, each
         // single effect is off, and each strength is 0.5. A shell can draw with this record as it
         // stands.
         return r.enabled == 1 && r.bloom == 0 && r.scanlines == 0 && r.curvature == 0 && r.vignette == 0 &&
                r.aberration == 0 && r.bloomIntensity == 0.5f && r.scanlinesIntensity == 0.5f &&
                r.curvatureIntensity == 0.5f && r.vignetteIntensity == 0.5f && r.aberrationIntensity == 0.5f;
       }},

      {"klu_view_destroy", [] { klu_view_destroy(nullptr); return true; }},
      {"klu_view_resize", [] { klu_view_resize(nullptr, 10, 10); return true; }},
      {"klu_view_set_system_dark", [] { klu_view_set_system_dark(nullptr, 1); return true; }},
      {"klu_view_set_touch", [] { klu_view_set_touch(nullptr, 1); return true; }},
      {"klu_view_set_platform", [] { klu_view_set_platform(nullptr, 1); return true; }},
      {"klu_view_set_sheet", [] { klu_view_set_sheet(nullptr, 1); return true; }},
      {"klu_view_sheet_height", [] { return klu_view_sheet_height(nullptr) == 0; }},
      {"klu_view_set_focused", [] { klu_view_set_focused(nullptr, 1); return true; }},
      {"klu_view_id", [] { return klu_view_id(nullptr) == 0; }},
      {"klu_view_serial", [] { return klu_view_serial(nullptr) == 0; }},
      {"klu_view_needs_frame", [] { return klu_view_needs_frame(nullptr) == 0; }},
      {"klu_view_frame", [] { return klu_view_frame(nullptr, 0) == nullptr; }},
      {"klu_view_menu_done", [] { klu_view_menu_done(nullptr, 1, 1); return true; }},
      {"klu_view_text_input_done", [] { klu_view_text_input_done(nullptr, 1, "a", 0); return true; }},
      {"klu_view_text_state",
       [&] {
         // The pointer is never null: a null view gives a record of zeros, so an input method can
         // read its fields without a check. The pointer is still tested first, so that a null
         // would fail this row and not crash the test.
         const KLUTextState* s = klu_view_text_state(nullptr);
         return s && std::memcmp(s, &zero, sizeof zero) == 0;
       }},
      {"klu_view_insert_text", [] { klu_view_insert_text(nullptr, "a", 1); return true; }},
      {"klu_view_set_composition", [] { klu_view_set_composition(nullptr, "a", 1, 0, 1); return true; }},
      {"klu_view_end_composition", [] { klu_view_end_composition(nullptr); return true; }},
      {"klu_view_set_selection", [] { klu_view_set_selection(nullptr, 0, 1); return true; }},
      {"klu_view_text_range",
       [&] { return klu_view_text_range(nullptr, 0, -1, buffer, sizeof buffer) == 0 && buffer[0] == 'a'; }},
      {"klu_view_access_build", [] { return klu_view_access_build(nullptr) == 0; }},
      {"klu_view_access_count", [] { return klu_view_access_count(nullptr) == 0; }},
      {"klu_view_access_node", [&] { return klu_view_access_node(nullptr, 0, &node) == 0 && node.id == 99; }},
      {"klu_view_access_find", [] { return klu_view_access_find(nullptr, 1) == -1; }},
      {"klu_view_access_focus", [] { return klu_view_access_focus(nullptr) == 0; }},
      {"klu_view_access_act", [] { return klu_view_access_act(nullptr, 1, 0) == 0; }},
      {"klu_view_access_text",
       [&] { return klu_view_access_text(nullptr, buffer, sizeof buffer) == 0 && buffer[0] == 'a'; }},
      {"klu_view_edit_action", [] { return klu_view_edit_action(nullptr, 0) == 0; }},
      {"klu_view_edit_state", [] { return klu_view_edit_state(nullptr) == 0; }},
      {"klu_view_paste_text", [] { klu_view_paste_text(nullptr, "a", 1); return true; }},

      {"klu_view_app_settings_open", [] { klu_view_app_settings_open(nullptr, "general"); return true; }},
      {"klu_view_app_settings_section", [] { return isEmptyText(klu_view_app_settings_section(nullptr)); }},
      {"klu_view_app_settings_info", [] { klu_view_app_settings_info(nullptr, "version", "1"); return true; }},
      {"klu_view_app_settings_next_request",
       [&] { return klu_view_app_settings_next_request(nullptr, &request) == 0 && request.kind == 5; }},
  };
  // The trace puts the function's name into a failure, which would otherwise only say that a
  // closure gave false. EXPECT lets the loop carry on, so one run lists each function that broke
  // its rule.
  for (const NullResultCase& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_TRUE(c.givesNullResult());
  }
}

// A handle whose view pointer is null counts as a null handle too.
TEST(CInterfaceNullHandles, AViewHandleWithoutItsViewIsANullHandle) {
  // A real handle is made and its view pointer then set to null, so the handle itself is not null.
  // A check of the handle alone would pass it on to a missing view.
  KLUView* empty = klu_view_create(0, nullptr);
  ASSERT_NE(empty, nullptr);
  KLUView* real = empty;
  // The record's first field is the view; read it the way either-handle functions do.
  void* saved = *reinterpret_cast<void**>(real);
  *reinterpret_cast<void**>(real) = nullptr;
  // One call is tried for each kind of null result: a null pointer, a 0 and a -1, the same as for
  // a null handle in the table above.
  EXPECT_EQ(klu_view_frame(real, 0), nullptr);
  EXPECT_EQ(klu_view_access_count(real), 0);
  EXPECT_EQ(klu_view_access_find(real, 1), -1);
  *reinterpret_cast<void**>(real) = saved;
  // The view pointer has to be back in the handle by now. Destroyed while it was null, the handle
  // would no longer lead to its view, and the view would be left behind.
  klu_view_destroy(real);
}

}  // namespace
