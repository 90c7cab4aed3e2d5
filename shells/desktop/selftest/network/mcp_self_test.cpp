/*
 * Drives the program's own MCP server as a child process and judges it by its replies and by the
 * files it leaves. runMcpSelfTest copies the starter and hands the copy to packageRun, then
 * unpacks the starter for folderRun. Each run owns one McpChild, and its pending text carries over
 * from one mcpRequest to the next, so requests and reply lines pair up purely by order. Later
 * checks build on the child's earlier state: a script is written before it is saved, and frames
 * are run before they are read. Both runs report into the same Checks, from which mcpSummary takes
 * the exit code.
 */
#include "shells/desktop/selftest/network/mcp_self_test.h"

#include <algorithm>
#include <memory>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "support/base64.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

constexpr size_t kDetailLimit = 300;
constexpr size_t kReadSize = 65536;
// Bounds a reply that keeps growing without a line end: 2000 reads of at most 65536 bytes, so no
// more than 131,072,000 bytes are taken in for one request.
constexpr int kReadsPerReply = 2000;
constexpr int kEndWaitMs = 30000;
// A server that neither answers nor closes its output gives an empty reply after this.
constexpr int kReplyWaitMs = 60000;
// Counting stops here, so 65 means "65 or more". The cap also keeps the linear search through the
// colours seen so far short.
constexpr uint32_t kColourLimit = 65;
// A picture is not blank above this many colours: the platformer starter
// draws its level in four flat ones (sky, ground, coins, hero).
constexpr uint32_t kBlankColours = 3;

// The script the test writes, and the same text as it stands inside a JSON string.
const std::string kScript = "SPEED = 2\n\ndef step(x):\n    return x + SPEED\n";
// The doubled backslashes leave a backslash and an n in the string, which the server's JSON parser
// turns into a line feed. Both constants must change together, since what is stored is compared
// with kScript.
const std::string kScriptJson = "SPEED = 2\\n\\ndef step(x):\\n    return x + SPEED\\n";


// The number of snippets Snippets.json lists; 0 when it can't be read or isn't an array.
size_t snippetCount(const std::string& resources) {
  const std::string text = fileText(resources + "/Snippets.json");
  JsonValue value;
  if (!parseJson(text.data(), text.size(), value) || value.type != JsonValue::kArray) return 0;
  return value.items.size();
}

// Whether any mechanic pack ships beside the program.
bool mechanicsShipped(const std::string& resources) {
  for (const FolderEntry& entry : listFolder(resources + "/Mechanics")) {
    const std::string& n = entry.name;
    // The suffix is 10 characters long, so "a.keltopack" (11) counts, while a file named just
    // ".keltopack" does not. The size test also keeps the subtraction from wrapping on shorter
    // names.
    if (!entry.isFolder && n.size() > 10 && n.compare(n.size() - 10, 10, ".keltopack") == 0) return true;
  }
  return false;
}

// The starter's top-level files written into the folder; files in subfolders are not copied.
void writeFolderProject(const std::string& starter, const std::string& folder) {
  ensureFolder(folder);
  std::vector<uint8_t> package;
  if (readWholeFile(starter, package) && !package.empty()) {
    KLUGame* game = klu_game_create();
    // Here a non-zero result means the package opened; zero leaves the folder without the
    // starter's files.
    if (klu_game_open(game, "", package.data(), unsigned(package.size())) != 0) {
      const int count = klu_game_file_count(game);
      for (int i = 0; i < count; ++i) {
        const char* path = klu_game_file_path(game, unsigned(i));
        if (path == nullptr || std::string(path).find('/') != std::string::npos) continue;
        int length = 0;
        const uint8_t* bytes = klu_game_file(game, path, &length);
        if (bytes != nullptr) writeFileSafely(folder + "/" + path, bytes, size_t(length), nullptr);
      }
    }
    klu_game_destroy(game);
  }
  // Clears a script left by an earlier run in the same folder, so the text folderRun finds there
  // later can only come from its own write_file call.
  removeFile(folder + "/enemy.py");
}

