// The pack tools: list_packs and read_pack show the registered packs,
// add_pack links one to the project, copy_from_pack copies one of its files
// in with its credit record, and read_credits says whom the game must
// credit. The two that change the project go through the change journal.
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/credits/credit_edits.h"
#include "project/credits/credits.h"
#include "project/inspection/world_json.h"
#include "project/origin/origin_record.h"
#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "project/packs/project_packs.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "project/versions/file_versions.h"
#include "support/json/json_fragments.h"
#include "support/uuid.h"
#include "ui/mcp/project_tools.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// Counted in bytes, so a name with accented letters reaches the limit with fewer characters. 128
// bytes pass and 129 are refused.
constexpr size_t kMostNameBytes = 128;

// Falls back to the provider when the pack names no author. The listing and the credit records
// both use this, so they agree.
std::string packAuthor(const packs::Pack& pack) { return pack.author.empty() ? pack.provider : pack.author; }
// A pack may fill either spelling of the field; licence wins when both are set.
std::string packLicence(const packs::Pack& pack) { return pack.licence.empty() ? pack.license : pack.licence; }

const char* kindName(packs::FileKind kind) {
  switch (kind) {
    case packs::FileKind::Image: return "image";
    case packs::FileKind::Sound: return "sound";
    case packs::FileKind::Font: return "font";
    case packs::FileKind::Tilemap: return "tilemap";
    default: return "other";
  }
}

// Compares exact bytes, so a name that differs only in case doesn't count as taken here.
bool nameTaken(game::Session& session, const std::string& name) {
  for (const std::string& path : session.filePaths())
    if (path == name) return true;
  return false;
}

bool nameAllowed(game::Session& session, const std::string& name) {
  // The test for empty must stay first, since the ones after it read the first and last character.
  if (name.empty() || name.size() > kMostNameBytes || name[0] == '.' || name.back() == ' ' || name.back() == '.')
    return false;
  for (const char c : name) {
    // The cast matters: where char is signed, the bytes of a letter such as é are negative, would
    // count as below 32, and the name would be refused.
    if (static_cast<unsigned char>(c) < 32 || std::string("/\\:*?\"<>|").find(c) != std::string::npos) return false;
  }
  // A name that differs from a file's only in case is one file in a Windows folder.
  return !nameTaken(session, name) && session.pathProblem(name).empty();
}

void refuseNoPack(ToolCall& call, const std::string& id) {
  refuse(call, "no such pack: " + id, "list_packs says which there are");
}

}  // namespace

// Searches the half-open range from first up to last, so an empty list is never read and gives
// null. The result points into the caller's list and holds only until that list changes.
const PackEntry* findPackEntry(const PackEntry* first, const PackEntry* last, const std::string& id) {
  for (; first != last; ++first)
    if (first->id == id) return first;
  return nullptr;
}

std::string packJson(const ProjectSettings& settings, const packs::Pack& pack) {
  std::string object = "{";
  appendQuotedField(object, "id", pack.id);
  appendQuotedField(object, "title", pack.title);
  appendQuotedField(object, "version", pack.version);
  appendQuotedField(object, "author", packAuthor(pack));
  appendQuotedField(object, "licence", packLicence(pack));
  // The credit line is given only when the pack demands one, while credit_required is written
  // either way.
  if (pack.creditRequired) appendQuotedField(object, "credit", pack.credit);
  appendBoolField(object, "credit_required", pack.creditRequired);
  appendQuotedField(object, "holds", packs::contentsText(pack));
  // here and linked are independent: the first says whether the pack is installed, the second
  // whether this project's settings name it.
  appendBoolField(object, "here", pack.installed);
  const PackEntry* entry =
      findPackEntry(settings.packs.data(), settings.packs.data() + settings.packs.size(), pack.id);
  appendBoolField(object, "linked", entry != nullptr);
  // The alias names the folder, and the id stands in when the alias is empty: id "forest" with no
  // alias gives "forest".
  if (entry) appendQuotedField(object, "folder", entry->alias.empty() ? entry->id : entry->alias);
  return closeObject(object);
}

