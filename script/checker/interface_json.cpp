/*
 * Turns a module interface into JSON by appending to a single string, with the layout spelled out
 * in literals. Each literal closes the value before it and opens the next key, so the pieces form
 * valid JSON only in the order interface_to_json emits them. Names, docs, labels and other text
 * from the interface pass through put_string, which quotes them.
 */
#include "script/checker/interface_json.h"

#include <cstddef>

#include "support/json/json_escape.h"
#include "support/json/json_number.h"
#include "support/json/json_pretty.h"

namespace kelto_script {

namespace {

void put_string(std::string& out, std::string_view text) {
  klu::quoteJson(text, klu::JsonQuoteStyle::compact,
                 [&out](const char* bytes, std::size_t n) { out.append(bytes, n); });
}

// What goes before a string (its key, with the separator), then the string.
void put_text(std::string& out, std::string_view before, std::string_view text) {
  // Appended as it stands, without escaping, so it must already be JSON punctuation and quoted
  // keys.
  out += before;
  put_string(out, text);
}

// Whole numbers below 1e15 as integers, others in their shortest exact
// "%g" form; infinities get a form JSON readers accept.
void put_number(std::string& out, double x) { out += klu::jsonNumberText(x); }

// An integer goes out through integerText rather than put_number, so it is not turned into a
// double first. A value that is neither a number nor a bool becomes null.
void put_default(std::string& out, const Value& value) {
  if (value.is_float())
    put_number(out, value.as_float());
  else if (value.is_int())
    out += klu::integerText(value.as_int()).view();
  else if (value.is_bool())
    out += value.as_bool() ? "true" : "false";
  else
    out += "null";
}

// Items one to a line, or "[]" directly after the key when there are none.
template <class Item, class Put>
void put_list(std::string& out, const std::vector<Item>& items, Put&& put) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes before each item, so none trails the last one: items a and b give "[", a
    // line with a and its comma, a line with b, then "]" indented by two spaces.
    out += i ? ",\n    " : "\n    ";
    put(items[i]);
  }
  if (!items.empty()) out += "\n  ";
  out += ']';
}

void put_string_array(std::string& out, const std::vector<std::string>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    put_string(out, items[i]);
  }
  out += ']';
}

}  // namespace

std::string interface_to_json(const ModuleInterface& interface) {
  std::string out;
  put_text(out, "{\n  \"doc\": ", interface.doc);

  out += ",\n  \"functions\": ";
  put_list(out, interface.functions, [&out](const ModuleInterface::Function& function) {
    put_text(out, "{\"name\": ", function.name);
    put_text(out, ", \"signature\": ", function.signature);
    put_text(out, ", \"doc\": ", function.doc);
    out += '}';
  });

  out += ",\n  \"components\": ";
  put_list(out, interface.components, [&out](const ModuleInterface::Component& component) {
    put_text(out, "{\"name\": ", component.name);
    out += ", \"fields\": {";
    for (std::size_t i = 0; i < component.fields.size(); ++i) {
      // Both separators travel as the unquoted part: fields x and y of types float and int give
      // {"x": "float", "y": "int"}, and a component without fields gives {}.
      put_text(out, i ? ", " : "", component.fields[i].name);
      put_text(out, ": ", component.fields[i].type);
    }
    out += "}}";
  });

  out += ",\n  \"settings\": ";
  put_list(out, interface.settings, [&out](const ModuleInterface::Setting& setting) {
    put_text(out, "{\"name\": ", setting.name);
    // A switch gets no min, max or step keys, so a reader has to look at kind before expecting
    // them.
    if (setting.kind == ModuleInterface::SettingKind::Switch) {
      out += ", \"kind\": \"switch\"";
    } else {
      out += ", \"kind\": \"number\", \"min\": ";
      put_number(out, setting.min);
      out += ", \"max\": ";
      put_number(out, setting.max);
      out += ", \"step\": ";
      put_number(out, setting.step);
    }
    out += ", \"default\": ";
    put_default(out, setting.default_value);
    put_text(out, ", \"label\": ", setting.label);
    out += '}';
  });

  out += ",\n  \"storage\": ";
  put_string_array(out, interface.storage);
  out += ",\n  \"uses\": ";
  put_string_array(out, interface.uses);
  // Closes the object opened by the literal in front of the doc text.
  out += "\n}\n";
  return out;
}

}  // namespace kelto_script
