/*
 * Writes a change as a one-line array, reads it back and derives its inverse. Writer and reader
 * share one fixed element order and must be altered together. The kind decides which before and
 * after members count when a change is inverted or tested for having no effect.
 */
#include "project/settings/settings_change.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "project/settings/json_numbers.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu {
namespace {

constexpr size_t kTextFormElements = 14;

// An element of the wrong type reads as 0 and does not fail the parse. The index is not checked
// here, so the caller must test the array's length first.
double numberAt(const JsonValue& array, size_t i) {
  const JsonValue& v = array.items[i];
  return v.type == JsonValue::kNumber ? v.number : 0.0;
}

std::string stringAt(const JsonValue& array, size_t i) {
  const JsonValue& v = array.items[i];
  return v.type == JsonValue::kString ? v.text : std::string();
}

// "%.17g" without the process locale.
void appendG17(std::string& out, double value) {
  // 17 significant digits bring a finite double back exactly, which matters because `apply`
  // compares the number before with ==. 0.1 is written as 0.10000000000000001.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string SettingsChange::toText() const {
  char head[48];
  std::snprintf(head, sizeof head, "[%u,%u,%u,", unsigned(kind), unsigned(field), unsigned(index));
  std::string out = head;
  out += jsonQuote(key);
  out += ',';
  out += jsonQuote(before);
  out += ',';
  out += jsonQuote(after);
  // Four 32-bit numbers of up to 11 characters, two digits and seven commas make at most 53
  // characters, so the tail fits.
  char tail[96];
  std::snprintf(tail, sizeof tail, ",%d,%d,%d,%d,%d,%d,", int(widthBefore), int(heightBefore), int(widthAfter),
                int(heightAfter), switchBefore ? 1 : 0, switchAfter ? 1 : 0);
  out += tail;
  appendG17(out, numberBefore);
  out += ',';
  appendG17(out, numberAfter);
  out += ']';
  return out;
}

bool SettingsChange::parse(const std::string& text, SettingsChange& out) {
  JsonValue array;
  if (!parseJsonWhole(text.data(), text.size(), array)) return false;
  if (array.type != JsonValue::kArray || array.items.size() != kTextFormElements) return false;
  SettingsChange c;
  c.kind = lowByte(numberAt(array, 0));
  c.field = lowByte(numberAt(array, 1));
  c.index = lowByte(numberAt(array, 2));
  c.key = stringAt(array, 3);
  c.before = stringAt(array, 4);
  c.after = stringAt(array, 5);
  c.widthBefore = clampedInt32(numberAt(array, 6));
  c.heightBefore = clampedInt32(numberAt(array, 7));
  c.widthAfter = clampedInt32(numberAt(array, 8));
  c.heightAfter = clampedInt32(numberAt(array, 9));
  c.switchBefore = numberAt(array, 10) != 0;
  c.switchAfter = numberAt(array, 11) != 0;
  c.numberBefore = numberAt(array, 12);
  c.numberAfter = numberAt(array, 13);
  if (c.kind < kSettingsText || c.kind > kSettingsRawJson) return false;
  out = std::move(c);
  return true;
}

SettingsChange SettingsChange::inverted() const {
  SettingsChange c = *this;
  switch (kind) {
    case kSettingsSize:
      std::swap(c.widthBefore, c.widthAfter);
      std::swap(c.heightBefore, c.heightAfter);
      break;
    case kSettingsSwitch:
      std::swap(c.switchBefore, c.switchAfter);
      break;
    case kSettingsNumber:
      std::swap(c.numberBefore, c.numberAfter);
      break;
    case kSettingsRemovePack:
    case kSettingsRemoveMechanic:
      // Relies on each add kind being its remove kind plus one: 5 becomes 6 and 7 becomes 8. The
      // index is kept, so the entry can return to its old place.
      c.kind = uint8_t(kind + 1);
      c.after = before;
      c.before.clear();
      break;
    case kSettingsAddPack:
    case kSettingsAddMechanic:
      c.kind = uint8_t(kind - 1);
      c.before = after;
      c.after.clear();
      break;
    default:
      // For raw JSON an empty side means "absent", so the swap turns an addition into a removal.
      std::swap(c.before, c.after);
      break;
  }
  return c;
}

bool SettingsChange::isNoOp() const {
  switch (kind) {
    case kSettingsText:
    case kSettingsRawJson:
      // Compares the texts as written, so equal JSON with different spacing still counts as a
      // change.
      return before == after;
    case kSettingsSize:
      return widthBefore == widthAfter && heightBefore == heightAfter;
    case kSettingsSwitch:
      return switchBefore == switchAfter;
    case kSettingsNumber:
      return numberBefore == numberAfter;
    default:
      return false;
  }
}

}  // namespace klu
