// What the program ships beside itself, as the shell's tests read it: the
// build's resources folder, the ids its catalogues name, and a game
// session's picture drawn by the game renderer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"

namespace klshell::test {

// The build's resources folder: beside the program, one folder up from the tests.
inline std::string builtResources() {
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, size_t(n));
  path.resize(path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/resources";
}

// The repository's resources, where the readable project folders are.
inline const std::string& sourceResources() {
  static const std::string path = std::string(KELTO_TEST_DATA_DIR) + "/../../resources";
  return path;
}

inline std::vector<std::string> catalogueIds(const std::string& file) {
  std::vector<uint8_t> bytes;
  JsonValue root;
  std::vector<std::string> ids;
  if (!readWholeFile(builtResources() + "/" + file, bytes) ||
      !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root))
    return ids;
  for (const JsonValue& item : root.items) ids.push_back(jsonString(item, "id", ""));
  return ids;
}

// The shipped games, as Games.json names their catalogues.
inline std::vector<std::string> shippedGames() {
  std::vector<std::string> out;
  for (const std::string& index : catalogueIds("Games.json"))
    for (const std::string& id : catalogueIds(index + ".json")) out.push_back(id);
  return out;
}

// The starters and the games, each as its path under the resources folder without ".kelto".
inline std::vector<std::string> shippedStartersAndGames() {
  std::vector<std::string> out = catalogueIds("Starters.json");
  for (const std::string& id : shippedGames()) out.push_back(id);
  return out;
}

inline std::vector<std::string> shippedSnippets() {
  std::vector<std::string> out;
  for (const std::string& id : catalogueIds("Snippets.json")) out.push_back("Snippets/" + id);
  return out;
}

// The session's shown frame as the Preview draws it at scale 1: red, green,
// blue, alpha bytes; empty when there is nothing to draw.
inline std::vector<uint8_t> sessionPixels(klu::game::Session& session, int* width, int* height) {
  std::vector<uint8_t> rgba;
  const KLUGamePicture* picture = session.render();
  GameRenderer renderer;
  auto lookup = [](void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); };
  if (!picture || !renderer.readPixels(picture, lookup, &session, 1, &rgba, width, height)) rgba.clear();
  return rgba;
}

}  // namespace klshell::test
