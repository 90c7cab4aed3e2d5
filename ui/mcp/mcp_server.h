// The core's MCP server: one object serves one open project to one AI app.
// It takes one JSON-RPC 2.0 message as text and gives back one answer line;
// every change it makes goes through its change journal (or, while Ask
// Before Changing is in force, into a proposal), and each tool call leaves an
// activity line. It knows nothing of transports.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"
#include "support/json/json_node.h"

struct KLUGamePicture;

namespace klu::game {
class Session;
}

namespace klu::mcp {

class DocPages;

// The largest message the server parses (and so the largest argument).
inline constexpr size_t kMaxMessageBytes = size_t(16) << 20;
// The deepest JSON nesting a message may have.
inline constexpr int kMaxMessageDepth = 64;
inline constexpr size_t kMaxVersions = 64;
inline constexpr size_t kMaxVersionBytes = 4194304;
inline constexpr size_t kMaxActivityLines = 200;
inline constexpr double kJoinSeconds = 120;

// One snippet: a small example project the host handed over as a package.
struct Snippet {
  std::string id;
  std::string title;
  std::string subject;
  std::string line;
  std::map<std::string, std::string> files;  // path -> bytes
};

// One journal entry: the changes of a stretch of an app's calls.
struct ChangeEntry {
  uint32_t number = 0;
  std::string title;
  game::AssetChangeList changes;
  double started = 0;
  double lastCall = 0;
  double time = 0;
  bool reverted = false;
  std::vector<std::string> revertedFiles;
  uint32_t reverts = 0;
  bool byPerson = false;
};

struct FileBefore {
  bool existed = false;
  std::string bytes;
};

// The app's writes while Ask Before Changing is in force, waiting for the person.
struct Proposal {
  uint32_t number = 0;
  std::string title;
  game::AssetChangeList changes;
  std::map<std::string, FileBefore> before;
  double time = 0;
  uint8_t state = 0;  // 0 waiting, 1 accepted, 2 rejected
  uint32_t change = 0;
};

// What one tool call did, in the person's words.
struct ActivityLine {
  std::string tool;
  std::string text;
  double time = 0;
  bool refused = false;
  uint32_t change = 0;
};

// Draws a kept frame's picture into width x scale by height x scale RGBA
// pixels; false when it could not.
using Renderer = std::function<bool(const KLUGamePicture& picture, game::Session& session, int scale, uint8_t* rgba)>;

// One tool call as the tools see it: the arguments (null when none), the
// session it works on, and what it answers.
struct ToolCall {
  const JsonNode* args = nullptr;
  game::Session* work = nullptr;
  std::string result;
  bool error = false;
};

// Seconds on a clock that never goes back; the journal groups calls by it.
double monotonicSeconds();
// Nanoseconds on the same clock; a headless run's wall time is read on it.
int64_t monotonicNanoseconds();

// The most wall time a headless run takes before it is stopped.
inline constexpr int64_t kRunWallNanoseconds = 10'000'000'000;

class Server {
 public:
  Server(game::Session* session, std::string projectName);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::function<bool(std::string* error)> save;
  std::function<void()> changed;
  Renderer renderer;
  int32_t askMode = -1;
  std::vector<std::vector<uint8_t>> pictures;
  std::unique_ptr<game::Session> lastRun;
  std::unique_ptr<game::Session> previousRun;
  std::map<std::string, uint32_t> readFrames;
  std::vector<Snippet> snippets;
  std::vector<ActivityLine> activity;
  std::vector<ChangeEntry> journal;
  std::map<std::string, std::string> versions;
  std::unique_ptr<game::Session> proposalCopy;
  std::vector<Proposal> proposals;
  bool journalChanged = false;
  bool proposalChanged = false;
  game::Session* session;
  std::string projectName;
  std::string clientName;
  std::string protocolVersion;
  // What the host adds at the end of the instructions (how its mode differs).
  std::string instructionsNote;
  // Names of the project's folder that are no project files, with why (a symbolic link).
  std::map<std::string, std::string> leftOut;
  // The grouping clock; a test may set its own.
  double (*groupingClock)() = monotonicSeconds;
  // The help pages of the docs tools; null finds none.
  DocPages* docs = nullptr;
  // The clock a headless run's wall time is read on; a test may set its own.
  int64_t (*wallClock)() = monotonicNanoseconds;

