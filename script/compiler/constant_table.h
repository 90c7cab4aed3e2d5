// The index over a program's constant table that lets the compiler share
// equal constants: each distinct constant is stored once, and finding it
// again costs one hash lookup however large the table grows.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/compiler/program.h"

namespace kelto_script {

class ConstantTable {
 public:
  static constexpr std::size_t kCapacity = 65536;

  // The index of the constant equal to `c` in `table` (equality as the
  // program defines it), appending it when new; -1 when it is new and the
  // table already holds kCapacity entries (nothing is added).
  std::int32_t find_or_add(const Constant& c, std::vector<Constant>& table);

 private:
  // Equal constants give equal keys and different ones different keys.
  static std::string key_of(const Constant& c);

  std::unordered_map<std::string, std::uint32_t> index_;
};

}  // namespace kelto_script
