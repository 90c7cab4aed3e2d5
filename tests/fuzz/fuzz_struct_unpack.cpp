// struct.unpack from a script on an arbitrary format and arbitrary bytes
// (the text before the first NUL, the bytes after it): it must fail cleanly
// or give a tuple that struct.pack turns back into exactly calcsize bytes,
// and the frame's memory must be given back every time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/host/engine_host.h"
#include "engine/world/world.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace {

using namespace kelto_script;

constexpr const char* kScript =
    "def f(fmt, data):\n"
    "    t = struct.unpack(fmt, data)\n"
    "    b = struct.pack(fmt, *t)\n"
    "    return (len(t), struct.calcsize(fmt), len(b))\n";

struct Run {
  testing::Package package;
  Program program;
  World world;
  std::unique_ptr<VM> vm;
  std::unique_ptr<EngineHost> host;

  Run() {
    package.add("main", kScript);
    program = package.compile();
    if (!package.parse_diagnostics.empty()) abort();
    for (const Diagnostic& d : program.diagnostics)
      if (!is_warning(d.code)) abort();
    VMLimits limits;
    limits.frame_bytes = 1 << 22;
    vm = std::make_unique<VM>(program, 0x10000, limits);
    host = std::make_unique<EngineHost>(world, nullptr, vm.get(), &program);
    vm->set_host(host.get());
    if (!vm->run_modules().ok()) abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Run run;
  const auto [format, bytes] = kelto_fuzz::twoTexts(data, size);
  VM& vm = *run.vm;
  Value fmt;
  VM::Failure failure;
  if (!vm.make_str(format.data(), format.size(), &fmt, &failure)) abort();
  BytesObject* object = vm.new_bytes_object(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
  if (!object) abort();
  const RunResult r = vm.call_by_name("main.f", {fmt, Value::from_object(object)});
  if (r.ok()) {
    const HeapObject* o = r.value.object();
    if (!o || o->kind != ObjectKind::tuple) abort();
    const auto* t = static_cast<const TupleObject*>(o);
    if (t->count != 3) abort();
    // What was unpacked packs back to the format's size, which the data held.
    const int64_t calcsize = t->items()[1].as_int();
    if (t->items()[2].as_int() != calcsize || calcsize < 0 || static_cast<uint64_t>(calcsize) > bytes.size())
      abort();
  } else if (r.failure.message.empty()) {
    abort();
  }
  vm.end_frame();
  return 0;
}
