/*
 * Packs one map thing into bytes and unpacks it again. The order is row, column, name, property
 * count, then each property's name, type and a payload chosen by that type; nothing marks where a
 * field starts, so append_thing and read_thing must change together. Reading goes through a Cursor
 * that refuses to pass the end, and a refusal at any field fails the whole thing.
 */
#include "engine/host/thing_bytes.h"

#include <cstring>
#include <string>

namespace kelto_script {

namespace {

template <class T>
void put(std::vector<uint8_t>& out, T value) {
  uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

void put_text(std::vector<uint8_t>& out, const std::string& text) {
  // The length goes first as 32 bits, so "door" takes 4 + 4 = 8 bytes and an empty text takes 4.
  put(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// A bounded reader: every take checks the bytes left first.
struct Cursor {
  const uint8_t* at;
  const uint8_t* end;

  template <class T>
  bool take(T& value) {
    // Comparing the bytes left, instead of adding to the pointer, never forms an address past the
    // end.
    if (static_cast<size_t>(end - at) < sizeof value) return false;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return true;
  }
  bool take_text(std::string& text) {
    uint32_t length = 0;
    // A failure here can leave the cursor past the length; read_thing drops its Cursor then, so
    // the caller sees no half step.
    if (!take(length) || static_cast<size_t>(end - at) < length) return false;
    text.assign(reinterpret_cast<const char*>(at), length);
    at += length;
    return true;
  }
};

}  // namespace

void append_thing(std::vector<uint8_t>& out, const MapThing& thing) {
  put(out, thing.row);
  put(out, thing.column);
  put_text(out, thing.name);
  put(out, static_cast<uint32_t>(thing.properties.size()));
  for (const MapProperty& p : thing.properties) {
    put_text(out, p.name);
    put(out, p.type);
    switch (p.type) {
      case kMapPropertyString: put_text(out, p.text); break;
      case kMapPropertyNumber:
        put(out, p.number);
        put(out, p.whole);
        break;
      case kMapPropertyBool: put(out, p.flag); break;
      default:
        put(out, p.pair[0]);
        put(out, p.pair[1]);
        break;
    }
  }
}

bool read_thing(const uint8_t*& cursor, const uint8_t* end, MapThing& out) {
  Cursor c{cursor, end};
  MapThing thing;
  uint32_t count = 0;
  if (!c.take(thing.row) || !c.take(thing.column) || !c.take_text(thing.name) || !c.take(count))
    return false;
  // The count sizes no allocation: one larger than the data fails at the first field that is
  // missing.
  for (uint32_t i = 0; i < count; ++i) {
    MapProperty p;
    if (!c.take_text(p.name) || !c.take(p.type)) return false;
    bool read = false;
    switch (p.type) {
      case kMapPropertyString: read = c.take_text(p.text); break;
      case kMapPropertyNumber: read = c.take(p.number) && c.take(p.whole); break;
      case kMapPropertyBool: read = c.take(p.flag); break;
      case kMapPropertyPair: read = c.take(p.pair[0]) && c.take(p.pair[1]); break;
      default: break;
    }
    if (!read) return false;
    thing.properties.push_back(std::move(p));
  }
  // The caller's thing and cursor change only here, after every property has been read.
  out = std::move(thing);
  cursor = c.at;
  return true;
}

}  // namespace kelto_script
