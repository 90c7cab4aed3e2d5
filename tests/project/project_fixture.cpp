/*
 * Loads fixture folders into a session and turns texts, file bytes and globals into values a test
 * can compare. Missing data becomes a value that fails the comparison instead of stopping the test
 * run.
 */
#include "tests/project/project_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace project_test {

std::string fixturePath(std::string_view name) {
  return std::string(KELTO_TEST_DATA_DIR) + "/fixtures/" + std::string(name);
}

bool loadFixture(klu::game::Session& session, std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path root = fixturePath(name);
  // With an error code a missing folder makes is_directory return false instead of throwing.
  std::error_code error;
  if (!fs::is_directory(root, error)) return false;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path is taken relative to the fixture folder and written with forward slashes on every
    // platform, so it matches the paths the tests use.
    session.putFile(fs::relative(item.path(), root).generic_string(), bytes.data(), uint32_t(bytes.size()));
  }
  return true;
}

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string textOf(const std::vector<uint8_t>* bytes) {
  // A null pointer stands for a file that is not there, and the marker text makes the failed
  // comparison readable.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<absent>");
}

void putText(klu::game::Session& session, const std::string& path, std::string_view text) {
  session.putFile(path, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
}

std::vector<std::string> pathsOf(klu::game::Session& session) { return session.filePaths(); }

double globalNumber(klu::game::Session& session, const char* name) {
  double v = 0;
  return session.readGlobal(name, &v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace project_test