// Puts the arguments in as they stand, so they must already be valid JSON, and the whole text must
// hold no raw line feed because one line is one message. The id only labels the request;
// mcpRequest doesn't compare it with the reply's.
std::string toolCall(int id, const std::string& name, const std::string& arguments) {
  return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"tools/call\",\"params\":{\"name\":\"" +
         name + "\",\"arguments\":" + arguments + "}}";
}

// Built when the program starts, from kScriptJson above it; within one source file such constants
// are initialised in order of definition, so it must stay below. Both runs send it.
const std::string kWriteEnemy = toolCall(3, "write_file", "{\"file\":\"enemy.py\",\"text\":\"" + kScriptJson + "\"}");

bool allSized(const std::vector<McpImage>& images, int width, int height) {
  // An empty list fails, or a reply without pictures would pass the loop below untested.
  if (images.empty()) return false;
  for (const McpImage& i : images)
    if (i.width != width || i.height != height) return false;
  return true;
}

bool allColourful(const std::vector<McpImage>& images) {
  if (images.empty()) return false;
  for (const McpImage& i : images)
    if (i.colours <= kBlankColours) return false;
  return true;
}

// The package child's run: checks 1 to 23.
void packageRun(Checks& c, const std::string& package, const std::string& resources) {
  McpChild child;
  mcpChecks(c, "the .exe again as --mcp --project, through pipes", startMcpChild(child, package));

  std::string r = mcpRequest(child,
                             "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
                             "\"2025-06-18\",\"capabilities\":{},\"clientInfo\":{\"name\":\"selftest\",\"version\":"
                             "\"1\"}}}");
  mcpChecks(c, "initialize: the protocol agreed, Kelto's instructions",
            textContains(r, "\"protocolVersion\":\"2025-06-18\"") && textContains(r, "\"name\":\"kelto\"") &&
                textContains(r, "without classes"),
            r);
  // A notification gets no reply, so nothing is read here; waiting for a line would use up the
  // reply timeout or take the next request's answer.
  mcpNotify(child, kInitialized);
  r = mcpRequest(child, kToolsList);
  mcpChecks(c, "tools/list: the project's tools and save (a .kelto)",
            textContains(r, "\"read_project\"") && textContains(r, "\"edit_file\"") && textContains(r, "\"save\""),
            leadingBytes(r, 200));
  r = mcpRequest(child, kWriteEnemy);
  // The tool's own result travels as JSON text inside a JSON string, so its quotes arrive behind
  // backslashes, while isError stands in the outer object with plain quotes. The two needles are
  // escaped differently for that reason.
  mcpChecks(c, "write_file: a new script, checked", textContains(r, "\\\"created\\\":true") && textContains(r, "\"isError\":false"),
            r);
  r = mcpRequest(child, toolCall(4, "write_file", "{\"file\":\"bad.py\",\"text\":\"class Bad:\\n    pass\\n\"}"));
  mcpChecks(c, "a class refused, nothing written", textContains(r, "\"isError\":true") && textContains(r, "refused"), r);

  // Sent even when no packs ship: the reply is then read and dropped, and the run notes a skip
  // instead of making a check.
  r = mcpRequest(child, toolCall(12, "list_mechanics", "{}"));
  if (mechanicsShipped(resources)) {
    mcpChecks(c, "list_mechanics lists the shipped mechanics",
              textContains(r, "\"id\":\"platformer\"") && textContains(r, "\"id\":\"upgrades\""), leadingBytes(r, 200));
  } else {
    c.line("skip  list_mechanics lists the shipped mechanics  -- no mechanic packs ship in %s/Mechanics",
           resources.c_str());
  }
  r = mcpRequest(child, toolCall(10, "search", "{\"query\":\"keyboard\"}"));
  mcpChecks(c, "search finds the reference's keyboard page", textContains(r, "reference/kelto/input/keyboard"),
            leadingBytes(r, 300));
  const size_t snippets = snippetCount(resources);
  r = mcpRequest(child, toolCall(11, "snippet", "{}"));
  // Without the test for more than 0, an unreadable Snippets.json and a server listing nothing
  // would agree on a count of 0 and pass.
  mcpChecks(c, "snippet lists Snippets.json's snippets",
            snippets > 0 && textContains(r, "\"count\":" + std::to_string(snippets)),
            "Snippets.json " + std::to_string(snippets) + ", " + leadingBytes(r, 200));

  r = mcpRequest(child, toolCall(9, "run", "{\"frames\":5}"));
  // The path's absence alone proves nothing, as an empty reply lacks it too; isError being false
  // shows that a real answer came.
  mcpChecks(c, "a run finds the packs' art (no pixel_platformer file missing)",
            textContains(r, "\"isError\":false") && !textContains(r, "pixel_platformer/"), leadingBytes(r, 300));
  // The calls with ids 15 and 16 read frames 15 and 44 of this run, so it must be at least 44
  // frames long and no other run may come between. The two capture entries are why two pictures
  // are expected.
  r = mcpRequest(child, toolCall(13, "run", "{\"frames\":45,\"capture\":[30,45],\"scale\":1}"));
  std::vector<McpImage> images = replyImages(r);
  mcpChecks(c, "run's capture: two PNGs come back", images.size() == 2, leadingBytes(r, 300));
  mcpChecks(c, "each the game's size (320 x 180 at scale 1)", allSized(images, 320, 180), describeImages(images));
  mcpChecks(c, "and not blank: the starter's level in it", allColourful(images), describeImages(images));
  r = mcpRequest(child, toolCall(15, "read_world", "{\"source\":\"run\",\"frame\":15,\"image\":true}"));
  images = replyImages(r);
  mcpChecks(c, "read_world's image: frame 15 at scale 2 by default (640 x 360), not blank",
            images.size() == 1 && allSized(images, 640, 360) && allColourful(images), describeImages(images));
  r = mcpRequest(child, toolCall(16, "capture_frame", "{\"source\":\"run\",\"frame\":44,\"scale\":1}"));
  mcpChecks(c, "capture_frame of a kept frame", replyImages(r).size() == 1, leadingBytes(r, 300));
  // Repeats the 45-frame run so that compare has two alike to set side by side, both reaching
  // frame 40. The reply isn't judged, but it has to be read or compare would receive it as its
  // own.
  mcpRequest(child, toolCall(17, "run", "{\"frames\":45}"));
  r = mcpRequest(child, toolCall(18, "compare", "{\"frame\":40}"));
  mcpChecks(c, "compare: the same game twice, the same frame 40",
            textContains(r, "\\\"same_world\\\":true") && textContains(r, "\\\"different\\\":0"), leadingBytes(r, 400));

  mcpChecks(c, "not on the disk before save", packageFile(package, "enemy.py").empty());
  r = mcpRequest(child, toolCall(5, "save", "{}"));
  mcpChecks(c, "save", textContains(r, "saved") && textContains(r, "\"isError\":false"), r);
  // Equality with kScript also shows that the escaped line feeds were decoded on the way in.
  mcpChecks(c, "the .kelto read back has it, byte for byte", packageFile(package, "enemy.py") == kScript);
  // packageFile gives an empty text for an unreadable package as well; the check before this one,
  // which needs enemy.py's contents, rules that out.
  mcpChecks(c, "and not the refused one", packageFile(package, "bad.py").empty());
  mcpChecks(c, "the pipe closed: it ends, 0", endMcpChild(child) == 0);
  // Each mcpRequest takes one line, so a stray line printed anywhere between answered requests
  // shifts the later replies and leaves a line over here. The leftover is filled by endMcpChild,
  // which must run first.
  mcpChecks(c, "stdout carried MCP messages only (the engine's printf goes to stderr)", child.leftover.empty(),
            child.leftover);
}

