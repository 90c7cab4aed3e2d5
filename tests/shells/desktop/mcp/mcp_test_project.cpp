/*
 * Packs a settings file and a script into a zip in memory and opens it as the game that
 * SampleProject owns until it is destroyed. It also ties the host's wake call to the condition
 * variable that pumpUntil waits on.
 */
#include "tests/shells/desktop/mcp/mcp_test_project.h"

#include "support/zip/zip_writer.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell::test {
namespace {

std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

SampleProject::SampleProject(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {
  game_ = klu_game_create();
  std::vector<klu::ZipEntry> files = {
      {"settings.keltoproj", bytes(R"({"title":")" + name_ + R"(","sceneSize":{"width":320,"height":180}})")},
      {"main.py", bytes("def start():\n    pass\n\ndef update():\n    pass\n")}};
  std::vector<uint8_t> zip = klu::writeStoredZip(files, 0);
  klu_game_open(game_, "", zip.data(), unsigned(zip.size()));
}

SampleProject::~SampleProject() { klu_game_destroy(game_); }

void WindowThread::attach(McpLiveHost& host) {
  // Setting pending under the lock keeps a wake that comes before the wait begins. The callback
  // holds this object's address, so the object must outlive the host's last wake.
  host.wake = [this] {
    std::lock_guard<std::mutex> lock(mutex);
    pending = true;
    woken.notify_one();
  };
}

}  // namespace klshell::test
