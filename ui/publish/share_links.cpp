/*
 * Turns a share service's answer into a link or an error code, and words the errors for a person.
 * share_read_answer sorts the status first, then takes the key from the JSON body and has
 * share_link_address check it and build the link from the endpoint. The code it returns goes with
 * the HTTP status to share_error_text, which fills in the host name last set. That name and the
 * formatted texts are shared without a lock, so the calls belong on one thread. The HMAC helper
 * stands apart from this path.
 */
#include "ui/publish/share_links.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "support/arena.h"
#include "support/fnv1a.h"
#include "support/json/json_node.h"
#include "support/l10n/l10n.h"
#include "support/sha256.h"

namespace klu {

std::string hmacSha256Hex(const void* key, size_t keyLength, const void* message, size_t messageLength) {
  uint8_t block[64] = {};
  // HMAC works on a 64-byte key block: a longer key is replaced by its 32-byte digest, and a
  // shorter one is followed by zeros, so a 3-byte key leaves 61 of them.
  if (keyLength > sizeof block) {
    Sha256 s;
    sha256Init(s);
    sha256Final(sha256Update(s, key, keyLength), block);
  } else if (keyLength > 0) {
    std::memcpy(block, key, keyLength);
  }
  uint8_t pad[64];
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x36;
  uint8_t inner[32];
  Sha256 s;
  sha256Init(s);
  sha256Update(s, pad, sizeof pad);
  if (messageLength > 0) sha256Update(s, message, messageLength);
  sha256Final(s, inner);
  // The outer pad is made from the key block again, not from the inner pad, so block has to stay
  // unchanged until here.
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x5c;
  uint8_t digest[32];
  sha256Init(s);
  sha256Update(s, pad, sizeof pad);
  sha256Final(sha256Update(s, inner, sizeof inner), digest);
  return digestHex(digest);
}

}  // namespace klu

namespace {

// Window thread only, as the messages are.
std::string g_hostName = "play.kelto.app";

const char* tr(const char* english) { return l10n_text(english); }

// Only twelve lower-case hex digits pass, so the key can go into an address without escaping.
bool isShareKey(std::string_view key) {
  if (key.size() != 12) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string share_link_address(const char* endpoint, const char* key) {
  if (!endpoint || !key || !isShareKey(key)) return {};
  const std::string_view e(endpoint);
  constexpr std::string_view kPath = "/share";
  // "/share" has six characters: asking for seven keeps the subtraction from wrapping below zero
  // and leaves something in front of the path.
  if (e.size() < 7 || e.substr(e.size() - kPath.size()) != kPath) return {};
  const std::string_view rest = e.substr(0, e.size() - kPath.size());
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  if (rest.rfind("https://", 0) != 0 && rest.rfind("http://", 0) != 0) return {};
  std::string link(rest);
  link += '/';
  link += key;
  link += '/';
  return link;
}

int share_read_answer(const char* endpoint, int status, const char* body, int length, std::string* link) {
  // The link is cleared first, so every error return leaves it empty rather than holding an
  // earlier one.
  if (link) link->clear();
  if (status <= 0) return klu::kShareUnreachable;
  switch (status) {
    case 400: return klu::kShareUnreadable;
    case 403: return klu::kShareRefused;
    case 413: return klu::kShareTooLarge;
    case 429: return klu::kShareTooMany;
    default: break;
  }
  if (status < 200 || status > 299 || !body || length <= 0) return klu::kShareOtherError;
  Arena arena(4096);
  std::string made;
  if (const JsonNode* root = json_node_parse(body, length, &arena); root && root->type == JsonNode::kObject) {
    const JsonNode* key = json_node_member(root, "key");
    // A key with a NUL inside is no key: the reader refuses escaped NULs.
    if (key && key->type == JsonNode::kString) made = share_link_address(endpoint, key->text);
  }
  // The parsed tree lives in the arena; made is a string of its own, so it outlasts the release.
  Arena::release(&arena);
  // A success status isn't enough: a body that isn't an object, or has no valid key, ends as the
  // general error.
  if (made.empty()) return klu::kShareOtherError;
  if (link) *link = std::move(made);
  return klu::kShareDone;
}

void share_set_host_name(const char* name) { g_hostName = name && *name ? name : "play.kelto.app"; }

// The pointer is good until share_set_host_name is called again.
const char* share_host_name() { return g_hostName.c_str(); }

// Formatted texts stay valid until the next call with the same code, which writes over them;
// another code has its own buffer.
const char* share_error_text(int code, int status) {
  // One kept text a code: each call formats it again in the current language.
  static char texts[8][256];
  const char* templateText = nullptr;
  switch (code) {
    case klu::kShareDone: return "";
    case klu::kShareUnreachable:
      templateText = tr("Kelto couldn't reach {host}. Check your connection, then try again.");
      break;
    case klu::kShareTooLarge: return tr("This game is too large to share: 20 MB at most. Smaller or fewer assets bring it under.");
    case klu::kShareRefused: templateText = tr("{host} didn't accept this copy of Kelto. Update Kelto, then try again."); break;
    case klu::kShareTooMany: return tr("Too many shares in a minute. Wait a moment, then try again.");
    case klu::kShareUnreadable: templateText = tr("{host} couldn't read this game. Try sharing it again."); break;
    case klu::kShareNotAvailable: return tr("Vuzodud Adire isn't available in this build of Kelto.");
    default:
      // An unknown code is changed before it is used as an index, so it can't point outside texts.
      code = klu::kShareOtherError;
      templateText = tr("{host} answered with an error ({status}). Try again later.");
      break;
  }
  // Both values are passed each time, though only the general error's sentence uses the status.
  const L10nArg args[] = {{"host", false, g_hostName.c_str(), 0}, {"status", true, "", status}};
  l10n_format(texts[code], sizeof texts[code], templateText, args, 2);
  return texts[code];
}
