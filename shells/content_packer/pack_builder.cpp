/*
 * Packs a source folder and a folder of made files into one archive with its manifest, and proves
 * the archive loads before writing it. Source files go first: recipes are rendered to sound, the
 * rest moved across as they are. The made files follow, then the manifest is completed and both
 * are handed to the same loader the program uses. Loading registers the pack as a side effect,
 * which is how the result can be looked up and its files counted. Nothing is written to the output
 * folder until those checks pass.
 */
#include "shells/content_packer/pack_builder.h"

#include <vector>

#include "engine/sound/effects/sfx_recipe.h"
#include "engine/sound/effects/sfx_synth.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "shells/content_packer/content_files.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klshell::content {

namespace {

constexpr char kPackManifest[] = "pack.json";
constexpr char kRecipeSuffix[] = ".sfx.json";

bool endsWith(const std::string& text, const std::string& suffix) {
  // The strict comparison means a file named just ".sfx.json" is no recipe, so no sound is left
  // without a name.
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The sound a recipe makes, as the sound-effect maker makes it: a preset's
// parameters drawn from its seed, or the recipe's own parameters.
bool recipeSound(const std::vector<uint8_t>& json, std::vector<uint8_t>& wav) {
  JsonValue value;
  if (!klu::parseJsonWhole(reinterpret_cast<const char*>(json.data()), json.size(), value)) return false;
  klu::sound::Recipe recipe;
  klu::sound::readRecipe(recipe, value);
  if (!recipe.valid) return false;
  if (recipe.preset >= 0) {
    uint64_t state = recipe.presetSeed;
    recipe.params = klu::sound::presetParams(uint32_t(recipe.preset), state);
    // Members beside the preset adjust what it drew.
    JsonValue adjusted = value;
    // Without "preset" the recipe is read for its own parameters, and the loop below copies just
    // those the JSON names, so unnamed ones keep what the seed drew.
    adjusted.erase("preset");
    klu::sound::Recipe own;
    klu::sound::readRecipe(own, adjusted);
    for (uint32_t i = 0; i < klu::sound::kSfxParamCount; ++i) {
      const klu::sound::SfxParamInfo& row = klu::sound::sfxParamInfo(i);
      if (klu::jsonMember(value, row.key)) recipe.params.*row.field = own.params.*row.field;
    }
    if (klu::jsonMember(value, "waveform")) recipe.params.waveform = own.params.waveform;
  }
  wav = klu::sound::renderSfxWav(recipe.params, recipe.noiseSeed);
  return !wav.empty();
}

}  // namespace

bool buildPack(const std::string& sourceFolder, const std::string& madeFolder, const std::string& outFolder,
               std::string& problem) {
  JsonValue manifest;
  if (!readJsonFile(sourceFolder + "/" + kPackManifest, manifest, problem)) return false;
  const std::string id = klu::jsonString(manifest, "id", "");
  std::vector<klu::ZipEntry> source, made, files;
  if (id.empty() || !readSourceFolder(sourceFolder, source) || !readSourceFolder(madeFolder, made)) {
    problem = sourceFolder + ": no id, or its files cannot be read";
    return false;
  }
  for (klu::ZipEntry& entry : source) {
    if (entry.name == kPackManifest) continue;
    if (endsWith(entry.name, kRecipeSuffix)) {
      klu::ZipEntry sound;
      // sizeof counts the closing zero, hence the - 1: "hit.sfx.json" loses 9 of its 12 characters
      // and becomes "hit.wav".
      sound.name = entry.name.substr(0, entry.name.size() - (sizeof kRecipeSuffix - 1)) + ".wav";
      if (!recipeSound(entry.bytes, sound.bytes)) {
        problem = sourceFolder + "/" + entry.name + ": not a sound-effect recipe";
        return false;
      }
      files.push_back(std::move(sound));
      continue;
    }
    files.push_back(std::move(entry));
  }
  for (klu::ZipEntry& entry : made) {
    // Compared with the finished names, so a made "hit.wav" also clashes with the sound rendered
    // from "hit.sfx.json".
    if (findEntry(files, entry.name)) {
      problem = madeFolder + "/" + entry.name + ": the pack's source has a file of that name too";
      return false;
    }
    files.push_back(std::move(entry));
  }
  manifest["kind"] = JsonValue("pack");
  const std::vector<uint8_t> archive = archiveBytes(files);
  // What the program will make of it, checked before it ships.
  const std::string text = klu::toJsonText(manifest);
  if (!klu::packs::loadManifest(reinterpret_cast<const uint8_t*>(text.data()), text.size(), archive.data(),
                                archive.size())) {
    problem = sourceFolder + ": its manifest is refused";
    return false;
  }
  const klu::packs::Pack* pack = klu::packs::findPack(id);
  // A differing count means that files were lost or merged on the way through the archive.
  if (!pack || !pack->installed || pack->files.size() != files.size()) {
    problem = sourceFolder + ": its archive does not read back whole";
    return false;
  }
  return writePackFiles(outFolder, id, archive, manifest, problem);
}

}  // namespace klshell::content
