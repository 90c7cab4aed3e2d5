// Console lines and script errors as the AI app reads them: members present
// only when they say something, in their order, and python3's json reading
// them back.
#include "project/inspection/log_json.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/outside_oracle.h"

namespace {

using klu::game::ConsoleLine;
using klu::game::RunError;

// The expected strings are compared whole, so an added member, a new order or a stray space fails
// here. Frame 12 is both first and last for the plain line, which is why its JSON has a frame
// member but no last_frame.
TEST(RunLogJson, ConsoleLinesCarryOnlyWhatTheyHave) {
  ConsoleLine plain;
  plain.level = klu::game::kLineInfo;
  plain.firstFrame = 12;
  plain.lastFrame = 12;
  plain.text = "hello \"you\"";
  EXPECT_EQ(klu::mcp::consoleLineJson(plain), "{\"kind\":\"print\",\"frame\":12,\"text\":\"hello \\\"you\\\"\"}");

  // Starts as a copy, so the first frame stays 12 and the text is unchanged; a last frame of 15
  // now differs from the first and brings last_frame, and a count of 4 brings repeat.
  ConsoleLine full = plain;
  full.level = klu::game::kLineError;
  full.repeatCount = 4;
  full.lastFrame = 15;
  // The source is held without an extension and the JSON adds it: player becomes player.py.
  full.source = "player";
  full.line = 7;
  full.detail = "update (main:3)";
  EXPECT_EQ(klu::mcp::consoleLineJson(full),
            "{\"kind\":\"problem\",\"frame\":12,\"text\":\"hello \\\"you\\\"\",\"repeat\":4,\"last_frame\":15,"
            "\"file\":\"player.py\",\"line\":7,\"chain\":\"update (main:3)\"}");
  ConsoleLine warning = plain;
  warning.level = klu::game::kLineWarning;
  warning.repeatCount = 1;
  // rfind with position 0 can only match at the very start, so this is a prefix check and the rest
  // of the line is left open.
  EXPECT_EQ(klu::mcp::consoleLineJson(warning).rfind("{\"kind\":\"warning\",", 0), 0u);
}

TEST(RunLogJson, ScriptErrorsAlwaysHaveTheirEightMembers) {
  // A default error still gives each member its empty form, and an empty file stays "" and doesn't
  // become ".py".
  RunError none;
  EXPECT_EQ(klu::mcp::scriptErrorJson(none),
            "{\"type\":\"\",\"message\":\"\",\"file\":\"\",\"function\":\"\",\"line\":0,\"column\":0,\"frame\":0,"
            "\"chain\":[]}");
  RunError error;
  error.set = true;
  error.kind = "ZeroDivisionError";
  error.message = "division by zero";
  error.file = "enemy";
  error.function = "hit";
  error.line = 14;
  error.column = 9;
  // The largest 32-bit unsigned number: a detour through a signed 32-bit type would print -1.
  error.frame = 4294967295u;
  error.traceback = {"hit (enemy:14)", "update (main:30)"};
  EXPECT_EQ(klu::mcp::scriptErrorJson(error),
            "{\"type\":\"ZeroDivisionError\",\"message\":\"division by zero\",\"file\":\"enemy.py\",\"function\":"
            "\"hit\",\"line\":14,\"column\":9,\"frame\":4294967295,\"chain\":[\"hit (enemy:14)\",\"update "
            "(main:30)\"]}");
}

TEST(RunLogJson, Python3ReadsThemBack) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 was not found";
  ConsoleLine line;
  // A tab, a newline, a bare control byte and a two-byte UTF-8 character each take a different way
  // through the escaping.
  line.text = "tab\there\nnew \x01 \xc3\xa9";
  line.source = "main";
  line.line = 3;
  RunError error;
  error.kind = "NameError";
  error.message = "name 'x' is not defined";
  error.traceback = {"a \\ b"};
  klu::testing::TempDir dir;
  // Both objects go into one array, so a single json.loads proves that each is valid where it
  // stands.
  const std::string path =
      dir.write("log.json", "[" + klu::mcp::consoleLineJson(line) + "," + klu::mcp::scriptErrorJson(error) + "]");
  // The raw string leaves the backslashes for Python to read. list(error) also checks the order,
  // because json.loads keeps members as they were written.
  const auto output = klu::testing::runPython(dir, R"PY(
import json, sys
line, error = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))
assert line == {'kind': 'print', 'frame': 0, 'text': 'tab\there\nnew \x01 \u00e9', 'file': 'main.py', 'line': 3}, line
assert list(error) == ['type', 'message', 'file', 'function', 'line', 'column', 'frame', 'chain']
assert error['message'] == "name 'x' is not defined" and error['chain'] == ['a \\ b']
print('ok')
)PY", {path});
  // Stops here when Python gave no output, since the next line reads the optional.
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, "ok\n");
}

}  // namespace
