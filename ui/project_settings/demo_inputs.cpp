/*
 * Turns a recording's JSON bytes into a list of frames and a list of the input names used in it.
 * readDemoInputs parses the whole text, walks the top-level array in order and hands each frame's
 * keys, mouse and touches to a reader of its own. The key and mouse readers also add to one name
 * list shared by all frames. Bad parts are skipped one at a time, so the rest of the recording
 * still loads.
 */
#include "ui/project_settings/demo_inputs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input_codes.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace klu {

namespace {

// true, false, or a number other than 0 for held.
bool heldValue(const JsonValue& value, bool* out) {
  if (value.type == JsonValue::kBool) {
    *out = value.boolean != 0;
    return true;
  }
  if (value.type == JsonValue::kNumber) {
    *out = value.number != 0;
    return true;
  }
  return false;
}

bool numberMember(const JsonValue& object, const char* key, float* out) {
  const JsonValue* v = jsonMember(object, key);
  // On failure `out` is left as it was, so a missing coordinate keeps its default of 0 and the
  // returned flag tells it from a real 0.
  if (!v || v->type != JsonValue::kNumber || !std::isfinite(v->number)) return false;
  *out = float(v->number);
  return true;
}

void noteName(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void readKeys(const JsonValue& keys, DemoInputFrame& frame, std::vector<std::string>& names) {
  for (const JsonMember& key : keys.members) {
    bool held = false;
    if (!heldValue(key.value, &held)) continue;
    const uint16_t code = kelto_script::input_code(key.key);
    if (code == 0) continue;
    // Releases are recorded as well as presses, but a name is noted only for a press: a key that
    // is only ever let go appears in the frame and not in the names.
    frame.keys.emplace_back(code, held ? 1 : 0);
    if (held) noteName(names, key.key);
  }
}

void readMouse(const JsonValue& mouse, DemoInputFrame& frame, std::vector<std::string>& names) {
  frame.mousePresent = true;
  frame.xPresent = numberMember(mouse, "x", &frame.x);
  frame.yPresent = numberMember(mouse, "y", &frame.y);
  if (const JsonValue* left = jsonMember(mouse, "left")) frame.leftPresent = heldValue(*left, &frame.left);
  // Noted even for an empty mouse object.
  noteName(names, "mouse");
}

void readTouches(const JsonValue& touches, DemoInputFrame& frame) {
  // Set even for an empty array, which keeps "no touches held" apart from a frame that says
  // nothing about touches.
  frame.touchesPresent = true;
  for (const JsonValue& t : touches.items) {
    if (t.type != JsonValue::kObject) continue;
    DemoTouch touch;
    if (numberMember(t, "x", &touch.x) && numberMember(t, "y", &touch.y)) frame.touches.push_back(touch);
  }
}

}  // namespace

DemoInputs readDemoInputs(const uint8_t* bytes, size_t size) {
  DemoInputs out;
  JsonValue root;
  if (!bytes || size == 0 || !parseJsonWhole(reinterpret_cast<const char*>(bytes), size, root) ||
      root.type != JsonValue::kArray)
    return out;
  for (const JsonValue& item : root.items) {
    if (item.type != JsonValue::kObject) continue;
    const JsonValue* number = jsonMember(item, "frame");
    if (!number || number->type != JsonValue::kNumber || !std::isfinite(number->number)) continue;
    // Truncated to a whole frame; frames past the 32-bit range are never reached.
    const double truncated = std::trunc(number->number);
    // 2.7 becomes frame 2, while 0.9 becomes 0 and is skipped. The upper bound must be tested
    // before the cast, because converting a double outside the int32_t range is undefined.
    if (truncated < 1 || truncated > 2147483647.0) continue;
    DemoInputFrame frame;
    frame.frame = int32_t(truncated);
    if (const JsonValue* keys = jsonMember(item, "keys"); keys && keys->type == JsonValue::kObject)
      readKeys(*keys, frame, out.keyNames);
    if (const JsonValue* mouse = jsonMember(item, "mouse"); mouse && mouse->type == JsonValue::kObject)
      readMouse(*mouse, frame, out.keyNames);
    if (const JsonValue* touches = jsonMember(item, "touches"); touches && touches->type == JsonValue::kArray)
      readTouches(*touches, frame);
    // Frames are neither sorted nor merged, so two entries with the same number both stay, in file
    // order.
    out.frames.push_back(std::move(frame));
  }
  return out;
}

}  // namespace klu
