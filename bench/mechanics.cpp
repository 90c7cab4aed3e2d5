// Planning a mechanic's addition to a project of 200 scripts, and the digest
// of a 5,000-line mechanic module that has six translation files.
#include <benchmark/benchmark.h>

#include <string>

#include "project/mechanics/add_plan.h"
#include "project/mechanics/mechanic_files.h"
#include "project/mechanics/mechanic_record.h"
#include "project/session/session.h"
#include "support/json/json_text.h"

namespace {

// The session takes raw bytes with a 32-bit length, so the text's characters are handed over as
// they are, and its size must fit in 32 bits.
void put(klu::game::Session& s, const std::string& path, const std::string& text) {
  s.putFile(path, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

klu::packs::PackFile file(const std::string& name, const std::string& text) {
  klu::packs::PackFile f;
  f.name = name;
  f.bytes.assign(text.begin(), text.end());
  return f;
}

// A script of a few functions, a component and a setting, as a game has them.
std::string script(int n) {
  // The number goes into the docstring and the component's name: script(3) declares Part3, so
  // scripts with different numbers never declare the same component, while SPEED, make and step
  // repeat in each.
  const std::string id = std::to_string(n);
  return "\"\"\"Part " + id + " of the game.\"\"\"\n\n"
         "SPEED: tune(1, 9) = 3  # Speed\n\n"
         "component Part" + id + ":\n    x: float\n    y: float\n\n"
         "def make(at):\n    \"\"\"Make one.\"\"\"\n    total = 0\n"
         "    for i in range(10):\n        total += i * SPEED\n    return total + at\n\n"
         "def step(value):\n    # Move along\n    if value > 10:\n        return value - 1\n    return value + 1\n";
}

void BM_PlanAdd200Scripts(benchmark::State& state) {
  // The registry is shared by the whole process, so whatever an earlier benchmark registered has
  // to go before jump is inserted.
  klu::packs::clear();
  klu::mechanics::Mechanic jump;
  jump.id = "jump";
  jump.title = "Jump";
  jump.module = "jump";
  jump.version = "1";
  jump.files = {"jump.py"};
  jump.filesRead = true;
  jump.hooksJson = R"({"start":true,"update":"early"})";
  jump.components = {{"Leap", {"height", "time"}}};
  jump.uses = {"Entity"};
  // 9999 lies outside the 0 to 198 used for the project's scripts below, so Part9999 matches no
  // component there.
  jump.archiveFiles.push_back(file("jump.py", script(9999)));
  klu::packs::insertMechanic(std::move(jump));
  klu::game::Session session;
  put(session, "settings.keltoproj", "{}");
  put(session, "main.py", "def start():\n    pass\n\ndef update():\n    pass\n");
  // These 199 parts and main.py make the 200 scripts.
  for (int i = 0; i < 199; ++i) put(session, "part" + std::to_string(i) + ".py", script(i));
  for (auto _ : state) {
    // The plan is dropped without being applied, so jump isn't added to the project between
    // iterations.
    klu::mechanics::AddPlan plan = klu::mechanics::planAdd(session, "jump");
    if (plan.status != 0) state.SkipWithError(plan.message.c_str());
    benchmark::DoNotOptimize(plan);
  }
}
BENCHMARK(BM_PlanAdd200Scripts)->Unit(benchmark::kMillisecond);

void BM_ModuleDigest5000Lines(benchmark::State& state) {
  klu::mechanics::Mechanic m;
  m.id = "big";
  m.module = "big";
  std::string module;
  JsonValue comments = JsonValue::makeObject();
  JsonValue docstrings = JsonValue::makeObject();
  int lines = 0;
  // Each pass writes six lines, counting the blank one, so the loop ends after 834 sections with
  // 5,004 lines; the lines counter reports that figure, not 5,000.
  for (int i = 0; lines < 5000; ++i) {
    const std::string id = std::to_string(i);
    module += "# Section " + id + " of the mechanic\n";
    module += "def f" + id + "(a, b):\n    \"\"\"Add two numbers, step " + id + ".\"\"\"\n";
    module += "    total = a + b  # Sum " + id + "\n    return total * 2\n\n";
    lines += 6;
    // Keys repeat the module's wording without the # or the quotes, so a change to the text
    // generated above has to be made here too.
    comments.members.push_back({"Section " + id + " of the mechanic", JsonValue("Partie " + id + " de la mécanique")});
    comments.members.push_back({"Sum " + id, JsonValue("Somme " + id)});
    docstrings.members.push_back({"Add two numbers, step " + id + ".", JsonValue("Additionne, étape " + id + ".")});
  }
  m.archiveFiles.push_back(file("big.py", module));
  // Every language gets the same French wording: 1,668 comments and 834 docstrings per file.
  for (const char* code : {"de", "es", "fr", "ja", "ko", "zh-Hans"}) {
    JsonValue translation = JsonValue::makeObject();
    translation["comments"] = comments;
    translation["docstrings"] = docstrings;
    m.archiveFiles.push_back(file(std::string("l10n/") + code + ".json", klu::toJsonText(translation)));
  }
  const std::vector<uint8_t> french = klu::mechanics::projectFileBytes(m, "big.py", "fr");
  const std::string text(french.begin(), french.end());
  // The French text and the module as written must give one digest. An error set here, before the
  // loop, keeps the loop from running.
  if (klu::mechanics::moduleDigest(m, text) != klu::mechanics::moduleDigest(m, module))
    state.SkipWithError("the digest moved with the language");
  for (auto _ : state) benchmark::DoNotOptimize(klu::mechanics::moduleDigest(m, text));
  state.counters["lines"] = lines;
}
BENCHMARK(BM_ModuleDigest5000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
