// Stored values as "storage.json": the exact text, what python's json reads
// of it, and when the session writes it.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/storage_json.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::game::Session;
using project_test::putText;
using project_test::textOf;

// Sets the kind together with the one member that belongs to it, as the three helpers below do;
// the other members keep their defaults.
StoredValue intValue(int64_t v) {
  StoredValue s;
  s.kind = StoredValue::Int;
  s.intValue = v;
  return s;
}
StoredValue floatValue(double v) {
  StoredValue s;
  s.kind = StoredValue::Float;
  s.floatValue = v;
  return s;
}
StoredValue stringValue(std::string v) {
  StoredValue s;
  s.kind = StoredValue::String;
  s.stringValue = std::move(v);
  return s;
}
StoredValue boolValue(bool v) {
  StoredValue s;
  s.kind = StoredValue::Bool;
  s.boolValue = v;
  return s;
}

TEST(StoredValues, EachEntryIsWrittenExactly) {
  struct Case {
    std::string key;
    StoredValue value;
    std::string text;
  };
  const Case cases[] = {
      {"n", intValue(-7), R"({"n":{"t":"i","v":-7}})"},
      {"f", floatValue(0.3), R"({"f":{"t":"f","v":0.29999999999999999}})"},
      {"f", floatValue(2.5), R"({"f":{"t":"f","v":2.5}})"},
      {"s", stringValue("caf\u00e9"), "{\"s\":{\"t\":\"s\",\"v\":\"caf\u00e9\"}}"},
      {"b", boolValue(true), R"({"b":{"t":"b","v":true}})"},
      {"q\"\t", boolValue(false), R"({"q\"\t":{"t":"b","v":false}})"},
      // Other control bytes too, so the file stays JSON.
      {std::string("a\x01", 2), stringValue("\x1f\n"), R"({"a\u0001":{"t":"s","v":"\u001f\n"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A table of one entry keeps the expected text independent of the order in which an unordered
    // map is walked.
    const std::unordered_map<std::string, StoredValue> table{{c.key, c.value}};
    EXPECT_EQ(klu::game::writeStorageJson(table), c.text);
    std::unordered_map<std::string, StoredValue> back;
    Engine::readStoredValues(c.text, back);
    // Asserted before the lookup below, because indexing the map with a missing key would insert a
    // default entry and hide the loss.
    ASSERT_EQ(back.count(c.key), 1u);
    EXPECT_EQ(back[c.key].kind, c.value.kind);
  }
  EXPECT_EQ(klu::game::writeStorageJson({}), "{}");
}

// The type can't be assumed to come first: v is read before t is known, and 4.5 must still end up
// as a Float. Leading blanks are accepted, an entry with an empty key is dropped, and the two
// surrogate escapes join into the single character U+1F600.
TEST(StoredValues, AHandEditedFileWithVBeforeTReadsANumber) {
  std::unordered_map<std::string, StoredValue> back;
  Engine::readStoredValues(R"(  {"x":{"v":4.5,"t":"f"},"":{"t":"i","v":1},"x2":{"t":"s","v":"\u00e9\ud83d\ude00"}})", back);
  ASSERT_EQ(back.count("x"), 1u);
  EXPECT_EQ(back["x"].kind, StoredValue::Float);
  EXPECT_EQ(back["x"].floatValue, 4.5);
  EXPECT_EQ(back.count(""), 0u);
  EXPECT_EQ(back["x2"].stringValue, "\u00e9\U0001F600");
}

// A game that stores one value of each kind, with control characters in a key
// and a text, when its first frame runs.
constexpr const char* kStoringGame =
    "def start():\n"
    "    storage.save('coins', 12)\n"
    "    storage.save('speed', 0.3)\n"
    "    storage.save('name', 'Zo\u00e9 \"Z\"\\x01\\ttab\\\\')\n"
    "    storage.save('bell\\x07', True)\n"
    "def update():\n"
    "    pass\n";

// The saves reach storage.json when the run stops, which is why the revision is taken after
// start() and compared after stop(). All four values go out in a single session write.
TEST(StoredValues, TheSessionsFileIsJsonThatPythonReadsBack) {
  Session s;
  putText(s, "main.py", kStoringGame);
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  const uint32_t revision = s.revision();
  s.stop();
  const std::vector<uint8_t>* file = s.fileBytes("storage.json");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(s.sessionWrites(), 1);
  EXPECT_NE(s.revision(), revision);
  // A missing python3 fails the test rather than skipping it, so the outside check can't silently
  // go unrun.
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  klu::testing::TempDir dir;
  const std::string path = dir.write("storage.json", file->data(), file->size());
  const auto out = klu::testing::runPython(
      dir,
      "import json, sys\n"
      "d = json.load(open(sys.argv[1], 'rb'))\n"
      "print(d['coins'], d['speed'], repr(d['name']['v']), d['bell\\x07'])\n",
      {path});
  ASSERT_TRUE(out.has_value());
  // repr prints control bytes and backslashes as escapes, so the stored byte 0x01, the tab and the
  // single trailing backslash show up here as visible text on one line.
  EXPECT_EQ(*out,
            "{'t': 'i', 'v': 12} {'t': 'f', 'v': 0.3} 'Zo\u00e9 \"Z\"\\x01\\ttab\\\\' {'t': 'b', 'v': True}\n");
}

// Each run starts from the values in the file: the first computes 0 + 1 and stores 1, the second
// loads that 1 and stores 2.
TEST(StoredValues, AnUnchangedTableWritesNothingAndARunReadsTheFileBack) {
  Session s;
  putText(s, "main.py",
          "def start():\n"
          "    storage.save('coins', storage.load('coins', 0) + 1)\n"
          "def update():\n"
          "    pass\n");
  std::string stored;
  s.readStorage(&stored);
  EXPECT_EQ(stored, "");
  s.start(0);
  s.stop();
  EXPECT_EQ(textOf(s.fileBytes("storage.json")), R"({"coins":{"t":"i","v":1}})");
  const uint32_t writes = s.sessionWrites();
  const uint32_t revision = s.revision();
  // stop() has already written this table, so a flush with nothing new must move neither the write
  // count nor the revision.
  s.flushStorage();
  EXPECT_EQ(s.sessionWrites(), writes);
  EXPECT_EQ(s.revision(), revision);
  s.start(1);
  s.stop();
  EXPECT_EQ(textOf(s.fileBytes("storage.json")), R"({"coins":{"t":"i","v":2}})");
  EXPECT_EQ(s.sessionWrites(), writes + 1);
}

}  // namespace
