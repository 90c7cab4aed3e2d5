/*
 * Exercises the streaming JsonWriter: its text for keys, strings, numbers and parsed nodes, and
 * the growth of its buffer. The caller supplies brackets and array commas as raw text, and
 * json_writer_finish adds the terminating NUL. Tests that use the heap end with takeText, which
 * returns the text and frees the buffer; a counting heap, an arena and an allocator that refuses
 * every request stand in for the default one where storage is the subject.
 */
#include "support/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/json_test_util.h"
#include "support/arena.h"

namespace {

// Records every request so growth can be checked.
struct CountingHeap {
  std::vector<size_t> allocations;
  std::vector<size_t> frees;
  // The allocator carries this object's address as its user pointer, so the heap must stay in
  // place while a writer uses it.
  Allocator allocator{this, &CountingHeap::allocate, &CountingHeap::release};

  // A static function fits the plain function pointer in Allocator; the counters are reached again
  // through the user pointer.
  static void* allocate(void* user, size_t size, size_t alignment) {
    static_cast<CountingHeap*>(user)->allocations.push_back(size);
    return defaultAllocate(nullptr, size, alignment);
  }
  static void release(void* user, void* p, size_t size) {
    static_cast<CountingHeap*>(user)->frees.push_back(size);
    defaultFree(nullptr, p, size);
  }
};

// Taking a plain function pointer is enough for the lambdas below, which capture nothing. Each
// call starts with a fresh writer.
std::string written(void (*write)(JsonWriter*)) {
  JsonWriter w;
  write(&w);
  return json_test::takeText(w);
}

TEST(JsonWriter, WritesAnObjectAsItsCallersDo) {
  JsonWriter w;
  json_writer_raw(&w, "{");
  // The last argument marks the first key of an object; with false, the key writes the comma
  // before itself.
  json_writer_key(&w, "name", true);
  json_writer_string(&w, "tab\there \"q\" a/b");
  json_writer_key(&w, "size", false);
  json_writer_number(&w, 3);
  json_writer_key(&w, "list", false);
  json_writer_raw(&w, "[");
  json_writer_raw(&w, "true");
  json_writer_raw(&w, ",");
  json_writer_raw(&w, "null");
  json_writer_raw(&w, "]");
  json_writer_raw(&w, "}");
  json_writer_finish(&w);
  ASSERT_NE(w.data, nullptr);
  EXPECT_STREQ(w.data, "{\"name\":\"tab\\there \\\"q\\\" a/b\",\"size\":3,\"list\":[true,null]}");
  // Called only to release the buffer; the text was already compared.
  json_test::takeText(w);
}

TEST(JsonWriter, KeysAndStrings) {
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_key(w, "k", true); }), "\"k\":");
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_key(w, "k", false); }), ",\"k\":");
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_string(w, nullptr); }), "\"\"");
  // A null string becomes an empty quoted string, but null raw text adds nothing at all.
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_raw(w, nullptr); }), "");
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_string(w, "\b\x01\r\n\\"); }), "\"\\u0008\\u0001\\r\\n\\\\\"");
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_string(w, "caf\xC3\xA9"); }), "\"caf\xC3\xA9\"");
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_string(w, "bad\xC3"); }), "\"bad\xEF\xBF\xBD\"");
  EXPECT_EQ(written([](JsonWriter* w) { json_writer_key(w, "\xFF", true); }), "\"\xEF\xBF\xBD\":");
}

