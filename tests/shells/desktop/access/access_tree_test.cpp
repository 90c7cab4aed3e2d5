// The window's content as a screen reader is told of it, over real code
// editor views: the objects under the window with their places on the
// screen, the editor's text and caret in characters, what changes raise,
// the focus announced once and only while the window has the keyboard, and
// requests carried back to the view.
#include "shells/desktop/access/access_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

struct Editor {
  KLUView* view = klu_view_create(1, nullptr);
  explicit Editor(const char* text) {
    klu_view_resize(view, 400, 300);
    klu_view_code_set_text(view, text, unsigned(std::strlen(text)));
  }
  ~Editor() { klu_view_destroy(view); }
  AccessContext context(float x = 10, float y = 20) const {
    AccessContext c;
    c.view = view;
    c.x = x;
    c.y = y;
    c.codeEditor = true;
    return c;
  }
};

AccessWindow window(bool focused) {
  AccessWindow w;
  w.title = "Game \xE2\x80\x94 Kelto";
  w.screenX = 100;
  w.screenY = 50;
  w.width = 800;
  w.height = 600;
  w.scale = 2;
  w.focused = focused;
  return w;
}

int objectOf(const std::vector<AtspiObject>& objects, const std::string& key) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].accessibleId == key) return int(i);
  return -1;
}

size_t count(const std::vector<AtspiEvent>& events, AtspiEvent::Kind kind) {
  return size_t(std::count_if(events.begin(), events.end(), [&](const AtspiEvent& e) { return e.kind == kind; }));
}

TEST(AccessTree, TheEditorHangsUnderTheWindowWithItsTextAndCaretInCharacters) {
  Editor editor("a\xC3\xA9\nsecond\n");
  klu_view_set_selection(editor.view, 4, 4);  // UTF-16: after "aé\ns"
  AccessTree tree;
  tree.setContexts({editor.context()});
  std::vector<AtspiEvent> events;
  const std::vector<AtspiObject> objects = tree.picture(window(true), &events);
  ASSERT_GE(objects.size(), 4u);
  EXPECT_EQ(objects[0].role.name, std::string("application"));
  EXPECT_EQ(objects[0].children, std::vector<int>{1});
  EXPECT_EQ(objects[1].name, "Game \xE2\x80\x94 Kelto");
  EXPECT_EQ(objects[1].children, std::vector<int>{2});
  EXPECT_EQ(objects[2].parent, 1);
  EXPECT_EQ(objects[2].accessibleId, "view");
  // The view's top-left at (10, 20) points, two pixels a point, in a window at (100, 50).
  EXPECT_EQ(objects[2].x, 120);
  EXPECT_EQ(objects[2].y, 90);
  EXPECT_EQ(objects[2].width, 800);
  const int text = objectOf(objects, "code.text");
  ASSERT_GT(text, 2);
  EXPECT_TRUE(objects[size_t(text)].interfaces & kAtspiText);
  EXPECT_EQ(objects[size_t(text)].text, "a\xC3\xA9\nsecond\n");
  EXPECT_EQ(objects[size_t(text)].caret, 4);
  EXPECT_TRUE(events.empty()) << "the first picture is what later ones are compared with";
}

TEST(AccessTree, ACaretMoveIsToldAndAScreenReadersCaretReachesTheEditor) {
  Editor editor("one\ntwo\n");
  AccessTree tree;
  tree.setContexts({editor.context()});
  std::vector<AtspiEvent> events;
  std::vector<AtspiObject> objects = tree.picture(window(false), &events);
  const int text = objectOf(objects, "code.text");
  ASSERT_GT(text, 0);
  AtspiRequest request{AtspiRequest::setCaret, objects[size_t(text)].path};
  request.index = 5;
  EXPECT_TRUE(tree.perform(request));
  EXPECT_EQ(klu_view_text_state(editor.view)->selectionStart, 5);
  objects = tree.picture(window(false), &events);
  EXPECT_EQ(objects[size_t(text)].caret, 5);
  ASSERT_EQ(count(events, AtspiEvent::caretMoved), 1u);
  EXPECT_EQ(events[0].object, text);
  events.clear();
  tree.picture(window(false), &events);
  EXPECT_TRUE(events.empty()) << "nothing changed";
}

