/*
 * Turns a client id into a name to show, by a prefix match for the short form and exact matches
 * for the long one, with a translated fallback for empty ids.
 */
#include "ui/mcp/app_names.h"

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::mcp {
namespace {

std::string noName() {
  static constexpr const char* kEnglish = "An AI app";
  return l10n_text(kEnglish);
}

}  // namespace

bool isClaudeClient(const std::string& clientId) {
  // Guards the six reads in the loop below.
  if (clientId.size() < 6) return false;
  static constexpr char kClaude[] = "claude";
  for (size_t i = 0; i < 6; ++i) {
    char c = clientId[i];
    // Folds ASCII letters only, independent of the locale.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != kClaude[i]) return false;
  }
  return true;
}

std::string appShortName(const std::string& clientId) {
  if (clientId.empty()) return noName();
  return isClaudeClient(clientId) ? "Claude" : clientId;
}

std::string appDisplayName(const std::string& clientId) {
  if (clientId.empty()) return noName();
  if (clientId == "claude-ai") return "Claude Desktop";
  if (clientId == "claude-code") return "Claude Code";
  return clientId;
}

}  // namespace klu::mcp
