// The MCP self-tests' own parts: the check line cut at 300 bytes and the
// summary, the line framing with a child over pipes, pictures counted in a
// reply, the raw HTTP client's request and answer texts, the readable text
// of a tool answer and the pumped wait that lets the waiting thread serve.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "shells/desktop/selftest/network/mcp_self_test.h"
#include "shells/desktop/selftest/network/mcp_self_test_http.h"
#include "support/base64.h"
#include "support/picture/png_image.h"
#include "support/zip/zip_writer.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// What the checks wrote into a stream of their own.
struct Report {
  // tmpfile gives a file without a name that is gone once closed. It is opened before the
  // constructor's body hands it to the checks, and the destructor closes it.
  FILE* file = std::tmpfile();
  Checks checks;
  Report() { checks.out = file; }
  ~Report() { std::fclose(file); }
  // Flushing comes first, so that what the checks wrote is in the file before it is read from its
  // start.
  std::string text() {
    std::fflush(file);
    std::rewind(file);
    std::string out;
    // The character is kept as an int, since a char could not tell EOF from the byte 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) out += char(c);
    return out;
  }
};

TEST(McpSelfTestChecks, TheDetailIsCutAt300BytesAndTheSummaryCountsEveryCheck) {
  Report r;
  mcpChecks(r.checks, "bare", true);
  mcpChecks(r.checks, "one", true, "x");
  // 300 bytes are the longest detail that stays whole. The next check has 301 and loses just its
  // final "c", with no mark for the cut.
  mcpChecks(r.checks, "whole", true, std::string(300, 'a'));
  mcpChecks(r.checks, "cut", false, std::string(300, 'b') + "c");
  // One failed check of four gives 1; the report without a failure below gives 0.
  EXPECT_EQ(mcpSummary(r.checks), 1);
  EXPECT_EQ(r.text(), "ok   bare\nok   one: x\nok   whole: " + std::string(300, 'a') + "\nFAIL cut: " +
                          std::string(300, 'b') + "\nFAIL 4 checks, 1 failed\n");
  Report passed;
  mcpChecks(passed.checks, "fine", true);
  EXPECT_EQ(mcpSummary(passed.checks), 0);
  EXPECT_EQ(passed.text(), "ok   fine\nPASS 1 checks, 0 failed\n");
}

// A child of /bin/sh that answers each line it reads with the script's output.
McpChild shellChild(const char* script) {
  McpChild child;
  // EXPECT and not ASSERT: the assertion macros return without a value, which a function returning
  // a child cannot do.
  EXPECT_TRUE(startPipedChild({"/bin/sh", "-c", script}, {}, child.process));
  return child;
}

TEST(McpSelfTestFraming, LinesArriveWholeAndInOrderWhateverTheReadsGive) {
  // Each read waits for one request, which fixes what is in the pipe at each step: two lines after
  // the first, nothing new after the second, a very long line after the third, and after the
  // fourth a text without a line end.
  McpChild child = shellChild(
      "read a; printf 'one\\ntwo\\n'; read b; read c; head -c 200000 /dev/zero | tr '\\000' x; echo; read d;"
      " printf 'stray'");
  EXPECT_EQ(mcpRequest(child, "first"), "one");
  EXPECT_EQ(mcpRequest(child, "second"), "two") << "the second line of one read waits for the next request";
  // A Linux pipe holds 65536 bytes by default, so 200000 cannot arrive in one read.
  EXPECT_EQ(mcpRequest(child, "third"), std::string(200000, 'x')) << "a long line is gathered from many reads";
  // A notification expects no answer, so nothing is read here. The script's last output stays in
  // the pipe until the child is ended.
  mcpNotify(child, "fourth");
  EXPECT_EQ(endMcpChild(child), 0);
  // The text never got its newline, so it is no reply, but it is kept and not dropped.
  EXPECT_EQ(child.leftover, "stray");
}

TEST(McpSelfTestFraming, AChildThatEndsGivesEmptyRepliesAndItsExitCode) {
  McpChild child = shellChild("read a; exit 3");
  EXPECT_EQ(mcpRequest(child, "hello"), "");
  // Writing to a pipe nobody reads raises SIGPIPE, which by default ends the writing process; this
  // line is reached only if that is held off.
  EXPECT_EQ(mcpRequest(child, "again"), "") << "writing to a child that is gone neither blocks nor kills us";
  EXPECT_EQ(endMcpChild(child), 3);
  EXPECT_EQ(child.leftover, "");
}

