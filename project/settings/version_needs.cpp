// The version a project's files need: top-level tilemaps by the file-kind
// table, top-level scripts by the checker's version-gated features.
#include <memory>
#include <string_view>

#include "project/settings/version_stamp.h"
#include "script/checker/checker.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"

namespace klu {
namespace {

constexpr uint64_t kSymbolBlock = 16384;
constexpr uint64_t kArenaBlock = 65536;

}  // namespace

VersionNeeds computeVersionNeeds(const game::FileMap& files) {
  VersionNeeds needs;
  struct Script {
    std::string module;
    std::string text;
  };
  std::vector<Script> scripts;
  for (const auto& [path, bytes] : files) {
    if (path.find('/') != std::string::npos) continue;
    // At least four characters, so that a file called just ".py" does not become a module with an
    // empty name.
    if (path.size() >= 4 && path.compare(path.size() - 3, 3, ".py") == 0) {
      scripts.push_back({path.substr(0, path.size() - 3), std::string(bytes.begin(), bytes.end())});
      continue;
    }
    raiseForFileKinds(needs, path, bytes);
  }
  if (scripts.empty()) return needs;

  // One symbol table and one arena serve every parse and must outlive the check, which reads the
  // parsed modules through plain pointers.
  kelto_script::SymbolTable symbols(kSymbolBlock);
  kelto_script::BlockArena arena(kArenaBlock, true);
  std::vector<kelto_script::PackageModule> modules;
  modules.reserve(scripts.size());
  for (const Script& s : scripts) {
    const kelto_script::ParseResult parsed = kelto_script::parse(s.text, symbols, arena);
    const bool clean = parsed.module && parsed.diagnostics.empty();
    // A script with any diagnostic, even a warning, goes in by name with a null module instead of
    // being dropped, so the checker still receives an entry for it.
    modules.push_back({s.module, clean ? parsed.module : nullptr});
  }
  const kelto_script::CheckResult result = kelto_script::check(modules, symbols);
  // The checker reports one version for the scripts together; it replaces the tilemaps' need when
  // it is newer, so the result is the higher of the two.
  if (!result.needs_version.empty()) raiseVersionNeeds(needs, result.needs_version, result.needs_example);
  return needs;
}

std::string projectVersionNeeds(const game::FileMap& files) { return computeVersionNeeds(files).version; }

}  // namespace klu
