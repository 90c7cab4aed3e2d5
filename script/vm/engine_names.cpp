/*
 * Builds and searches the index over the engine name table. Compile-time checks first hold the
 * table to unique keys, to parents for its dotted globals and to the checker's own lists. The
 * constructor then fills a probed table keyed by owner and name, and after it the sorted name
 * lists and the map from a parent row to its dotted members. Single names resolve through these,
 * and dotted paths are tried as a global prefix whose remaining parts are walked scope by scope.
 */
#include "script/vm/engine_names.h"

#include <algorithm>

#include "script/checker/checker_names.h"
#include "script/vm/engine_names_buttons.h"
#include "support/fnv1a.h"

namespace kelto_script {

namespace {

constexpr bool is_dotted(std::string_view name) { return name.find('.') != std::string_view::npos; }

constexpr bool is_undotted_global(const EngineName& row) {
  return row.owner == kScopeGlobal && !is_dotted(row.name);
}

constexpr int count_rows(bool (*keep)(const EngineName&)) {
  int n = 0;
  for (const EngineName& row : kEngineNameRows) n += keep(row) ? 1 : 0;
  return n;
}

// A plain scan that gives the lowest matching row, which keys_are_unique relies on: if row 9
// repeated the key of row 3, the scan would answer 3 for it and the comparison with 9 would fail.
constexpr int table_find(std::uint8_t owner, std::string_view name) {
  for (std::size_t i = 0; i < kEngineNameRows.size(); ++i)
    if (kEngineNameRows[i].owner == owner && kEngineNameRows[i].name == name) return static_cast<int>(i);
  return -1;
}

constexpr bool keys_are_unique() {
  for (std::size_t i = 0; i < kEngineNameRows.size(); ++i)
    if (table_find(kEngineNameRows[i].owner, kEngineNameRows[i].name) != static_cast<int>(i)) return false;
  return true;
}

// Every dotted global hangs below a global row, so each one is some row's member.
constexpr bool dotted_globals_have_parents() {
  for (const EngineName& row : kEngineNameRows) {
    if (row.owner != kScopeGlobal || !is_dotted(row.name)) continue;
    // Cutting at the last dot asks for the direct parent: "a.b.c" needs a row "a.b", and a row "a"
    // alone does not do.
    if (table_find(kScopeGlobal, row.name.substr(0, row.name.rfind('.'))) < 0) return false;
  }
  return true;
}

static_assert(count_rows([](const EngineName& row) { return row.owner == kScopeGlobal; }) == 131);
static_assert(keys_are_unique());
static_assert(dotted_globals_have_parents());

// The checker's name lists say the same as the table: its engine modules are
// the table's module rows, and its engine names are the table's undotted
// globals (the two literal pseudo-rows aside) plus the roots that only the
// checker knows.
constexpr std::array<std::string_view, 5> kRootsWithoutRows = {"Button", "Entity", "Input", "Mouse",
                                                               "World"};

constexpr bool checker_modules_are_module_rows() {
  for (std::string_view name : kEngineModuleNames) {
    int row = table_find(kScopeGlobal, name);
    if (row < 0 || kEngineNameRows[static_cast<std::size_t>(row)].kind != kEngineModule) return false;
  }
  return true;
}

constexpr bool checker_engine_names_are_rows() {
  for (std::string_view name : kEngineTypeNames) {
    if (std::find(kRootsWithoutRows.begin(), kRootsWithoutRows.end(), name) != kRootsWithoutRows.end())
      continue;
    if (table_find(kScopeGlobal, name) < 0) return false;
  }
  return true;
}

static_assert(checker_modules_are_module_rows());
// The check above goes one way only, from list to table. Equal counts close the other way: a
// module row added without its checker name breaks the build here.
static_assert(count_rows([](const EngineName& row) { return row.kind == kEngineModule; }) ==
              static_cast<int>(kEngineModuleNames.size()));
static_assert(checker_engine_names_are_rows());
static_assert(count_rows([](const EngineName& row) {
                return is_undotted_global(row) && !row.name.starts_with("<");
              }) == static_cast<int>(kEngineTypeNames.size() - kRootsWithoutRows.size()));

std::uint32_t hash32(std::string_view name) {
  return static_cast<std::uint32_t>(klu::fnv1a64(name));
}

// The parent's row number fills the high half and the name's hash the low half, so equal names
// below different parents get different keys. The parent must not be negative; callers test that
// first.
std::uint64_t member_key(int parent, std::string_view name) {
  return (static_cast<std::uint64_t>(parent) << 32) | hash32(name);
}

bool byte_less(std::string_view a, std::string_view b) { return a < b; }

template <std::size_t N>
int index_in(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

template <std::size_t N>
std::string_view name_at(const std::array<std::string_view, N>& names, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= N) return {};
  return names[static_cast<std::size_t>(i)];
}

}  // namespace

// Mixing in the owner spreads a name that occurs in several scopes over different starting slots.
// The high half is folded down because the mask keeps only the low 10 bits. Filling and searching
// must both start from this slot.
std::size_t EngineNames::scoped_slot(std::uint8_t owner, std::string_view name) {
  const std::uint64_t h = klu::fnv1a64(name) ^ (owner * 0x9E3779B97F4A7C15ull);
  return static_cast<std::size_t>(h ^ (h >> 32)) & (kScopedSlots - 1);
}

// Bytes are taken lowest first by shifting, so the hash does not depend on the machine's byte
// order.
std::size_t EngineNames::MemberHash::operator()(std::uint64_t key) const {
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((key >> (8 * i)) & 0xFFu);
  return static_cast<std::size_t>(klu::fnv1a64(std::string_view(bytes, 8)));
}

// The flags change in this instance's copy of the rows, not in the shared table. The test looks at
// the name alone, whatever the row's owner, and must run before the name lists are built from the
// flags.
EngineNames::EngineNames() : rows_(kEngineNameRows) {
  // Networking is kept out of the listed names.
  for (EngineName& row : rows_)
    if (row.name == "net" || row.name.starts_with("net.")) row.flags |= kHidden;

  // At most a quarter of the slots fill up, so a probe is sure to meet an empty one; without that,
  // the loop in find_in would not end on a missing name.
  static_assert(kEngineNameCount * 4 <= kScopedSlots);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // The first row of a name wins, as a lookup would find it first.
    if (find_in(rows_[i].owner, rows_[i].name) >= 0) continue;
    std::size_t slot = scoped_slot(rows_[i].owner, rows_[i].name);
    while (scoped_[slot] != 0) slot = (slot + 1) & (kScopedSlots - 1);
    scoped_[slot] = static_cast<std::int16_t>(i + 1);
  }