TEST(McpSelfTestFraming, TheBridgeExchangeKeepsASecondLineAndGivesUpOnAClosedPipe) {
  BridgeChild bridge;
  // "exec 1>&-" closes the script's output while the script itself lives on in its next reads. The
  // third exchange therefore has to notice the closed pipe, as there is no ended child to notice.
  ASSERT_TRUE(startPipedChild({"/bin/sh", "-c", "read a; printf 'one\\r\\ntwo\\n'; read b; exec 1>&-; read c; read d"}, {},
                              bridge.process));
  EXPECT_EQ(bridge.exchange("a"), "one\r") << "a CR before the LF stays in the reply";
  EXPECT_EQ(bridge.exchange("b"), "two");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(bridge.exchange("c"), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "a closed output ends the wait";
  // The script is still waiting in "read d"; closing its input ends that read, so the wait below
  // is for a child that is already on its way out.
  closeChildInput(bridge.process);
  waitForChild(bridge.process, 10000, 9);
  closeChildOutput(bridge.process);
}

// Makes one image item of a tool answer. Base64 has no quotes or backslashes, so the data can
// stand in the JSON text without escaping.
std::string imageItem(const char* mime, const std::vector<uint8_t>& bytes) {
  return std::string("{\"type\":\"image\",\"mimeType\":\"") + mime + "\",\"data\":\"" +
         klu::base64Encode(bytes.data(), bytes.size()) + "\"}";
}

TEST(McpSelfTestPictures, ColoursAreCountedOnEveryOtherPixelUpTo65) {
  // 20 x 20: every visited pixel (even row, even column) a colour of its own; the others one grey.
  std::vector<uint32_t> many(400, 0x808080FFu);
  // Ten rows by ten columns give 100 different colours, from 1 to 379 in the upper bytes, with the
  // lowest byte as full alpha. That is well over the limit, so the count has to stop at 65.
  for (int y = 0; y < 20; y += 2)
    for (int x = 0; x < 20; x += 2) many[size_t(y * 20 + x)] = (uint32_t(y * 20 + x + 1) << 8) | 0xFF;
  std::vector<uint32_t> some(400, 0x102030FFu);
  for (int x = 1; x < 20; x += 2) some[size_t(x)] = 0xFFFFFFFFu;  // odd columns: never visited
  // Pixel 2 lies in an even column of row 0 and is visited: with the ground that makes two
  // colours. The white pixels would make it three if odd columns were read.
  some[2] = 0x00FF00FFu;
  const std::vector<uint8_t> jpegLike = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5};
  // Four pictures go in and two come out. The second is a real PNG but is declared as JPEG, the
  // third is declared as PNG but its bytes are not; either mismatch drops the item. The last uses
  // only the first 200 pixels, hence 20 x 10.
  const std::string reply = "{\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"x\"}," +
                            imageItem("image/png", klu::encodePng(many.data(), 20, 20)) + "," +
                            imageItem("image/jpeg", klu::encodePng(some.data(), 20, 20)) + "," +
                            imageItem("image/png", jpegLike) + "," +
                            imageItem("image/png", klu::encodePng(some.data(), 20, 10)) + "]}}";
  const std::vector<McpImage> images = replyImages(reply);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].colours, 65u);
  EXPECT_EQ(images[1].width, 20);
  EXPECT_EQ(images[1].height, 10);
  EXPECT_EQ(images[1].colours, 2u);
  EXPECT_EQ(describeImages(images), "20x20 (65 colours), 20x10 (2 colours)");
  EXPECT_EQ(describeImages(replyImages("{\"result\":{\"content\":[]}}")), "no PNG");
  // Text that is no JSON, and content that is an object where a list belongs, both give no
  // pictures and no error.
  EXPECT_TRUE(replyImages("not json").empty());
  EXPECT_TRUE(replyImages("{\"result\":{\"content\":{}}}").empty());
}

TEST(McpSelfTestPackages, OneFileOfAPackageOrNothing) {
  klu::testing::TempDir dir;
  std::vector<klu::ZipEntry> entries = {
      {"settings.keltoproj", {'{', '}'}},
      {"main.py", {'p', 'a', 's', 's', '\n'}},
  };
  const std::vector<uint8_t> zip = klu::writeStoredZip(entries, 0);
  const std::string package = dir.write("p.kelto", zip.data(), zip.size());
  // The main script is the entry main.py. A name the package lacks, a file that is no archive and
  // a missing file all give the same empty text, so a caller cannot tell them apart.
  EXPECT_EQ(packageMainScript(package), "pass\n");
  EXPECT_EQ(packageFile(package, "enemy.py"), "");
  EXPECT_EQ(packageMainScript(dir.write("broken.kelto", "not a zip")), "");
  EXPECT_EQ(packageMainScript(dir.path() + "/missing.kelto"), "");
}

