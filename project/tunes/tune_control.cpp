// Live values of one setting and the write of the chosen one.
#include "project/tunes/tune_control.h"

#include "project/session/session.h"
#include "project/tunes/tune_editing.h"

namespace klu::tunes {

namespace {

constexpr int32_t kRunning = 1;

bool running(const game::Session* session) { return session && session->runState() == kRunning; }

}  // namespace

void TuneControl::bind(const Group& group, const Tune& tune) {
  moduleFile = group.moduleFile;
  moduleName = group.moduleName;
  tuneName = tune.name;
  isSwitch = tune.kind == kSwitch;
  boundValue = current = lastSent = tune.value;
  // The negative time lets the first changed value go out without waiting.
  lastSentAt = -1;
}

void TuneControl::drag(game::Session* session, double value, double now) {
  current = value;
  if (!running(session) || value == lastSent) return;
  // After a send at 1.00, a value at 1.03 is only held in `current`, and one at 1.06 is sent.
  if (lastSentAt >= 0 && now - lastSentAt < kLiveSendInterval) return;
  // A value the session did not take leaves `lastSent` alone, so the next drag may try again at
  // once.
  if (session->setTune(fullName(), value, isSwitch, nullptr)) {
    lastSent = value;
    lastSentAt = now;
  }
}

bool TuneControl::commit(game::Session* session, bool keep) {
  if (tuneName.empty()) return false;
  if (running(session)) {
    const double leave = keep ? current : boundValue;
    // Sends a last value the interval held back, or restores the bound one.
    if (leave != lastSent) session->setTune(fullName(), leave, isSwitch, nullptr);
  }
  bool written = false;
  if (session && keep && current != boundValue) written = writeValue(*session, moduleFile, tuneName, current);
  // Unbinds, so a second commit returns false.
  tuneName.clear();
  return written;
}

}  // namespace klu::tunes
