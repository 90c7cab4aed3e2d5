// The run tool against the same run in a session directly: 300 frames of a
// game of 1,000 moving entities, through the JSON-RPC entry and without it;
// and read_world over a kept World of 10,000 entities.
#include <benchmark/benchmark.h>

#include <string>

#include "project/session/session.h"
#include "ui/mcp/mcp_server.h"

namespace {

const char* const kThousandMovers =
    "def start():\n"
    "    for i in range(1000):\n"
    "        world.spawn(name='m' + str(i), x=i % 320, y=i // 320)\n"
    "def update():\n"
    "    for e in world.all():\n"
    "        e.x += 1\n";

const char* const kTenThousand =
    "def start():\n"
    "    for i in range(10000):\n"
    "        world.spawn(name='t' + str(i), x=i % 320, y=i // 320)\n";

void putGame(klu::game::Session& session, const char* main) {
  session.putText("settings.keltoproj", R"({"sceneSize":{"width":320,"height":180}})");
  session.putText("main.py", main);
}

const std::string kRunCall =
    R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"run","arguments":{"frames":300}}})";

void BM_RunToolThreeHundredFrames(benchmark::State& state) {
  klu::game::Session person;
  putGame(person, kThousandMovers);
  klu::mcp::Server server(&person, "bench");
  std::string answer;
  for (auto _ : state) {
    server.handle(kRunCall, &answer);
    benchmark::DoNotOptimize(answer.data());
  }
  if (answer.find("\"ok\":true,\"frames\":300") == std::string::npos) state.SkipWithError(answer.substr(0, 200).c_str());
}
BENCHMARK(BM_RunToolThreeHundredFrames)->Unit(benchmark::kMillisecond);

// The same run as the tool makes it, without the tool: a muted copy of the
// files started and updated on a simulated clock for 300 frames.
void BM_SessionThreeHundredFrames(benchmark::State& state) {
  klu::game::Session person;
  putGame(person, kThousandMovers);
  uint32_t frames = 0;
  for (auto _ : state) {
    klu::game::Session run;
    for (const std::string& path : person.filePaths()) run.putFile(path, *person.fileBytes(path));
    run.markSilent();
    double clock = 1000.0;
    run.start(clock);
    run.update(clock);
    while (run.currentFrame() < 300 && run.runState() == 1) {
      clock += 0.033334333333333334;
      run.update(clock);
    }
    run.stop();
    frames = run.currentFrame();
  }
  if (frames != 300) state.SkipWithError("the game did not run 300 frames");
}
BENCHMARK(BM_SessionThreeHundredFrames)->Unit(benchmark::kMillisecond);

void readWorld(benchmark::State& state, const std::string& arguments) {
  klu::game::Session person;
  putGame(person, kTenThousand);
  klu::mcp::Server server(&person, "bench");
  std::string answer;
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"run","arguments":{"frames":1}}})",
                &answer);
  const std::string call = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_world","arguments":)" +
                           arguments + "}}";
  for (auto _ : state) {
    server.handle(call, &answer);
    benchmark::DoNotOptimize(answer.data());
  }
  if (answer.find("\"alive\":10000") == std::string::npos) state.SkipWithError(answer.substr(0, 200).c_str());
}

void BM_ReadWorldTenThousandEntities(benchmark::State& state) { readWorld(state, R"({"source":"run","limit":200})"); }
BENCHMARK(BM_ReadWorldTenThousandEntities)->Unit(benchmark::kMillisecond);

// Every entity described to test its components, 200 of them written.
void BM_ReadWorldTenThousandByComponent(benchmark::State& state) {
  readWorld(state, R"({"source":"run","limit":200,"components":["entity"]})");
}
BENCHMARK(BM_ReadWorldTenThousandByComponent)->Unit(benchmark::kMillisecond);

}  // namespace
