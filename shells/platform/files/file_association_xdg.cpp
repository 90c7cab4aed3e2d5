/*
 * Registers a program as the default opener of a file type by writing text files below one data
 * folder, and later removes or checks that registration. files() builds the mime XML and desktop
 * entry that registering writes, and unregistering takes its paths from the same list, so root and
 * desktopId must be the same for both. mimeAppsWith edits the shared mimeapps.list purely as text,
 * while the methods around it do the reading and writing. The cache updaters run last because they
 * read the files just changed.
 */
#include "shells/platform/files/file_association_xdg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/program_run.h"
#include "support/text/xml_text.h"

namespace klshell {

namespace {

const char* const kMimeXml = "mime/packages/kelto.xml";
const char* const kMimeApps = "applications/mimeapps.list";

// A line of a desktop entry keeps one line: line breaks and tabs are written escaped.
std::string entryValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// A path without a slash gives an empty parent, which ensureFolder refuses, so writeBelow then
// fails.
std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool writeBelow(const std::string& root, const std::string& relative, const std::string& text) {
  const std::string path = root + "/" + relative;
  return ensureFolder(parentOf(path)) && writeFileSafely(path, text.data(), text.size(), nullptr);
}

// A file that is already gone counts as removed, so unregistering twice still succeeds.
bool removeIfThere(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

std::string readText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return std::string();
  return std::string(bytes.begin(), bytes.end());
}

// The results are dropped: an updater that fails leaves the caller's return value as it was.
void refreshCaches(const std::string& root) {
  ProgramOptions quiet;
  quiet.readOutput = false;
  quiet.timeoutMs = 20000;
  runProgram({"update-mime-database", root + "/mime"}, quiet);
  runProgram({"update-desktop-database", root + "/applications"}, quiet);
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  // Blanks and carriage returns alone trim to nothing.
  return a == std::string::npos || b == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The list's ids without `id`, joined again with ";" after each.
std::string withoutId(const std::string& list, const std::string& id) {
  // Blank items vanish too: "a;;b;" without "b" gives "a;".
  std::string out, item;
  std::stringstream in(list);
  while (std::getline(in, item, ';')) {
    item = trimmed(item);
    if (!item.empty() && item != id) out += item + ";";
  }
  return out;
}

}  // namespace

std::string desktopExecLine(const std::string& exePath) {
  // Inside double quotes the Desktop Entry format reserves ", `, $ and \, each escaped with a backslash.
  std::string quoted = "\"";
  // The path /opt/a$b becomes "/opt/a\$b" inside the quotes.
  for (char c : exePath) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += "\"";
  // A literal percent sign is written twice.
  std::string out;
  // The doubling must come before " %f" is added, or that field code would turn into a literal
  // "%%f".
  for (char c : quoted) {
    out += c;
    if (c == '%') out += '%';
  }
  return out + " %f";
}

// Goes through the list once, copying lines to `out` and changing only this type's lines in the
// two known sections. The same key under another header is copied untouched. `set` chooses between
// putting the id first and taking it out.
std::string mimeAppsWith(const std::string& text, const std::string& mimeType, const std::string& desktopId,
                         bool set) {
  std::vector<std::string> lines;
  {
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  }
  const std::string keyPrefix = mimeType + "=";
  std::vector<std::string> out;
  std::string section;
  bool wroteDefault = false, wroteAdded = false, sawDefault = false, sawAdded = false;
  // Runs at each header and once after the last line, to add the type's line to a section that
  // ended without one. The wrote flags hold for the whole text, so a section that appears twice
  // gets no second added line.
  auto closeSection = [&] {
    if (!set) return;
    if (section == "[Default Applications]" && !wroteDefault) {
      out.push_back(keyPrefix + desktopId);
      wroteDefault = true;
    }
    if (section == "[Added Associations]" && !wroteAdded) {
      out.push_back(keyPrefix + desktopId + ";");
      wroteAdded = true;
    }
  };
  for (const std::string& raw : lines) {
    const std::string line = trimmed(raw);
    if (!line.empty() && line[0] == '[') {
      closeSection();
      section = line;
      if (section == "[Default Applications]") sawDefault = true;
      if (section == "[Added Associations]") sawAdded = true;
      out.push_back(raw);
      continue;
    }
    if (line.compare(0, keyPrefix.size(), keyPrefix) == 0 &&
        (section == "[Default Applications]" || section == "[Added Associations]")) {
      // The id is taken out before it is put in front, so registering again never lists it twice.
      // With "b.desktop;kelto.desktop;" the rest is "b.desktop;".
      std::string rest = withoutId(line.substr(keyPrefix.size()), desktopId);
      if (set) {
        const bool isDefault = section == "[Default Applications]";
        // From that rest the default line becomes "kelto.desktop;b.desktop", its last ";" dropped
        // below, and the added line "kelto.desktop;b.desktop;". With nothing left over they are
        // "kelto.desktop" and "kelto.desktop;".
        std::string value = isDefault ? desktopId + (rest.empty() ? "" : ";" + rest) : desktopId + ";" + rest;
        if (isDefault) {
          if (!rest.empty() && value.back() == ';') value.pop_back();
          wroteDefault = true;
        } else {
          wroteAdded = true;
        }
        out.push_back(keyPrefix + value);
      } else if (!rest.empty()) {
        if (section == "[Default Applications]" && rest.back() == ';') rest.pop_back();
        out.push_back(keyPrefix + rest);
      }
      // When removing leaves no other id, nothing was pushed and the type's line disappears
      // altogether.
      continue;
    }
    out.push_back(raw);
  }
  closeSection();
  // closeSection only fills sections the text has; a missing one is appended here with its line,
  // so empty text yields both.
  if (set && !sawDefault) {
    out.push_back("[Default Applications]");
    out.push_back(keyPrefix + desktopId);
  }
  if (set && !sawAdded) {
    out.push_back("[Added Associations]");
    out.push_back(keyPrefix + desktopId + ";");
  }
  std::string joined;
  // Every line ends in "\n", even a last one that came without it.
  for (const std::string& l : out) joined += l + "\n";
  return joined;
}

std::vector<AssociationFile> FileAssociation::files() const {
  std::string pattern = "*" + extension;
  std::vector<AssociationFile> out;
  out.push_back({kMimeXml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "  <mime-type type=\"" + klu::xmlEscaped(mimeType) + "\">\n"
                           "    <comment>" + klu::xmlEscaped(typeName) + "</comment>\n"
                           "    <glob pattern=\"" + klu::xmlEscaped(pattern) + "\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n"});
  // The Exec value is escaped twice, first for the quoted argument and then as an entry string: a
  // "$" in the path is written as "\\$", with two backslashes.
  out.push_back({"applications/" + desktopId, "[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=" + entryValue(appName) + "\n"
                                              "Comment=" + entryValue(typeName) + "\n"
                                              "Exec=" + entryValue(desktopExecLine(exePath)) + "\n"
                                              "MimeType=" + entryValue(mimeType) + ";\n"
                                              "Terminal=false\n"
                                              "Categories=Development;Game;\n"});
  return out;
}

bool FileAssociation::registerAssociation(bool refresh) const {
  if (exePath.empty() || root.empty() || mimeType.empty() || extension.empty() || extension[0] != '.') return false;
  for (const AssociationFile& f : files())
    if (!writeBelow(root, f.path, f.text)) return false;
  const std::string list = root + "/" + kMimeApps;
  if (!writeBelow(root, kMimeApps, mimeAppsWith(readText(list), mimeType, desktopId, true))) return false;
  if (refresh) refreshCaches(root);
  return true;
}

// exePath is not needed here, since only the paths from files() are used and not their text.
bool FileAssociation::unregisterAssociation(bool refresh) const {
  if (root.empty() || mimeType.empty() || extension.empty()) return false;
  bool ok = true;
  // The removal stands left of `&& ok` so that the remaining files are still tried after one
  // fails.
  for (const AssociationFile& f : files()) ok = removeIfThere(root + "/" + f.path) && ok;
  const std::string list = root + "/" + kMimeApps;
  struct stat st {};
  // Without a list there is nothing to take out, and none is created.
  if (::stat(list.c_str(), &st) == 0) {
    std::string text = mimeAppsWith(readText(list), mimeType, desktopId, false);
    writeFileSafely(list, text.data(), text.size(), nullptr);
  }
  if (refresh) refreshCaches(root);
  return ok;
}

// Only the first non-empty default for the type counts, and of it only the id before the first
// ";": "kelto.desktop;b.desktop" chooses kelto.desktop. The Exec text is handed out as stored,
// with its escapes still in place.
bool FileAssociation::isRegistered(std::string* command) const {
  std::stringstream in(readText(root + "/" + kMimeApps));
  std::string line, section, chosen;
  const std::string keyPrefix = mimeType + "=";
  while (std::getline(in, line)) {
    line = trimmed(line);
    if (!line.empty() && line[0] == '[') section = line;
    else if (section == "[Default Applications]" && line.compare(0, keyPrefix.size(), keyPrefix) == 0 && chosen.empty())
      chosen = trimmed(line.substr(keyPrefix.size()).substr(0, line.substr(keyPrefix.size()).find(';')));
  }
  if (chosen != desktopId) return false;
  std::stringstream entry(readText(root + "/applications/" + desktopId));
  while (std::getline(entry, line))
    if (line.compare(0, 5, "Exec=") == 0) {
      if (command) *command = line.substr(5);
      return true;
    }
  return false;
}

}  // namespace klshell
