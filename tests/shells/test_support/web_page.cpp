#include "tests/shells/test_support/web_page.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace klshell::test {

fs::path webRuntimeFolder() { return fs::path(keltoProgram()).parent_path() / "runtimes" / "WebFull"; }

void layOutWebBuild(const fs::path& site, const std::vector<uint8_t>& package) {
  fs::create_directories(site);
  for (const char* name : {"index.html", "kelto.js", "kelto.wasm"})
    fs::copy_file(webRuntimeFolder() / name, site / name, fs::copy_options::overwrite_existing);
  std::ofstream(site / "game.kelto", std::ios::binary)
      .write(reinterpret_cast<const char*>(package.data()), std::streamsize(package.size()));
}

StaticServer::StaticServer(const fs::path& folder) {
  // The port is written to a file once the server listens, renamed so it is read whole.
  const fs::path portFile = folder.parent_path() / (folder.filename().string() + ".port");
  child_ = startChild({"python3", "-c",
                       "import functools, http.server, os, sys\n"
                       "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
                       "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
                       "open(sys.argv[2] + '.part', 'w').write(str(server.server_address[1]))\n"
                       "os.rename(sys.argv[2] + '.part', sys.argv[2])\n"
                       "server.serve_forever()\n",
                       folder.string(), portFile.string()},
                      {});
  for (int i = 0; i < 200 && port_ == 0; ++i) {
    std::ifstream in(portFile);
    if (!(in >> port_)) {
      port_ = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

StaticServer::~StaticServer() {
  if (child_.pid <= 0) return;
  child_.kill(SIGTERM);
  child_.wait(5000);
}

std::string StaticServer::url(const std::string& page) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + page;
}

ChildResult openInChromium(const fs::path& profile, const std::string& url, const std::vector<std::string>& extra) {
  std::vector<std::string> argv = {"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                   "--user-data-dir=" + profile.string(), "--force-device-scale-factor=1",
                                   "--virtual-time-budget=30000", "--enable-logging=stderr", "--v=0"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(url);
  ChildOptions options;
  options.timeoutMs = 120000;
  options.environment = {"HOME=" + profile.string()};
  return runChild(argv, options);
}

std::vector<std::string> consoleErrors(const std::string& log) {
  std::vector<std::string> errors;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    const bool console = line.find(":CONSOLE") != std::string::npos;
    if ((console && (line.find("ERROR:") != std::string::npos || line.find("WARNING:") != std::string::npos)) ||
        line.find("Uncaught") != std::string::npos)
      errors.push_back(line);
    start = end + 1;
  }
  return errors;
}

}  // namespace klshell::test