void Server::callPackTool(std::string* out, const std::string& name, game::Session& work, const JsonNode* arguments,
                          bool* error) {
  ToolCall call;
  // Arguments that aren't an object count as none.
  call.args = arguments && arguments->type == JsonNode::kObject ? arguments : nullptr;
  call.work = &work;
  ProjectSettings settings;
  readSettings(settings, work);
  // Each branch adds its fields to this object. If the call is refused, whatever was added is
  // dropped at the end, so a branch may write fields before it knows the outcome.
  std::string object = "{";
  if (name == "list_packs") {
    const std::string query = lowerAscii(stringArgument(call.args, "query"));
    std::vector<std::string> listed;
    for (const packs::Pack& pack : packs::registry().packs) {
      // The fields are joined with spaces and searched as one text in lower case. An empty query
      // lists every registered pack.
      const std::string text = lowerAscii(pack.id + " " + pack.title + " " + pack.description + " " + pack.category);
      if (query.empty() || text.find(query) != std::string::npos) listed.push_back(packJson(settings, pack));
    }
    appendField(object, "packs", jsonArray(listed));
  } else if (name == "read_pack") {
    const std::string id = stringArgument(call.args, "id");
    const packs::Pack* pack = packs::findPack(id);
    std::vector<std::string> files;
    if (!pack) refuseNoPack(call, id);
    // The loop tests pack as well, so an unknown id, already refused above, reads no files.
    for (size_t i = 0; pack && i < pack->files.size(); ++i) {
      const packs::PackFile& file = pack->files[i];
      if (packs::isCompanionFile(file)) continue;
      std::string item = "{";
      appendQuotedField(item, "file", file.name);
      appendQuotedField(item, "kind", kindName(file.kind));
      appendNumberField(item, "bytes", double(file.bytes.size()));
      // Width and height are written only for files that have a width, so their absence tells the
      // app that the size isn't known.
      if (file.width != 0) {
        appendNumberField(item, "width", file.width);
        appendNumberField(item, "height", file.height);
      }
      files.push_back(closeObject(item));
    }
    if (pack) {
      appendField(object, "pack", packJson(settings, *pack));
      appendField(object, "files", jsonArray(files));
    }
  } else if (name == "add_pack") {
    const std::string id = stringArgument(call.args, "id");
    const packs::Pack* pack = packs::findPack(id);
    if (pack) {
      appendQuotedField(object, "pack", id);
      appendBoolField(object, "linked", true);
    }
    if (!pack) {
      refuseNoPack(call, id);
    } else if (settings.packIndex(id) >= 0) {
      // Linking a pack twice is no error: the answer says changed is false, and nothing is
      // recorded.
      appendBoolField(object, "changed", false);
    } else {
      const std::string before = fileText(work, kSettingsFileName);
      // This alters only the settings held in memory. The project's own settings file changes
      // later, through recordChanges.
      if (!settings.apply(settings.addPackChange(id, packs::projectEntryJson(*pack)))) {
        refuse(call, "the pack couldn't be linked");
      } else {
        const std::string written = settings.write();
        game::AssetChange change;
        change.kind = hasFile(work, kSettingsFileName) ? game::kReplaceFile : game::kAddFile;
        game::AssetRegistry& registry = *work.assets();
        registry.refresh();
        // An existing settings file keeps its asset id, so the change applies to that same asset;
        // a new id is made only when the registry has none by that name.
        if (const game::AssetEntry* entry = registry.findByName(kSettingsFileName)) change.id = entry->id;
        else change.id = makeUuid(registry.uuidState());
        change.name = kSettingsFileName;
        change.bytes.assign(written.begin(), written.end());
        change.oldBytes.assign(before.begin(), before.end());
        game::AssetChangeList changes;
        changes.push_back(std::move(change));
        if (!recordChanges(&work, changes, 0, false)) {
          refuse(call, "the pack couldn't be linked");
        } else {
          // Comes after the settings change is recorded, so a link that was refused copies no
          // files.
          packs::copyPackFiles(work);
          // Looked up again because the entry didn't exist before the change was applied; its
          // alias decides the folder reported.
          const int index = settings.packIndex(id);
          const std::string alias = index >= 0 ? settings.packs[size_t(index)].alias : std::string();
          appendBoolField(object, "changed", true);
          appendQuotedField(object, "folder", alias.empty() ? id : alias);
        }
      }
    }
  } else if (name == "copy_from_pack") {
    const std::string id = stringArgument(call.args, "pack");
    const std::string fileName = stringArgument(call.args, "file");
    const packs::Pack* pack = packs::findPack(id);
    const packs::PackFile* file = pack ? packs::findFile(*pack, fileName) : nullptr;
    std::string target = stringArgument(call.args, "name");
    // Without a name of its own, the copy takes the file's name in the pack.
    if (target.empty()) target = fileName;
    if (!pack) {
      refuseNoPack(call, id);
    } else if (!file) {
      refuse(call, "the pack has no " + fileName, "read_pack lists its files");
    } else if (!nameAllowed(work, target)) {
      refuse(call, "the project can't take the name " + target, "give another with name");
    } else {
      game::AssetRegistry& registry = *work.assets();
      registry.refresh();
      // The file and its credit record go into one list, so the journal takes them together and
      // neither arrives alone.
      game::AssetChangeList changes;
      game::AssetChange add;
      add.kind = game::kAddFile;
      add.id = makeUuid(registry.uuidState());
      add.name = target;
      add.bytes = file->bytes;
      // Copied rather than moved, because the credit record below still needs the id.
      changes.push_back(add);
      Credits credits = Credits::load(work);
      CreditEntry credit;
      // The asset id ties the record to the file. read_credits looks it up by this id, so the
      // credit follows the file through a rename.
      credit.assetId = add.id;
      credit.name = target;
      credit.hasFrom = true;
      credit.from.kind = "pack";
      credit.from.id = pack->id;
      credit.from.title = pack->title;
      credit.from.version = pack->version;
      credit.from.revision = pack->revision;
      credit.from.file = file->name;
      credit.author = packAuthor(*pack);
      credit.licence = packLicence(*pack);
      credit.source = pack->sourceUrl;
      credit.credit = pack->credit;
      // The digest of the bytes as they arrived, against which read_credits later judges whether
      // the file was edited.
      credit.arrived = contentDigest(file->bytes);
      credit.at = utcTimestamp();
      credits.entries.push_back(std::move(credit));
      game::AssetChange creditsChange;
      if (game::addCreditsChange(work, registry, credits, creditsChange)) changes.push_back(std::move(creditsChange));
      // Exactly two changes are expected. If the credits change couldn't be made, the list holds
      // one and the copy is refused, so no file enters without its record.
      if (changes.size() != 2 || !recordChanges(&work, changes, 0, false)) {
        refuse(call, "the file couldn't be copied");
      } else {
        appendQuotedField(object, "file", target);
        appendQuotedField(object, "version", fileVersion(std::string(file->bytes.begin(), file->bytes.end())));
        appendQuotedField(object, "from", pack->id + "/" + file->name);
        appendQuotedField(object, "credit", pack->credit);
      }
    }
  } else if (name == "read_credits") {
    std::vector<std::string> items;
    for (const PackEntry& entry : settings.packs) {
      std::string item = "{";
      appendQuotedField(item, "kind", "linked_pack");
      appendQuotedField(item, "pack", entry.id);
      // A linked pack that isn't registered here is still listed, with its id but no author,
      // licence or credit.
      if (const packs::Pack* pack = packs::findPack(entry.id)) {
        appendQuotedField(item, "author", packAuthor(*pack));
        appendQuotedField(item, "licence", packLicence(*pack));
        appendQuotedField(item, "credit", pack->credit);
        appendBoolField(item, "credit_required", pack->creditRequired);
      }
      items.push_back(closeObject(item));
    }
    const Credits credits = Credits::load(work);
    game::AssetRegistry& registry = *work.assets();
    registry.refresh();
    for (const CreditEntry& record : credits.entries) {
      const game::AssetEntry* asset = registry.findById(record.assetId);
      // The asset's present name wins. A file copied as tree.png and renamed oak.png is reported
      // as oak.png; the recorded name serves only when the asset is gone.
      const std::string fileName = asset ? asset->name : record.name;
      const std::vector<uint8_t>* bytes = work.fileBytes(fileName);
      std::string item = "{";
      appendQuotedField(item, "kind", "copied_file");
      appendQuotedField(item, "file", fileName);
      appendQuotedField(item, "pack", record.hasFrom ? record.from.id : std::string());
      appendQuotedField(item, "author", record.author);
      appendQuotedField(item, "licence", record.licence);
      appendQuotedField(item, "credit", record.credit);
      // Needs both the present bytes and an arrival digest. A file that is gone, or a record
      // without a digest, reports changed as false, and in_project tells the first case apart.
      appendBoolField(item, "changed", bytes && !record.arrived.empty() && record.isEdited(bytes));
      appendBoolField(item, "in_project", bytes != nullptr);
      items.push_back(closeObject(item));
    }
    appendField(object, "credits", jsonArray(items));
  } else {
    refuse(call, "no such tool: " + name);
  }
  // A refused call keeps the result that refuse gave it; otherwise the collected object becomes
  // the answer.
  if (!call.error) call.result = closeObject(object);
  *out = std::move(call.result);
  *error = call.error;
}

}  // namespace klu::mcp
