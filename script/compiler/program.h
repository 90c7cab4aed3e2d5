// A compiled package: the bytecode of every function with the tables it
// indexes (constants, names, components, tune settings) and the diagnostics
// of the compile. A plain value object that owns all its vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/syntax/diagnostic.h"

namespace kelto_script {

enum class ConstantKind : std::uint8_t {
  none = 0,
  boolean = 1,
  integer = 2,
  floating = 3,
  // Not made by the compiler; the VM reads it as a Vector2 whose x is
  // `float_value` and whose y is the bit pattern of a 32-bit float in `extra`.
  packed = 4,
  string = 5,
  tuple = 6,
};

// One entry of the constant table. Fields that do not belong to the kind are
// zero.
struct Constant {
  ConstantKind kind = ConstantKind::none;
  std::uint8_t flag = 0;         // bool value, 0 or 1
  std::int64_t int_value = 0;
  double float_value = 0.0;
  std::uint32_t extra = 0;       // used only by kind 4
  std::uint32_t text = 0;        // string: names index of its text
  std::vector<std::uint32_t> items;  // tuple: constant indices of the items
};

// Equal constants share one table entry: same kind, then the same value;
// floats by their 64-bit pattern (0.0 and -0.0 differ, a NaN equals only the
// same NaN pattern), strings by names index, tuples by their item lists.
// Kinds above 6 are never equal.
bool constant_equals(const Constant& a, const Constant& b);

// Maps code offsets back to source: an entry covers the code from its offset
// to the next entry's offset.
struct LineEntry {
  std::uint32_t offset = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

struct FunctionCode {
  std::uint32_t name = 0;    // names index: module name, def name or "<lambda>"
  std::uint32_t module = 0;  // names index of the owning module's name
  std::uint8_t param_count = 0;  // parameters occupy slots 0 .. param_count-1
  std::uint8_t local_count = 0;  // parameters, named locals, then temporaries
  std::uint16_t max_stack = 0;   // largest operand-stack depth; at least 1 once compiled
  std::vector<std::uint8_t> code;
  std::vector<LineEntry> lines;
  std::vector<std::uint32_t> local_names;  // per slot; "<temp>" for temporaries
  std::uint32_t first_line = 1;            // line of the def or lambda; 1 for a module body
};

// Component field types, numbered as the VM's value type names.
enum class FieldType : std::uint8_t {
  integer = 0,
  floating = 1,
  boolean = 2,
  string = 3,
  entity = 4,
  vector2 = 5,
  vector2i = 6,
  vector3 = 7,
  vector3i = 8,
  vector4 = 9,
  vector4i = 10,
  color = 11,
  list = 12,
  dict = 13,
};

// "int", "float", ... "dict" for the type codes 0..13; "?" for any other.
const char* field_type_name(std::uint8_t type);
const char* field_type_name(FieldType type);

struct FieldLayout {
  std::uint32_t name = 0;                         // names index
  FieldType type = FieldType::integer;
  FieldType element_type = FieldType::integer;    // list items, dict values; else 0
  FieldType key_type = FieldType::string;         // dict keys; else 3
};

// A component kind: its index in Program::components is its component index
// in the bytecode, a field's position in `fields` its field index.
struct ComponentLayout {
  std::uint32_t name = 0;  // names index
  std::vector<FieldLayout> fields;  // in declaration order

  // Position of the first field whose names index is `names_index`; -1 when
  // none has it.
  std::int32_t field_index(std::uint32_t names_index) const;
};

struct TuneLayout {
  std::uint32_t global_name = 0;  // names index of "module.setting"
  std::uint8_t kind = 0;          // as the tune() reader gives it: 0 number, 1 switch
  double low = 0.0;
  double high = 0.0;
};

struct Program {
  std::vector<Constant> constants;  // at most 65536 entries
  // Distinct texts in order of first use: globals ("module.name"), builtin and
  // engine names, attribute and method names, function, module and local
  // names, "<temp>", string constants' texts, component and field names.
  std::vector<std::string> names;
  std::vector<FunctionCode> functions;
  std::vector<ComponentLayout> components;
  std::uint32_t entry_function = 0;             // body function of the entry module
  std::vector<std::uint32_t> module_functions;  // body function per module, package order
  std::vector<TuneLayout> tunes;                // module order, then statement order
  std::uint64_t reserved = 0;                   // 0 as compiled; carried along unchanged
  std::vector<Diagnostic> diagnostics;          // empty for a program that may run
};

}  // namespace kelto_script
