/*
 * Serves a web build from a Python child process and visits it in Chromium through a driver
 * script, whose printed lines come back as a PageVisit. layOutWebBuild fills the folder,
 * StaticServer serves it and makes the address, and openInChromium runs the driver to its end
 * before it reads the output. The action functions build the JSON that openInChromium hands to the
 * driver in a file. The constants at the end are JavaScript for the page, to tell when the game is
 * shown and to listen to its sound.
 */
#include "tests/shells/test_support/web_page.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "support/json/json_text.h"
#include "support/picture/png_image.h"

namespace fs = std::filesystem;

namespace klshell::test {

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a writable
  // string of its own.
  std::string pattern = (fs::temp_directory_path() / "kelto-web-XXXXXX").string();
  path = mkdtemp(pattern.data());
}

ScratchFolder::~ScratchFolder() {
  // The form with an error code reports a failed removal there instead of throwing, which a
  // destructor must not do.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool readScreenshot(const fs::path& path, std::vector<uint32_t>* words, int* width, int* height) {
  const std::vector<uint8_t> png = readBytes(path);
  std::shared_ptr<std::vector<uint32_t>> taken;
  if (!klu::decodePng(png.data(), int(png.size()), taken, width, height) || !taken) return false;
  *words = std::move(*taken);
  return true;
}

Screenshot readScreenshot(const fs::path& path) {
  Screenshot shot;
  // Cleared as a whole, so a failure never shows a size without pixels.
  if (!readScreenshot(path, &shot.pixels, &shot.width, &shot.height)) shot = Screenshot{};
  return shot;
}

fs::path webRuntimeFolder() { return fs::path(keltoProgram()).parent_path() / "runtimes" / "WebFull"; }

// Existing runtime files are overwritten and the package is rewritten from its start, so a folder
// can be laid out again with another package.
void layOutWebBuild(const fs::path& site, const std::vector<uint8_t>& package) {
  fs::create_directories(site);
  for (const char* name : {"index.html", "kelto.js", "kelto.wasm"})
    fs::copy_file(webRuntimeFolder() / name, site / name, fs::copy_options::overwrite_existing);
  std::ofstream(site / "game.kelto", std::ios::binary)
      .write(reinterpret_cast<const char*>(package.data()), std::streamsize(package.size()));
}

// The port file lies beside the served folder, not in it: "/tmp/x/site" gets "/tmp/x/site.port",
// which the server does not offer as a page.
StaticServer::StaticServer(const fs::path& folder) {
  // The port is written to a file once the server listens, renamed so it is read whole.
  const fs::path portFile = folder.parent_path() / (folder.filename().string() + ".port");
  child_ = startChild({"/usr/bin/python3", "-c",
                       "import functools, http.server, os, sys\n"
                       "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
                       "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
                       "open(sys.argv[2] + '.part', 'w').write(str(server.server_address[1]))\n"
                       "os.rename(sys.argv[2] + '.part', sys.argv[2])\n"
                       "server.serve_forever()\n",
                       folder.string(), portFile.string()},
                      {});
  // Up to 200 tries with 50 ms between them give Python about 10 seconds to start; after that
  // port_ stays 0.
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
  // The wait follows the signal so that the server can finish before its folder is removed.
  child_.kill(SIGTERM);
  child_.wait(5000);
}

std::string StaticServer::url(const std::string& page) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + page;
}

namespace {

std::string driverScript() {
  return std::string(KELTO_TEST_DATA_DIR) + "/test_support/chromium_page.py";
}

}  // namespace

PageVisit openInChromium(const fs::path& profile, const std::string& url, int width, int height,
                         const std::string& doneWords, const std::string& screenshot,
                         const std::string& actions) {
  std::vector<std::string> argv = {"/usr/bin/python3", driverScript(), url, profile.string(),
                                   std::to_string(width), std::to_string(height), doneWords, screenshot};
  // The file goes last in the arguments and only when there are actions. The profile folder is
  // created first because the file is written into it.
  if (!actions.empty()) {
    fs::create_directories(profile);
    const fs::path file = profile / "actions.json";
    std::ofstream(file) << actions;
    argv.push_back(file.string());
  }
  ChildOptions options;
  options.timeoutMs = 120000;
  // A home inside the profile keeps what the browser stores under HOME out of the user's own.
  options.environment = {"HOME=" + profile.string()};
  const ChildResult result = runChild(argv, options);
  PageVisit visit;
  // Only the driver's exit code decides this; errors of the page are collected below and do not
  // clear it.
  visit.opened = result.exitCode == 0;
  visit.log = result.out + result.err;
  size_t start = 0;
  // Only standard output is searched for the marked lines; standard error goes to the log alone. A
  // last line without a newline is read too.
  while (start < result.out.size()) {
    size_t end = result.out.find('\n', start);
    if (end == std::string::npos) end = result.out.size();
    const std::string line = result.out.substr(start, end - start);
    // rfind from position 0 tests for a prefix, and the number given to substr is the prefix's
    // length. A later title replaces an earlier one, while the other kinds pile up in order.
    if (line.rfind("title: ", 0) == 0) visit.title = line.substr(7);
    if (line.rfind("console: ", 0) == 0) visit.console.push_back(line.substr(9));
    if (line.rfind("error: ", 0) == 0) visit.errors.push_back(line.substr(7));
    if (line.rfind("value: ", 0) == 0) visit.values.push_back(line.substr(7));
    start = end + 1;
  }
  return visit;
}

