// The plain constructors of builtin values: colours, vectors, the camera,
// the number buffers, text, bodies and shapes. Each converts its arguments
// and fills a value object in the frame's memory; nothing is attached yet.
#include <cmath>
#include <cstring>

#include "engine/host/engine_host.h"
#include "script/builtins/number_ops.h"
#include "engine/host/host_values.h"
#include "engine/host/value_objects.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

using Constructor = bool (EngineHost::*)(std::string_view name, const VM::CallArgs& args, Value* out,
                                         std::string* message);

// One row of the constructor table. The maker is a pointer to a member function, so it needs a
// host to be called on; the row's index serves as the constructor's code.
struct NamedConstructor {
  std::string_view name;
  Constructor make;
};

// The order matters, because make_shape applies the keywords in this sequence and a later one
// overwrites an earlier one: with both given, "color" wins over "stroke" and "width" over
// "stroke_width".
constexpr std::string_view kShapeKeywords[] = {"fill", "stroke", "stroke_width", "color", "width",
                                               "closed", "segments"};

// Allocates an object of exactly the payload's size and copies the struct in byte for byte, so T
// must be trivially copyable and its layout must match what is read back when the value is
// attached. Returns false when no object could be made.
template <class T>
bool fill_value(EngineHost& host, std::string_view type, const T& payload, Value* out,
                std::string* message) {
  unsigned char* data = host.new_value_object(type, sizeof payload, out, message);
  if (!data) return false;
  std::memcpy(data, &payload, sizeof payload);
  return true;
}

// Two numbers of a keyword through the vector conversion; false (the pair
// unchanged) when it gives fewer.
bool keyword_pair(EngineHost& host, const VM::CallArgs& args, std::string_view keyword, float pair[2]) {
  const Value* v = EngineHost::keyword_value(args, keyword);
  // The conversion writes to a scratch array, so a value that yields only one number cannot leave
  // the caller's pair half changed.
  float got[2] = {0, 0};
  if (!v || host.floats_from_value(*v, got, 2) < 2) return false;
  pair[0] = got[0];
  pair[1] = got[1];
  return true;
}

}  // namespace

bool EngineHost::make_color(std::string_view name, const VM::CallArgs& args, Value* out,
                            std::string* message) {
  ColorPayload c;
  number_components(args.positional, args.count, 4, false, 1.0f, c.rgba);
  return fill_value(*this, name, c, out, message);
}

// Reads the shape of the vector from its name, so it may be called only with the six Vector names
// of the table. For "Vector3i" the character at index 6 gives n = 3 and the length of 8 marks
// whole numbers; "Vector3" has length 7 and holds floats. Another digit could overrun the array of
// four components.
bool EngineHost::make_vector(std::string_view name, const VM::CallArgs& args, Value* out,
                             std::string* message) {
  const uint32_t n = static_cast<uint32_t>(name[6] - '0');
  const bool whole = name.size() == 8;
  // Each component takes four bytes whether whole or not, so a Vector3 holds 12 bytes and has no
  // header.
  unsigned char* data = new_value_object(name, 4 * n, out, message);
  if (!data) return false;
  float components[4];
  number_components(args.positional, args.count, n, whole, 0.0f, components);
  std::memcpy(data, components, 4 * n);
  return true;
}

bool EngineHost::make_camera(std::string_view name, const VM::CallArgs& args, Value* out,
                             std::string* message) {
  CameraPayload camera;
  // Zoom is read by keyword alone; positional arguments are ignored, and without the keyword the
  // zoom is 1.
  const Value* zoom = keyword_value(args, "zoom");
  camera.zoom = zoom ? number_as_float32(*zoom) : 1.0f;
  return fill_value(*this, name, camera, out, message);
}

bool EngineHost::make_buffer(std::string_view name, const VM::CallArgs& args, Value* out,
                             std::string* message) {
  // The capacity is a positive count: an int whose low 32 bits are 0 gets
  // the default like any other value.
  uint32_t capacity = args.count > 0 && args.positional[0].is_int()
                          ? static_cast<uint32_t>(args.positional[0].as_int())
                          : 0;
  // Reached with 0 when there is no argument, when it is not an int, or when its low 32 bits are
  // 0, as for 4294967296.
  if (capacity == 0) capacity = kDefaultBufferCapacity;
  // A negative capacity wraps to a count of more than 2^31 slots: it is
  // refused by its size like any other that cannot be held.
  const uint64_t size = sizeof(BufferHeader) + 4ull * capacity;
  // The size was computed in 64 bits so that it cannot wrap: a capacity of -1 becomes 4294967295
  // slots, or 17179869180 bytes beside the header, where a 32-bit product would come out small
  // enough to pass.
  unsigned char* data = new_value_object(name, size, out, message);
  if (!data) return false;
  // Only the header is written here; the slots stay as new_value_object left them.
  BufferHeader header;
  header.capacity = capacity;
  std::memcpy(data, &header, sizeof header);
  return true;
}

