// A bare VM whose module values the value history tests set and change in
// place between recorded frames.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "project/value_history/value_history.h"
#include "script/compiler/program.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"

namespace klu::game::testing {

struct HistoryGame {
  kelto_script::Program program;
  std::unique_ptr<kelto_script::VM> vm = std::make_unique<kelto_script::VM>(program, 0x1000000);
  ValueHistory history;
  uint32_t frame = 0;

  kelto_script::Value str(const std::string& text) {
    return kelto_script::Value::from_object(
        vm->new_str_object(text.data(), static_cast<uint32_t>(text.size()), false));
  }
  kelto_script::Value list(std::initializer_list<kelto_script::Value> items) {
    kelto_script::ListObject* l = vm->new_list_object(0, false);
    for (const kelto_script::Value& v : items) vm->list_append(l, v);
    return kelto_script::Value::from_object(l);
  }
  void set(const std::string& name, const kelto_script::Value& v) { vm->set_global(name, v); }
  // Sets every name to one kept list holding 1.
  void shareOneList(std::initializer_list<const char*> names) {
    kelto_script::ListObject* shared = vm->new_list_object(0, true);
    vm->list_store(shared, kelto_script::Value::from_int(1));
    for (const char* name : names) set(name, kelto_script::Value::from_object(shared));
  }
  kelto_script::Value get(const std::string& name) { return vm->get_global(name); }
  kelto_script::ListObject* listAt(const std::string& name) { return kelto_script::as_list_object(get(name)); }
  // Records the next frame.
  void record() { history.record(*vm, ++frame); }
  // The recorded snapshot of the value at the frame; None when there is none.
  kelto_script::Value at(const std::string& name, uint32_t f) {
    kelto_script::Value v;
    history.valueAt(name, f, &v, nullptr);
    return v;
  }
};

}  // namespace klu::game::testing
