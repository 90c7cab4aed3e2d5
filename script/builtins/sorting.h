// The one sort behind list.sort and sorted(): Python's ordering of values,
// optionally through a key function and in reverse, keeping equal keys in
// their input order in both directions.
#pragma once

#include <cstdint>

#include "script/vm/values/value.h"

namespace kelto_script {

// One item being sorted: the Value compared and the item's input index.
struct SortRecord {
  Value key;
  std::uint64_t position = 0;
};

}  // namespace kelto_script
