// How the panes self-test and the panes renders drive headless project
// sessions: a clock of their own that frames, events and game updates are
// stamped with, elements pressed through accessibility as a screen reader
// does, and text typed into native fields through the view's text request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/c_interface/klu_handles.h"
#include "ui/view/frame_record.h"

namespace klshell {

class PrefsStore;
class ProjectSession;
struct PaneInfo;

// Seconds of the panes modes: 1.0 at start; only the steps below move it.
extern double panesClock;

// The package read and opened with its chrome at 1440 x 900 points; null when it can't be.
std::unique_ptr<ProjectSession> openPanesProject(const std::string& package, const std::string& name,
                                                 PrefsStore* prefs, const KLUPlatform* platform);
// Two frames of the chrome, every shown pane and the overlay, 0.05 s apart, the events answered.
void pumpPanes(ProjectSession& session);
// The clock moved on by 0.05 s and the view framed at it.
const KLUFrame* nextViewFrame(KLUView* view);
// The first node of that element id asked for the action bits; whether it took them.
bool actThroughReader(KLUView* view, const char* elementId, unsigned action);
// Invoke, as a click or a screen reader does.
bool pressElement(KLUView* view, const char* elementId);
// Toggle, else invoke.
bool toggleElement(KLUView* view, const char* elementId);
// The first node whose element id begins with `prefix`; its node id, 0 when none.
unsigned findNodeWithPrefix(KLUView* view, const char* prefix, std::string* name);
// The first node of that element id; its node id (0 when none) and name.
unsigned findNode(KLUView* view, const char* elementId, std::string* name);
// The first shown pane of the view kind (and main, when asked).
const PaneInfo* findPaneOfKind(ProjectSession& session, int viewKind, bool mainOnly);
// The guide view's progress record.
std::string guideProgress(KLUView* view);
// Up to ten "pane.focus-next" until the pane has the keyboard.
bool focusPaneById(ProjectSession& session, int paneId);
// Focuses (else invokes) the element, commits the text through the view's text request, pumps.
bool typeIntoField(ProjectSession& session, KLUView* view, const char* elementId, const std::string& text);
// The word in the text with no letter, digit or '_' on either side.
bool containsWord(const std::string& text, const std::string& word);
// Afterwards the folder exists and holds nothing.
void emptyFolder(const std::string& folder);
// The frame's link request handed to the link opener; false when it holds none or the opener refused it.
bool openFrameLink(const KLUFrame* frame);
// A step of a game's clock: a thirtieth of a second and a millionth.
constexpr double kGameStep = 1.0 / 30.0 + 1e-6;

}  // namespace klshell
