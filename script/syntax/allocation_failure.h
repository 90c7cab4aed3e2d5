// The front end's stages (tokenizer, parser, checker, compiler, verifier)
// run their work through this: when the C++ library cannot allocate (a huge
// or hostile source), the stage ends with diagnostic 66 instead of letting
// the exception out, and the program goes on.
#pragma once

#include <new>
#include <stdexcept>
#include <vector>

#include "script/syntax/diagnostic.h"

namespace kelto_script {

// Runs `work`; false when it ran out of memory (what it built so far is
// released as the exception leaves it).
template <typename Work>
bool ran_within_memory(Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

// The one diagnostic a stage that ran out of memory leaves.
inline std::vector<Diagnostic> out_of_memory_diagnostics() {
  Diagnostic d;
  d.code = diagnostic_code::out_of_memory;
  d.span = {0, 1, 1, 0};
  return {d};
}

}  // namespace kelto_script
