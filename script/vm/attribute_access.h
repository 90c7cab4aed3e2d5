// Lookups behind object.name that others share: a component field's position
// by name and a value method's id by name. VM::get_attribute and
// VM::set_attribute (attribute_access.cpp) decide what a name means.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/compiler/program.h"

namespace kelto_script {

// The position of the field whose name text equals `name` byte for byte, or
// -1 when none does (also for a name index outside the string table).
int component_field_index(const std::vector<std::string>& names,
                          const std::vector<FieldLayout>& fields, std::string_view name);

// The id (0 to 58) of the value method spelled exactly `name`, or -1.
int method_id_of(std::string_view name);

}  // namespace kelto_script
