/*
 * Loads shipped mechanics from the source tree into the pack registry, and drives a
 * ProjectSettingsView over a session as its host would. SetUp puts a script and a settings file
 * into the session, and open builds the view from them, so it has to run before any helper that
 * uses the view. Actions, keys, clicks and answers each end with a frame, which makes their effect
 * visible to the checks that follow. element runs a frame before it looks, while texts and shows
 * read the items of the last frame.
 */
#include "tests/ui/project_settings/settings_view_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "project/app_settings/app_settings.h"
#include "project/mechanics/mechanic_files.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "support/l10n/l10n.h"

namespace klu::test {

namespace fs = std::filesystem;

namespace {

// Read as binary, so that no line ending is changed and a digest over the bytes is the same on
// every platform. A file that can't be opened gives an empty vector.
std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

mechanics::Mechanic shippedMechanic(const std::string& id) {
  const fs::path root = fs::path(KELTO_SOURCE_DIR) / "resources" / "mechanics" / id;
  const std::vector<uint8_t> manifest = readAll(root / "mechanic.json");
  JsonValue object;
  mechanics::Mechanic m;
  // The function returns a value, which rules out the ASSERT macros. A bad manifest marks the test
  // as failed and the loading goes on.
  EXPECT_NE(packs::readManifestObject(manifest.data(), manifest.size(), object), packs::ManifestKind::Rejected) << id;
  EXPECT_TRUE(packs::readMechanicManifest(object, m)) << id;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    packs::PackFile file;
    // Names are relative to the mechanic's folder and use forward slashes on every platform.
    file.name = fs::relative(item.path(), root).generic_string();
    if (file.name == "mechanic.json") continue;
    file.bytes = readAll(item.path());
    m.archiveFiles.push_back(std::move(file));
  }
  // A directory is walked in no promised order, so sorting gives the same record on every machine.
  std::sort(m.archiveFiles.begin(), m.archiveFiles.end(),
            [](const packs::PackFile& a, const packs::PackFile& b) { return a.name < b.name; });
  m.filesRead = true;
  if (m.files.empty()) m.files = {m.module + ".py"};
  // A missing module is no error here: the digest is then taken over an empty text.
  const packs::PackFile* module = packs::findMechanicFile(m, m.module + ".py");
  const std::string text = module ? std::string(module->bytes.begin(), module->bytes.end()) : std::string();
  m.digests = {{m.module + ".py", mechanics::moduleDigest(m, text)}};
  return m;
}

void registerShipped(const std::vector<std::string>& ids) {
  packs::clear();
  for (const std::string& id : ids) packs::insertMechanic(shippedMechanic(id));
}

void SettingsViewTest::SetUp() {
  // The tests compare with English wording, so the language is set back in case another test
  // changed it.
  l10n_set_language(0);
  settings::resetAll();
  session.putText("main.py", "def start():\n    pass\n\n\ndef update():\n    pass\n");
  writeSettings("{\"meta\": {\"projectID\": \"p1\"}, \"player\": {\"main\": {\"name\": \"main.py\"}}}");
}

void SettingsViewTest::TearDown() {
  // The view goes first, while the session and the registry it reads from are still intact.
  view.reset();
  packs::clear();
}

void SettingsViewTest::writeSettings(const std::string& text) { session.putText(kSettingsFileName, text); }

std::string SettingsViewTest::file(const std::string& path) const {
  const std::vector<uint8_t>* bytes = session.fileBytes(path);
  // A missing file and an empty one both read as "".
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void SettingsViewTest::open(int kind) {
  const auto home = kind == 42 ? ProjectSettingsView::Packs
                    : kind == 44 ? ProjectSettingsView::Mechanics
                                 : ProjectSettingsView::General;
  // Opening again replaces the earlier view, so pointers to its elements end here.
  view = std::make_unique<ProjectSettingsView>(home);
  view->attach(kind, nullptr);
  view->setPlatform(1);
  view->setSize(900, 700);
  view->setProject(&session);
  const std::string text = file(kSettingsFileName);
  view->setSettingsText(text.c_str(), uint32_t(text.size()));
  view->setScripts("main.py");
  view->setProjectName("Game");
  frame();
}

// With the default advance of 0 the clock stands still, and a frame only brings the layout up to
// date.
void SettingsViewTest::frame(double advance) {
  clock += advance;
  view->frame(clock);
}

// Later frames may rebuild the table, so use the pointer at once or copy the element, as act does.
const Element* SettingsViewTest::element(const std::string& id) {
  frame();
  const int i = view->elements.indexOf(elementId(id.c_str()));
  return i < 0 ? nullptr : &view->elements[uint32_t(i)];
}

void SettingsViewTest::act(const std::string& id, int how) {
  const Element* e = element(id);
  ASSERT_NE(e, nullptr) << id;
  // The action may change the element table while it runs, so the view gets a copy and not a
  // pointer into it.
  const Element copy = *e;
  view->onAction(copy, how);
  frame();
}

void SettingsViewTest::key(int code, uint32_t modifiers, int character) {
  KLUEvent e{};
  e.type = kEventKeyDown;
  e.keyCode = code;
  e.modifiers = modifiers;
  e.character = character;
  view->handleEvent(&e);
  frame();
}

void SettingsViewTest::click(const std::string& id) {
  const Element* e = element(id);
  ASSERT_NE(e, nullptr) << id;
  // Out of sight it is scrolled to first, as a person would.
  const float top = view->contentRect.top, bottom = view->contentRect.bottom;
  // A scrolling element's rectangle is in page coordinates, so the scroll is taken off before
  // comparing with the visible area.
  if (e->scrolls && (e->rect.top - view->scrollY < top || e->rect.bottom - view->scrollY > bottom)) {
    // Leaves 40 points above the element: at 900 on the page with the content starting at 60, the
    // scroll becomes 800 and the element shows at 100.
    view->scrollTo(e->rect.top - top - 40);
    e = element(id);
    ASSERT_NE(e, nullptr) << id;
  }
  const Rect r = view->elements.screenRect(*e, e->scrolls ? view->scrollY : 0);
  KLUEvent ev{};
  ev.x = (r.left + r.right) / 2;
  ev.y = (r.top + r.bottom) / 2;
  ev.type = kEventPointerDown;
  view->handleEvent(&ev);
  ev.type = kEventPointerUp;
  view->handleEvent(&ev);
  frame();
}

std::vector<std::string> SettingsViewTest::texts(uint8_t kind) const {
  std::vector<std::string> out;
  for (const PageItem& item : view->items)
    if (item.kind == kind) out.push_back(item.text);
  return out;
}

bool SettingsViewTest::shows(const std::string& text) const {
  // Compares whole items, so a part of a text or a paragraph wrapped over several items is not
  // found.
  return std::any_of(view->items.begin(), view->items.end(), [&](const PageItem& i) { return i.text == text; });
}

void SettingsViewTest::answerText(const char* text, int how) {
  // The answer names the request from the last frame, so that the view can match it to its
  // question.
  view->textInputDone(view->lastFrame().textInputRequest, text, how);
  frame();
}

void SettingsViewTest::answerMenu(int row) {
  view->menuDone(view->lastFrame().menuRequest, row);
  frame();
}

}  // namespace klu::test
