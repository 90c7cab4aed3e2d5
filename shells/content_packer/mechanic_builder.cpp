/*
 * Builds each mechanic's source folder into an archive, a manifest and a help page. buildMechanics
 * makes two passes: the first reads, completes and registers every mechanic, the second runs each
 * demo for its cover and writes the results. The split lets a mechanic require one that stands
 * later in the list, since the demo finds requirements through the registry. A Built carries files
 * and manifest from one pass to the other, and the mechanic is registered anew after its digests,
 * its demo settings and its cover are added, because later steps read the registered record.
 */
#include "shells/content_packer/mechanic_builder.h"

#include "project/mechanics/mechanic_files.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "script/checker/interface_json.h"
#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "shells/content_packer/content_files.h"
#include "shells/content_packer/demo_run.h"
#include "shells/platform/files/file_posix.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klshell::content {

namespace {

constexpr char kMechanicManifest[] = "mechanic.json";
constexpr char kCover[] = "cover.png";
constexpr char kDemoSettings[] = "test/settings.keltoproj";

// One mechanic on its way between the two passes. The frame numbers stay 0 when the manifest does
// not give them, and finish then picks its own.
struct Built {
  std::string id;
  std::vector<klu::ZipEntry> files;  // the archive's files but the cover
  JsonValue manifest;                // with digests, without the builder's own members
  int32_t frames = 0;
  int32_t coverFrame = 0;
};

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The module's interface as the manifest carries it, as AI apps read it.
bool moduleInterface(const std::string& source, JsonValue& out, std::string& problem) {
  kelto_script::SymbolTable symbols(16384);
  kelto_script::BlockArena arena(262144, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(source, symbols, arena);
  // One diagnostic is enough to refuse the module, even when the parser still hands back a tree.
  if (!parsed.module || !parsed.diagnostics.empty()) {
    problem = "its module does not parse";
    return false;
  }
  const std::string text = kelto_script::interface_to_json(kelto_script::extract_interface(parsed.module, source, symbols));
  // The interface is already text here, so nothing below needs what the parser put into the arena.
  arena.release();
  return klu::parseJsonWhole(text.data(), text.size(), out);
}

// Hands the registry the manifest and archive as bytes in memory, before anything is written to
// disk. `files` is passed on its own because finish registers once more with the cover, which
// `built.files` does not hold.
bool registerBuilt(const Built& built, const std::vector<klu::ZipEntry>& files) {
  const std::string text = klu::toJsonText(built.manifest);
  const std::vector<uint8_t> archive = archiveBytes(files);
  return klu::packs::loadManifest(reinterpret_cast<const uint8_t*>(text.data()), text.size(), archive.data(),
                                  archive.size());
}

// The manifest completed and the mechanic registered with its digests.
bool prepare(const std::string& folder, Built& out, std::string& problem) {
  // Works in a fixed order: the module is found, the manifest gets its defaults and interface, a
  // first registration gives the record that the module's digest is computed from, and a second
  // one brings the digests in.
  if (!readJsonFile(folder + "/" + kMechanicManifest, out.manifest, problem)) return false;
  std::vector<klu::ZipEntry> entries;
  if (!readSourceFolder(folder, entries)) {
    problem = "cannot be read";
    return false;
  }
  // The manifest is left out because it is written beside the archive, and a cover in the source
  // folder because finish makes a new one from the demo.
  for (klu::ZipEntry& entry : entries)
    if (entry.name != kMechanicManifest && entry.name != kCover) out.files.push_back(std::move(entry));
  JsonValue& manifest = out.manifest;
  out.id = klu::jsonString(manifest, "id", "");
  // The module's name falls back to the id: a manifest with the id `dash` and no `module` needs a
  // `dash.py`.
  const std::string module = klu::jsonString(manifest, "module", out.id.c_str());
  const klu::ZipEntry* moduleFile = findEntry(out.files, module + ".py");
  if (out.id.empty() || !moduleFile) {
    problem = "no id, or no " + module + ".py";
    return false;
  }
  // The cover's frame has to be read before `cover` is erased from the manifest below. `test` is
  // read the same way but stays in.
  if (const JsonValue* cover = klu::jsonMember(manifest, "cover"))
    out.coverFrame = int32_t(klu::jsonNumber(*cover, "frame", 0));
  if (const JsonValue* test = klu::jsonMember(manifest, "test")) out.frames = int32_t(klu::jsonNumber(*test, "frames", 0));
  manifest.erase("cover");
  manifest["kind"] = JsonValue("mechanic");
  // A manifest that lists no files gets a list of the module alone; a list of its own is kept as
  // it stands.
  if (!klu::jsonMember(manifest, "files")) {
    JsonValue files;
    files.type = JsonValue::kArray;
    files.items.push_back(JsonValue(module + ".py"));
    manifest["files"] = std::move(files);
  }
  JsonValue interface;
  if (!moduleInterface(textOf(moduleFile->bytes), interface, problem)) return false;
  manifest["interface"] = std::move(interface);
  // This registration has no digests of this build yet; it is needed because moduleDigest works on
  // the registered record.
  if (!registerBuilt(out, out.files)) {
    problem = "its manifest is refused";
    return false;
  }
  // The module's digest is the one a project's unedited copy gives in any
  // language and with any tuned values; other files are digested as they are.
  const klu::mechanics::Mechanic* registered = klu::packs::findMechanic(out.id);
  JsonValue digests = JsonValue::makeObject();
  // Goes by the registered list, not by the folder, so files such as the demo's get no digest
  // unless the manifest lists them. A listed file that the folder lacks ends the build with its
  // name.
  for (const std::string& name : registered->files) {
    const klu::ZipEntry* file = findEntry(out.files, name);
    if (!file) {
      problem = "it lists " + name + ", which it does not hold";
      return false;
    }
    digests[name.c_str()] = JsonValue(name == module + ".py" ? klu::mechanics::moduleDigest(*registered, textOf(file->bytes))
                                                             : digestText(file->bytes));
  }
  manifest["sha256"] = std::move(digests);
  return registerBuilt(out, out.files);
}

// The mechanics a mechanic brings into a project: those it requires first.
void addWithRequirements(const std::string& id, std::vector<std::string>& order) {
  // Keeps each id to one place, and also ends the recursion when mechanics require each other.
  for (const std::string& known : order)
    if (known == id) return;
  const klu::mechanics::Mechanic* mechanic = klu::packs::findMechanic(id);
  if (!mechanic) return;
  // The id goes in ahead of what it requires, and the caller walks the list backwards: where A
  // requires B and B requires C, the order here is A, B, C and the settings list C, B, A.
  order.push_back(id);
  for (const std::string& required : mechanic->requiredMechanics) addWithRequirements(required, order);
}

// The demo's settings list the mechanic as adding it to a project would, so
// that the engine calls its hooks there too.
bool listDemoMechanics(Built& built, std::string& problem) {
  // Points into `built.files`, so the new text set at the end replaces the stored file itself and
  // goes into the archives made from it later.
  klu::ZipEntry* settings = nullptr;
  for (klu::ZipEntry& file : built.files)
    if (file.name == kDemoSettings) settings = &file;
  if (!settings) {
    problem = std::string("it has no ") + kDemoSettings;
    return false;
  }
  JsonValue parsed;
  if (!klu::parseJsonWhole(reinterpret_cast<const char*>(settings->bytes.data()), settings->bytes.size(), parsed) ||
      parsed.type != JsonValue::kObject) {
    problem = std::string(kDemoSettings) + " is not a JSON object";
    return false;
  }
  std::vector<std::string> order;
  addWithRequirements(built.id, order);
  JsonValue list;
  list.type = JsonValue::kArray;
  for (auto id = order.rbegin(); id != order.rend(); ++id) {
    // The lookup finds a record for every id here, as addWithRequirements leaves out ids that are
    // not registered.
    const std::string entry = klu::mechanics::projectEntryJson(*klu::packs::findMechanic(*id));
    JsonValue value;
    klu::parseJsonWhole(entry.data(), entry.size(), value);
    list.items.push_back(std::move(value));
  }
  // Replaces a list the settings file may have had; its other members are kept.
  parsed["mechanics"] = std::move(list);
  const std::string text = klu::toJsonPretty(parsed, false) + "\n";
  settings->bytes.assign(text.begin(), text.end());
  return true;
}

// The demo run to its end; its picture becomes the cover.
bool finish(Built& built, const std::string& outFolder, std::string& problem) {
  // The settings are changed before registering because the demo takes its files from the
  // registered record, not from `built`.
  if (!listDemoMechanics(built, problem) || !registerBuilt(built, built.files)) return false;
  const klu::mechanics::Mechanic* registered = klu::packs::findMechanic(built.id);
  // With neither number given, the demo runs 60 frames and the picture is taken at frame 60. A
  // cover frame past the end, such as 90 of 60, is never reached and ends in the missing picture
  // error below.
  const int32_t frames = built.frames > 0 ? built.frames : 60;
  const DemoRun run = runDemo(*registered, frames, built.coverFrame > 0 ? built.coverFrame : frames);
  if (!run.ran) {
    problem = "its demo stops: " + run.problem;
    return false;
  }
  // A single warning or error line stops the build, and only the first is shown.
  if (!run.warnings.empty()) {
    problem = "its demo warns: " + run.warnings.front();
    return false;
  }
  if (run.picture.empty()) {
    problem = "its demo gives no picture";
    return false;
  }
  // The cover goes into a copy, so `built.files` stays the list without it.
  std::vector<klu::ZipEntry> files = built.files;
  files.push_back({kCover, run.picture});
  // The complete archive has to be accepted by the registry before it is written out.
  if (!registerBuilt(built, files)) {
    problem = "its manifest is refused";
    return false;
  }
  return writePackFiles(outFolder, built.id, archiveBytes(files), built.manifest, problem);
}

std::string interfaceListing(const klu::mechanics::Mechanic& mechanic) {
  std::string out;
  for (const klu::mechanics::MechanicFunction& function : mechanic.functions) {
    out += "- `" + mechanic.module + "." + function.signature + "`";
    if (!function.doc.empty()) {
      // Line breaks in the doc text become spaces, since each function has to stay on one line to
      // remain one list item.
      std::string doc = function.doc;
      for (char& c : doc)
        if (c == '\n') c = ' ';
      out += ": " + doc;
    }
    out += "\n";
  }
  return out;
}

// The help page of a mechanic: its English page, then what its module
// offers and how it joins a project, so the help's search finds it.
bool writeHelpPage(const Built& built, const std::string& helpFolder, std::string& problem) {
  // The record is there because buildMechanics calls this only after finish has registered the id.
  const klu::mechanics::Mechanic* mechanic = klu::packs::findMechanic(built.id);
  const klu::ZipEntry* page = findEntry(built.files, "docs/en.md");
  if (!page) {
    problem = "it has no docs/en.md";
    return false;
  }
  std::string text = "---\ntitle: " + mechanic->title + "\n---\n" + textOf(page->bytes);
  // The page has to end its last line, or the line feed before the next heading would leave no
  // blank line between them.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "\n## What it offers\n\n" + interfaceListing(*mechanic);
  text += "\n## Adding it\n\nProject Settings › Mechanics adds it as `" + mechanic->module +
          ".py`, a script of your project you can read and change";
  if (!mechanic->requiredMechanics.empty()) {
    text += ", together with what it needs (";
    // The first name opens without a comma, so two required mechanics read as `a`, `b` inside the
    // brackets.
    for (size_t i = 0; i < mechanic->requiredMechanics.size(); ++i)
      text += (i ? ", `" : "`") + mechanic->requiredMechanics[i] + "`";
    text += ")";
  }
  text += ". An AI app adds it with `add_mechanic {\"id\":\"" + mechanic->id + "\"}`.\n";
  // Despite its name this holds the path of the page file, such as `help/dash.md`.
  const std::string folder = helpFolder + "/" + built.id + ".md";
  std::string error;
  if (!ensureFolder(helpFolder) || !writeFileSafely(folder, text.data(), text.size(), &error)) {
    problem = folder + ": cannot be written " + error;
    return false;
  }
  return true;
}

}  // namespace

bool buildMechanics(const std::vector<std::string>& sourceFolders, const std::string& outFolder,
                    const std::string& helpFolder, std::string& problem) {
  // Kept in step with `sourceFolders` by index, so that either pass can put the right folder in
  // front of the problem.
  std::vector<Built> built(sourceFolders.size());
  for (size_t i = 0; i < sourceFolders.size(); ++i) {
    if (!prepare(sourceFolders[i], built[i], problem)) {
      problem = sourceFolders[i] + ": " + problem;
      return false;
    }
  }
  // Starts only when every folder has been prepared, so a bad manifest anywhere in the list stops
  // the build before a demo runs or a file is written. A failure in this pass leaves the files of
  // the mechanics already finished in place.
  for (size_t i = 0; i < built.size(); ++i) {
    if (!finish(built[i], outFolder, problem) || !writeHelpPage(built[i], helpFolder, problem)) {
      problem = sourceFolders[i] + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace klshell::content