  // One JSON-RPC message in, one answer line out; empty when there is
  // nothing to send.
  void handle(const std::string& request, std::string* answer);
  void callTool(std::string* result, const std::string& name, const JsonNode* arguments, bool* error);
  void rememberVersion(const std::string& bytes);

  // The journal: the one road by which tools change the project. The list
  // is taken whatever the outcome; false changes nothing.
  bool recordChanges(game::Session* work, game::AssetChangeList& changes, uint32_t reverts, bool byPerson);
  bool revertChange(uint32_t number, const std::vector<std::string>* files, bool byPerson,
                    std::vector<std::string>* taken, std::string* message, std::string* hint);

  // Ask Before Changing.
  bool askSetting() const;
  bool askingInForce() const;
  game::Session* proposalSession();
  std::string staleFile(const Proposal& proposal) const;
  // The person's answer to the waiting proposal of that number. Accepting
  // applies its changes to the person's project as a journal entry of its
  // own, which the proposal then names; a stale proposal can only be
  // rejected. False, with the reason, when nothing was decided.
  bool decideProposal(uint32_t number, bool accept, std::string* reason);

  // The headless run and the debugger tools that read kept frames of the
  // person's game and of the last two runs.
  void runHeadless(std::string* out, game::Session& work, const JsonNode* arguments, bool* error);
  void readDebugger(std::string* out, const std::string& name, game::Session* person, const JsonNode* arguments,
                    bool* error);
  // "game", "run" or "previous_run" ("" picks one); null with the reason.
  game::Session* sourceSession(const std::string& name, std::string* resolved, std::string* error);
  // The frame the arguments name in that source; false with the reason.
  bool sourceFrame(game::Session& source, const std::string& resolved, const JsonNode* arguments, uint32_t* frame,
                   std::string* error);
  // The kept frame drawn by the renderer as 0xRRGGBBAA pixels, opaque; the
  // scale 0 is automatic. False with the reason.
  bool picture(game::Session& source, uint32_t frame, int scale, std::vector<uint32_t>* pixels, uint32_t* width,
               uint32_t* height, std::string* error);
  // Adds the picture as a PNG of this call; its description.
  std::string attachPicture(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, uint32_t frame,
                            const std::string& source);

  void callPackTool(std::string* out, const std::string& name, game::Session& work, const JsonNode* arguments,
                    bool* error);
  void callDocsTool(std::string* out, const std::string& name, const JsonNode* arguments, bool* error);

  void recordActivity(const std::string& tool, const JsonNode* arguments, const std::string& result, bool refused);
  bool addSnippet(Snippet snippet, const uint8_t* package, size_t size);

 private:
  void callTools(ToolCall& call, const std::string& name);
  void readProject(ToolCall& call);
  void readFile(ToolCall& call);
  void check(ToolCall& call);
  void interface(ToolCall& call);
  void writeFile(ToolCall& call, bool edit);
  void createFile(ToolCall& call);
  void setProjectSetting(ToolCall& call);
  void readStorage(ToolCall& call);
  void setMechanicSetting(ToolCall& call);
  void listMechanics(ToolCall& call);
  void readMechanic(ToolCall& call, bool add);
  void saveProject(ToolCall& call);
  void listChanges(ToolCall& call);
  void revertChangeTool(ToolCall& call);
  void gameState(ToolCall& call);
  void readWorld(ToolCall& call, bool pictureOnly);
  void readEntity(ToolCall& call);
  void readConsole(ToolCall& call);
  void worldHistory(ToolCall& call);
  void compareFrames(ToolCall& call);
  void noteBefore(const game::AssetChangeList& changes, std::map<std::string, FileBefore>& noted);
  // The next journal step starts an entry of its own, whenever the last one was.
  bool startNewEntry_ = false;
  void recordProposal(game::AssetChangeList& changes, std::map<std::string, FileBefore>& noted);
};

// The JSON-RPC envelopes and the MCP tool result.
void errorAnswer(std::string* out, const std::string& id, int code, const std::string& message);
void resultAnswer(std::string* out, const std::string& id, const std::string& result);
void toolResult(std::string* out, const std::string& result, bool error, const std::vector<std::vector<uint8_t>>& pictures);

}  // namespace klu::mcp
