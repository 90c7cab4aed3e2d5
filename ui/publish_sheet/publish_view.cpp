// The Publish sheet's model: what it reads from the account, the age check
// and the publish client at each refresh, the page that follows, the title,
// how the form is filled and what details it sends.
#include <ctime>

#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/account/age_signals.h"
#include "ui/publish_sheet/publish_texts.h"
#include "ui/publish_sheet/publish_view.h"

namespace klu {

using publish_sheet::tr;
using publish_sheet::withArg;

// Clearing loaded makes refresh reload whatever the revisions say, and clearing formFilled makes
// choosePage fill the form from the new project. The session has to be set before that, since both
// read from it.
void PublishView::setGame(game::Session* game) {
  session = game;
  loaded = authorFieldShown = formFilled = editingDetails = ownRequest = confirmingUnpublish = linkCopied = false;
  publish::requestList();
  refresh();
  relayout = redraw = 1;
}

// A null name counts as empty. While nothing is published and the title is empty, the form is
// marked for filling again, so a name that comes late still becomes the title; a title already
// there is kept.
void PublishView::setName(const char* name) {
  projectName = name ? name : "";
  if (!hasPublication && formTitle.empty()) formFilled = false;
  refresh();
  relayout = redraw = 1;
}

// Compares with the revisions noted at the last reading: reload notes those of the account and the
// publish client, refresh that of the age check.
bool PublishView::wantsFrame() {
  return account_revision() != accountRevision || publish::changeCount() != uint32_t(publishRevision) ||
         age_revision() != ageRevision;
}

std::string PublishView::game() const {
  return hasPublication && !publication.title.empty() ? publication.title : projectName;
}

// The order matters: reload brings the state, choosePage picks the page from it, and the title
// follows from the page.
void PublishView::refresh() {
  if (!loaded || account_revision() != accountRevision || int(publish::changeCount()) != publishRevision ||
      age_revision() != ageRevision)
    reload();
  ageBlocked = age_blocked();
  ageRevision = age_revision();
  choosePage();
  const std::string g = game();
  switch (page) {
    case PublishPage::form:
      if (editingDetails) {
        sheetTitle = tr("Edit Details");
        break;
      }
      [[fallthrough]];
    case PublishPage::signedOut:
    case PublishPage::younger: sheetTitle = g.empty() ? tr("Publish") : withArg("Publish {game}", "game", g); break;
    case PublishPage::published:
      sheetTitle = withArg(status == 3 ? "Publishing {game}\u2026" : "{game} is published", "game", g);
      break;
    case PublishPage::confirmUnpublish: sheetTitle = withArg("Unpublish {game}?", "game", g); break;
    case PublishPage::takenDown: sheetTitle = withArg("{game} was taken down", "game", g); break;
  }
  char line[512];
  const L10nArg n{"n", true, "", age_consent_age()};
  l10n_format(line, sizeof line, tr("A Kelto Account is for people {n} and over. Everything else in Kelto is yours."),
              &n, 1);
  ageLine = line;
}

void PublishView::reload() {
  loaded = true;
  // Noted before the reading, so a change set off by the calls below still differs from these
  // numbers and leads to another reload.
  accountRevision = account_revision();
  publishRevision = int(publish::changeCount());
  publish::ProjectPublication p = publish::currentPublication(session);
  status = p.state;
  hasPublication = p.found;
  publication = std::move(p.publication);
  ownError = std::move(p.error);
  requestPending = p.busy;
  pagePending = p.pending;
  snapshotKnown = p.compared;
  changes = std::move(p.changes);
  // The project's publication arrived after the form was filled (the list came
  // late): the form is filled again from it, unless a field is being typed in.
  if (formFilled && editingField == 0 && !editingDetails && (hasPublication ? publication.id : "") != filledFrom) {
    // Only a mark: choosePage does the filling once the form page is chosen. A form filled from ""
    // is marked this way when a publication with an id turns up.
    formFilled = false;
    authorFieldShown = false;
  }
  // Signed in since the sheet opened: the account's list is asked for.
  if (status == 1) publish::requestList();
  // Stays null when there is no link, which resets the view's link. Otherwise the link is copied,
  // so no pointer into the client is kept.
  const publish::ShareLink* found = nullptr;
  linkState = publish::linkState(session, int64_t(std::time(nullptr)), &found);
  link = found ? *found : publish::ShareLink{};
  // The sheet's own request has ended once nothing is pending. After an error the editing stays
  // open, with the typed details still in the form.
  if (ownRequest && !requestPending) {
    ownRequest = false;
    // A successful save of the details closes the editing.
    if (ownError.empty()) editingDetails = false;
  }
}

// The tests stand in order of rank: the age block beats everything, then come being signed out,
// the unpublish question and the form. In status 3 the form stays while the request is pending and
// gives way to the published page afterwards. A publication that is gone also ends the unpublish
// question.
void PublishView::choosePage() {
  if (!hasPublication) confirmingUnpublish = false;
  if (ageBlocked)
    page = PublishPage::younger;
  else if (status == 0)
    page = PublishPage::signedOut;
  else if (confirmingUnpublish)
    page = PublishPage::confirmUnpublish;
  else if (editingDetails || status == 1 || status == 2 || status == 6)
    page = PublishPage::form;
  else if (status == 3)
    page = requestPending ? PublishPage::form : PublishPage::published;
  else if (status == 7)
    page = PublishPage::takenDown;
  else
    page = PublishPage::published;
  if (page != PublishPage::form) {
    authorFieldShown = false;
    return;
  }
  if (!formFilled) fillForm();
  if (editingDetails) {
    authorFieldShown = false;
  } else if (!authorFieldShown) {
    // The author is asked for when no publication of the list names one, or when the last error
    // demands it. Once shown, the field isn't tested again, so a list arriving late doesn't take
    // it away by itself.
    bool anyAuthor = false;
    for (const publish::Publication& p : publish::publications()) anyAuthor = anyAuthor || !p.author.empty();
    authorFieldShown = !anyAuthor || ownError == "author_required";
  }
}

void PublishView::fillForm() {
  formFilled = true;
  filledFrom = hasPublication ? publication.id : "";
  if (hasPublication) {
    formTitle = publication.title;
    formDescription = publication.description;
    visibilityIsLink = publication.visibility != "private";
    showCode = publication.show_code;
    allowOpen = publication.show_code && publication.allow_open;
  } else {
    formTitle = projectName;
    formDescription.clear();
    visibilityIsLink = showCode = allowOpen = true;
  }
  // No session, no cover.png and an empty file all count as having no cover.
  const std::vector<uint8_t>* cover = session ? session->fileBytes("cover.png") : nullptr;
  hasCover = cover && !cover->empty();
}

publish::PublishDetails PublishView::details() const {
  publish::PublishDetails d;
  d.title = formTitle;
  d.description = formDescription;
  d.visibility = visibilityIsLink ? "link" : "private";
  // The cover is named only if the project has one and the publication doesn't name it yet: a
  // first publishing gives "cover.png", and once the publication carries that name this is "".
  d.cover = hasCover && publication.cover != "cover.png" ? "cover.png" : "";
  d.author = authorFieldShown ? formAuthor : "";
  d.showCode = showCode ? 1 : 0;
  // The form keeps its allowOpen choice while the code is hidden, but it goes out as 0.
  d.allowOpen = showCode && allowOpen ? 1 : 0;
  return d;
}

void PublishView::post(const char* word, const std::string& data) { postRequest(kWordRequest, word, data.c_str()); }

}  // namespace klu
