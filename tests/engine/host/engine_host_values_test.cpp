// Builtin values made by scripts: each constructor's arguments, defaults and
// failures, and the argument conversions every builtin shares.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/host/value_objects.h"
#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// Runs one-line script expressions through the compiler, VM and engine host, then reads the bytes
// of the engine values they make. eval and eval_failure wrap the expression in a function f, load
// it as a new module and call it; payload, length_of and floats then look into the result's
// object. Each load replaces the VM and host, so a value has to be read before the next eval,
// while a struct returned by payload is a copy and outlives it. The conversion test at the end
// loads one module and calls the host's argument helpers directly.
class HostValues : public HostRun {
 protected:
  // Runs `expression` in a fresh function and returns its value.
  Value eval(const std::string& expression) {
    load("def f():\n    return " + expression + "\n");
    return value_of("f");
  }
  std::string eval_failure(const std::string& expression) {
    load("def f():\n    return " + expression + "\n");
    return failure_of("f");
  }
  template <class T>
  T payload(const Value& v, std::string_view type) {
    T out{};
    EXPECT_EQ(host->value_type_name(v), type);
    const auto* o = static_cast<const EngineValueObject*>(v.object());
    // Longer payloads pass, since texts and buffers carry data behind their header; a shorter one
    // fails the test and gives a zeroed T instead of reading past the object.
    if (!o || o->length < sizeof out) {
      ADD_FAILURE() << "no payload of " << type;
      return out;
    }
    std::memcpy(&out, o->data(), sizeof out);
    return out;
  }
  uint32_t length_of(const Value& v) { return static_cast<const EngineValueObject*>(v.object())->length; }
  std::vector<float> floats(const Value& v, size_t n) {
    // n must not exceed the floats the value holds: the copy takes 4 * n bytes without looking at
    // the length.
    std::vector<float> out(n);
    std::memcpy(out.data(), static_cast<const EngineValueObject*>(v.object())->data(), 4 * n);
    return out;
  }
};