// The folder child's run: checks 24 to 26 of the folder project.
void folderRun(Checks& c, const std::string& folder) {
  McpChild child;
  mcpChecks(c, "--mcp on a folder project", startMcpChild(child, folder));
  mcpRequest(child, "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
                    "\"2025-06-18\"}}");
  std::string r = mcpRequest(child, kToolsList);
  mcpChecks(c, "no save for a folder", !textContains(r, "\"save\""));
  r = mcpRequest(child, kWriteEnemy);
  mcpChecks(c, "write_file into the folder", textContains(r, "\"isError\":false"), r);
  // Read while the child still runs and with no save sent, so only a write made during the call
  // itself can pass.
  mcpChecks(c, "written in place before the reply", fileText(folder + "/enemy.py") == kScript);
  mcpChecks(c, "it ends, 0", endMcpChild(child) == 0);
}

}  // namespace

std::string leadingBytes(const std::string& text, size_t count) { return text.substr(0, std::min(count, text.size())); }

bool textContains(const std::string& text, const std::string& needle) {
  return needle.empty() || text.find(needle) != std::string::npos;
}

std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return std::string();
  return std::string(bytes.begin(), bytes.end());
}

void mcpChecks(Checks& checks, const char* name, bool ok, const std::string& detail) {
  checks.check(name, ok, leadingBytes(detail, kDetailLimit));
}

