// The file dialog through zenity, for desktops without a file chooser portal.
#include "shells/platform/dialogs/file_dialog.h"
#include "shells/platform/dialogs/zenity_run.h"
#include "support/text/split_text.h"

namespace klshell {

std::vector<std::string> zenityArguments(const FileDialogRequest& r) {
  std::vector<std::string> a = {"zenity", "--file-selection"};
  if (r.kind == FileDialogKind::save) a.insert(a.end(), {"--save", "--confirm-overwrite"});
  // Paths may hold '|', zenity's own separator; they hold no line break in practice.
  if (r.kind == FileDialogKind::openMany) a.insert(a.end(), {"--multiple", "--separator=\n"});
  if (!r.title.empty()) a.push_back("--title=" + r.title);
  if (!r.patterns.empty()) {
    // The name and patterns are split by a bar: "Kelto project (*.kelto) | *.kelto". Several
    // patterns follow one another with spaces between them.
    std::string filter = "--file-filter=" + r.filterName + " |";
    for (const std::string& p : r.patterns) filter += " " + p;
    a.push_back(filter);
  }
  std::string start = r.startFolder;
  // The slash joins folder and name, so "/home/a" and "x.kelto" give "/home/a/x.kelto". Without a
  // name the argument ends in the slash and names the folder itself.
  if (!start.empty() && start.back() != '/') start += '/';
  if (!start.empty() || !r.fileName.empty()) a.push_back("--filename=" + start + r.fileName);
  return a;
}

bool askZenity(const FileDialogRequest& request, std::vector<std::string>& paths) {
  const ProgramRun run = runZenity(zenityArguments(request));
  if (!run.started || run.exitCode != 0) return false;
  // Collected apart from paths, so the caller's list stays as it was when no line holds an
  // absolute path.
  std::vector<std::string> chosen;
  for (std::string& line : klu::splitNonEmpty(run.out, '\n'))
    if (line[0] == '/') chosen.push_back(std::move(line));
  if (chosen.empty()) return false;
  // The check above guarantees one entry, so this can only shorten the list.
  if (request.kind != FileDialogKind::openMany) chosen.resize(1);
  paths = std::move(chosen);
  return true;
}

bool showSystemFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) {
  const PortalAnswer answer = askFileChooserPortal(request, paths);
  if (answer == PortalAnswer::chosen) return true;
  // A cancelled portal dialog is a final answer. Going on to zenity here would put a second dialog
  // in front of someone who had just dismissed the first.
  if (answer == PortalAnswer::cancelled) return false;
  return askZenity(request, paths);
}

}  // namespace klshell