TEST(JsonWriter, NumbersAreWrittenInTheirShortestExactText) {
  struct Case { double value; const char* text; };
  // Minus zero loses its sign here, unlike in toJsonText and formatShortestDouble. Large integers
  // change form between 1700000000, which stays plain, and 1e15.
  const Case cases[] = {
      {3, "3"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      // Six significant digits would lose these.
      {2345678, "2345678"},
      {1700000000, "1700000000"},
      {0.123456789, "0.123456789"},
      {-0.0, "0"},
      {-12, "-12"},
      {1e15, "1e+15"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {INFINITY, "1e+999"},
      {-INFINITY, "-1e+999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonWriter w;
    json_writer_number(&w, c.value);
    EXPECT_EQ(json_test::takeText(w), c.text);
  }
}

TEST(JsonWriter, GrowsByDoublingFromEightBytes) {
  CountingHeap heap;
  JsonWriter w;
  w.allocator = &heap.allocator;
  json_writer_raw(&w, "a");
  EXPECT_EQ(w.capacity, 8u);
  // One byte plus seven fills the eight exactly; no room is kept back for a terminator.
  json_writer_raw(&w, "bcdefgh");
  EXPECT_EQ(w.capacity, 8u);
  json_writer_raw(&w, "i");
  EXPECT_EQ(w.capacity, 16u);
  EXPECT_EQ(w.length, 9u);
  // 9 + 40 = 49 bytes are needed, so the capacity doubles past 32 to 64 with a single allocation.
  json_writer_raw(&w, std::string(40, 'x').c_str());
  EXPECT_EQ(w.capacity, 64u);
  EXPECT_EQ(heap.allocations, (std::vector<size_t>{8, 16, 64}));
  // Each growth hands back the old block with the size it was allocated with.
  EXPECT_EQ(heap.frees, (std::vector<size_t>{8, 16}));
  json_test::takeText(w);
  EXPECT_EQ(heap.frees.back(), 64u);
}

TEST(JsonWriter, FinishStoresANulWithoutCountingIt) {
  JsonWriter w;
  json_writer_raw(&w, "12345678");
  EXPECT_EQ(w.capacity, 8u);
  // The eight characters fill the buffer, so the NUL needs a ninth byte and doubles it to 16.
  json_writer_finish(&w);
  EXPECT_EQ(w.capacity, 16u);
  EXPECT_EQ(w.length, 8u);
  EXPECT_STREQ(w.data, "12345678");
  // Since the NUL is not counted in the length, the next write goes over it and the text continues
  // without a gap.
  json_writer_raw(&w, "9");
  json_writer_finish(&w);
  EXPECT_STREQ(w.data, "123456789");
  json_test::takeText(w);
  JsonWriter empty;
  // Finishing an unused writer allocates, so data becomes an empty C string instead of staying
  // null.
  json_writer_finish(&empty);
  EXPECT_STREQ(empty.data, "");
  json_test::takeText(empty);
}

TEST(JsonWriter, GrowsInAnArena) {
  Arena arena(0x1000);
  JsonWriter w;
  w.allocator = &arena.allocator;
  for (int i = 0; i < 1000; ++i) {
    json_writer_key(&w, "key", i == 0);
    json_writer_number(&w, i);
  }
  json_writer_finish(&w);
  EXPECT_EQ(std::string(w.data).substr(0, 20), "\"key\":0,\"key\":1,\"key");
  // The 1000 keys with quotes and colon take 6000 bytes, the commas 999 and the digits 10 + 180 +
  // 2700 = 2890, together 9889.
  EXPECT_EQ(w.length, 9889u);
  // The arena keeps the storage; releasing it frees everything.
}

TEST(JsonWriter, AnAllocatorWithoutMemoryWritesNothing) {
  Allocator none{nullptr, [](void*, size_t, size_t) -> void* { return nullptr; }, [](void*, void*, size_t) {}};
  JsonWriter w;
  w.allocator = &none;
  // A failed growth drops the text and leaves the writer empty. Finish then has nowhere to put the
  // NUL, so data stays null and callers must check it.
  json_writer_raw(&w, "{}");
  json_writer_string(&w, "text");
  json_writer_finish(&w);
  EXPECT_EQ(w.data, nullptr);
  EXPECT_EQ(w.length, 0u);
  EXPECT_EQ(w.capacity, 0u);
}

}  // namespace

namespace {

TEST(JsonWriterNode, WritesADocumentBackInDocumentOrder) {
  Arena arena(0x1000);
  const std::string text = " { \"b\" : [1, 2.5, \"x\\/y\", true, false, null, [], {}], \"a\" : {\"k\" : \"\\u00e9\"} } ";
  const JsonNode* node = json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
  ASSERT_NE(node, nullptr);
  JsonWriter w;
  json_writer_node(&w, node);
  EXPECT_EQ(json_test::takeText(w), "{\"b\":[1,2.5,\"x/y\",true,false,null,[],{}],\"a\":{\"k\":\"\xC3\xA9\"}}");
}

}  // namespace