int mcpSummary(Checks& checks) {
  checks.line("%s %d checks, %d failed", checks.failures == 0 ? "PASS" : "FAIL", checks.count, checks.failures);
  return checks.exitCode();
}

bool startMcpChild(McpChild& child, const std::string& project) {
  // Drops pending and leftover text of an earlier child, which would otherwise be handed out as
  // this one's first reply.
  child = McpChild{};
  const std::string program = executablePath();
  if (program.empty()) return false;
  return startPipedChild({program, "--mcp", "--project", project}, {}, child.process);
}

// Sends one line and returns the next line of output without its line feed. Text beyond that line
// stays in pending: from "A\nB" it returns "A" and keeps "B" for the next call. An empty result
// stands for a timeout, an ended output or too many reads alike.
std::string mcpRequest(McpChild& child, const std::string& request) {
  writeToChild(child.process, request + "\n");
  std::unique_ptr<char[]> buffer(new char[kReadSize]);
  for (int reads = 0;;) {
    // Searched before reading, because an earlier read may already have brought this reply;
    // waiting first could then time out with the answer in hand.
    const size_t end = child.pending.find('\n');
    if (end != std::string::npos) {
      std::string line = child.pending.substr(0, end);
      child.pending.erase(0, end + 1);
      return line;
    }
    // The 60 s apply to each wait, not to the whole reply, so a slow server that keeps sending is
    // given more time.
    if (waitForChildOutput(child.process, kReplyWaitMs) != 1) return std::string();
    const long got = readFromChild(child.process, buffer.get(), kReadSize);
    if (got <= 0) return std::string();
    child.pending.append(buffer.get(), size_t(got));
    if (++reads == kReadsPerReply) return std::string();
  }
}

void mcpNotify(McpChild& child, const std::string& notification) { writeToChild(child.process, notification + "\n"); }

int endMcpChild(McpChild& child) {
  // Closing the input comes first because its end is what tells the server to finish. The output
  // stays open until the remaining bytes are collected, and only then is it closed.
  closeChildInput(child.process);
  const int code = waitForChild(child.process, kEndWaitMs, 9);
  // Text already read goes in front of what is drained below, which keeps the order in which it
  // was written.
  child.leftover = child.pending;
  child.pending.clear();
  char buffer[4096];
  // Takes at most 64 blocks of 4096 bytes, 262,144 in all. Asking for ready bytes before each read
  // keeps an empty pipe from blocking the test.
  for (int i = 0; i < 64; ++i) {
    // The child has ended: its output holds only what it wrote before.
    const long got = childBytesReady(child.process) > 0 ? readFromChild(child.process, buffer, sizeof buffer) : 0;
    if (got <= 0) break;
    child.leftover.append(buffer, size_t(got));
  }
  closeChildOutput(child.process);
  return code;
}