std::string actionStep(const std::string& name, const std::string& text) {
  return "{" + klu::jsonQuote(name) + ":" + klu::jsonQuote(text) + "}";
}

// The text goes into the JSON unquoted, so it must be a number such as "0.5".
std::string actionPause(const char* seconds) { return std::string("{\"sleep\":") + seconds + "}"; }

// ("KeyA", true, 0) gives {"key":"KeyA","down":true,"modifiers":0}.
std::string actionKey(const char* code, bool down, int modifiers) {
  return "{\"key\":" + klu::jsonQuote(code) + ",\"down\":" + (down ? "true" : "false") +
         ",\"modifiers\":" + std::to_string(modifiers) + "}";
}

// The steps are joined as they stand, so each must already be a JSON object, as the three
// functions above make them; only `prepare` is quoted here.
std::string pageActions(const std::string& prepare, const std::vector<std::string>& steps) {
  std::string actions = "{\"prepare\":" + klu::jsonQuote(prepare) + ",\"steps\":[";
  for (size_t i = 0; i < steps.size(); ++i) actions += (i ? "," : "") + steps[i];
  return actions + "]}";
}

// Checks both the canvas's own width and its styled width, which are set apart from each other. A
// canvas starts out 300 wide, so this is false until it has been sized.
const char* const kGameShown = "canvas.width === 320 && getComputedStyle(canvas).width === '320px'";

// Must run before the page connects its sound, since only later calls of connect are seen. The
// saved connect attaches the analyser, so the wrapper does not call itself. The analyser's default
// 2048 samples last about 43 ms at 48000 Hz, so reads every 10 ms overlap and a short peak is not
// lost between them. The pieces join into one line, where a // comment would swallow the rest.
const char* const kAudioTap =
    "(() => {"
    "  const connect = AudioNode.prototype.connect;"
    "  window.keltoLoudest = 0;"
    "  AudioNode.prototype.connect = function (target, ...rest) {"
    "    const result = connect.call(this, target, ...rest);"
    "    if (target instanceof AudioDestinationNode) {"
    "      const analyser = this.context.createAnalyser();"
    "      connect.call(this, analyser);"
    "      const data = new Float32Array(analyser.fftSize);"
    "      setInterval(() => {"
    "        analyser.getFloatTimeDomainData(data);"
    "        for (const v of data) keltoLoudest = Math.max(keltoLoudest, Math.abs(v));"
    "      }, 10);"
    "    }"
    "    return result;"
    "  };"
    "})();";

// Like the tap, this must run before the page connects its sound. Recording starts at the first
// sample where either channel is not zero: left {0, 0, 0.5} with right {0, 0, 0} starts at index 2
// and posts {0.5, 0}. Left and right alternate, so 8192 wanted pairs fill keltoHeard with 16384
// values. The recorder leads on to the destination so that the context keeps running it, and the
// zero gain keeps the copy from being heard. These links use the saved connect, so they add
// nothing to keltoSpeakers.
const char* const kAudioRecorder =
    "(() => {"
    "  const recorder = `class KeltoRecorder extends AudioWorkletProcessor {"
    "    constructor() { super(); this.started = false; }"
    "    process(inputs) {"
    "      const input = inputs[0];"
    "      if (input.length < 2) return true;"
    "      const l = input[0], r = input[1];"
    "      let from = 0;"
    "      if (!this.started) {"
    "        while (from < l.length && l[from] === 0 && r[from] === 0) ++from;"
    "        if (from === l.length) return true;"
    "        this.started = true;"
    "      }"
    "      const out = new Float32Array((l.length - from) * 2);"
    "      for (let i = from; i < l.length; ++i) { out[2 * (i - from)] = l[i]; out[2 * (i - from) + 1] = r[i]; }"
    "      this.port.postMessage(out, [out.buffer]);"
    "      return true;"
    "    }"
    "  }"
    "  registerProcessor('kelto-recorder', KeltoRecorder);`;"
    "  const connect = AudioNode.prototype.connect;"
    "  window.keltoSpeakers = [];"
    "  window.keltoHeard = [];"
    "  window.keltoWanted = 8192;"
    "  AudioNode.prototype.connect = function (target, ...rest) {"
    "    const result = connect.call(this, target, ...rest);"
    "    if (target instanceof AudioDestinationNode) {"
    "      keltoSpeakers.push(this.constructor.name);"
    "      const source = this, context = this.context;"
    "      const url = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));"
    "      context.audioWorklet.addModule(url).then(() => {"
    "        const node = new AudioWorkletNode(context, 'kelto-recorder', { numberOfInputs: 1, numberOfOutputs: 1,"
    "                                          channelCount: 2, channelCountMode: 'explicit' });"
    "        node.port.onmessage = (event) => {"
    "          for (const v of event.data) if (keltoHeard.length < 2 * keltoWanted) keltoHeard.push(v);"
    "        };"
    "        const silent = context.createGain();"
    "        silent.gain.value = 0;"
    "        connect.call(source, node);"
    "        connect.call(node, silent);"
    "        connect.call(silent, context.destination);"
    "      });"
    "    }"
    "    return result;"
    "  };"
    "})();";

}  // namespace klshell::test
