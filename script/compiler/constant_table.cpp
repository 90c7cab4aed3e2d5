/*
 * Gives each distinct constant one slot in a program's constant table by turning it into a byte
 * string and looking that up in a hash map. The map remembers positions, not the table, so a
 * ConstantTable must stay with a single table whose entries keep their places.
 */
#include "script/compiler/constant_table.h"

#include <bit>
#include <cstring>

namespace kelto_script {

namespace {

template <typename T>
void append_bytes(std::string& key, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

}  // namespace

std::string ConstantTable::key_of(const Constant& c) {
  std::string key;
  key.push_back(static_cast<char>(c.kind));
  switch (c.kind) {
    case ConstantKind::none:
      break;
    case ConstantKind::boolean:
      key.push_back(static_cast<char>(c.flag));
      break;
    case ConstantKind::integer:
      append_bytes(key, c.int_value);
      break;
    case ConstantKind::floating:
      // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match an identical NaN.
      append_bytes(key, std::bit_cast<std::uint64_t>(c.float_value));
      break;
    case ConstantKind::packed:
      // Two of these are equal when their values agree as 32-bit floats.
      append_bytes(key, std::bit_cast<std::uint32_t>(static_cast<float>(c.float_value)));
      append_bytes(key, c.extra);
      break;
    case ConstantKind::string:
      append_bytes(key, c.text);
      break;
    case ConstantKind::tuple:
      for (std::uint32_t item : c.items) append_bytes(key, item);
      break;
  }
  return key;
}

std::int32_t ConstantTable::find_or_add(const Constant& c, std::vector<Constant>& table) {
  std::string key = key_of(c);
  auto found = index_.find(key);
  if (found != index_.end()) return static_cast<std::int32_t>(found->second);
  // Tested after the lookup, so a full table still finds what it already holds.
  if (table.size() >= kCapacity) return -1;
  auto index = static_cast<std::uint32_t>(table.size());
  table.push_back(c);
  index_.emplace(std::move(key), index);
  return static_cast<std::int32_t>(index);
}

}  // namespace kelto_script