TEST(McpSelfTestHttp, TheRequestSendsOnlyTheHeadersItHas) {
  McpHttpRequest r;
  r.method = "GET";
  r.path = "/mcp";
  EXPECT_EQ(httpRequestText(47821, r),
            "GET /mcp HTTP/1.1\r\nHost: 127.0.0.1:47821\r\nContent-Type: application/json\r\nContent-Length: 0\r\n"
            "Connection: close\r\n\r\n");
  r.method = "POST";
  r.host = "other.example:1";
  r.authorization = "Bearer t";
  r.origin = "https://page.example";
  r.sessionId = "s1";
  r.body = "{}";
  // A host that is set replaces the default completely: port 47821 no longer appears in the text.
  EXPECT_EQ(httpRequestText(47821, r),
            "POST /mcp HTTP/1.1\r\nHost: other.example:1\r\nAuthorization: Bearer t\r\nOrigin: https://page.example\r\n"
            "Mcp-Session-Id: s1\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
}

TEST(McpSelfTestHttp, TheAnswerIsReadForStatusSessionAndBody) {
  struct Case {
    const char* raw;
    int status;
    const char* session;
    const char* body;
  };
  // The header's name matches in any case, but not with a space before its colon. Blanks before
  // the value are dropped and those after it stay. Only HTTP/1.1 gives a status, and with status 0
  // neither session nor body is filled in. A head cut off before its blank line is still read,
  // down to a last header without a line end.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nMCP-SESSION-ID:  AbC\t \r\nX: y\r\n\r\n{\"a\":1}", 200, "AbC\t ", "{\"a\":1}"},
      {"HTTP/1.1 200 OK\r\nMcp-Session-Id : abc\r\n\r\n", 200, "", ""},
      {"HTTP/1.1 200 OK", 200, "", ""},
      {"HTTP/1.1 202 Accepted\r\n\r\n", 202, "", ""},
      {"HTTP/1.0 200 OK\r\nMcp-Session-Id: abc\r\n\r\nbody", 0, "", ""},
      {"HTTP/1.1 ", 0, "", ""},
      {"", 0, "", ""},
      {"HTTP/1.1 404 X\r\nmcp-session-id: last", 404, "last", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const McpHttpResponse r = readHttpResponse(c.raw);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.sessionId, c.session);
    EXPECT_EQ(r.body, c.body);
    // The raw text is kept even when nothing could be read from it.
    EXPECT_EQ(r.raw, c.raw);
  }
}

TEST(McpSelfTestHttp, AToolAnswerReadsAsItsTextsWithPicturesNamed) {
  // Before each call the flag is set against the value expected, so a pass shows that the call
  // wrote it; the last call turns this round and expects it untouched.
  bool error = true;
  // Each item adds its own line, "[image]" for a picture. The last text item has no text and adds
  // nothing, not even an empty line.
  EXPECT_EQ(toolResultText("{\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"a\"},{\"type\":\"image\"},"
                           "{\"type\":\"text\",\"text\":\"b\"},{\"type\":\"text\"}],\"isError\":false}}",
                           &error),
            "a\n[image]\nb\n");
  EXPECT_FALSE(error);
  EXPECT_EQ(toolResultText("{\"result\":{\"content\":[],\"isError\":true}}", &error), "");
  EXPECT_TRUE(error);
  error = false;
  EXPECT_EQ(toolResultText("{\"error\":{\"code\":-32601}}", &error), "");
  EXPECT_TRUE(error) << "an answer without a result is an error";
  error = false;
  EXPECT_EQ(toolResultText("<html>", &error), "<html>");
  EXPECT_FALSE(error) << "a body that is no JSON leaves the flag as it was";
  // The arguments are put in as JSON and not as a quoted string, so the caller has to pass valid
  // JSON.
  EXPECT_EQ(toolsCallRequest(7, "run", "{}"),
            "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"tools/call\",\"params\":{\"name\":\"run\",\"arguments\":{}}}");
}

TEST(McpSelfTestHttp, TheWaitingThreadServesWhileTheWorkerRuns) {
  // The worker's job needs the waiting thread, as the live host's calls need the window thread.
  std::atomic<bool> served{false};
  // The slices are counted on the waiting thread and the flag above is read by the worker.
  std::atomic<int> slices{0};
  EventPump pump;
  // Setting served is what frees the worker. If the waiting thread only blocked until the worker
  // was done, neither would ever finish.
  pump.handleEvents = [&](int timeoutMs) {
    // A slice has to be short, since the waiting thread looks for the worker's end only between
    // slices.
    EXPECT_LE(timeoutMs, 100);
    ++slices;
    served = true;
  };
  // A plain bool is enough, as it is read only after runPumped has returned, and that must not
  // happen before the worker is done.
  bool finished = false;
  runPumped(
      [&] {
        while (!served) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished = true;
      },
      pump);
  EXPECT_TRUE(finished);
  EXPECT_GE(slices.load(), 1);
  // Nothing listens on this port: no answer, status 0.
  const McpHttpResponse none = httpRoundTrip(1, McpHttpRequest{"POST", "/mcp", "", "", "", "", "{}"}, pump);
  // A connection that fails is told by status 0 and an empty raw text, the same status an
  // unreadable answer gives.
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.raw, "");
}

}  // namespace
}  // namespace klshell
