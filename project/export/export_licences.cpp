// The licences of a build: the app's notice, and the credits of the art and
// sound made by others, appended to it and as a file of their own.
#include <string>

#include "project/credits/credit_lines.h"
#include "project/export/export_job.h"

namespace klu {
namespace {

std::string separatorBlock() {
  const std::string rule(60, '=');
  return "\n\n" + rule + "\nArt and sound in this game\n" + rule + "\n\n";
}

constexpr const char* kCreditsHeading =
    "Credits\n\nArt and sound in this game, made by others and shared under the licences named:\n\n";

void append(std::vector<uint8_t>& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

}  // namespace

std::string ExportJob::creditsText() const {
  std::vector<const std::vector<uint8_t>*> manifests;
  for (const ExportPack& pack : packs) {
    const ExportNeed* need = findNeed(pack.id + ".json");
    manifests.push_back(need && need->supplied ? &need->bytes : nullptr);
  }
  Credits credits;
  std::vector<CreditFile> files;
  for (const ZipEntry& entry : projectFiles) {
    if (entry.name == kCreditsFileName)
      credits.parseBytes(&entry.bytes);
    else
      files.push_back({entry.name, &entry.bytes});
  }
  return klu::creditsText(creditLines(manifests, credits, files), credits.thanks);
}

void ExportJob::addLicences(const std::string& credits) {
  const ExportNeed* notice = findNeed(kLicencesNeed);
  archiveEntries.push_back({"licenses.txt", notice ? notice->bytes : std::vector<uint8_t>{}});
  if (credits.empty()) return;
  append(archiveEntries.back().bytes, separatorBlock() + credits);
  std::vector<uint8_t> file;
  append(file, kCreditsHeading + credits);
  archiveEntries.push_back({"CREDITS.txt", std::move(file)});
}

std::vector<uint8_t> ExportJob::desktopEntry() const {
  // Exec runs the player from the folder the launcher was unpacked into (%k
  // is the launcher's own path); file titles hold no quotes or dollar signs.
  std::string name;
  for (char c : title.empty() ? executableName : title)
    if (static_cast<unsigned char>(c) >= 0x20 && c != '\\') name += c;
  std::string text = "[Desktop Entry]\nType=Application\nName=" + name +
                     "\nExec=sh -c \"cd \\\\\"\\\\$(dirname \\\\\"\\\\$1\\\\\")\\\\\" && exec \\\\\"./" +
                     executableName + "\\\\\"\" sh %k\nTerminal=false\nCategories=Game;\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace klu
