// The publishing entries of klu_account.h: the open project's publication as
// a flat record (its texts kept in one cache until the next call), publishing
// and updating with C details, and the Publish sheet's game and name.
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/publish/publish_client.h"
#include "ui/publish_sheet/publish_view.h"

using klu::capi::guarded;

namespace klu::publish {

// A null record gives default details. In a given record, null texts become empty, since building
// a std::string from null is undefined, and flags shrink to their sign: -7 becomes -1, 5 becomes
// 1.
PublishDetails detailsFromRecord(const KLUPublishDetails* record) {
  PublishDetails d;
  if (!record) return d;
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  auto sign = [](int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  d.title = text(record->title);
  d.description = text(record->description);
  d.visibility = text(record->visibility);
  d.cover = text(record->cover);
  d.author = text(record->author);
  d.showCode = sign(record->show_code);
  d.allowOpen = sign(record->allow_open);
  return d;
}

// The record borrows p's strings, so p must outlive its use; a temporary would leave dangling
// pointers. The values are positional and must follow the field order of KLUPublication.
void fillPublicationRecord(const Publication& p, KLUPublication* out) {
  // Computed once because pending depends on it: states 6 and 7 report no pending work even if
  // p.pending is set.
  const int state = stateCode(p);
  *out = {p.id.c_str(),      p.url.c_str(),     p.slug.c_str(),
          p.title.c_str(),   p.description.c_str(), p.author.c_str(),
          p.cover.c_str(),   p.visibility.c_str(),  p.show_code ? 1 : 0,
          p.allow_open ? 1 : 0, p.project_id.c_str(), p.runtime_version.c_str(),
          state,             state != 6 && state != 7 && p.pending ? 1 : 0,
          p.error.c_str(),   p.takedown_reason.c_str(), p.hidden ? 1 : 0,
          p.published_at.c_str(), p.updated_at.c_str(), p.reviewStatus,
          p.reviewCode.c_str()};
}

}  // namespace klu::publish

namespace {

// Holds the strings that the last returned state points into.
klu::publish::ProjectPublication& cache() {
  static klu::publish::ProjectPublication kept;
  return kept;
}

}  // namespace

extern "C" {

void klu_publish_state(KLUGame* game, KLUPublishState* out) {
  guarded([&] {
    // Assigning here ends the validity of texts handed out earlier, and happens even when out is
    // null.
    cache() = klu::publish::currentPublication(klu::capi::session(game));
    if (!out) return;
    const klu::publish::ProjectPublication& c = cache();
    *out = {};
    out->state = c.state;
    out->message = c.error.c_str();
    out->busy = c.busy ? 1 : 0;
    out->hasPublication = c.found ? 1 : 0;
    // Filled even when nothing was found, so the text pointers are never null; the branch below
    // then corrects the state.
    klu::publish::fillPublicationRecord(c.publication, &out->publication);
    // With a publication, the project's pending flag replaces the one just derived. Without one,
    // the state is forced to 2, none, whatever the empty record's code would be.
    if (c.found) {
      out->publication.pending = c.pending ? 1 : 0;
    } else {
      out->publication.state = 2;
    }
    out->compared = c.compared ? 1 : 0;
    out->changedFiles = int32_t(c.changes.size());
  });
}

int klu_publish_project(KLUGame* game, const KLUPublishDetails* details) {
  return guarded(0, [&] {
    const klu::publish::PublishDetails d = klu::publish::detailsFromRecord(details);
    // The address of d is passed even for null details, so publishing then uses the defaults,
    // unlike an update.
    return klu::publish::publishProject(klu::capi::session(game), &d) ? 1 : 0;
  });
}

int klu_publish_update(KLUGame* game, const KLUPublishDetails* details) {
  return guarded(0, [&] {
    const klu::publish::PublishDetails d = klu::publish::detailsFromRecord(details);
    // Null must stay null here: it means sending the files only, whereas an empty PublishDetails
    // would count as given details.
    return klu::publish::updatePublication(klu::capi::session(game), details ? &d : nullptr) ? 1 : 0;
  });
}

void klu_view_publish_set_game(KLUView* view, KLUGame* game) {
  guarded([&] {
    if (auto* sheet = dynamic_cast<klu::PublishView*>(klu::capi::viewOf(view))) sheet->setGame(klu::capi::session(game));
  });
}

void klu_view_publish_set_name(KLUView* view, const char* name) {
  guarded([&] {
    if (auto* sheet = dynamic_cast<klu::PublishView*>(klu::capi::viewOf(view))) sheet->setName(name);
  });
}

int klu_view_publish_sheet_state(KLUView* view) {
  return guarded(0, [&] {
    auto* sheet = dynamic_cast<klu::PublishView*>(klu::capi::viewOf(view));
    // A view of another kind also gives 0, the same value as the signed-out page.
    return sheet ? int(sheet->page) : 0;
  });
}

}  // extern "C"
