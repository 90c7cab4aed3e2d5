// The mechanics that ship with Kelto, built from their source folders
// (resources/mechanics/<id>/): the manifest completed with the module's
// interface, its files and their digests, the demo run to prove it works
// and to take its cover, and the archive and manifest written side by side.
//
// A source folder holds mechanic.json (the manifest without "kind",
// "files", "interface" and "sha256", which are made here, and with
// "cover": {"frame": N}, the demo frame the cover shows), the module, its
// docs/<language>.md and l10n/<language>.json, and the demo's test/main.py,
// test/inputs.json and test/settings.keltoproj (its "mechanics" are added).
#pragma once

#include <string>
#include <vector>

namespace klshell::content {

// Builds every folder's mechanic into `outFolder` and its help page into
// `helpFolder` (<id>.md), registering each in the pack registry on the way
// (so a mechanic's demo finds those it requires); false, with `problem`
// naming the folder, at the first that fails.
bool buildMechanics(const std::vector<std::string>& sourceFolders, const std::string& outFolder,
                    const std::string& helpFolder, std::string& problem);

}  // namespace klshell::content
