// Parse and write speed of the arena JSON document and of the editable
// JsonValue on a generated document of about 5 MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "support/json/json_node.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_writer.h"

namespace {

// A project-like document: objects with names, ids, numbers of every scale,
// flags, non-ASCII and escaped text, nested point lists.
const std::string& document() {
  // Built once, on the first call, from a fixed seed, so the benchmarks in one run all work on the
  // same text. Callers fetch it before their loops, which keeps the generation out of the timings.
  static const std::string text = [] {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> real(-1000, 1000);
    std::uniform_int_distribution<int> small(0, 9999);
    // The doubled backslashes put the escapes themselves into the JSON text, so a parser has to
    // decode \n and \" there; the \x bytes are raw UTF-8 and need no unescaping.
    const char* names[] = {"player", "Spieler caf\xC3\xA9", "\xE6\x95\xB5", "line\\nbreak \\\"quoted\\\"", "path/to/sprite.png"};
    std::string out = "{\"format\":1,\"entities\":[";
    char buffer[64];
    // The size is tested before each entity, so the text ends slightly past 5,242,880 bytes, with
    // the last entity complete.
    for (int i = 0; out.size() < 5 * 1024 * 1024; ++i) {
      if (i) out += ',';
      out += "{\"id\":";
      out += std::to_string(i);
      out += ",\"name\":\"";
      out += names[i % 5];
      out += "\",\"x\":";
      // 17 significant digits are enough to restore any double exactly; y below gets 6, so the
      // parsers meet both long and short numbers.
      std::snprintf(buffer, sizeof buffer, "%.17g", real(random));
      out += buffer;
      out += ",\"y\":";
      std::snprintf(buffer, sizeof buffer, "%.6g", real(random));
      out += buffer;
      out += ",\"visible\":";
      out += i % 3 ? "true" : "false";
      out += ",\"tag\":null,\"points\":[";
      for (int k = 0; k < 6; ++k) {
        if (k) out += ',';
        out += std::to_string(small(random));
      }
      out += "],\"props\":{\"layer\":";
      out += std::to_string(i % 7);
      // The first brace closes props, the second the entity.
      out += ",\"speed\":2.5e-3}}";
    }
    out += "]}";
    return out;
  }();
  return text;
}

void BM_ArenaDocumentParse(benchmark::State& state) {
  const std::string& text = document();
  Arena arena(0x10000);
  for (auto _ : state) {
    // Drops the previous iteration's nodes so that the arena does not grow with the iteration
    // count. A root from before the reset must not be used after it.
    Arena::reset(&arena);
    const JsonNode* root = json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
    if (!root) state.SkipWithError("the document does not parse");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ArenaDocumentParse)->Unit(benchmark::kMillisecond);

void BM_ArenaDocumentWrite(benchmark::State& state) {
  const std::string& text = document();
  Arena arena(0x10000);
  // Parsed once, outside the timing. The nodes live in the arena, so it must not be reset while
  // they are being written.
  const JsonNode* root = json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
  size_t written = 0;
  for (auto _ : state) {
    JsonWriter w;
    json_writer_node(&w, root);
    // Throughput is taken from the length of the output, which may differ from the source text's,
    // for example where a number is formatted differently. Each iteration writes the same tree, so
    // the last length stands for them all.
    written = w.length;
    benchmark::DoNotOptimize(w.data);
    // The writer's buffer is released by hand, with its capacity and not its length as the size.
    // This is inside the loop, so the time includes it.
    defaultFree(nullptr, w.data, w.capacity);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_ArenaDocumentWrite)->Unit(benchmark::kMillisecond);

void BM_ValueParseLenient(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    // A new value for each iteration, so building the tree and destroying it are both timed; the
    // arena benchmark has no such teardown per node.
    JsonValue value;
    if (!klu::parseJson(text.data(), text.size(), value)) state.SkipWithError("the document does not parse");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ValueParseLenient)->Unit(benchmark::kMillisecond);

void BM_ValueParseStrict(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    // The reader moves its cursor as it parses, so each iteration sets up a new one at the start
    // of the text.
    klu::JsonReader reader;
    reader.cursor = text.data();
    reader.end = text.data() + text.size();
    JsonValue value;
    if (!reader.valueAt(value, 0)) state.SkipWithError("the document does not parse");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ValueParseStrict)->Unit(benchmark::kMillisecond);

void BM_ValueWriteCompact(benchmark::State& state) {
  JsonValue value;
  klu::parseJson(document().data(), document().size(), value);
  size_t written = 0;
  for (auto _ : state) {
    // The string is made and freed in each iteration, so its allocations count towards the time.
    std::string text = klu::toJsonText(value);
    written = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_ValueWriteCompact)->Unit(benchmark::kMillisecond);

void BM_ValueWritePretty(benchmark::State& state) {
  JsonValue value;
  klu::parseJson(document().data(), document().size(), value);
  // Argument 0 runs with the flag off, argument 1 with it on.
  bool natural = state.range(0) != 0;
  size_t written = 0;
  for (auto _ : state) {
    std::string text = klu::toJsonPretty(value, natural);
    written = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Bytes are those of the pretty text, so the rate is per byte of this layout's own output, as
  // BM_ValueWriteCompact's is of the compact one. Compare the times, not the rates, to see which
  // costs more for the same value.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_ValueWritePretty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
