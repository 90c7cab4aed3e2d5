// Input-method text through SDL's events: synthetic editing and input
// sequences (a Japanese composition, a cancelled one, an emoji, overlong
// compositions) against the field's state after each step. The field is
// the code editor's own text buffer.
#include "shells/platform/devices/text_input_sdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shells/desktop/input/text_input_module.h"
#include "shells/platform/devices/window_sdl.h"
#include "support/text/text_lines.h"
#include "ui/code/text_buffer.h"

namespace klshell {
namespace {

// Plays synthetic SDL text events into a TextStore whose field is a real code-editor buffer, and
// compares text, composition range and caret after each event. The field reports the buffer's
// positions as UTF-16 offsets, so the expected numbers in the tables count UTF-16 units, not bytes
// or characters. Step tables run through play(), which keeps one field and one store for the whole
// sequence, since a composition carries over from event to event. The later tests put a
// TextInputModule over the same field and count its start and stop hooks, and the last one sends
// key events through SDL's own queue.
struct BufferField : TextFieldClient {
  klu::code::TextBuffer buffer;
  bool focused = true;
  BufferField() { buffer.closeBrackets = false; }
  KLUTextState state() override {
    KLUTextState s{};
    // An unfocused field reports an all-zero state, even while its buffer still holds marked text.
    // Tests clear the flag to play the focus moving away.
    if (!focused) return s;
    s.focused = 1;
    const int32_t a = buffer.lines.utf16Offset(buffer.selectionStart());
    const int32_t b = buffer.lines.utf16Offset(buffer.selectionEnd());
    s.selectionStart = a;
    s.selectionLength = b - a;
    if (buffer.composing) {
      s.composing = 1;
      const int32_t ms = buffer.lines.utf16Offset(buffer.markedRange.start);
      s.compositionStart = ms;
      s.compositionLength = buffer.lines.utf16Offset(buffer.markedRange.end) - ms;
    }
    // A fixed caret, from which the expected input rectangle in the focus test is worked out.
    s.caretX = 10;
    s.caretY = 20;
    s.caretHeight = 14;
    return s;
  }
  void insertText(std::string_view text) override { buffer.insertText(text); }
  void setComposition(std::string_view text, int32_t start, int32_t length) override {
    buffer.setMarkedText(text, uint32_t(start), uint32_t(length));
  }
  void endComposition() override { buffer.unmarkText(); }
  std::string text() const { return buffer.lines.text(); }
};

// The event is zeroed and one byte less than its array is copied, so the text stays terminated.
// Start and length count code points: 1 in a two-code-point flag puts the caret two UTF-16 units
// into it.
SDL_Event editing(const char* text, int start, int length) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
  e.edit.start = start;
  e.edit.length = length;
  return e;
}

SDL_Event input(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

// One event and the state it must leave. The mark columns are compared only while composing, so
// the other rows just hold 0 there.
struct Step {
  SDL_Event event;
  const char* text;    // the field's whole text after it
  bool composing;
  int32_t markStart, markLength;  // UTF-16, when composing
  int32_t caret;       // selection start, UTF-16
};

void play(const char* start, const std::vector<Step>& steps) {
  BufferField field;
  field.buffer.setText(start);
  // The caret starts behind the given text, so with "ab" each composition begins at offset 2.
  field.buffer.moveDocumentEnd(false);
  TextStore store(&field);
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    EXPECT_TRUE(feedTextEvent(step.event, store));
    const KLUTextState s = field.state();
    EXPECT_EQ(field.text(), step.text);
    EXPECT_EQ(s.composing != 0, step.composing);
    // The field and the store each know whether a composition is open, and the two must agree
    // after each event.
    EXPECT_EQ(store.composing(), step.composing);
    if (step.composing) {
      EXPECT_EQ(s.compositionStart, step.markStart);
      EXPECT_EQ(s.compositionLength, step.markLength);
    }
    EXPECT_EQ(s.selectionStart, step.caret);
  }
}

TEST(InputMethodText, AJapaneseCompositionIsCommittedWhereItStood) {
  play("ab", {
                 {editing("k", 1, 0), "abk", true, 2, 1, 3},
                 {editing("か", 1, 0), "abか", true, 2, 1, 3},
                 {editing("かんじ", 3, 0), "abかんじ", true, 2, 3, 5},
                 // The clause under conversion is the field's selection.
                 {editing("漢字", 0, 2), "ab漢字", true, 2, 2, 2},
                 {input("漢字"), "ab漢字", false, 0, 0, 4},
                 {editing("", 0, 0), "ab漢字", false, 0, 0, 4},
                 {input("x"), "ab漢字x", false, 0, 0, 5},
             });
}

TEST(InputMethodText, ACommitAfterThePreeditWasClearedLandsTheSame) {
  // Some input methods clear their preedit before they commit.
  play("ab", {
                 {editing("かんじ", 3, 0), "abかんじ", true, 2, 3, 5},
                 {editing("", 0, 0), "ab", false, 0, 0, 2},
                 {input("漢字"), "ab漢字", false, 0, 0, 4},
             });
}

// Each preedit replaces the one before it, so "あい" does not become "ああい", and the empty one takes
// the marked text out again.
TEST(InputMethodText, ACancelledCompositionLeavesTheFieldAsItWas) {
  play("ab", {
                 {editing("あ", 1, 0), "abあ", true, 2, 1, 3},
                 {editing("あい", 2, 0), "abあい", true, 2, 2, 4},
                 {editing("", 0, 0), "ab", false, 0, 0, 2},
             });
}

TEST(InputMethodText, AnEmojiIsOneCharacterOfTwoUnits) {
  play("", {
               {input("😀"), "😀", false, 0, 0, 2},
               {editing("🇯🇵", 1, 0), "😀🇯🇵", true, 2, 4, 4},  // the cursor after the first code point only
               {input("🇯🇵"), "😀🇯🇵", false, 0, 0, 6},
               {input("\x1b\b"), "😀🇯🇵", false, 0, 0, 6},  // control characters are keys, not text
           });
}

TEST(InputMethodText, AnOverlongCompositionIsCutBetweenWholeCharacters) {
  struct Case {
    const char* name;
    std::string unit;  // repeated past the bound
    // UTF-16 units in one repeat: the joined emoji is 2 for the woman, 1 for the joiner and 2 for
    // the laptop, 5 in all.
    int32_t unitsEach;
  };
  const Case cases[] = {
      {"kana", "あ", 1},
      {"surrogate pairs", "😀", 2},
      {"combining sequences", "e\xcc\x81\xcc\xa3", 3},
      {"joined emoji", "👩\u200d💻", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    // Repeats are added until the text is over the bound, by at most one repeat, so something has
    // to be cut.
    for (int32_t units = 0; units <= kMaxCompositionUnits; units += c.unitsEach) text += c.unit;
    const std::string_view bounded = boundComposition(text, kMaxCompositionUnits);
    EXPECT_LE(klu::code::utf16Length(bounded), kMaxCompositionUnits);
    // The text is one unit over and over, so a byte length that divides evenly means the cut fell
    // between units.
    EXPECT_EQ(bounded.size() % c.unit.size(), 0u) << "cut inside a character";
    // The cut may not drop more than it must: another whole unit would go over the bound.
    EXPECT_GT(klu::code::utf16Length(bounded), kMaxCompositionUnits - c.unitsEach);

    // Through SDL's event for whole compositions, as the field sees it.
    BufferField field;
    TextStore store(&field);
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // This event points at its text instead of holding it, so the string must outlive the call,
    // and feedTextEvent must not free it.
    std::string owned = text;
    e.editExt.text = owned.data();
    e.editExt.start = 0;
    EXPECT_TRUE(feedTextEvent(e, store));
    EXPECT_EQ(field.text(), std::string(bounded));
    EXPECT_EQ(field.state().compositionLength, klu::code::utf16Length(bounded));
  }
  EXPECT_EQ(boundComposition("😀", 1), "") << "half a pair is never kept";
}

// Counts the module's hook calls. The hooks keep a pointer to the log, so it is declared before
// the module and outlives it.
struct HookLog {
  int starts = 0, stops = 0;
  CaretRect rect;
  static TextInputHooks hooks(HookLog& log) {
    TextInputHooks h;
    h.context = &log;
    h.start = [](void* c) { ++static_cast<HookLog*>(c)->starts; };
    h.stop = [](void* c) { ++static_cast<HookLog*>(c)->stops; };
    h.setRect = [](void* c, int x, int y, int w, int hgt) { static_cast<HookLog*>(c)->rect = {x, y, w, hgt}; };
    return h;
  }
};

TEST(TextInputFollowing, LeavingTheWindowCommitsTheComposition) {
  BufferField field;
  HookLog log;
  TextInputModule module(&field, HookLog::hooks(log));
  module.setWindowFocused(true);
  EXPECT_TRUE(feedTextEvent(editing("かな", 2, 0), module.store()));
  module.setWindowFocused(false);
  EXPECT_FALSE(field.buffer.composing);
  EXPECT_EQ(field.text(), "かな");
  // One stop came from building the module, the second from the window losing focus.
  EXPECT_EQ(log.stops, 2);
  module.shutdown();
  EXPECT_EQ(log.stops, 2) << "already off";
}

TEST(TextInputFollowing, TextInputIsOnOnlyWhileAFocusedFieldTakesText) {
  BufferField field;
  HookLog log;
  TextInputModule module(&field, HookLog::hooks(log));
  EXPECT_EQ(log.stops, 1) << "keys reach the core directly until a field wants text";
  // The rectangle expected below is origin plus caret times scale: 100 + 10 * 2 = 120 and 50 + 20
  // * 2 = 90, with height 14 * 2 = 28. The caret's zero width comes out as 2.
  module.setOrigin(100, 50, 2);
  module.afterFrame();
  EXPECT_EQ(log.starts, 0) << "the window has no focus yet";
  module.setWindowFocused(true);
  EXPECT_EQ(log.starts, 1);
  // The caret at (10, 20) points, 0 wide and 14 high, at scale 2 from (100, 50).
  EXPECT_EQ(log.rect, (CaretRect{120, 90, 2, 28}));
  module.setInlineEdit(true);
  EXPECT_EQ(log.stops, 2);
  module.setInlineEdit(false);
  EXPECT_EQ(log.starts, 2);

  EXPECT_TRUE(feedTextEvent(editing("か", 1, 0), module.store()));
  // While a composition is open, Backspace and Return belong to the input method; a letter key is
  // not among the keys held back.
  EXPECT_TRUE(module.swallowsKey(isInputMethodKey(SDLK_BACKSPACE)));
  EXPECT_TRUE(module.swallowsKey(isInputMethodKey(SDLK_RETURN)));
  EXPECT_FALSE(module.swallowsKey(isInputMethodKey(SDLK_a)));
  // The focus moves away; the field ends its own marked text, as the code
  // editor does, and the store lets the composition go.
  field.focused = false;
  field.buffer.unmarkText();
  // The module notices the lost focus here, so the field's state has to change before this call.
  module.afterFrame();
  EXPECT_FALSE(module.store().composing());
  EXPECT_EQ(field.text(), "か");
  EXPECT_EQ(log.stops, 3);
  EXPECT_FALSE(module.swallowsKey(isInputMethodKey(SDLK_BACKSPACE)));
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  EXPECT_FALSE(feedTextEvent(other, module.store()));
}

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

TEST(TextInputFollowing, KeysTypedAheadOfTextEntryKeepTheirTextInTheirPlace) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Events left in the queue would show up in the order string, and text entry must be off for the
  // keys to count as typed ahead.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_StopTextInput();
  // Read while text entry was off: Shift+M, o, Space, Ctrl+C, Return.
  for (SDL_Event e : {keyDown(SDLK_m, KMOD_LSHIFT), keyDown(SDLK_o, 0), keyDown(SDLK_SPACE, 0),
                      keyDown(SDLK_c, KMOD_LCTRL), keyDown(SDLK_RETURN, 0)}) {
    SDL_PushEvent(&e);
  }
  SdlWindow window;
  window.startTextInput(0, 0, 10, 10);
  std::string order;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    if (e.type == SDL_KEYDOWN) order += "[" + std::string(SDL_GetKeyName(e.key.keysym.sym)) + "]";
    if (e.type == SDL_TEXTINPUT) order += e.text.text;
  }
  // Key names are upper case whatever was typed, so [O] is followed by the text o. Ctrl+C and
  // Return give no text.
  EXPECT_EQ(order, "[M]M[O]o[Space] [C][Return]");
  // Keys read with text entry on carry their own text already.
  SDL_Event late = keyDown(SDLK_x, 0);
  SDL_PushEvent(&late);
  // Text entry is already on, so this second start must not add text for the waiting key.
  window.startTextInput(0, 0, 10, 10);
  int texts = 0;
  for (SDL_Event e; SDL_PollEvent(&e);) texts += e.type == SDL_TEXTINPUT;
  EXPECT_EQ(texts, 0);
  window.stopTextInput();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace klshell