// Entries that are no picture, fail base64 or fail to decode are left out without a message, so
// callers notice them through the number or size of the pictures returned.
std::vector<McpImage> replyImages(const std::string& reply) {
  std::vector<McpImage> images;
  JsonValue root;
  if (!parseJson(reply.data(), reply.size(), root)) return images;
  const JsonValue* content = jsonAtPath(&root, "result.content");
  if (content == nullptr || content->type != JsonValue::kArray) return images;
  for (const JsonValue& item : content->items) {
    if (jsonString(item, "type", "") != "image" || jsonString(item, "mimeType", "") != "image/png") continue;
    std::vector<uint8_t> png;
    // Tests the opening bytes of the PNG signature before decoding. The upper size limit is there
    // because decodePng takes the length as an int.
    if (!klu::base64Decode(jsonString(item, "data", ""), png) || png.size() < 8 || png[0] != 0x89 || png[1] != 0x50 ||
        png[2] != 0x4E || png[3] != 0x47 || png.size() > size_t(INT32_MAX))
      continue;
    std::shared_ptr<std::vector<uint32_t>> pixels;
    McpImage image;
    if (!klu::decodePng(png.data(), int(png.size()), pixels, &image.width, &image.height)) continue;
    std::vector<uint32_t> seen;
    for (int y = 0; y < image.height && seen.size() < kColourLimit; y += 2) {
      for (int x = 0; x < image.width && seen.size() < kColourLimit; x += 2) {
        // The shift drops the lowest 8 bits, so pixels differing only there count as one colour. A
        // 320 x 180 picture gives 160 x 90 = 14,400 samples at most.
        const uint32_t colour = (*pixels)[size_t(y) * size_t(image.width) + size_t(x)] >> 8;
        if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
      }
    }
    image.colours = uint32_t(seen.size());
    images.push_back(image);
  }
  return images;
}

std::string describeImages(const std::vector<McpImage>& images) {
  if (images.empty()) return "no PNG";
  std::string text;
  for (const McpImage& i : images) {
    if (!text.empty()) text += ", ";
    text += std::to_string(i.width) + "x" + std::to_string(i.height) + " (" + std::to_string(i.colours) + " colours)";
  }
  return text;
}

// Opens the package from disk in a game object of its own, so it sees what was saved and not what
// the child holds in memory. A file of length 0 and an absent one both give an empty text.
std::string packageFile(const std::string& package, const char* name) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(package, bytes) || bytes.empty()) return std::string();
  std::string text;
  KLUGame* game = klu_game_create();
  if (klu_game_open(game, "", bytes.data(), unsigned(bytes.size())) != 0) {
    int length = 0;
    const uint8_t* file = klu_game_file(game, name, &length);
    // Copied into the string before the game that supplied the pointer is destroyed.
    if (file != nullptr && length > 0) text.assign(reinterpret_cast<const char*>(file), size_t(length));
  }
  klu_game_destroy(game);
  return text;
}

int runMcpSelfTest(const std::string& folder, FILE* out) {
  Checks c;
  c.out = out;
  const std::string full = absolutePath(folder);
  ensureFolder(full);
  const std::string resources = resourcesFolder();
  const std::string starter = resources + "/StarterPlatformer.kelto";
  const std::string package = full + "/Mcp.kelto";
  std::vector<uint8_t> bytes;
  // The child saves into this copy, so the shipped starter stays as it is. Writing it anew also
  // removes the enemy.py an earlier run saved, which the check before save relies on.
  if (readWholeFile(starter, bytes)) writeFileSafely(package, bytes.data(), bytes.size(), nullptr);
  packageRun(c, package, resources);
  const std::string project = full + "/McpFolder";
  writeFolderProject(starter, project);
  folderRun(c, project);
  return mcpSummary(c);
}

// With `kelto --selftest-mcp DIR`, argv[2] is DIR; the index isn't tested here, so the caller must
// have made sure it is there.
int runMcpSelfTestEntry(const ModeCall& call) { return runMcpSelfTest(call.argv[2], call.out); }

}  // namespace klshell