bool EngineHost::make_text(std::string_view name, const VM::CallArgs& args, Value* out,
                           std::string* message) {
  TextHeader header;
  // A positional argument takes precedence over the "content" keyword, the reverse of the order
  // the shapes use. With neither, the text is empty.
  const Value* content = args.count > 0 ? &args.positional[0] : keyword_value(args, "content");
  const std::string_view text = content ? str_text(*content) : std::string_view();
  const Value* font = keyword_value(args, "font");
  const std::string_view font_name = font ? str_text(*font) : std::string_view("_default");
  // The font is stored as the id of its interned name, not as text. Without services there is
  // nothing to intern with and the id is 0.
  header.fontId = services_ ? static_cast<uint32_t>(services_->intern_name(font_name)) : 0;
  if (const Value* color = keyword_value(args, "color"))
    color_from_value(*color, header.color[0], header.color[1], header.color[2], header.color[3]);
  const Value* align = keyword_value(args, "align");
  const std::string_view align_text = align ? str_text(*align) : std::string_view();
  // An align word other than "right" or "center", or none, gives 0; an unknown word is not
  // reported.
  header.align = align_text == "right" ? 2 : align_text == "center" ? 1 : 0;
  // The characters follow the header directly, with one byte more than the text needs: "abc" takes
  // the header plus 4 bytes. The copy below does not touch that last byte.
  unsigned char* data = new_value_object(name, sizeof header + text.size() + 1, out, message);
  if (!data) return false;
  std::memcpy(data, &header, sizeof header);
  // An empty view may hold a null pointer, which memcpy must not be given even for a length of
  // zero.
  if (!text.empty()) std::memcpy(data + sizeof header, text.data(), text.size());
  return true;
}

// Starts from a body of 8 by 8 with all mask bits set, then lets each keyword that is present
// replace its own fields. Positional arguments are not read.
bool EngineHost::make_grid_body(std::string_view name, const VM::CallArgs& args, Value* out,
                                std::string* message) {
  GridBodyPayload body;
  body.present = 1;
  body.mask = 0xFFFFFFFFu;
  body.width = 8;
  body.height = 8;
  // Shared by the three pair keywords. It is uninitialised, and is read only after keyword_pair
  // has returned true and filled both numbers.
  float pair[2];
  if (keyword_pair(*this, args, "pos", pair)) {
    body.x = truncated_int32(pair[0]);
    body.y = truncated_int32(pair[1]);
  }
  if (keyword_pair(*this, args, "size", pair)) {
    body.width = truncated_int32(pair[0]);
    body.height = truncated_int32(pair[1]);
  }
  if (const Value* mask = keyword_value(args, "mask")) body.mask = mask_from_value(*mask);
  // An int tag keeps its low 8 bits, so 300 becomes 44 and -1 becomes 255; a tag that is not an
  // int gives 0.
  if (const Value* tag = keyword_value(args, "tag"))
    body.type = tag->is_int() ? static_cast<uint8_t>(tag->as_int() & 0xFF) : 0;
  if (keyword_pair(*this, args, "move", pair)) {
    body.moveX = fixed_16_16(pair[0]);
    body.moveY = fixed_16_16(pair[1]);
  }
  return fill_value(*this, name, body, out, message);
}

