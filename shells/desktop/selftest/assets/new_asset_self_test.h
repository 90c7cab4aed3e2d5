// `kelto --selftest-new-asset DIR`: the New Asset sheet end to end in an
// application window that is never shown: every way a person opens it, one
// asset of each kind made through the window (the kind's card, the name typed
// into the window's field, Create or Return), the same assets made by the
// core alone on a second copy and compared file for file, what the new files
// hold, the code's font size keys reaching the settings file, and Ctrl+S.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ProjectSession;

// The record of one run: the window-driving record, and the modifier keys the
// window saw held at the last synthetic key ("ctrl shift ").
struct NewAssetDriver : WindowDriver {
  std::string held;
};

// One asset the run makes, in the window and by the core alone.
struct NewAssetRow {
  const char* kind;  // after "newAsset.type." in its card's id
  const char* name;
  std::vector<std::string> files;  // in the order the sheet reports them
  const char* opens;
  bool fromFile;
  bool byReturn;  // finished with Return in the name field, else with Create
};

// The seven assets, in the order they are made.
const std::vector<NewAssetRow>& newAssetRows();

// A key pressed and released in the window with exactly Ctrl and Shift as asked held, then a pump.
void sendWindowKey(NewAssetDriver& driver, unsigned virtualKey, bool ctrl, bool shift, int character = 0);
// Builds the view's nodes and acts on the first of that id (1 invoke, 4 focus); whether it did.
bool actOnNode(KLUView* view, const std::string& key, unsigned action);
bool nodeChecked(KLUView* view, const std::string& key);
// Invokes the first node whose id ends with `suffix`.
bool pressNodeEndingWith(KLUView* view, const std::string& suffix);
bool pressNodeEndingWith(KLUChrome* chrome, const std::string& suffix);
// The sheet's view while the New Asset sheet shows over the window; null otherwise.
KLUView* sheetView(NewAssetDriver& driver);
// "<way>: the sheet is over the window", then "<way>: on <kind>" when it is.
void sheetOverWindow(NewAssetDriver& driver, const std::string& way, const char* kind);
// "<way>: Cancel takes it away, nothing made".
void cancelTakesItAway(NewAssetDriver& driver, const std::string& way);
// Every file of a package, in path order, as its path, a line feed, its bytes and a
// line feed; empty when the bytes are no package or hold no file.
void coreListing(std::string& out, const std::vector<uint8_t>& package);

// The groups of checks, in their order.
void newAssetWays(NewAssetDriver& driver);
void newAssetThroughWindow(NewAssetDriver& driver, const int& fontAsked);
// The core-alone session is kept in `reference` until the end of the run (null when it did not open).
void newAssetCoreAlone(NewAssetDriver& driver, const std::string& folder, const std::vector<uint8_t>& font,
                       std::unique_ptr<ProjectSession>& reference);
void newAssetEnd(NewAssetDriver& driver, const std::string& folder);

int runNewAssetSelfTest(const std::string& folder, bool warp, FILE* out);
int runNewAssetSelfTestEntry(const ModeCall& call);

}  // namespace klshell
