// The catalogue of names the engine offers to scripts, looked up by global
// name, by scope and member, or as a dotted path; and the positions of the
// keyboard, mouse and gamepad button names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/vm/engine_names_table.h"

namespace kelto_script {

// Each user builds its own instance; lookups never allocate.
class EngineNames {
 public:
  EngineNames();

  // Indexed by row number; the "net" rows are hidden here.
  const std::array<EngineName, kEngineNameCount>& rows() const { return rows_; }
  // Undotted global names, sorted by bytes; listed_names leaves out hidden rows.
  const std::vector<std::string_view>& global_names() const { return global_names_; }
  const std::vector<std::string_view>& listed_names() const { return listed_names_; }

  // The row of the global name spelled exactly `name`, or -1.
  int find(std::string_view name) const;
  // The row whose owner is `scope` and whose name is `name`, or -1.
  int find_in(std::uint8_t scope, std::string_view name) const;
  // The member `name` of the module or engine object of `row`, or -1 (also
  // for a row out of range). Module members compare by a 32-bit hash only.
  int member(int row, std::string_view name) const;
  // Whether a dotted text names something the engine offers, a key or
  // button name allowed as the last part below input.keyboard, input.mouse
  // and input.gamepads.
  bool is_engine_path(std::string_view path) const;

 private:
  // Rows by (owner, name) in an open-addressed table: attribute reads look
  // names up on every access, so no node chasing and no modulo.
  static constexpr std::size_t kScopedSlots = 1024;  // a power of two, four times the rows
  static std::size_t scoped_slot(std::uint8_t owner, std::string_view name);
  struct MemberHash {
    std::size_t operator()(std::uint64_t key) const;
  };

  // Walks `rest` (parts after the row `row`) through member rows and button names.
  bool walk_path(int row, std::string_view rest) const;

  std::array<EngineName, kEngineNameCount> rows_;
  std::array<std::int16_t, kScopedSlots> scoped_{};  // row + 1; 0 is an empty slot
  std::unordered_map<std::uint64_t, int, MemberHash> members_;
  std::vector<std::string_view> global_names_;
  std::vector<std::string_view> listed_names_;
};

// Positions in the keyboard, mouse and gamepad lists, or -1; case matters.
int key_index(std::string_view name);
int mouse_button_index(std::string_view name);
int gamepad_button_index(std::string_view name);

int key_count();             // 103
int gamepad_button_count();  // 17
// The i-th name, or the empty text when i is outside the list.
std::string_view key_name(int i);
std::string_view mouse_button_name(int i);
std::string_view gamepad_button_name(int i);

}  // namespace kelto_script
