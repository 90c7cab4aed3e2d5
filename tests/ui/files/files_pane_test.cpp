/*
 * Covers the files pane from the order of its rows to the edits it makes. Most tests fill a
 * session with files, run a frame so the view builds its rows and elements, then act through a
 * click, a menu answer or a text field and look at the session, the rows or the request left for
 * the shell. Menus and text fields work by request number: a frame shows the request, and the
 * answer must carry that number back. The row order and the choice of read-me are also tested on
 * the tree alone, without a view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "tests/ui/files/files_menu_support.h"
#include "ui/files/files_view.h"
#include "ui/view/event.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// "jump" names a module, which makes jump.py its file; "broken" has none and gets no row. The pack
// has no alias, so its folder is its id, "forest".
const char* kSettings =
    R"({"title":"Fixture","packs":[{"id":"forest","title":"Forest Pack"}],)"
    R"("mechanics":[{"id":"jump","module":"jump","version":"1.2","hooks":{"update":"late"}},{"id":"broken"}]})";

struct Fixture {
  // Destroyed after the view, which was given its address.
  game::Session session;
  FilesView view;
  Fixture() {
    session.putText("settings.keltoproj", kSettings);
    for (const char* path : {"main.py", "enemy.py", "notes.md", "README.md", "readme.fr.md", "readme.FR.md",
                             "jump.py", "hero.png", "level.tilemap", "music.ogg", "player.font.json",
                             "player.font.png", "cover.png", "art/tree.png", "art/rock.png", "forest/grass.png",
                             ".origin/main.py"})
      session.putText(path, "x = 1\n");
    view.attach(kViewFilesPane, nullptr);
    view.setSystemDark(0);
    view.setSize(320, 800);
    view.setProject(&session);
    view.frame(0);
  }
  // Headers have a kind other than 0 and get "# " in front, so one list shows both the order and
  // the sections.
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const FilesRow& r : view.rows) out.push_back((r.kind ? "# " : "") + r.key);
    return out;
  }
  bool has(const char* path) { return session.fileBytes(path) != nullptr; }
  // Null when the last frame laid out no element of that id, which is how tests see that a row is
  // hidden.
  const Element* element(const std::string& id) const {
    int i = view.elements.indexOf(elementId(id.c_str()));
    return i < 0 ? nullptr : &view.elements[uint32_t(i)];
  }
  // Opens the row's menu and picks the command through the menu request.
  void choose(const std::string& path, int command) {
    view.openContextMenu(path, 10, 10);
    const KLUFrame* f = view.frame(1);
    ASSERT_NE(f->menuRequest, 0u);
    bool offered = false;
    // Unlike a bare menuDone, this fails when the menu lacks the command, so a test cannot pass by
    // sending one the user could not pick.
    for (uint32_t i = 0; i < f->menuRowCount; ++i) offered = offered || f->menuRows[i].value == command;
    ASSERT_TRUE(offered) << command;
    view.menuDone(f->menuRequest, command);
    view.frame(2);
  }
  std::vector<std::string> menuTexts(const std::string& path) { return testing::menuTexts(view, path); }
};

TEST(FilesPane, RowsInSectionsAndOrder) {
  Fixture f;
  // The read-me comes first, outside the sections. The linked pack precedes the plain folder,
  // though "art" sorts before "forest". Five of the stored files have no row here: the two other
  // read-mes, cover.png, player.font.png and .origin/main.py; the settings file has none either.
  std::vector<std::string> want = {"README.md",      "# scripts",       "enemy.py",         "main.py",
                                   "notes.md",       "# mechanics",     "jump.py",          "# assets",
                                   "hero.png",       "level.tilemap",   "music.ogg",        "player.font.json",
                                   "# pack:forest",  "forest/grass.png", "# pack:art",      "art/rock.png",
                                   "art/tree.png"};
  EXPECT_EQ(f.keys(), want);
  const FilesRow* jump = f.view.findMechanicRow("jump.py");
  ASSERT_NE(jump, nullptr);
  // The hook value "late" is shown as "after", behind the version and a middle dot.
  EXPECT_EQ(jump->detail, "1.2 \xC2\xB7 after");
  EXPECT_EQ(f.view.findRow("player.font.json")->icon, 27);
  EXPECT_EQ(f.view.findRow("hero.png")->icon, 3);
  EXPECT_EQ(f.view.findRow("art/tree.png")->label, "tree.png");
  // Row 12 is the header "# pack:forest", which shows the pack's title and not its id.
  EXPECT_EQ(f.view.rows[12].label, "Forest Pack");
  EXPECT_TRUE(f.view.rows[0].readMe);
  // The language code must be in lower case: readme.FR.md is left out.
  EXPECT_EQ(f.view.readMes, (std::vector<std::string>{"README.md", "readme.fr.md"}));
}

TEST(FilesPane, ReadMeFollowsTheLanguage) {
  // Language 2 finds its own file, and 5 has none and falls back to README.md. With no README.md
  // at all a translation stands in, but a name with an upper-case code is no read-me.
  struct Case {
    std::vector<const char*> files;
    unsigned language;
    const char* row;
  } cases[] = {
      {{"README.md", "readme.fr.md", "readme.de.md"}, 2, "readme.de.md"},
      {{"README.md", "readme.fr.md", "readme.de.md"}, 5, "README.md"},
      {{"readme.fr.md"}, 0, "readme.fr.md"},
      {{"readme.FR.md"}, 0, nullptr},
  };
  for (const Case& c : cases) {
    game::Session s;
    for (const char* p : c.files) s.putText(p, "# hi\n");
    l10n_set_language(c.language);
    FilesTree tree;
    buildFilesTree(&s, {}, tree);
    // The language is process-wide, so it is put back before the checks, one of which can leave
    // the test early.
    l10n_set_language(0);
    if (!c.row) {
      EXPECT_FALSE(tree.rows[0].readMe);
      continue;
    }
    ASSERT_TRUE(tree.rows[0].readMe);
    EXPECT_EQ(tree.rows[0].key, c.row);
  }
}

TEST(FilesPane, OnlySupportFilesGiveEmptySections) {
  game::Session s;
  s.putText("settings.keltoproj", "{}");
  s.putText("cover.png", "x");
  FilesTree tree;
  buildFilesTree(&s, {}, tree);
  // Both files are support files without rows. The two headers remain even when empty, while
  // mechanics gets none.
  ASSERT_EQ(tree.rows.size(), 2u);
  EXPECT_EQ(tree.rows[0].key, "scripts");
  EXPECT_EQ(tree.rows[1].key, "assets");
  EXPECT_EQ(tree.rows[1].section, 1);
}

TEST(FilesPane, CollapsingKeepsTheHeaderAndItsEmptyList) {
  Fixture f;
  const Element* header = f.element("files.section.scripts");
  ASSERT_NE(header, nullptr);
  // Action 1 switches the section between open and collapsed; action 16, used below, only
  // collapses.
  EXPECT_TRUE(f.view.onAction(*header, 1));
  f.view.frame(1);
  EXPECT_EQ(f.element("files.row.main.py"), nullptr);
  const Element* list = f.element("files.list.scripts");
  ASSERT_NE(list, nullptr);
  // The list stays as an element with no height, so its id can still be found while its rows are
  // gone.
  EXPECT_EQ(list->rect.top, list->rect.bottom);
  header = f.element("files.section.scripts");
  // 24 covers the bits 8 and 16; a collapsed header has 8 set and 16 clear.
  EXPECT_EQ(header->flags & 24, 8u);
  f.view.onAction(*header, 16);  // already collapsed
  f.view.frame(2);
  EXPECT_EQ(f.element("files.row.main.py"), nullptr);
  f.view.onAction(*f.element("files.section.scripts"), 1);
  f.view.frame(3);
  EXPECT_NE(f.element("files.row.main.py"), nullptr);
}

TEST(FilesPane, ClickOpensTheFileAndReadMeShowsHelp) {
  Fixture f;
  f.view.onAction(*f.element("files.row.enemy.py"), 1);
  const KLUFrame* fr = f.view.frame(1);
  EXPECT_EQ(fr->shellRequestKind, 4);
  EXPECT_STREQ(fr->shellRequestText, "enemy.py");
  EXPECT_EQ(f.view.selected, "enemy.py");
  EXPECT_TRUE(f.element("files.row.enemy.py")->flags & kElementSelected);
  // Without this the first click's request would still be waiting when the second is checked.
  f.view.clearShellRequest();
  f.view.onAction(*f.element("files.row.README.md"), 1);
  fr = f.view.frame(2);
  // A read-me does not open as a file: kind 14 carries a command with the path after the colon.
  EXPECT_EQ(fr->shellRequestKind, 14);
  EXPECT_STREQ(fr->shellRequestText, "help.read-me:README.md");
}

TEST(FilesPane, Menus) {
  Fixture f;
  // An empty path stands for the pane itself, not for a row.
  EXPECT_EQ(f.menuTexts(""), std::vector<std::string>{"Import Files…"});
  EXPECT_EQ(f.menuTexts("hero.png"),
            (std::vector<std::string>{"Replace With…", "-", "Open", "Rename…", "Duplicate", "-", "Delete"}));
  // The other language listed is French, from readme.fr.md; the read-me has no Rename or
  // Duplicate.
  EXPECT_EQ(f.menuTexts("README.md"),
            (std::vector<std::string>{"Open", "Open in Another Language", "Français", "Edit as Text", "-", "Delete"}));
  EXPECT_EQ(f.menuTexts("jump.py"), (std::vector<std::string>{"Open", "-", "Remove jump…"}));
  EXPECT_EQ(f.menuTexts("art/tree.png"),
            (std::vector<std::string>{"Open", "Copy Name", "-Edit a Copy…", "-Show in Pack", "Show Credits"}));
}

TEST(FilesPane, RightClickOnEmptySpaceOffersImportOnlyWithAProject) {
  Fixture f;
  KLUEvent e{};
  e.type = kEventSecondaryPress;
  e.x = 100;
  // Near the bottom of the 800-high pane, below the last row.
  e.y = 790;
  EXPECT_TRUE(f.view.handleEvent(&e));
  const KLUFrame* fr = f.view.frame(1);
  ASSERT_EQ(fr->menuRowCount, 1u);
  EXPECT_EQ(fr->menuRows[0].value, kFilesImport);
  FilesView empty;
  empty.attach(kViewFilesPane, nullptr);
  empty.setSize(320, 400);
  empty.frame(0);
  // With no project there is nowhere to import to, so the press is left unhandled.
  EXPECT_FALSE(empty.onInput(&e));
}

TEST(FilesPane, DuplicateDeleteAndUndo) {
  Fixture f;
  f.choose("enemy.py", kFilesDuplicate);
  EXPECT_TRUE(f.has("enemy 2.py"));
  EXPECT_EQ(f.view.selected, "enemy 2.py");
  EXPECT_NE(f.element("files.row.enemy 2.py"), nullptr);
  f.choose("hero.png", kFilesDelete);
  EXPECT_FALSE(f.has("hero.png"));
  EXPECT_EQ(f.view.findRow("hero.png"), nullptr);
  int state = 0;
  // With a state pointer the call only reports that undo is possible. The two undos after it still
  // find both steps, and a third finds none.
  EXPECT_TRUE(FilesView::editAction(&f.view, 0, &state));
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(FilesView::editAction(&f.view, 0, nullptr));
  EXPECT_TRUE(f.has("hero.png"));
  EXPECT_TRUE(FilesView::editAction(&f.view, 0, nullptr));
  EXPECT_FALSE(f.has("enemy 2.py"));
  EXPECT_FALSE(FilesView::editAction(&f.view, 0, nullptr));
  const char* reason = nullptr;
  EXPECT_EQ(f.view.commandState("edit.undo", &reason), 0);
  EXPECT_STREQ(reason, "Nothing to undo");
  EXPECT_EQ(f.view.commandState("edit.redo", &reason), 1);
  // Redo starts from the step undone last, which is the duplicate.
  EXPECT_TRUE(FilesView::editAction(&f.view, 1, nullptr));
  EXPECT_TRUE(f.has("enemy 2.py"));
  // The session has the file at once, but its element appears only after a frame.
  f.view.frame(3);
  EXPECT_NE(f.element("files.row.enemy 2.py"), nullptr);
}

TEST(FilesPane, DeletingTheReadMeTakesEveryLanguageAsOneStep) {
  Fixture f;
  f.choose("README.md", kFilesDelete);
  EXPECT_FALSE(f.has("README.md"));
  EXPECT_FALSE(f.has("readme.fr.md"));
  // One undo has to bring back both files, so the deletion was recorded as a single step.
  EXPECT_TRUE(FilesView::editAction(&f.view, 0, nullptr));
  EXPECT_TRUE(f.has("README.md"));
  EXPECT_TRUE(f.has("readme.fr.md"));
}

TEST(FilesPane, DeleteOnTouchAsksFirst) {
  Fixture f;
  f.view.setTouch(true);
  f.view.frame(1);
  f.choose("hero.png", kFilesDelete);
  // On touch the first choice deletes nothing; it opens a second menu.
  EXPECT_TRUE(f.has("hero.png"));
  const KLUFrame* fr = f.view.frame(3);
  ASSERT_EQ(fr->menuRowCount, 2u);
  EXPECT_STREQ(fr->menuRows[0].label, "Delete “hero.png”?");
  // The question is itself a menu row with its enabled bit clear, so it can be read but not
  // picked.
  EXPECT_EQ(fr->menuRows[0].flags & 1, 0);
  f.view.menuDone(fr->menuRequest, kFilesDeleteConfirmed);
  EXPECT_FALSE(f.has("hero.png"));
}

TEST(FilesPane, RenameKeepsTheSuffixAndShowsProblems) {
  Fixture f;
  f.choose("hero.png", kFilesRename);
  const KLUFrame* fr = f.view.frame(3);
  ASSERT_NE(fr->textInputRequest, 0u);
  EXPECT_STREQ(fr->textInputText, "hero");
  EXPECT_EQ(f.view.renameTarget, "hero.png");
  // An end value of 0 with a bad name keeps the rename going and shows a note. The next test sends
  // 1, which drops the rename without one.
  f.view.textInputDone(fr->textInputRequest, "", 0);
  EXPECT_EQ(f.view.renameNote, "Name cannot be empty.");
  EXPECT_EQ(f.view.renameTarget, "hero.png");  // the field is open again
  // The reopened field has to be answered with the number from a new frame.
  fr = f.view.frame(4);
  f.view.textInputDone(fr->textInputRequest, "player", 0);
  // The field held only "hero", and the suffix is added back to whatever was typed.
  EXPECT_TRUE(f.has("player.png"));
  EXPECT_FALSE(f.has("hero.png"));
  EXPECT_TRUE(f.view.renameNote.empty());
  f.view.frame(5);
  EXPECT_NE(f.element("files.row.player.png"), nullptr);
  EXPECT_TRUE(FilesView::editAction(&f.view, 0, nullptr));
  EXPECT_TRUE(f.has("hero.png"));
  EXPECT_FALSE(f.has("player.png"));
}

TEST(FilesPane, LeavingTheFieldWithAProblemDropsTheRename) {
  Fixture f;
  f.choose("hero.png", kFilesRename);
  const KLUFrame* fr = f.view.frame(3);
  f.view.textInputDone(fr->textInputRequest, "", 1);
  EXPECT_TRUE(f.view.renameNote.empty());
  EXPECT_TRUE(f.view.renameTarget.empty());
  EXPECT_TRUE(f.has("hero.png"));
}

TEST(FilesPane, EmptyPaneShowsItsCard) {
  FilesView v;
  v.attach(kViewFilesPane, nullptr);
  v.setSize(320, 400);
  const KLUFrame* fr = v.frame(0);
  // Gathers the text of all layers. Each record gives an offset and a length into its own layer's
  // pool, so the bytes are appended by length and no end mark is needed.
  std::string texts;
  for (uint32_t l = 0; l < fr->layerCount; ++l)
    for (uint32_t i = 0; i < fr->layers[l].commandCount; ++i)
      if (fr->layers[l].commands[i].kind == 2)
        texts.append(fr->layers[l].textPool + fr->layers[l].commands[i].textOffset,
                     fr->layers[l].commands[i].textLength);
  EXPECT_NE(texts.find("No Files"), std::string::npos);
  EXPECT_NE(texts.find("Open a project to see its files."), std::string::npos);
}

}  // namespace
}  // namespace klu