TEST_F(HostValues, ColorsAndVectorsTakeTheirPositionalNumbers) {
  struct Case {
    const char* expression;
    const char* type;
    std::vector<float> components;
  };
  // Missing colour components become 1 and missing vector components 0. Nothing is clamped, so an
  // alpha of 2 stays. The i vectors cut toward zero (-2.9 gives -2) yet still store floats, which
  // is why one reader serves every row.
  const Case cases[] = {
      {"Color()", "Color", {1, 1, 1, 1}},
      {"Color(0.5)", "Color", {0.5f, 1, 1, 1}},
      {"Color(0, 0.25, True, 2)", "Color", {0, 0.25f, 1, 2}},
      {"Color('x', red=0)", "Color", {0, 1, 1, 1}},
      {"Vector2(3)", "Vector2", {3, 0}},
      {"Vector3()", "Vector3", {0, 0, 0}},
      {"Vector4(1, 2, 3, 4)", "Vector4", {1, 2, 3, 4}},
      {"Vector2i(2.9, -2.9)", "Vector2i", {2, -2}},
      {"Vector3i(-2.5, 7, 'a')", "Vector3i", {-2, 7, 0}},
      {"Vector4i(1.5, 2.5, 3.5, 4.5)", "Vector4i", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const Value v = eval(c.expression);
    EXPECT_EQ(host->value_type_name(v), c.type);
    EXPECT_EQ(length_of(v), 4 * c.components.size());
    EXPECT_EQ(floats(v, c.components.size()), c.components);
  }
}

TEST_F(HostValues, CameraAndBuffersHaveTheirDefaults) {
  EXPECT_EQ(payload<CameraPayload>(eval("Camera()"), "Camera").zoom, 1.0f);
  EXPECT_EQ(payload<CameraPayload>(eval("Camera(zoom=2)"), "Camera").zoom, 2.0f);
  struct Case {
    const char* expression;
    uint32_t capacity;
  };
  // A size counts when it is an int, by its low 32 bits, and 0 means the default of 64: 1 << 32
  // leaves 0 and so gives 64, while (1 << 32) + 5 leaves 5.
  const Case cases[] = {
      {"FloatBuffer()", 64}, {"FloatBuffer(0)", 64}, {"FloatBuffer(3)", 3},
      {"IntBuffer(2.5)", 64}, {"IntBuffer(10)", 10}, {"IntBuffer('a')", 64}, {"IntBuffer(1 << 32)", 64},
      {"FloatBuffer((1 << 32) + 5)", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const Value v = eval(c.expression);
    // The type name is cut from the expression: 11 letters for FloatBuffer, 9 for IntBuffer.
    const BufferHeader h = payload<BufferHeader>(v, std::string_view(c.expression).substr(0, c.expression[0] == 'F' ? 11 : 9));
    EXPECT_EQ(h.count, 0u);
    EXPECT_EQ(h.capacity, c.capacity);
    // An 8-byte header, then 4 bytes per element: capacity 3 makes 20 bytes.
    EXPECT_EQ(length_of(v), 8 + 4 * c.capacity);
  }
}

TEST_F(HostValues, SizesPastTheEnginesLimitsAreRefusedNotWrapped) {
  // Computed in 32 bits, 8 + 4 * 0xFFFFFFFF would wrap to 4 bytes, a tiny object claiming a huge
  // capacity.
  EXPECT_EQ(eval_failure("FloatBuffer(-1)"), "frame budget exhausted");
  EXPECT_EQ(eval_failure("IntBuffer(1 << 32 | 2000000000)"), "frame budget exhausted");
  // 65535 * 65535 is 4294836225, just under 2^32, so the cell count alone would not show an
  // overflow.
  EXPECT_EQ(eval_failure("GridMap(rows=65535, columns=65535)"), "frame budget exhausted");
}

TEST_F(HostValues, TextTakesItsContentFontColourAndAlignment) {
  const Value v = eval("Text('hi', font='big', color=[1, 0, 0], align='center')");
  const TextHeader h = payload<TextHeader>(v, "Text");
  EXPECT_EQ(services.name_at(h.fontId), "big");
  // Three numbers are enough for a colour; alpha is filled in as 1.
  EXPECT_EQ(std::vector<float>(h.color, h.color + 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(h.align, 1);
  // A 24-byte header, the two letters and a terminating zero, which the C string read below relies
  // on.
  EXPECT_EQ(length_of(v), 24u + 2 + 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<const EngineValueObject*>(v.object())->data() + 24)), "hi");
  const TextHeader d = payload<TextHeader>(eval("Text(content='x', color='red', align='centre')"), "Text");
  EXPECT_EQ(services.name_at(d.fontId), "_default");
  // A colour name is not converted, so the text stays white; likewise the unknown 'centre' falls
  // back to alignment 0.
  EXPECT_EQ(std::vector<float>(d.color, d.color + 4), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(d.align, 0);
  EXPECT_EQ(payload<TextHeader>(eval("Text(align='right')"), "Text").align, 2);
}

TEST_F(HostValues, GridBodyConvertsEachKeyword) {
  const GridBodyPayload d = payload<GridBodyPayload>(eval("GridBody(pos=[1])"), "GridBody");
  EXPECT_EQ(d.present, 1);
  EXPECT_EQ(d.mask, 0xFFFFFFFFu);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.height, 8);
  // A single number is no position, so x keeps its 0 instead of taking the 1.
  EXPECT_EQ(d.x, 0);
  const GridBodyPayload b = payload<GridBodyPayload>(
      eval("GridBody(pos=(10.7, -0.5), size=[4, 6], mask=[0, 3, 40, 'x'], tag=259, move=(1.5, -0.25))"), "GridBody");
  EXPECT_EQ(b.x, 10);
  // -0.5 is cut toward zero; rounding down would give -1.
  EXPECT_EQ(b.y, 0);
  EXPECT_EQ(b.width, 4);
  EXPECT_EQ(b.height, 6);
  // List items are bit numbers: 0 and 3 set 1 + 8, while 40 lies outside the 32 bits and 'x' is no
  // number.
  EXPECT_EQ(b.mask, 0b1001u);
  // The tag keeps its low byte: 259 - 256 = 3.
  EXPECT_EQ(b.type, 3);
  // Movement is fixed point with 16 fraction bits: 1.5 * 65536 = 98304.
  EXPECT_EQ(b.moveX, 98304);
  EXPECT_EQ(b.moveY, -16384);
  EXPECT_EQ(payload<GridBodyPayload>(eval("GridBody(tag=2.0, mask=5)"), "GridBody").type, 0);
  EXPECT_EQ(payload<GridBodyPayload>(eval("GridBody(mask=5)"), "GridBody").mask, 0b100000u);
}

TEST_F(HostValues, ShapesShareOneRecordAndReadTheirOwnArguments) {
  const ShapePayload r = payload<ShapePayload>(eval("Rect(width=10, height=4)"), "Rect");
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(r.height, 4);
  // The width keyword is read twice, as the side and as the stroke width; a positional width, as
  // in the next case, leaves the stroke at 1.
  EXPECT_EQ(r.strokeWidth, 10);
  EXPECT_EQ(r.segments, 12);
  const ShapePayload p = payload<ShapePayload>(eval("Rect(10, 4, pivot=(0.5, 1), fill=[1, 0, 0], stroke=[0, 1, 0], color=[0, 0, 1])"), "Rect");
  EXPECT_EQ(p.width, 10);
  EXPECT_EQ(p.strokeWidth, 1);
  EXPECT_EQ(p.pivot[0], 0.5f);
  EXPECT_EQ(p.pivot[1], 1.0f);
  EXPECT_EQ(std::vector<float>(p.fill, p.fill + 4), (std::vector<float>{1, 0, 0, 1}));
  // When both are given, color wins over stroke.
  EXPECT_EQ(std::vector<float>(p.stroke, p.stroke + 4), (std::vector<float>{0, 0, 1, 1}));
  const ShapePayload c = payload<ShapePayload>(eval("Circle(5, segments=300, closed=1)"), "Circle");
  EXPECT_EQ(c.kind, 3);
  EXPECT_EQ(c.radius, 5);
  // Segments are kept in one byte: 300 - 256 = 44. A float is not taken and leaves the default 12.
  EXPECT_EQ(c.segments, 44);
  EXPECT_EQ(c.closed, 1);
  EXPECT_EQ(payload<ShapePayload>(eval("Circle(radius=2, segments=2.5)"), "Circle").segments, 12);
  const ShapePayload l = payload<ShapePayload>(eval("Line(1, 2, x2=3, y2=4)"), "Line");
  EXPECT_EQ(l.kind, 4);
  EXPECT_EQ(l.pointCount, 2);
  EXPECT_EQ(std::vector<float>(l.points, l.points + 4), (std::vector<float>{1, 2, 3, 4}));
  const ShapePayload t = payload<ShapePayload>(eval("Triangle(1, 2, 3, y3=6)"), "Triangle");
  EXPECT_EQ(t.kind, 2);
  EXPECT_EQ(t.pointCount, 3);
  // Corners are x, y pairs; the coordinates left out, y2 and x3, become 0.
  EXPECT_EQ(std::vector<float>(t.points, t.points + 6), (std::vector<float>{1, 2, 3, 0, 0, 6}));
  struct Case {
    const char* expression;
    int points;
  };
  // Numbers pair up into points and an odd last one is dropped, so five numbers give 2 points.
  // Twelve would give 6, but a shape holds at most 5.
  const Case polylines[] = {
      {"Polyline([1, 2, 3, 4, 5])", 2},
      {"Polyline(points=list(range(12)))", 5},
      {"Polyline(FloatBuffer())", 0},
      {"Polyline()", 0},
  };
  for (const Case& c : polylines) {
    SCOPED_TRACE(c.expression);
    const ShapePayload s = payload<ShapePayload>(eval(c.expression), "Polyline");
    EXPECT_EQ(s.kind, 5);
    EXPECT_EQ(s.pointCount, c.points);
  }
  EXPECT_EQ(payload<ShapePayload>(eval("Polyline(points=list(range(12)))"), "Polyline").points[9], 9.0f);
}

TEST_F(HostValues, LogWritesTheValuesTextAsAConsoleLine) {
  load("def f():\n    log(3)\n    return log([1, 'a'])\n");
  EXPECT_TRUE(value_of("f").is_none());
  EXPECT_EQ(console_texts(0), (std::vector<std::string>{"3", "[1, 'a']"}));
}

TEST_F(HostValues, ConversionsFollowTheirRules) {
  load("def color():\n    return Color(0.1, 0.2, 0.3, 0.4)\n"
       "def vec2():\n    return Vector2(1, 2)\n"
       "def vec3():\n    return Vector3(4, 5, 6)\n");
  // Hides the fixture's eval, whose load would replace the VM holding the values built here.
  const auto eval = [&](std::string_view expression) {
    return value_of(expression == "Vector2(1, 2)" ? "vec2" : expression == "Vector3(4, 5, 6)" ? "vec3" : "color");
  };
  const auto list = [&](std::vector<Value> items) {
    ListObject* l = vm->new_list_object(static_cast<uint32_t>(items.size()), false);
    for (const Value& v : items) vm->list_append(l, v);
    return Value::from_object(l);
  };
  EXPECT_EQ(EngineHost::mask_from_value(list({Value::from_int(0), Value::from_int(3), Value::from_int(40), str("x")})), 0b1001u);
  EXPECT_EQ(EngineHost::mask_from_value(Value::from_int(5)), 0b100000u);
  EXPECT_EQ(EngineHost::mask_from_value(Value::from_int(-1)), 0u);
  // A plain pair names two bits, 1 and 2; the Vector2 object made by a script, further down, gives
  // no mask.
  EXPECT_EQ(EngineHost::mask_from_value(Value::from_vector2(1, 2)), 0b110u);
  EXPECT_EQ(EngineHost::mask_from_value(Value::from_vector2(1.9f, -0.5f)), 0b11u);
  EXPECT_EQ(EngineHost::mask_from_value(eval("Vector2(1, 2)")), 0u);
  float c[4] = {9, 9, 9, 9};
  EXPECT_TRUE(host->color_from_value(list({Value::from_float(0.5)}), c[0], c[1], c[2], c[3]));
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0.5f, 0, 0, 1}));
  EXPECT_TRUE(host->color_from_value(eval("Color(0.1, 0.2, 0.3, 0.4)"), c[0], c[1], c[2], c[3]));
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_FALSE(host->color_from_value(eval("Vector2(1, 2)"), c[0], c[1], c[2], c[3]));
  EXPECT_FALSE(host->color_from_value(str("red"), c[0], c[1], c[2], c[3]));
  // A refused conversion leaves the outputs as they were, here from the Color before.
  EXPECT_EQ(c[0], 0.1f);
  float f[2] = {0, 0};
  EXPECT_EQ(host->floats_from_value(eval("Vector3(4, 5, 6)"), f, 2), 2u);
  EXPECT_EQ(f[1], 5.0f);
  EXPECT_EQ(host->floats_from_value(Value::from_vector2(7, 8), f, 1), 1u);
  EXPECT_EQ(f[0], 7.0f);
  EXPECT_EQ(host->floats_from_value(str("x"), f, 2), 0u);
  const Value positional[] = {Value::from_float(2.5), Value::from_int(1LL << 40), Value::from_bool(true), str("s")};
  VM::CallArgs args{positional, 4, nullptr, nullptr, 0};
  // A float is no int argument and gives -1, the same as a missing one.
  EXPECT_EQ(EngineHost::int_arg(args, 0, ""), -1);
  // Clamped to the largest int, unlike buffer sizes, which take the low 32 bits.
  EXPECT_EQ(EngineHost::int_arg(args, 1, ""), 2147483647);
  EXPECT_EQ(EngineHost::int_arg(args, 4, "none"), -1);
  EXPECT_EQ(EngineHost::float_arg(args, 2, ""), 1.0f);
  EXPECT_EQ(EngineHost::float_arg(args, 3, ""), 0.0f);
  const std::string names[] = {"b", ""};
  const Value values[] = {Value::from_int(4), Value::from_int(6)};
  // With one positional value, index 1 falls through to the keywords; an empty name is matched
  // like any other.
  VM::CallArgs keywords{positional, 1, names, values, 2};
  EXPECT_EQ(EngineHost::float_arg(keywords, 1, "b"), 4.0f);
  EXPECT_EQ(EngineHost::float_arg(keywords, 1, ""), 6.0f);
  // Tries the two names in turn, then the fallback 9.
  EXPECT_EQ(EngineHost::float_arg_or(keywords, 1, "a", "b", 9), 4.0f);
  EXPECT_EQ(EngineHost::float_arg_or(keywords, 1, "a", "c", 9), 9.0f);
  std::string message;
  // Returns false even though it fills in the message.
  EXPECT_FALSE(EngineHost::not_in_engine_message("draw.blob", &message));
  EXPECT_EQ(message, "the engine has no 'draw.blob'");
}

}  // namespace
}  // namespace kelto_script::testing
