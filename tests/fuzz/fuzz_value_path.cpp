// Paths into recorded values (valueAtPath), as an AI app sends them, over a
// history of lists, tuples and dicts with str, int and tuple keys; a value
// found is written as JSON and its text, which must not fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "project/inspection/value_json.h"
#include "project/value_history/value_text.h"
#include "script/compiler/program.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"

namespace {

using kelto_script::Value;

struct Recorded {
  kelto_script::Program program;
  std::unique_ptr<kelto_script::VM> vm = std::make_unique<kelto_script::VM>(program, 0x100000);
  klu::game::ValueHistory history;

  Value str(const char* text) {
    return Value::from_object(vm->new_str_object(text, static_cast<uint32_t>(std::strlen(text)), false));
  }
  Recorded() {
    kelto_script::ListObject* trail = vm->new_list_object(0, false);
    kelto_script::TupleObject* pair = vm->new_tuple_object(2, false);
    pair->items()[0] = Value::from_int(1);
    pair->items()[1] = str("two");
    kelto_script::DictObject* visited = vm->new_dict_object(8, false);
    vm->dict_set(visited, str("falls"), Value::from_object(pair));
    vm->dict_set(visited, Value::from_int(-3), Value::from_float(0.5));
    vm->dict_set(visited, Value::from_object(pair), Value::from_vector2(1, 2));
    for (int i = 0; i < 5; ++i) vm->list_append(trail, Value::from_int(i));
    vm->list_append(trail, Value::from_object(visited));
    vm->set_global("main.trail", Value::from_object(trail));
    vm->set_global("main.visited", Value::from_object(visited));
    history.record(*vm, 1);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Recorded* recorded = new Recorded;
  const std::string path(reinterpret_cast<const char*>(data), size);
  Value found;
  if (!klu::mcp::valueAtPath(recorded->history, path, 1, &found)) return 0;
  klu::mcp::SeenObjects seen;
  if (klu::mcp::valueJson(nullptr, found, path, seen, 0).empty()) abort();
  if (klu::game::scriptValueText(found, 4).empty()) abort();
  return 0;
}
