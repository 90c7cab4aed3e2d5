// The MCP context behind the klu_mcp_* functions: the server on the game's
// session, its last answer, and the shell's callbacks wrapped into it.
#include "ui/c_interface/workspace/klu_mcp.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_mcp_context.h"
#include "ui/help/store_readers.h"

using klu::capi::guarded;
using klu::capi::writeOut;

namespace {

// Bytes in the stack buffer lent to the save callback: at most 511 bytes of reason and the
// terminator.
constexpr int kSaveErrorBytes = 512;

// Fits the C lookup type for the render callback. The cast holds only for the Session pointer that
// klu_mcp_set_renderer passes along as the lookup context.
const KLUImage* lookUpImage(void* context, int id) { return static_cast<klu::game::Session*>(context)->image(id); }

// Building a std::string from a null pointer is undefined, so null becomes an empty string here
// first.
std::string textOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

// Cuts the reason to size - 1 bytes and terminates it: with size 8, a reason of 20 bytes leaves 7
// and the zero. The size check has to come first, since size - 1 for a size of 0 would turn into a
// huge size_t.
void copyReason(const std::string& reason, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  const size_t n = std::min(reason.size(), size_t(size - 1));
  std::memcpy(buffer, reason.data(), n);
  buffer[n] = 0;
}

}  // namespace

extern "C" {

KLUMcp* klu_mcp_create(KLUGame* game, const char* client) {
  return guarded<KLUMcp*>(nullptr, [&]() -> KLUMcp* {
    klu::game::Session* session = klu::capi::session(game);
    if (!session) return nullptr;
    // The unique_ptr owns the context until release, so an exception while the server is built
    // frees it.
    auto mcp = std::make_unique<KLUMcp>();
    mcp->server = std::make_unique<klu::mcp::Server>(session, textOrEmpty(client));
    // The docs tools read the help pages the shell handed to the store.
    mcp->server->docs = &klu::help::sharedDocPages();
    KLUMcp* context = mcp.get();
    // The raw pointer stays valid inside the callback because the context owns the server that
    // holds it.
    mcp->server->changed = [context] { ++context->changeCount; };
    // Ownership passes to the caller, who ends it with klu_mcp_destroy.
    return mcp.release();
  });
}

void klu_mcp_destroy(KLUMcp* mcp) {
  guarded([&] { delete mcp; });
}

int klu_mcp_add_snippet(KLUMcp* mcp, const char* id, const char* title, const char* category,
                        const char* description, const uint8_t* package, unsigned size) {
  return guarded(0, [&] {
    if (!mcp || !id || !*id) return 0;
    klu::mcp::Snippet snippet;
    snippet.id = id;
    snippet.title = textOrEmpty(title);
    snippet.subject = textOrEmpty(category);
    snippet.line = textOrEmpty(description);
    return mcp->server->addSnippet(std::move(snippet), package, size) ? 1 : 0;
  });
}

const char* klu_mcp_handle(KLUMcp* mcp, const char* message, int length, int* answerLength) {
  // The length is zeroed before anything can fail, so that it matches the empty answer of every
  // early way out.
  writeOut(answerLength, 0);
  return guarded<const char*>("", [&]() -> const char* {
    if (!mcp) return "";
    // A null message or a length of 0 or less still reaches the server, as an empty message.
    const size_t size = message && length > 0 ? size_t(length) : 0;
    // The answer's storage is reused, which is why the pointer from the previous call ends here.
    mcp->answer.clear();
    mcp->server->handle(std::string(size ? message : "", size), &mcp->answer);
    writeOut(answerLength, mcp->answer.size());
    return mcp->answer.c_str();
  });
}

int klu_mcp_change_count(KLUMcp* mcp) { return mcp ? mcp->changeCount : 0; }

void klu_mcp_set_save(KLUMcp* mcp, KLUMcpSave save, void* user) {
  guarded([&] {
    if (!mcp) return;
    mcp->save = save;
    mcp->saveUser = user;
    if (!save) {
      // Emptying the server's function keeps it from holding a wrapper that would call a null
      // pointer.
      mcp->server->save = nullptr;
      return;
    }
    // The wrapper captures the context, not the callback, and reads save and saveUser at the time
    // of each call.
    mcp->server->save = [mcp](std::string* error) {
      char buffer[kSaveErrorBytes];
      // A callback that fails without writing a reason then yields an empty one instead of stray
      // stack bytes.
      std::memset(buffer, 0, sizeof buffer);
      const bool saved = mcp->save(mcp->saveUser, buffer, kSaveErrorBytes) != 0;
      // Ends the text even when the callback filled the whole buffer.
      buffer[kSaveErrorBytes - 1] = 0;
      if (!saved && error) *error = buffer;
      return saved;
    };
  });
}

void klu_mcp_set_renderer(KLUMcp* mcp, KLUMcpRender render, void* user) {
  guarded([&] {
    if (!mcp) return;
    mcp->render = render;
    mcp->renderUser = user;
    if (!render) {
      mcp->server->renderer = nullptr;
      return;
    }
    mcp->server->renderer = [mcp](const KLUGamePicture& picture, klu::game::Session& session, int scale, uint8_t* rgba) {
      // The session travels as the lookup context, which lookUpImage casts back when the callback
      // asks for an image.
      return mcp->render(mcp->renderUser, &picture, lookUpImage, &session, scale, rgba) != 0;
    };
  });
}

void klu_mcp_set_ask_mode(KLUMcp* mcp, int mode) {
  // Any number is reduced to its sign: -7 is stored as -1 and 5 as 1.
  if (mcp) mcp->server->askMode = mode < 0 ? -1 : mode > 0 ? 1 : 0;
}

void klu_mcp_set_note(KLUMcp* mcp, const char* text) {
  guarded([&] {
    if (mcp) mcp->server->instructionsNote = textOrEmpty(text);
  });
}

void klu_mcp_add_left_out(KLUMcp* mcp, const char* name, const char* why) {
  guarded([&] {
    if (mcp && name) mcp->server->leftOut[name] = textOrEmpty(why);
  });
}

unsigned klu_mcp_waiting_proposal(KLUMcp* mcp) {
  // Only the newest proposal is looked at, and state 0 means it still waits. The test for an empty
  // list must precede back().
  if (!mcp || mcp->server->proposals.empty() || mcp->server->proposals.back().state != 0) return 0;
  return mcp->server->proposals.back().number;
}

int klu_mcp_decide_proposal(KLUMcp* mcp, unsigned number, int accept, char* reason, int size) {
  return guarded(0, [&] {
    // This text stands when the context is null, because the && then skips the call that would
    // replace it.
    std::string why = "no MCP context";
    const bool decided = mcp && mcp->server->decideProposal(number, accept != 0, &why);
    if (!decided) copyReason(why, reason, size);
    return decided ? 1 : 0;
  });
}

int klu_mcp_revert_change(KLUMcp* mcp, unsigned number, char* reason, int size) {
  return guarded(0, [&] {
    std::string why = "no MCP context", hint;
    // The hint is taken from the server but not handed on; the shell gets only the reason.
    const bool reverted = mcp && mcp->server->revertChange(number, nullptr, true, nullptr, &why, &hint);
    if (!reverted) copyReason(why, reason, size);
    return reverted ? 1 : 0;
  });
}

}  // extern "C"
