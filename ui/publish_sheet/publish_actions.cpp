// What the Publish sheet does when it is used: the action of every element
// tag, the words it posts to the shell, the publish client's calls, the
// form's fields through the shell's native text input, and Escape.
#include "ui/publish_sheet/publish_view.h"
#include "ui/view/event.h"

namespace klu {

// Turns presses, typing and Escape into changes of the sheet's fields, words posted to the shell
// and calls to the publish client. A press arrives with the element's command number, which layout
// assigned; a disabled element swallows it. Handlers that alter what is shown set relayout and
// redraw, and draw then lays the sheet out again. Text editing runs from startEditing, which notes
// the field in editingField, through onTextChanged for each change, to onTextInput, which ends it.
bool PublishView::onAction(const Element& e, int) {
  if (e.flags & kElementDisabled) return true;
  bool changed = true;
  switch (e.command) {
    case 1:
      if (!ageBlocked) post("sign-in");
      changed = false;
      break;
    case 2:
      if (ageBlocked || !session) return true;
      linkCopied = false;
      publish::makeLink(session);
      break;
    case 3: post("export-web"); return true;
    case 4: post("export-project"); return true;
    case 5:
      // The same button steps back one level from editing or from the unpublish question, and
      // closes the sheet elsewhere.
      if (page == PublishPage::form && editingDetails) {
        ownRequest = formFilled = editingDetails = false;
      } else if (page == PublishPage::confirmUnpublish) {
        confirmingUnpublish = false;
      } else {
        post("done");
        return true;
      }
      break;
    case 6:
      post("copy-link", link.url);
      linkCopied = true;
      break;
    case 7: post("open-page", link.url); return true;
    case 8:
    case 9:
    case 10: startEditing(e.command); return true;
    case 11: post("cover"); return true;
    // Both choices carry command 12, so the tag tells them apart: 0 is the link, 1 is "Only me".
    case 12: visibilityIsLink = e.tag == 0; break;
    case 13:
      showCode = !showCode;
      // Opening a copy needs the code, so both switches move together here; case 14 can then turn
      // opening off alone.
      allowOpen = showCode;
      break;
    case 14:
      if (showCode) allowOpen = !allowOpen;
      break;
    case 16: {
      if (!session) return true;
      const publish::PublishDetails d = details();
      // Editing patches the existing publication by its id, while a first publish sends the whole
      // session with the details.
      ownRequest = editingDetails ? publish::patchDetails(publication.id.c_str(), d)
                                  : publish::publishProject(session, &d);
      break;
    }
    case 17:
      post("copy-link", publication.url);
      linkCopied = true;
      break;
    case 18: post("open-page", publication.url); return true;
    case 19:
      formFilled = linkCopied = false;
      editingDetails = true;
      break;
    case 20: confirmingUnpublish = true; break;
    case 21:
      if (!session) return true;
      ownRequest = publish::updatePublication(session, nullptr);
      break;
    case 22: publish::requestReview(publication.id.c_str()); break;
    case 23:
      publish::withdraw(publication.id.c_str());
      confirmingUnpublish = formFilled = false;
      break;
    default: return false;
  }
  if (changed) relayout = redraw = 1;
  return true;
}

void PublishView::startEditing(int tag) {
  const Element* field = nullptr;
  // Kind 10 is the text field; without a matching one in the current layout no editing starts.
  for (uint32_t i = 0; i < elements.count() && !field; ++i)
    if (elements[i].command == tag && elements[i].kind == 10) field = &elements[i];
  if (!field) return;
  const Rect r = elements.screenRect(*field, scrollY);
  editingField = tag;
  const std::string& text = tag == 8 ? formTitle : tag == 9 ? formDescription : formAuthor;
  beginTextInput(&r, text.c_str(), elements.text(field->label), 0, false);
  relayout = 1;
}

void PublishView::onTextChanged(const char* text, unsigned length) {
  if (editingField == 0 || !text) return;
  // Title and author are kept untrimmed while typing, so a space at the end survives until the
  // next word; onTextInput trims them.
  std::string typed(text, length);
  if (editingField == 8)
    formTitle = std::move(typed);
  else if (editingField == 9)
    formDescription = publish::clipDescription(typed);
  else
    formAuthor = std::move(typed);
  relayout = redraw = 1;
}

void PublishView::onTextInput(const char* text, int how) {
  const int field = editingField;
  // Cleared before the early return, so a cancelled input also ends editing and draw shows the
  // field's text again.
  editingField = 0;
  relayout = redraw = 1;
  if (how == 2 || !text) return;
  if (field == 8)
    formTitle = publish::trimSpaces(text);
  else if (field == 9)
    formDescription = publish::clipDescription(text);
  else if (field == 10)
    formAuthor = publish::trimSpaces(text);
}

bool PublishView::onInput(const KLUEvent* event) {
  if (event->type == kEventKeyDown && event->keyCode == kKeyEscape) {
    // While ownRequest is set, Escape skips this branch and posts "done" instead of leaving the
    // edit form.
    if (page == PublishPage::form && editingDetails && !ownRequest) {
      formFilled = editingDetails = false;
    } else if (page == PublishPage::confirmUnpublish) {
      confirmingUnpublish = false;
    } else {
      post("done");
    }
    relayout = redraw = 1;
    return true;
  }
  return View::onInput(event);
}

}  // namespace klu
