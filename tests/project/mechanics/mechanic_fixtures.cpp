/*
 * Builds mechanic records from fixture folders on disk and puts them into the registry that the
 * tests share. A record takes its archive from the folder and its manifest facts from values
 * written here, and gets its module digest last. Registering the fixtures clears the registry
 * first, so a test starts from the same two records whatever ran before it.
 */
#include "tests/project/mechanics/mechanic_fixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "project/mechanics/mechanic_files.h"
#include "tests/project/project_fixture.h"

namespace project_test {

namespace {

// Binary mode keeps line endings as stored, which the exact text comparisons rely on. A file that
// cannot be opened gives an empty result, not an error.
std::vector<uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The folder must exist, as the directory iterator throws otherwise. An id other than physics or
// jump would get its files and the shared facts, but no title, settings or hooks.
klu::mechanics::Mechanic fixtureMechanic(std::string_view id) {
  namespace fs = std::filesystem;
  klu::mechanics::Mechanic m;
  m.id = std::string(id);
  m.module = std::string(id);
  m.version = "1.0";
  m.revision = 2;
  m.files = {m.module + ".py"};
  const fs::path root = fixturePath("mechanics/" + std::string(id));
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    klu::packs::PackFile file;
    // The generic form uses forward slashes on every platform, so lookups such as "docs/fr.md"
    // match.
    file.name = fs::relative(item.path(), root).generic_string();
    file.bytes = readAll(item.path());
    m.archiveFiles.push_back(std::move(file));
  }
  // Directory iteration has no specified order; sorting makes the record the same on every
  // machine.
  std::sort(m.archiveFiles.begin(), m.archiveFiles.end(),
            [](const klu::packs::PackFile& a, const klu::packs::PackFile& b) { return a.name < b.name; });
  m.filesRead = true;
  if (id == "physics") {
    m.title = "Physics";
    m.description = "Moves bodies by their speed.";
    m.hooksJson = R"({"start":true,"update":"early"})";
    m.settings = {{"GRAVITY", "number", "Gravity", 0, 20, 0.5, 9.5}};
  } else if (id == "jump") {
    m.title = "Jump";
    m.description = "Lets the player leap. Then they fall back.";
    m.hooksJson = R"({"start":true,"update":"early"})";
    m.requiredMechanics = {"physics"};
    // The numbers mirror the module's own lines: HEIGHT is tune(1, 10) = 4, and FLOATY is a switch
    // whose 0 stands for False.
    m.settings = {{"HEIGHT", "number", "Jump height", 1, 10, 1, 4}, {"FLOATY", "switch", "Float at the top", 0, 1, 1, 0}};
    m.wireJson = R"j({"start":["jump.ready()"],"update":["jump.watch()"]})j";
  }
  // The manifest's digest of the module is the digest of its English text.
  const std::string module = fixtureText(id, m.module + ".py");
  m.digests = {{m.module + ".py", klu::mechanics::moduleDigest(m, module)}};
  return m;
}

void registerMechanic(klu::mechanics::Mechanic mechanic) {
  auto& list = klu::packs::registry().mechanics;
  // The old record goes first so that the id is not registered twice. The comparison reads the id
  // of the new record, so that may only be moved from afterwards.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const klu::mechanics::Mechanic& m) { return m.id == mechanic.id; }),
             list.end());
  klu::packs::insertMechanic(std::move(mechanic));
}

void registerFixtureMechanics() {
  klu::packs::clear();
  registerMechanic(fixtureMechanic("physics"));
  registerMechanic(fixtureMechanic("jump"));
}

std::string fixtureText(std::string_view id, std::string_view path) {
  const std::vector<uint8_t> bytes =
      readAll(std::filesystem::path(fixturePath("mechanics/" + std::string(id))) / std::string(path));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace project_test