bool EngineHost::make_shape(std::string_view name, const VM::CallArgs& args, Value* out,
                            std::string* message) {
  ShapePayload shape;
  shape.strokeWidth = 1;
  shape.segments = 12;
  // Walks the fixed list rather than the call's own keywords, so the result does not depend on the
  // order the script wrote them in.
  for (std::string_view keyword : kShapeKeywords) {
    const Value* v = keyword_value(args, keyword);
    if (!v) continue;
    if (keyword == "fill") {
      color_from_value(*v, shape.fill[0], shape.fill[1], shape.fill[2], shape.fill[3]);
    } else if (keyword == "stroke" || keyword == "color") {
      color_from_value(*v, shape.stroke[0], shape.stroke[1], shape.stroke[2], shape.stroke[3]);
    } else if (keyword == "stroke_width" || keyword == "width") {
      shape.strokeWidth = number_as_float32(*v);
    } else if (keyword == "closed") {
      shape.closed = truth(*v) ? 1 : 0;
    } else {
      // The last branch stands for "segments" by elimination, so a keyword added to the list needs
      // its own branch above. An int keeps its low 8 bits; another value gives the default of 12.
      shape.segments = v->is_int() ? static_cast<uint8_t>(v->as_int() & 0xFF) : 12;
    }
  }
  // The keyword wins over the position: Circle(10, radius=4) has radius 4. With neither given, the
  // measure is 0.
  const auto keyword_or_positional = [&](std::string_view keyword, uint32_t position) {
    const Value* v = keyword_value(args, keyword);
    if (!v && position < args.count) v = &args.positional[position];
    return v ? number_as_float32(*v) : 0.0f;
  };
  if (name == "Rect") {
    shape.kind = kShapeRect;
    shape.width = keyword_or_positional("width", 0);
    shape.height = keyword_or_positional("height", 1);
    // The result is ignored on purpose: without a usable pair the payload's pivot stays as it was.
    keyword_pair(*this, args, "pivot", shape.pivot);
  } else if (name == "Circle") {
    shape.kind = kShapeCircle;
    shape.radius = keyword_or_positional("radius", 0);
  } else if (name == "Line" || name == "Triangle") {
    static constexpr std::string_view kPointNames[] = {"x1", "y1", "x2", "y2", "x3", "y3"};
    const bool line = name == "Line";
    shape.kind = line ? kShapeLine : kShapeTriangle;
    // Set before the loop, which reads two numbers for each point: x1 to y2 for a line, x1 to y3
    // for a triangle.
    shape.pointCount = line ? 2 : 3;
    for (uint32_t i = 0; i < 2u * shape.pointCount; ++i)
      shape.points[i] = float_arg(args, i, kPointNames[i]);
  } else {
    // Taken for every name not matched above, which among the table's shape rows leaves only
    // Polyline.
    shape.kind = kShapePolyline;
    const Value* points = keyword_value(args, "points");
    if (!points && args.count > 0) points = &args.positional[0];
    const Value* items = nullptr;
    uint32_t count = 0;
    if (points && Value::sequence_items(*points, &items, &count)) {
      // The points are one flat sequence of numbers, two to a point, cut off at what the payload's
      // array holds. Halving n drops an unpaired last number: 7 numbers give 3 points.
      const uint32_t n = std::min<uint32_t>(count, 2 * kShapeMaxPoints);
      for (uint32_t i = 0; i < n; ++i) shape.points[i] = number_as_float32(items[i]);
      shape.pointCount = static_cast<uint8_t>(n / 2);
    }
  }
  return fill_value(*this, name, shape, out, message);
}

// The constructors by name; a friend of the host, whose makers are private.
struct ConstructorTable {
  // A row's position is its code, starting at 0 for Sprite and 1 for Text, and codes travel as
  // uint8_t, so the table must not grow past 256 rows. Several names share one maker, which tells
  // them apart by the name passed along.
  static constexpr NamedConstructor entries[] = {
      {"Sprite", &EngineHost::make_sprite},       {"Text", &EngineHost::make_text},
      {"Rect", &EngineHost::make_shape},          {"Circle", &EngineHost::make_shape},
      {"Line", &EngineHost::make_shape},          {"Triangle", &EngineHost::make_shape},
      {"Polyline", &EngineHost::make_shape},      {"GridBody", &EngineHost::make_grid_body},
      {"GridMap", &EngineHost::make_grid_map},    {"Camera", &EngineHost::make_camera},
      {"Color", &EngineHost::make_color},         {"Sound", &EngineHost::make_sound},
      {"Music", &EngineHost::make_music},         {"FloatBuffer", &EngineHost::make_buffer},
      {"IntBuffer", &EngineHost::make_buffer},    {"Mesh", &EngineHost::make_mesh},
      {"Vector2", &EngineHost::make_vector},      {"Vector2i", &EngineHost::make_vector},
      {"Vector3", &EngineHost::make_vector},      {"Vector3i", &EngineHost::make_vector},
      {"Vector4", &EngineHost::make_vector},      {"Vector4i", &EngineHost::make_vector},
  };
};

// Returns the index of the matching row, or -1 for a name that is no constructor. The match is
// exact and case counts.
int EngineHost::constructor_code(std::string_view name) {
  for (size_t i = 0; i < std::size(ConstructorTable::entries); ++i)
    if (ConstructorTable::entries[i].name == name) return static_cast<int>(i);
  return -1;
}

// Calls the maker without checking the code, which must therefore be an index that
// constructor_code returned, and the name must be the one it was returned for.
bool EngineHost::run_constructor_code(uint8_t code, std::string_view name, const NativeCall& call, Value* out,
                                      std::string* message) {
  return (this->*ConstructorTable::entries[code].make)(name, call.args, out, message);
}

// The route for calls known only by name: an unknown name is passed on, so that the caller can try
// other modules, while a maker that returns false ends the call as failed.
CallOutcome EngineHost::run_constructor(std::string_view name, const NativeCall& call, Value* out,
                                        std::string* message) {
  const int code = constructor_code(name);
  if (code < 0) return CallOutcome::passed_on;
  return run_constructor_code(static_cast<uint8_t>(code), name, call, out, message) ? CallOutcome::succeeded
                                                                                    : CallOutcome::failed;
}

}  // namespace kelto_script
