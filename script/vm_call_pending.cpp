// The VM's entry points into attribute access, which this build does not
// have yet: each fails with a NotImplementedError that names what is missing,
// so scripts that reach them stop with a clear message. This file goes when
// attribute access lands.
#include <string>

#include "script/vm.h"

namespace kelto_script {

namespace {

bool not_yet(VM& vm, VM::Failure* failure, std::string what) {
  vm.fail(failure, kFailNotImplemented, what + " is not implemented yet");
  return false;
}

}  // namespace

bool VM::get_attribute(const Value& object, const std::string& name, Value*, Failure* failure) {
  return not_yet(*this, failure, "reading ." + name + " of " + describe_value(object));
}

bool VM::set_attribute(const Value& object, const std::string& name, const Value&,
                       Failure* failure) {
  return not_yet(*this, failure, "setting ." + name + " of " + describe_value(object));
}

}  // namespace kelto_script
