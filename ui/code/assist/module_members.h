// What another script of the project offers a script that imports it: its
// functions (not start, update or on_hit_ hooks), its tune() settings and
// its components' fields, read from its module interface; and the members
// offered after its name, or a component's name, and a '.'.
#pragma once

#include <string>
#include <vector>

#include "ui/code/assist/completion_context.h"
#include "ui/code/assist/completion_item.h"

namespace klu::code {

struct ComponentFields {
  std::string name;
  std::vector<CompletionItem> fields;
};

struct ModuleMembers {
  std::string name;
  std::vector<CompletionItem> members;  // functions, then settings
  std::vector<ComponentFields> components;
};

// A script with any parse diagnostic offers nothing.
ModuleMembers moduleMembers(const std::string& moduleName, const std::string& source);

// For a Member context: the members of the module named like the receiver,
// else the fields of the component named like its last part.
std::vector<CompletionItem> moduleMemberCompletions(const CompletionContext& context,
                                                    const std::vector<ModuleMembers>& modules);

}  // namespace klu::code
