// The VM's entry points into the builtin functions, the methods of values,
// attribute access and the two string formatters, which this build does not
// have yet: each fails with a NotImplementedError that names what is missing,
// so scripts that reach them stop with a clear message. This file goes when
// those pieces land.
#include <string>
#include <string_view>

#include "script/builtin_names.h"
#include "script/vm.h"

namespace kelto_script {

namespace {

bool not_yet(VM& vm, VM::Failure* failure, std::string what) {
  vm.fail(failure, kFailNotImplemented, what + " is not implemented yet");
  return false;
}

}  // namespace

bool VM::call_builtin(std::uint16_t builtin, const CallArgs&, Value*, Failure* failure) {
  const char* name = builtin < kBuiltinCount ? kBuiltinFunctionNames[builtin] : "builtin";
  return not_yet(*this, failure, std::string(name) + "()");
}

bool VM::call_method(std::uint16_t, const Value& receiver, const CallArgs&, Value*,
                     Failure* failure) {
  return not_yet(*this, failure, "calling a method of " + describe_value(receiver));
}

bool VM::get_attribute(const Value& object, const std::string& name, Value*, Failure* failure) {
  return not_yet(*this, failure, "reading ." + name + " of " + describe_value(object));
}

bool VM::set_attribute(const Value& object, const std::string& name, const Value&,
                       Failure* failure) {
  return not_yet(*this, failure, "setting ." + name + " of " + describe_value(object));
}

bool VM::format_percent(const Value&, const Value&, Value*, Failure* failure) {
  return not_yet(*this, failure, "formatting a str with %");
}

// A spec is refused with the text that the format_dynamic opcode reports.
bool apply_format_spec(VM&, const Value&, std::string_view, std::string&, std::string& error) {
  error = "format specifications are not implemented yet";
  return false;
}

// What a field with a spec shows when its spec cannot be applied: the
// display text.
std::string format_or_text(VM& vm, const Value& value, const std::string&) {
  return vm.value_text(value);
}

}  // namespace kelto_script