TEST(AccessTree, TypingIsToldAsTheCharactersInsertedAndDeleted) {
  Editor editor("h\xC3\xA9llo\n");
  AccessTree tree;
  tree.setContexts({editor.context()});
  std::vector<AtspiEvent> events;
  tree.picture(window(true), &events);
  klu_view_set_selection(editor.view, 5, 5);
  klu_view_insert_text(editor.view, "\xC3\xA9!", 3);
  std::vector<AtspiObject> objects = tree.picture(window(true), &events);
  const int text = objectOf(objects, "code.text");
  std::vector<AtspiEvent> typed;
  for (const AtspiEvent& e : events)
    if (e.kind == AtspiEvent::textChanged) typed.push_back(e);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].object, text);
  EXPECT_EQ(typed[0].detail, "insert");
  EXPECT_EQ(typed[0].detail1, 5);
  EXPECT_EQ(typed[0].detail2, 2);
  EXPECT_EQ(typed[0].text, "\xC3\xA9!");
  // The same character replaced by another of the same first byte is one deletion and one insertion of whole characters.
  events.clear();
  klu_view_code_replace_text(editor.view, "h\xC3\xA8llo\xC3\xA9!\n", 10);
  tree.picture(window(true), &events);
  typed.clear();
  for (const AtspiEvent& e : events)
    if (e.kind == AtspiEvent::textChanged) typed.push_back(e);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[0].detail, "delete");
  EXPECT_EQ(typed[0].text, "\xC3\xA9");
  EXPECT_EQ(typed[0].detail1, 1);
  EXPECT_EQ(typed[1].detail, "insert");
  EXPECT_EQ(typed[1].text, "\xC3\xA8");
  EXPECT_EQ(typed[1].detail2, 1);
}

TEST(AccessTree, TheWindowComingForwardIsTold) {
  Editor editor("x\n");
  AccessTree tree;
  tree.setContexts({editor.context()});
  std::vector<AtspiEvent> events;
  tree.picture(window(false), &events);
  tree.picture(window(true), &events);
  // Told as the state and as the window's activation, which a screen reader reads the window's focus on.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].object, 1);
  EXPECT_EQ(events[0].detail, "active");
  EXPECT_EQ(events[0].detail1, 1);
  EXPECT_EQ(events[1].kind, AtspiEvent::windowActivated);
  EXPECT_EQ(events[1].object, 1);
  events.clear();
  tree.picture(window(false), &events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, AtspiEvent::windowDeactivated);
}

TEST(AccessTree, AWindowPicturedFirstWithTheKeyboardIsToldAgainToAScreenReaderAlreadyListening) {
  Editor editor("x = 1\n");
  klu_view_set_focused(editor.view, 1);
  AccessTree tree;
  tree.setContexts({editor.context()});
  std::vector<AtspiEvent> events;
  tree.picture(window(true), &events);
  EXPECT_TRUE(events.empty()) << "a first picture tells nothing";
  tree.forgetFront();
  tree.picture(window(true), &events);
  std::vector<AtspiEvent::Kind> kinds;
  for (const AtspiEvent& e : events)
    if (e.kind == AtspiEvent::windowActivated || e.kind == AtspiEvent::focus) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<AtspiEvent::Kind>{AtspiEvent::windowActivated, AtspiEvent::focus}));
  events.clear();
  tree.picture(window(true), &events);
  EXPECT_TRUE(events.empty()) << "and once";
}