  for (const EngineName& row : rows_) {
    if (!is_undotted_global(row)) continue;
    global_names_.push_back(row.name);
    if (!(row.flags & kHidden)) listed_names_.push_back(row.name);
  }
  std::sort(global_names_.begin(), global_names_.end(), byte_less);
  std::sort(listed_names_.begin(), listed_names_.end(), byte_less);

  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const EngineName& row = rows_[i];
    if (row.owner != kScopeGlobal || !is_dotted(row.name)) continue;
    const std::size_t dot = row.name.rfind('.');
    // This uses the index filled by the first loop, so it must come after it. "a.b.c" is stored as
    // member "c" of the row for "a.b".
    const int parent = find(row.name.substr(0, dot));
    if (parent >= 0) members_.emplace(member_key(parent, row.name.substr(dot + 1)), static_cast<int>(i));
  }
}

int EngineNames::find(std::string_view name) const { return find_in(kScopeGlobal, name); }

int EngineNames::find_in(std::uint8_t scope, std::string_view name) const {
  for (std::size_t slot = scoped_slot(scope, name);; slot = (slot + 1) & (kScopedSlots - 1)) {
    const int entry = scoped_[slot];
    // Rows are never removed from the table, so the first empty slot proves that the name is
    // absent.
    if (entry == 0) return -1;
    const EngineName& row = rows_[static_cast<std::size_t>(entry - 1)];
    if (row.owner == scope && row.name == name) return entry - 1;
  }
}

int EngineNames::member(int row, std::string_view name) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return -1;
  const std::uint8_t scope = rows_[static_cast<std::size_t>(row)].value_type;
  // A row whose value has a scope of its own finds members by owner. Otherwise its members are the
  // dotted globals below it, found through the map.
  if (scope != kScopeGlobal) return find_in(scope, name);
  auto it = members_.find(member_key(row, name));
  return it == members_.end() ? -1 : it->second;
}

// The row must be valid, as it is used unchecked. Each round takes one part and moves to the scope
// of the row it found.
bool EngineNames::walk_path(int row, std::string_view rest) const {
  while (true) {
    const std::size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    const bool last = dot == std::string_view::npos;
    const std::uint8_t scope = rows_[static_cast<std::size_t>(row)].value_type;
    // Key names have no rows, so a key must end the path: nothing can follow it.
    if (scope == kScopeKeyboard) return last && key_index(part) >= 0;
    const int next = find_in(scope, part);
    if (next < 0) {
      // Mouse and gamepad scopes do have member rows, which are tried first; a button name counts
      // only when no row matches, and only as the last part.
      if (scope == kScopeMouse) return last && mouse_button_index(part) >= 0;
      if (scope == kScopeGamepad) return last && gamepad_button_index(part) >= 0;
      return false;
    }
    if (last) return true;
    row = next;
    rest = rest.substr(dot + 1);
  }
}

bool EngineNames::is_engine_path(std::string_view path) const {
  // The longest leading run of parts that is a global name is tried first,
  // then each shorter one.
  std::size_t end = path.size();
  // For "a.b.c" this tries the whole text, then "a.b" with "c" left to walk, then "a" with "b.c".
  // A prefix whose walk fails does not end the search.
  while (true) {
    const int row = find(path.substr(0, end));
    if (row >= 0 && (end == path.size() || walk_path(row, path.substr(end + 1)))) return true;
    // A path that starts with a dot gets here with end 0, where end - 1 would wrap round and make
    // rfind search the whole text again without end.
    if (end == 0) return false;
    const std::size_t dot = path.rfind('.', end - 1);
    if (dot == std::string_view::npos) return false;
    end = dot;
  }
}

int key_index(std::string_view name) { return index_in(kKeyNames, name); }
int mouse_button_index(std::string_view name) { return index_in(kMouseButtonNames, name); }
int gamepad_button_index(std::string_view name) { return index_in(kGamepadButtonNames, name); }

int key_count() { return static_cast<int>(kKeyNames.size()); }
int gamepad_button_count() { return static_cast<int>(kGamepadButtonNames.size()); }

// Undoes key_index: "c" is at 2, and 2 gives "c" back. The -1 of a failed lookup gives the empty
// text.
std::string_view key_name(int i) { return name_at(kKeyNames, i); }
std::string_view mouse_button_name(int i) { return name_at(kMouseButtonNames, i); }
std::string_view gamepad_button_name(int i) { return name_at(kGamepadButtonNames, i); }

}  // namespace kelto_script
