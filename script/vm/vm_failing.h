// How the VM's operations give up: the failure is recorded and false comes
// back, so that a step can end with `return fail_with(...)`.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "script/vm/vm.h"

namespace kelto_script {

// What a step that needs the game's engine says without one.
inline constexpr const char* kNoEngine = "no engine is attached";

inline bool fail_with(VM& vm, VM::Failure* failure, std::uint8_t kind, std::string message) {
  vm.fail(failure, kind, std::move(message));
  return false;
}

// The heap refused a new object.
inline bool fail_memory(VM& vm, VM::Failure* failure) {
  return fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
}

}  // namespace kelto_script