TEST(AccessTree, AFocusMoveIsAnnouncedOnceAndOnlyWhileTheWindowHasTheKeyboard) {
  Editor first("x = 1\n"), second("y = 2\n");
  klu_view_set_focused(first.view, 1);
  AccessTree tree;
  tree.setContexts({first.context(), second.context(420, 20)});
  std::vector<AtspiEvent> events;
  tree.picture(window(false), &events);
  // The focus moves while the window is in the background: nothing is announced then; when the window comes back,
  // its activation and then where the keyboard is, once.
  klu_view_set_focused(first.view, 0);
  klu_view_set_focused(second.view, 1);
  tree.picture(window(false), &events);
  EXPECT_EQ(count(events, AtspiEvent::focus), 0u);
  tree.picture(window(true), &events);
  ASSERT_EQ(count(events, AtspiEvent::focus), 1u);
  const auto activated = std::find_if(events.begin(), events.end(),
                                      [](const AtspiEvent& e) { return e.kind == AtspiEvent::windowActivated; });
  const auto announced =
      std::find_if(events.begin(), events.end(), [](const AtspiEvent& e) { return e.kind == AtspiEvent::focus; });
  EXPECT_LT(activated, announced) << "the window first, then its focus";
  // It moves back while the window has the keyboard: announced once, on the focused object of the first view.
  events.clear();
  klu_view_set_focused(second.view, 0);
  klu_view_set_focused(first.view, 1);
  std::vector<AtspiObject> objects = tree.picture(window(true), &events);
  ASSERT_EQ(count(events, AtspiEvent::focus), 1u);
  const AtspiEvent& focus =
      *std::find_if(events.begin(), events.end(), [](const AtspiEvent& e) { return e.kind == AtspiEvent::focus; });
  EXPECT_TRUE(objects[size_t(focus.object)].states.has(12)) << "the announced object is the focused one";
  EXPECT_EQ(objects[size_t(objects[1].children[0])].path.substr(0, objects[size_t(focus.object)].path.find('_')),
            objects[size_t(focus.object)].path.substr(0, objects[size_t(focus.object)].path.find('_')))
      << "in the first view";
  events.clear();
  tree.picture(window(true), &events);
  tree.picture(window(true), &events);
  EXPECT_TRUE(events.empty()) << "one announcement for one focus";
  // No view has the keyboard: the focused object loses its state and nothing is announced.
  klu_view_set_focused(first.view, 0);
  tree.picture(window(true), &events);
  EXPECT_EQ(count(events, AtspiEvent::focus), 0u);
  ASSERT_EQ(count(events, AtspiEvent::stateChanged), 1u);
  EXPECT_EQ(events[0].detail, "focused");
  EXPECT_EQ(events[0].detail1, 0);
}

TEST(AccessTree, AViewShownLaterChangesTheChildrenAndAViewGoneTakesItsObjects) {
  Editor first("a\n"), second("b\n");
  AccessTree tree;
  tree.setContexts({first.context()});
  std::vector<AtspiEvent> events;
  tree.picture(window(false), &events);
  tree.setContexts({first.context(), second.context(420, 20)});
  std::vector<AtspiObject> objects = tree.picture(window(false), &events);
  ASSERT_EQ(count(events, AtspiEvent::childrenChanged), 1u);
  EXPECT_EQ(objects[size_t(events[0].object)].accessibleId, "view");
  EXPECT_EQ(objects[1].children.size(), 2u);
  const std::string gone = objects[size_t(objects[1].children[1])].path;
  tree.setContexts({first.context()});
  objects = tree.picture(window(false), &events);
  EXPECT_EQ(objects[1].children.size(), 1u);
  for (const AtspiObject& o : objects) EXPECT_NE(o.path, gone);
  EXPECT_FALSE(tree.perform({AtspiRequest::focus, gone}));
  // The view back is a root of its own: its objects are never the old ones.
  tree.setContexts({first.context(), second.context(420, 20)});
  objects = tree.picture(window(false), &events);
  EXPECT_NE(objects[size_t(objects[1].children[1])].path, gone);
}

}  // namespace
}  // namespace klshell
