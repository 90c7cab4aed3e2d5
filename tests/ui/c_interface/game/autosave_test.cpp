// The autosave tracker of the C interface: when a burst of edits, a long
// stream of them and a failed save are due, the revision that never wraps
// onto the saved one, and a null tracker.
#include <gtest/gtest.h>

#include <climits>

#include "ui/c_interface/workspace/klu_chrome.h"

namespace {

// Feeds edits, saves and failures to an autosave tracker with made-up times in seconds, so no test
// has to wait. An edit moves the revision, begin notes which revision is being saved, and saved
// records it; the tracker is dirty while the current and the saved revision differ. The wrapper
// owns the tracker and frees it when the test ends.
struct Tracker {
  KLUAutosave* t = klu_autosave_create();
  ~Tracker() { klu_autosave_destroy(t); }
};

TEST(KluAutosave, ABurstIsDueHalfASecondAfterItsLastEdit) {
  Tracker a;
  ASSERT_NE(a.t, nullptr);
  EXPECT_EQ(a.t->revision, 0);
  EXPECT_FALSE(a.t->paused);
  EXPECT_EQ(klu_autosave_due(a.t, 100), 0) << "nothing unsaved";
  klu_autosave_changed(a.t, 0);
  klu_autosave_changed(a.t, 0.3);
  EXPECT_EQ(klu_autosave_due(a.t, 0.7), 0);
  // The wait counts from the last edit: 0.3 + 0.5 = 0.8, so 0.7 is too early.
  EXPECT_EQ(klu_autosave_due(a.t, 0.8), 1);
  klu_autosave_set_paused(a.t, 1);
  EXPECT_EQ(klu_autosave_due(a.t, 1), 0) << "an editor is mid-stroke";
  klu_autosave_set_paused(a.t, 0);
  const int revision = klu_autosave_begin(a.t);
  EXPECT_EQ(a.t->savingRevision, revision);
  EXPECT_EQ(klu_autosave_due(a.t, 2), 0) << "a save is under way";
  // This edit moves the revision past the one being saved, so the finished save leaves the tracker
  // dirty, and the next one is due at 2.5 + 0.5 = 3.0.
  klu_autosave_changed(a.t, 2.5);
  klu_autosave_saved(a.t, revision);
  EXPECT_EQ(klu_autosave_dirty(a.t), 1) << "the edit made during the save is still unsaved";
  EXPECT_EQ(klu_autosave_due(a.t, 2.9), 0);
  EXPECT_EQ(klu_autosave_due(a.t, 3.0), 1);
  klu_autosave_saved(a.t, klu_autosave_begin(a.t));
  EXPECT_EQ(klu_autosave_dirty(a.t), 0);
  EXPECT_EQ(klu_autosave_status(a.t, 1), 0);
  EXPECT_EQ(klu_autosave_status(a.t, 0), 1);
}

TEST(KluAutosave, AStreamIsDueEightSecondsAfterItsFirstEdit) {
  Tracker s;
  int dueAt = -1;
  // An edit every 0.2 seconds keeps putting off the half-second wait, so only the limit of 8
  // seconds from the first edit can make a save due. The probe at 7.81 is too early and the one at
  // 8.01 is due.
  for (int tenth = 0; tenth <= 100 && dueAt < 0; tenth += 2) {
    klu_autosave_changed(s.t, tenth / 10.0);
    if (klu_autosave_due(s.t, tenth / 10.0 + 0.01)) dueAt = tenth;
  }
  EXPECT_EQ(dueAt, 80);
  EXPECT_EQ(klu_autosave_status(s.t, 1), 2);
}

TEST(KluAutosave, AFailedSaveWaitsFiveSeconds) {
  Tracker f;
  klu_autosave_changed(f.t, 0);
  klu_autosave_begin(f.t);
  klu_autosave_failed(f.t, 10);
  // A savingRevision of 0 means that no save is under way, so the failure ends the save and leaves
  // the retry time, 10 + 5 = 15, to hold back the next.
  EXPECT_EQ(f.t->savingRevision, 0);
  EXPECT_EQ(f.t->retryAt, 10 + KLU_AUTOSAVE_RETRY);
  EXPECT_EQ(klu_autosave_due(f.t, 14.99), 0);
  EXPECT_EQ(klu_autosave_due(f.t, 15), 1);
}

TEST(KluAutosave, TheRevisionNeverLandsOnTheSavedOne) {
  Tracker w;
  // One step past INT_MAX wraps to INT_MIN, which is the saved revision here, and the new edit
  // would look saved. The tracker steps once more, to INT_MIN + 1.
  w.t->revision = INT_MAX;
  w.t->savedRevision = INT_MIN;
  klu_autosave_changed(w.t, 0);
  EXPECT_NE(w.t->revision, w.t->savedRevision);
  EXPECT_EQ(w.t->revision, INT_MIN + 1);
  EXPECT_EQ(klu_autosave_dirty(w.t), 1);
  Tracker z;
  EXPECT_EQ(klu_autosave_begin(z.t), 0);
  EXPECT_EQ(z.t->savingRevision, 1) << "a revision of 0 is noted as 1";
}

TEST(KluAutosave, ANullTrackerDoesNothing) {
  klu_autosave_changed(nullptr, 1);
  klu_autosave_set_paused(nullptr, 1);
  klu_autosave_saved(nullptr, 3);
  klu_autosave_failed(nullptr, 1);
  klu_autosave_destroy(nullptr);
  // A null tracker answers like one with nothing unsaved: not due, not dirty, and a status that
  // depends only on the second argument.
  EXPECT_EQ(klu_autosave_due(nullptr, 100), 0);
  EXPECT_EQ(klu_autosave_dirty(nullptr), 0);
  EXPECT_EQ(klu_autosave_begin(nullptr), 0);
  EXPECT_EQ(klu_autosave_status(nullptr, 1), 0);
  EXPECT_EQ(klu_autosave_status(nullptr, 0), 1);
}

}  // namespace
