// The window's devices on a real project in a hidden window: input-method
// compositions into the code editor, text input switched with the field,
// the sound bank pane's microphone takes and its undo, and the smallest
// size the window can take.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/sound/samples/wav.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/c_interface/klu_views.h"
#include "ui/sound/sound_bank_view.h"

namespace klshell {
namespace {

// Opens a small project of a settings file and main.py in a hidden window. The tests then feed the
// window what a person or the system would send, through calls such as onComposition, onText,
// onKey and handleEvent, and read the result back from the pane's view or from SDL. Much of the
// window's work is done while a frame is handled, so tests usually pump a frame between an action
// and its check.
struct DevicesTest : ::testing::Test {
  // Declared before the window, so the folders are still there when the window is destroyed.
  klu::testing::TempDir prefs, folder;
  std::unique_ptr<AppWindow> window;
  void SetUp() override {
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"d1\"}}");
    folder.write("main.py", "def update():\n    pass\n");
    // TheWindowKeepsItsMinimumSize finds this window by its 900 by 600 size, so the two must
    // change together.
    window = test::hiddenWindow(true, prefs.path(), 900, 600);
    ASSERT_TRUE(window);
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    test::frameAndPump(*window);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped at a failed assertion, and the window may then be
    // null.
    if (window) window->close();
    window.reset();
  }
};

using test::codeText;
using test::paneOfKind;

TEST_F(DevicesTest, CompositionsAndCommittedTextReachTheCodeEditor) {
  window->setFocusOverride(true);
  PaneSpot code;
  ASSERT_TRUE(window->project()->focusedPane(&code));
  ASSERT_EQ(code.viewKind, 1);
  ASSERT_NE(window->textInput(), nullptr);
  EXPECT_TRUE(window->textInput()->takingText());
  EXPECT_TRUE(SDL_IsTextInputActive());
  // The candidate window goes to the caret, inside the code pane.
  const CaretRect caret = window->textInput()->caretRect();
  EXPECT_GE(caret.x, int(code.x));
  EXPECT_GE(caret.y, int(code.y));
  const std::string before = codeText(code.view);

  // にほん typed with a Japanese input method, then committed as 日本.
  window->onComposition("\xE3\x81\xAB", 1, 0);
  EXPECT_EQ(klu_view_text_state(code.view)->composing, 1);
  window->onComposition("\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93", 3, 0);
  // The three kana are nine bytes of UTF-8, yet the length is 3: it counts characters, not bytes.
  EXPECT_EQ(klu_view_text_state(code.view)->compositionLength, 3);
  // Enter belongs to the input method while it composes.
  EXPECT_TRUE(window->onKey(true, 0x0D, 0, 0, 0, false));
  window->onText("\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(klu_view_text_state(code.view)->composing, 0);
  // Comparing the whole text also shows that Enter added no line break and that the kana gave way
  // to the committed word instead of staying beside it.
  EXPECT_EQ(codeText(code.view), "\xE6\x97\xA5\xE6\x9C\xAC" + before);

  // A cancelled composition leaves the text as it was.
  window->onComposition("\xE3\x81\x8B", 1, 0);
  // An empty composition text is the cancel. No onText follows it, so nothing is committed.
  window->onComposition("", 0, 0);
  EXPECT_EQ(klu_view_text_state(code.view)->composing, 0);
  EXPECT_EQ(codeText(code.view), "\xE6\x97\xA5\xE6\x9C\xAC" + before);

  // An emoji is one character of two UTF-16 units.
  const int caretBefore = klu_view_text_state(code.view)->selectionStart;
  window->onText("\xF0\x9F\x98\x80");
  EXPECT_EQ(klu_view_text_state(code.view)->selectionStart, caretBefore + 2);
  EXPECT_EQ(codeText(code.view), "\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80" + before);
}

// Losing the focus differs from cancelling: the composition ends, but its kana stays in the script
// as ordinary text. Focus is given and taken here through window events, not through
// setFocusOverride.
TEST_F(DevicesTest, LosingTheWindowsFocusEndsTheCompositionWhereItStands) {
  WindowEvent gained;
  gained.kind = WindowEventKind::focusGained;
  window->handleEvent(gained);
  PaneSpot code;
  ASSERT_TRUE(window->project()->focusedPane(&code));
  const std::string before = codeText(code.view);
  window->onComposition("\xE3\x81\x8B", 1, 0);
  WindowEvent lost;
  lost.kind = WindowEventKind::focusLost;
  window->handleEvent(lost);
  EXPECT_FALSE(window->textInput()->takingText());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(klu_view_text_state(code.view)->composing, 0);
  EXPECT_EQ(codeText(code.view), "\xE3\x81\x8B" + before);
}

TEST_F(DevicesTest, TextInputIsOffWhereNoFieldTakesText) {
  window->setFocusOverride(true);
  // The focus override shows in SDL at once, while the moves to the home and back below are read
  // only after a frame.
  EXPECT_TRUE(SDL_IsTextInputActive());
  window->showHome();
  test::frameAndPump(*window);
  EXPECT_FALSE(window->textInput()->takingText());
  EXPECT_FALSE(SDL_IsTextInputActive());
  window->showProject();
  test::frameAndPump(*window);
  EXPECT_TRUE(SDL_IsTextInputActive());
}

// Hands out a fixed mono 16-bit signal in packets, as a device would.
struct FixedSignal : CaptureSource {
  // Shared between the test and the source, which may be read on another thread, so `at` is used
  // only under the lock. FixedSignal keeps a reference to it, so the script must outlive the
  // capture.
  struct Script {
    std::mutex lock;
    std::vector<int16_t> signal;
    size_t at = 0;
  };
  explicit FixedSignal(Script& s) : script(s) {}
  bool open(CaptureFormat& format, int&) override {
    // Has to agree with the int16_t signal and with the 2 * n bytes that read() copies for n
    // frames.
    format = {44100, 1, 16, 16, false, 2};
    return true;
  }
  bool read(std::vector<uint8_t>& bytes, unsigned& frames) override {
    std::lock_guard<std::mutex> hold(script.lock);
    // At most 441 samples a packet, so 4410 samples take ten reads. After that n is 0 and read()
    // still returns true with no frames: a drained signal is silence from the device, not a
    // failure, and the capture goes on until it is stopped.
    const size_t n = std::min<size_t>(441, script.signal.size() - script.at);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(script.signal.data() + script.at);
    bytes.insert(bytes.end(), p, p + 2 * n);
    frames = unsigned(n);
    script.at += n;
    return true;
  }
  void close() override {}
  // Has the shape the window's micSource expects. The context is cast without a check, so
  // micSourceContext must point to a Script.
  static std::unique_ptr<CaptureSource> make(void* context, klu::sound::Recorder*) {
    return std::make_unique<FixedSignal>(*static_cast<Script*>(context));
  }
  Script& script;
};

// Adds an empty sound bank to the project and opens its pane. The bank pointer is borrowed from
// the project, so tests neither destroy it nor use it once the project is closed.
struct SoundBankPaneTest : DevicesTest {
  PaneSpot bankPane;
  KLUSoundBank* bank = nullptr;
  void SetUp() override {
    KLUSoundBank* empty = klu_soundbank_create();
    // The first save has no buffer and only returns the size needed; the second fills the buffer.
    std::vector<char> bytes(klu_soundbank_save(empty, nullptr, 0));
    klu_soundbank_save(empty, bytes.data(), int(bytes.size()));
    klu_soundbank_destroy(empty);
    // Written before the base SetUp, which opens the folder as a project.
    folder.write("sounds.soundbank", bytes.data(), bytes.size());
    DevicesTest::SetUp();
    ASSERT_TRUE(window->project()->openFile("sounds.soundbank"));
    window->refresh();
    test::frameAndPump(*window);
    ASSERT_TRUE(paneOfKind(*window, 21, &bankPane));
    bank = window->project()->soundBankForPane(bankPane.id);
    ASSERT_NE(bank, nullptr);
  }
  klu::sound::SoundBankView& view() {
    return *dynamic_cast<klu::sound::SoundBankView*>(klu::capi::viewOf(bankPane.view));
  }
  // Frames drawn and handled until `done` or about two seconds.
  template <typename Done>
  void framesUntil(Done done) {
    // Each try pumps a frame before it asks `done`. Running out of time is not reported, so the
    // caller has to check the condition again afterwards.
    test::waitUntil(
        [&] {
          test::frameAndPump(*window);
          return bool(done());
        },
        20000, 10);
  }
};

TEST_F(SoundBankPaneTest, ARecordingTakesTheMicrophonesSamples) {
  FixedSignal::Script script;
  // The values run from -10000 to 9999 and none repeats within 4410 samples, since 37 and 20000
  // share no factor. Neighbours mostly differ by 37, about 0.0011 once scaled, so even a shift of
  // one sample exceeds the 0.0001 tolerance below.
  for (int i = 0; i < 4410; ++i) script.signal.push_back(int16_t((i * 37) % 20000 - 10000));
  window->micSource = FixedSignal::make;
  window->micSourceContext = &script;
  // The person presses Record: the pane asks the window for the microphone.
  view().toggleRecording();
  framesUntil([&] {
    std::lock_guard<std::mutex> hold(script.lock);
    return script.at == script.signal.size();
  });
  // The last packet reaches the take with the next frames.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    test::frameAndPump(*window);
  }
  EXPECT_TRUE(window->microphone().capturing());
  // Stop: the pane's request ends the capture and the take is kept.
  view().toggleRecording();
  test::frameAndPump(*window);
  EXPECT_FALSE(window->microphone().capturing());
  const klu::sound::Recorder& take = bank->bank.recorder;
  EXPECT_EQ(take.state, klu::sound::Recorder::kTakeReady);
  // Must stop the test on a mismatch, because the loop indexes the signal by the take's length.
  ASSERT_EQ(take.samples.size(), script.signal.size());
  for (size_t i = 0; i < take.samples.size(); i += 97) {
    EXPECT_NEAR(take.samples[i], float(script.signal[i]) / 32768.0f, 1e-4f) << i;
  }
}

TEST_F(SoundBankPaneTest, ClosingTheProjectEndsATakeInProgress) {
  FixedSignal::Script script;
  script.signal.assign(44100 * 10, 1000);
  window->micSource = FixedSignal::make;
  window->micSourceContext = &script;
  view().toggleRecording();
  framesUntil([&] { return window->microphone().capturing(); });
  ASSERT_TRUE(window->microphone().capturing());
  window->closeProject();
  // No frame is pumped before this check, so the capture has to end inside closeProject itself.
  EXPECT_FALSE(window->microphone().capturing());
  test::frameAndPump(*window);
}

TEST_F(SoundBankPaneTest, UndoAndRedoReachTheSoundBankPane) {
  std::vector<float> tone(4410, 0.25f), other(4410, -0.5f);
  const uint32_t id = bank->bank.addSound("tone", klu::sound::encodeWav(tone.data(), 4410, 44100, 1), nullptr, 2);
  ASSERT_NE(id, 0u);
  bank->bank.select(id);
  // A copy, because replaceSound changes the sound's own bytes.
  const std::vector<uint8_t> first = bank->bank.findSound(id)->wav;
  ASSERT_TRUE(bank->bank.replaceSound(id, klu::sound::encodeWav(other.data(), 4410, 44100, 1)));
  // The replacement was made directly on the bank, but undo goes through the window's command with
  // the pane's id, so the routing is tested too.
  window->runCommand("edit.undo", bankPane.id, "");
  EXPECT_EQ(bank->bank.findSound(id)->wav, first);
  EXPECT_TRUE(bank->bank.canRedo(id));
  window->runCommand("edit.redo", bankPane.id, "");
  EXPECT_NE(bank->bank.findSound(id)->wav, first);
  EXPECT_FALSE(bank->bank.canRedo(id));
}

TEST_F(SoundBankPaneTest, AnImportedSoundIsWrittenToTheBanksFileOnSave) {
  std::vector<float> tone(2205, 0.5f);
  const std::vector<uint8_t> wav = klu::sound::encodeWav(tone.data(), 2205, 44100, 1);
  klu::testing::TempDir picks;
  const std::string picked = picks.write("beep.wav", wav.data(), wav.size());
  // Answers in place of a file dialog; returning true means a file was picked.
  window->system.pickOpenFile = [&](const std::string&, const std::string&, const std::string& patterns,
                                    std::string* path) {
    EXPECT_EQ(patterns, "*.wav;*.ogg");
    *path = picked;
    return true;
  };
  // The pane's Import asks the window, which picks the file after the frame.
  view().postRequest(klu::sound::kRequestImport, "sound", "");
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  ASSERT_EQ(klu_soundbank_count(bank), 1);
  window->project()->saveNow();
  // A second bank is loaded from the file on disk, so the count cannot come from the one in
  // memory.
  KLUSoundBank* saved = klu_soundbank_create();
  std::ifstream in(folder.path() + "/sounds.soundbank", std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(klu_soundbank_load(saved, "sounds.soundbank", reinterpret_cast<const uint8_t*>(bytes.data()),
                                 unsigned(bytes.size())));
  EXPECT_EQ(klu_soundbank_count(saved), 1);
  klu_soundbank_destroy(saved);
}

// A project that notes the places it is asked to show.
struct PlacesProject : test::ProbeProject {
  std::vector<std::string> shown;
  void showSourceLocation(const std::string& module, int line, int column) override {
    shown.push_back(module + ":" + std::to_string(line) + ":" + std::to_string(column));
  }
};

TEST(WindowSourceRequests, APanesPlaceInAScriptIsShownOnceAfterTheFrame) {
  klu::testing::TempDir prefs;
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  auto owned = std::make_unique<PlacesProject>();
  // The window takes ownership below, so this plain pointer is kept for reading the notes and is
  // good only while the window holds the project.
  PlacesProject* project = owned.get();
  test::ProbeView* pane = project->addPane(4, 6, 0, 0, 300, 400);
  window->adoptProject(std::move(owned));
  test::frameAndPump(*window);
  pane->postSourceRequest(7, "player", 1, 3);
  // Draws a frame without the pump that frameAndPump adds, so the request is still waiting at the
  // next check.
  window->requestFrame();
  window->renderFrame();
  EXPECT_TRUE(project->shown.empty()) << "nothing opens while the frame is drawn";
  test::frameAndPump(*window);
  EXPECT_EQ(project->shown, std::vector<std::string>{"player:1:3"});
  // The same request is not answered again; a new one is, and no module means "main".
  test::frameAndPump(*window);
  pane->postSourceRequest(8, "", 4, 0);
  test::frameAndPump(*window);
  EXPECT_EQ(project->shown, (std::vector<std::string>{"player:1:3", "main:4:0"}));
  window->close();
}

TEST_F(DevicesTest, ASourceRequestOpensTheScriptInTheCodePaneAtItsPlace) {
  std::string error;
  // The project is closed and opened again so that it is read with player.py already in the
  // folder.
  window->closeProject();
  folder.write("player.py", "speed = 2\njump = 10\n");
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  test::frameAndPump(*window);
  PaneSpot console, code;
  ASSERT_TRUE(paneOfKind(*window, 6, &console));
  // Line 1, column 3 (0-based): the "p" of "jump = 10".
  klu::capi::viewOf(console.view)->postSourceRequest(1, "player", 1, 3);
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  ASSERT_TRUE(paneOfKind(*window, 1, &code));
  EXPECT_EQ(codeText(code.view), "speed = 2\njump = 10\n");
  EXPECT_EQ(klu_view_text_state(code.view)->selectionStart, 10 + 3);
}

TEST_F(DevicesTest, JumpToDefinitionInAnotherScriptOpensItThereAfterTheFrame) {
  std::string error;
  window->closeProject();
  folder.write("main.py", "def update():\n    player.jump(2)\n");
  folder.write("player.py", "speed = 2\n\n\ndef jump(height):\n    pass\n");
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  test::frameAndPump(*window);
  PaneSpot code;
  ASSERT_TRUE(paneOfKind(*window, 1, &code));
  ASSERT_EQ(codeText(code.view), "def update():\n    player.jump(2)\n");
  // Lines and columns count from 0: four spaces, "player" at 4 to 9, the dot at 10, then "jump"
  // from 11, so 13 is its "m".
  klu_view_code_go_to(code.view, 1, 13);  // inside jump
  // This 13 picks the edit action and has nothing to do with column 13 above.
  EXPECT_EQ(klu_view_edit_action(code.view, 13), 1);
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  // Looked up again, since opening another script may change what the pane holds.
  ASSERT_TRUE(paneOfKind(*window, 1, &code));
  EXPECT_EQ(codeText(code.view), "speed = 2\n\n\ndef jump(height):\n    pass\n");
  // Ten characters for the first line and its break, plus two empty lines, make 12.
  EXPECT_EQ(klu_view_text_state(code.view)->selectionStart, 12) << "the start of the def line";
}

TEST_F(DevicesTest, TheWindowKeepsItsMinimumSize) {
  SDL_Window* sdl = nullptr;
  // Tries SDL's window ids in turn, skipping those with no window, and stops at the first window
  // of the fixture's size.
  for (uint32_t id = 1; id < 64 && !sdl; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    int width = 0, height = 0;
    if (w) SDL_GetWindowSize(w, &width, &height);
    if (w && width == 900 && height == 600) sdl = w;
  }
  ASSERT_NE(sdl, nullptr);
  int minWidth = 0, minHeight = 0;
  SDL_GetWindowMinimumSize(sdl, &minWidth, &minHeight);
  EXPECT_EQ(minWidth, 720);
  EXPECT_EQ(minHeight, 520);
}

}  // namespace
}  // namespace klshell
