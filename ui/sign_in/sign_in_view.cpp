// The sign-in sheet's state and behaviour: its texts, the three steps as the
// account's status gives them, the actions of its elements, the address and
// the code as the native field types them, and the signals to the shell.
#include "ui/sign_in/sign_in_view.h"

#include <cmath>
#include <cstring>

#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/account/account_text.h"
#include "ui/account/age_signals.h"
#include "ui/sign_in/sign_in_texts.h"

namespace klu {

using sign_in::tr;

// Carries the sign-in sheet through its steps, from address to code to signed in, by passing the
// person's input to the account and following the state it reports. Presses arrive in onAction,
// typed text in onTextChanged and onTextInput, and both lead to submitEmail or setCode. The step
// itself is not set here: the account's revision moves, followAccount sees it and asks for a
// layout, which picks the stage. The outcome goes to the shell as one word through signal. Error
// codes become sentences here, with an empty text for those that need none.
const char* signInErrorText(const char* code, bool expired) {
  const std::string c = code ? code : "";
  if (c.empty() || c == "session_ended" || c == "terms_required") return "";
  if (c == "bad_email") return tr("That doesn't look like an email address.");
  if (c == "code_invalid") {
    if (expired) return tr("This code has expired: codes work for 10 minutes.");
    return tr("That code doesn't match. Check the newest mail from Kelto, or send a new code.");
  }
  if (c == "code_attempts") return tr("Too many wrong tries, so this code no longer works.");
  if (c == "rate_limited")
    return tr("Too many codes for this address. Try again in a few minutes, or use the newest code you have.");
  if (c == "offline")
    return tr("You're offline. Signing in needs the internet. Everything else in Kelto works, so keep making your "
              "game.");
  // Codes not listed above are all told as a server that cannot be reached.
  return tr("We can't reach Kelto's server right now. Try again in a few minutes. Everything else in Kelto works.");
}

// A rough check before the account is asked: no white space, one @ that is not first, and a domain
// whose first dot is neither its first nor its last character. The domain "b.c" passes; "b", ".c"
// and "b." do not.
bool isPlausibleEmail(const std::string& a) {
  if (a.empty() || a.find_first_of(" \t\r\n") != std::string::npos) return false;
  const size_t at = a.find('@');
  if (at == std::string::npos || at == 0 || a.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = a.substr(at + 1);
  const size_t dot = domain.find('.');
  return dot != std::string::npos && dot != 0 && dot + 1 != domain.size();
}

const char* SignInView::title() { return stage == kCodeStep ? tr("Check your email") : tr("Sign in to Kelto"); }

std::string SignInView::heading() const {
  if (stage == kTermsStep) return tr("The Terms have changed");
  if (stage == kCodeStep) return tr("Check your email");
  // The game's name appears only in the email step, as the two other steps have returned by now.
  if (gameName.empty()) return tr("Sign in to Kelto");
  char buffer[1024];
  const L10nArg arg{"game", false, gameName.c_str(), 0};
  l10n_format(buffer, sizeof buffer, tr("Sign in to publish {game}"), &arg, 1);
  return buffer;
}

void SignInView::setGame(const char* name) {
  gameName = name ? name : "";
  relayout = redraw = 1;
}

void SignInView::setEmail(const char* address) {
  email = address ? address : "";
  relayout = redraw = 1;
}

// Posts one word and drops later ones while signalPosted is set, so the first outcome counts even
// if another follows.
void SignInView::signal(const char* word) {
  if (signalPosted) return;
  signalPosted = 1;
  postRequest(kSignalRequest, word, "");
}

bool SignInView::mayResend() const {
  const AccountState* a = account_state_block();
  return account_code_expired(a->surface.now) || account_text_equal(account_error_text(), "code_attempts");
}

// Rounds up, so 0.2 seconds left still reads 1, and 0 means the wait is really over.
int SignInView::resendSeconds() const {
  const double wait = account_resend_wait(account_state_block()->surface.now);
  return wait > 0 ? int(std::ceil(wait)) : 0;
}

// A press while a code is being sent does nothing, so one request is not followed by a second.
void SignInView::submitEmail() {
  if (account_status() == kShownSendingCode) return;
  if (ageTicked) {
    badAddress = !isPlausibleEmail(email);
    if (!badAddress) {
      // The age is declared only for a plausible address, and the code is asked for only if the
      // declaration is accepted.
      if (age_declare(true))
        account_request_code(email.c_str(), newsTicked != 0);
      else
        signal("younger");
    }
  } else if (!tickWarning) {
    tickWarning = 1;
  } else {
    age_declare(false);
    signal("younger");
  }
  relayout = redraw = 1;
}

// Keeps the first six digits and drops the rest, so "12 34-567" becomes "123456". A full code is
// sent by itself when it has changed; force sends the same one again. Expired or used-up codes are
// stored but not sent.
void SignInView::setCode(const char* text, unsigned length, bool force) {
  std::string digits;
  for (unsigned i = 0; text && i < length && digits.size() < 6; ++i)
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  const bool changed = digits != code;
  code = digits;
  if ((force || changed) && code.size() == 6 && !account_code_expired(account_state_block()->surface.now) &&
      !account_text_equal(account_error_text(), "code_attempts"))
    account_verify_code(code.c_str());
  relayout = redraw = 1;
}

// Called while the person types; editing the address takes its error away until the next submit.
void SignInView::onTextChanged(const char* text, unsigned length) {
  if (stage == kEmailStep) {
    email.assign(text ? text : "", text ? length : 0);
    badAddress = 0;
  } else if (stage == kCodeStep) {
    setCode(text, length, false);
  }
  relayout = redraw = 1;
}

void SignInView::onTextInput(const char* text, int how) {
  inputOpen = false;
  // The field closed without a commit: the text taken in so far stays, and nothing is sent.
  if (how == 2 || !text) {
    redraw = 1;
    return;
  }
  if (stage == kCodeStep) {
    setCode(text, unsigned(std::strlen(text)), how == 0);
  } else if (stage == kEmailStep) {
    // Compared before email is overwritten, so that an unchanged address keeps its error.
    if (email != text) badAddress = 0;
    email = text;
    if (how == 0) submitEmail();
  }
  relayout = redraw = 1;
}

bool SignInView::onInput(const KLUEvent* event) {
  if (event && event->type == kEventKeyDown && event->keyCode == kKeyEscape) {
    account_back_to_email();
    signal("done");
    return true;
  }
  return View::onInput(event);
}

// Acts on the command that the layout gave the element. Cases that break ask for a new layout; the
// others return early because they need none or have already arranged it.
bool SignInView::onAction(const Element& e, int) {
  auto startInput = [&](int field) {
    const Rect r = e.rect;
    const std::string& text = field == 1 ? email : code;
    focusedField = field;
    inputOpen = true;
    beginTextInput(&r, text.c_str(), elements.text(e.label), field, false);
  };
  switch (e.command) {
    case 1:
      startInput(1);
      redraw = 1;
      return true;
    case 2: ageTicked = !ageTicked; break;
    case 3: newsTicked = !newsTicked; break;
    case 4: submitEmail(); return true;
    case 5:
      account_back_to_email();
      signal("done");
      return true;
    case 6:
      startInput(2);
      redraw = 1;
      return true;
    case 7:
      // With fewer than six digits the button opens the code field instead of sending.
      if (code.size() == 6)
        account_verify_code(code.c_str());
      else
        startInput(2);
      break;
    case 8:
    case 9:
      // The old digits go only if the account takes the request, so a refused one leaves the code
      // in place.
      if (account_resend_code(account_state_block()->surface.now)) code.clear();
      break;
    case 10:
      account_cancel_sign_in();
      code.clear();
      // Forgetting the field lets the next draw see a change of focus and open the email field.
      focusedField = 0;
      break;
    case 11: account_accept_terms(newsTicked != 0); break;
    case 12:
    case 13: postRequest(5, kTermsAddress, ""); return true;
    default: return false;
  }
  relayout = redraw = 1;
  return true;
}

void SignInView::followAccount() {
  const int accountRevision = account_revision(), ageRevision = age_revision();
  if (accountRevision != seenAccountRevision || ageRevision != seenAgeRevision) {
    // Stored before the signals, so one change is handled once.
    seenAccountRevision = accountRevision;
    seenAgeRevision = ageRevision;
    const int status = account_status();
    // stage still holds the step last laid out, so this clears old digits on entering the code
    // step and leaves them alone within it.
    if ((status == kShownCodeSent || status == kShownSigningIn) && stage != kCodeStep) code.clear();
    relayout = 1;
    if (status == kShownSignedIn || status == kShownDeletionPending)
      signal("signed-in");
    else if (age_blocked())
      signal("younger");
  }
  // The countdown passes without a revision, so a new second or an expired code has to ask for the
  // layout itself.
  if (stage == kCodeStep && (resendSeconds() != shownResendSeconds || uint8_t(mayResend()) != shownMayResend))
    relayout = 1;
}

// Tests the same conditions as followAccount without acting on them. Keep the two in step, or a
// change would wait for some other cause to draw.
bool SignInView::wantsFrame() {
  if (account_revision() != seenAccountRevision || age_revision() != seenAgeRevision) return true;
  return stage == kCodeStep && (resendSeconds() != shownResendSeconds || uint8_t(mayResend()) != shownMayResend);
}

}  // namespace klu
