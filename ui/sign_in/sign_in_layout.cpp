// The sign-in sheet's layout: the sheet's frame, measured in one pass and
// placed in a second, and each step's elements, text runs and pills.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/account/account_text.h"
#include "ui/account/age_signals.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sign_in/sign_in_texts.h"
#include "ui/sign_in/sign_in_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using sign_in::tr;

namespace {

// Lays out the sign-in sheet for the step that the account's status asks for. layout() clears the
// old lists, then runs pass() twice: once only to learn the height, and once to add elements,
// runs, pills and boxes at the final place. The helpers return the height they take and add things
// only when place is true, so both runs must take the same branches. x0 and x1 are set before the
// first run because wrapping depends on the width. This constant limits the lines of wrapped text
// and sizes the arrays that hold them.
constexpr unsigned kMaxLines = 12;

}  // namespace

// Index 3, for the age in its pill, joins the upper 32 bits of the body font's spec with the style
// of the strong font. Unlisted numbers, 1 among them, give the body font.
FontSpec signInFont(int index, bool touch) {
  switch (index) {
    case 0: return uiFont(1, touch);
    case 2: return uiFont(5, touch);
    case 3: return (uiFont(3, touch) & 0xFFFFFFFF00000000ull) | fontStyle(uiStrongFont(touch));
    default: return uiFont(3, touch);
  }
}

// The tag becomes the element's command, which onAction and the drawing switch on. Tag 0 makes an
// element without actions, used for plain text; a field, kind 10, can take the focus as well as a
// press.
int SignInView::addElement(int kind, const char* id, const std::string& label, Rect r, int tag, uint32_t flags) {
  const int actions = tag == 0 ? 0 : (kind == 10 ? kActionPress | kActionFocus : kActionPress);
  const int e = elements.add(root_, kind, id, label.c_str(), r.left, r.top, r.right, r.bottom, actions);
  elements[e].group = 1;
  elements[e].command = tag;
  elements[e].flags = flags;
  return e;
}

// Wraps a text and returns its height, whether or not it is placed. With an ascent of 12 and a
// descent of 4 a line is 20 high, so two lines return 40 and the second baseline lies at top + 32.
float SignInView::textBlock(int font, int colour, const std::string& text, float left, float right, float top,
                            const char* id, bool place) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec f = signInFont(font, touch);
  uint32_t starts[kMaxLines], lengths[kMaxLines];
  unsigned n = wrapLines(p, f, text.c_str(), right - left, starts, lengths, kMaxLines);
  // No lines from the wrapping still counts as one, so the block keeps a line's height and the run
  // takes the whole text.
  if (n == 0) {
    n = 1;
    starts[0] = 0;
    lengths[0] = uint32_t(text.size());
  }
  const TextMetrics ag = p.measureString(f, "Ag");
  const float line = ag.ascent + ag.descent + 4;
  if (place) {
    for (unsigned i = 0; i < n; ++i)
      runs.push_back({left, top + float(i) * line + ag.ascent, right, uint8_t(font), uint8_t(colour),
                      text.substr(starts[i], lengths[i])});
    // A null id places the runs without an element, as for the Email caption, whose words the
    // field's own element already carries as its label.
    if (id) addElement(font == 0 ? 17 : 16, id, text, {left, top, right, top + float(n) * line}, 0);
  }
  return float(n) * line;
}

// Lays out a check box with its label and returns the row's height. With marks the template may
// hold the age as {n} and a link in square brackets, each found by position because a translation
// can move them.
float SignInView::checkRow(int tag, const char* id, const std::string& templ, float top, bool checked, bool marks,
                           bool place) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24;
  const float pad = touch ? 12 : 10, box = checkboxSize(touch);
  const FontSpec body = signInFont(1, touch), number = signInFont(3, touch);
  // The label with the number put in and the link's brackets dropped.
  std::string label = templ, numberText;
  size_t numberAt = std::string::npos, linkAt = std::string::npos, linkEnd = std::string::npos;
  if (marks) {
    numberText = std::to_string(age_consent_age());
    if (const size_t n = label.find("{n}"); n != std::string::npos) {
      // The age goes in before the brackets are searched, so their positions already count its
      // digits.
      label.replace(n, 3, numberText);
      numberAt = n;
    }
    const size_t open = label.find('['), close = open == std::string::npos ? open : label.find(']', open);
    if (close != std::string::npos) {
      // The closing bracket goes first, so the opening one's position still holds. With an age of
      // 16 the English label has its brackets at 33 and 39; after both are gone the link runs from
      // 33 up to, but not including, 38.
      label.erase(close, 1);
      label.erase(open, 1);
      linkAt = open;
      linkEnd = close - 1;
      // An age after the link loses two places to the brackets, and one inside the link loses only
      // the opening one.
      if (numberAt != std::string::npos && numberAt > open) numberAt -= numberAt > close ? 2 : 1;
    }
  }
  const float labelLeft = left + pad + box + 9;
  // The pill adds 4 on each side of the age, which the wrapping does not know of, so 8 units are
  // held back from every line.
  const float wrapRight = right - pad - (numberAt != std::string::npos ? 8 : 0);
  uint32_t starts[kMaxLines], lengths[kMaxLines];
  unsigned n = wrapLines(p, body, label.c_str(), wrapRight - labelLeft, starts, lengths, kMaxLines);
  if (n == 0) {
    n = 1;
    starts[0] = 0;
    lengths[0] = uint32_t(label.size());
  }
  const TextMetrics ag = p.measureString(body, "Ag");
  const float line = ag.ascent + ag.descent + 4;
  const float labelHeight = float(n) * line;
  // The taller of box and label decides, plus padding; on touch the row also gets at least the
  // standard row height.
  float row = std::max(box, labelHeight) + (touch ? 24 : 18);
  if (touch) row = std::max(row, uiMetrics(touch)[0]);
  // The measuring run must leave here, before anything is added to the lists.
  if (!place) return row;
  const float labelTop = top + std::floor((row - labelHeight) / 2);
  // The box is centred on the first line of the label, not on the whole row, so it stays beside
  // the first words when the label wraps.
  boxes.push_back({tag, left + pad, labelTop + std::floor((line - box) / 2)});
  uint32_t flags = kElementToggle | (checked ? uint32_t(kElementChecked) : 0u);
  addElement(8, id, label, {left, top, right, top + row}, tag, flags);
  bool linkPlaced = false;
  for (unsigned i = 0; i < n; ++i) {
    const float lineTop = labelTop + float(i) * line, baseline = lineTop + ag.ascent;
    float x = labelLeft;
    size_t at = starts[i];
    const size_t end = size_t(starts[i]) + lengths[i];
    // Cuts each line into plain, age and link pieces. With the age at 4 to 6 and the link at 33 to
    // 38, a label on one line gives pieces starting at 0, 4, 6 and 33.
    while (at < end) {
      // The next piece ends where the number or the link begins or ends.
      size_t stop = end;
      // Only marks strictly after the current place count, so each round moves on by at least one
      // character.
      for (size_t mark : {numberAt, numberAt == std::string::npos ? numberAt : numberAt + numberText.size(), linkAt,
                          linkEnd})
        if (mark != std::string::npos && mark > at && mark < stop) stop = mark;
      const std::string piece = label.substr(at, stop - at);
      const bool isNumber = numberAt != std::string::npos && at >= numberAt && at < numberAt + numberText.size();
      const bool isLink = linkAt != std::string::npos && at >= linkAt && at < linkEnd;
      if (isNumber) {
        // The text starts 4 in from the pill's edge, and the same 4 is added after it, so the next
        // piece starts where the pill ends.
        x += 4;
        const float w = p.measureString(number, piece.c_str()).width;
        pills.push_back({x - 4, lineTop + 1, x + w + 4, lineTop + line - 1});
        runs.push_back({x, baseline, x + w, 3, 4, piece});
        x += w + 4;
      } else {
        const float w = p.measureString(body, piece.c_str()).width;
        runs.push_back({x, baseline, x + w, 1, uint8_t(isLink ? 4 : 0), piece});
        // A link broken over two lines gets one element, on its first piece. On touch that element
        // takes the full height of the row to be easier to hit.
        if (isLink && !linkPlaced) {
          linkPlaced = true;
          const Rect r = touch ? Rect{x, top, x + w, top + row} : Rect{x, lineTop, x + w, lineTop + line};
          addElement(18, "signIn.terms", tr("Terms"), r, 12);
        }
        x += w;
      }
      at = stop;
    }
  }
  return row;
}

std::string SignInView::errorSentence() const {
  const char* code = account_error_text();
  const bool expired = account_code_expired(account_state_block()->surface.now);
  // A code can run out while the person waits, with no error from the account; the code step then
  // says so by itself.
  if (stage == kCodeStep && !code[0] && expired) return tr("This code has expired: codes work for 10 minutes.");
  return signInErrorText(code, expired);
}

// Returns y unchanged when there is nothing to say, so the line takes no room. Being offline or
// asking too often gets the warning colour, other errors the danger colour.
float SignInView::errorLine(float y, bool place) {
  const std::string sentence = errorSentence();
  if (sentence.empty()) return y;
  const char* code = account_error_text();
  const int colour = account_text_equal(code, "rate_limited") || account_text_equal(code, "offline") ? 3 : 2;
  return y + 4 + textBlock(2, colour, sentence, x0 + 24, x1 - 24, y + 4, "signIn.error", place);
}

// Walks down the current step from top and returns the y where the bottom button begins, leaving
// that button's height out.
float SignInView::pass(float top, bool place) {
  Painter p(nullptr, theme, measure, touch);
  const float left = x0 + 24, right = x1 - 24;
  const float rowH = uiMetrics(touch)[0], fieldH = uiMetrics(touch)[11];
  root_ = -1;
  if (place) {
    // The modal root comes first because addElement hangs each later element under root_. Its
    // rectangle needs y0 and y1, which are final only in the placing run.
    root_ = elements.add(-1, 15, "signIn.sheet", heading().c_str(), x0, y0, x1, y1, 0);
    elements[root_].flags = kElementModal;
    elements[root_].group = 1;
  }
  float y = top + 24;
  y += textBlock(0, 0, heading(), left, right, y, "signIn.title", place) + 8;
  const char* code = account_error_text();
  if (stage == kEmailStep) {
    y += textBlock(1, 1, tr("Sign in, or make a free Kelto Account. There is no password: we email you a code."), left,
                   right, y, "signIn.lead", place) +
         20;
    y += textBlock(2, 1, tr("Email"), left, right, y, nullptr, place) + 4;
    if (place) addElement(10, "signIn.email", tr("Email"), {left, y, right, y + fieldH}, 1);
    y += fieldH;
    // The sheet's own check comes before the account's answer, so one address error at most stands
    // under the field.
    if (badAddress) {
      y += 4 + textBlock(2, 2, signInErrorText("bad_email", false), left, right, y + 4, "signIn.error", place);
    } else if (account_text_equal(code, "bad_email")) {
      y = errorLine(y, place);
    }
    y += 12;
    y += checkRow(2, "signIn.age", tr("I'm {n} or older and I accept the [Terms]"), y, ageTicked, true, place);
    // The line makes the sheet taller, so ticking the box needs a new layout and not just a
    // redraw.
    if (tickWarning && !ageTicked) {
      char warning[1024];
      const L10nArg arg{"n", true, "", age_consent_age()};
      l10n_format(warning, sizeof warning, tr("Tick the box to go on. A Kelto Account is for people {n} and over."),
                  &arg, 1);
      y += 4 + textBlock(2, 3, warning, left + 1, right, y + 4, "signIn.ageLine", place);
    }
    y += 8;
    y += checkRow(3, "signIn.news", tr("Send me news about Kelto now and then"), y, newsTicked, false, place) + 20;
    const char* go = tr("Continue");
    const float h = p.wrappedButtonHeight(0, go, right - left, kMaxLines, false);
    if (place) addElement(4, "signIn.continue", go, {left, y, right, y + h}, 4);
    y += h;
    // A bad address is already named under the field, and the two code errors belong to the code
    // step, so none of them is shown here.
    if (!badAddress && !account_text_equal(code, "bad_email") && !account_text_equal(code, "code_invalid") &&
        !account_text_equal(code, "code_attempts"))
      y = errorLine(y, place);
  } else if (stage == kCodeStep) {
    const AccountClient& c = account_state_block()->client;
    char lead[1024];
    // The address held by the account client is preferred; the typed one fills in when that is
    // empty.
    const L10nArg arg{"email", false, c.email[0] ? c.email : email.c_str(), 0};
    l10n_format(lead, sizeof lead, tr("It works for 10 minutes. We sent it to {email}."), &arg, 1);
    y += textBlock(1, 1, lead, left, right, y, "signIn.lead", place) + 20;
    const float codeH = touch ? 56 : 48;
    if (place) addElement(10, "signIn.code", tr("Code"), {left, y, right, y + codeH}, 6);
    y += codeH;
    y = errorLine(y, place) + 20;
    // Once the code has expired or its tries are used up, the main button sends a new code,
    // command 8, instead of signing in with command 7.
    const bool resend = mayResend();
    const char* main = resend ? tr("Send a New Code") : tr("Sign In");
    const float h = p.wrappedButtonHeight(0, main, right - left, kMaxLines, false);
    if (place) addElement(4, "signIn.signIn", main, {left, y, right, y + h}, resend ? 8 : 7);
    y += h + 8;
    const float padding = buttonPadding(2, touch, false);
    const char* another = tr("Use Another Email");
    const float anotherW = std::ceil(p.buttonWidth(2, another, false, false));
    float leftEnd = left;
    float rightEnd = right;
    const int seconds = resendSeconds();
    if (place) {
      // followAccount and wantsFrame compare against these two, so they must hold what was really
      // placed and not what was only measured.
      shownResendSeconds = seconds;
      shownMayResend = resend;
    }
    // With the main button already offering a new code, neither the countdown nor the link is
    // needed here.
    if (!resend) {
      if (seconds > 0) {
        char wait[128];
        const L10nArg s{"s", true, "", seconds};
        l10n_format(wait, sizeof wait, tr("Send a new code in {s} s"), &s, 1);
        const FontSpec f = signInFont(2, touch);
        const float w = p.measureString(f, wait).width;
        if (place) {
          runs.push_back({left, p.centredBaseline(f, y, y + rowH), left + w, 2, 1, wait});
          addElement(16, "signIn.resendIn", wait, {left, y, left + w, y + rowH}, 0);
        }
        leftEnd = left + w;
      } else {
        const char* link = tr("Send a New Code");
        const float w = std::ceil(p.buttonWidth(2, link, false, false));
        // The button starts its own padding to the left, so that its words, not its edge, line up
        // with the text above.
        if (place) addElement(18, "signIn.resend", link, {left - padding, y, left - padding + w, y + rowH}, 9);
        leftEnd = left - padding + w;
        rightEnd = right + padding;
      }
    }
    float anotherTop = y;
    // With the countdown ending at 224 and a right edge of 416, a button 180 wide just fits after
    // the gap of 12, while one of 190 reaches 426 and moves to a row of its own. y grows too, so
    // what follows moves down.
    if (leftEnd + 12 + anotherW > rightEnd && leftEnd > left) {
      anotherTop = y + rowH;
      y += rowH;
    }
    if (place)
      addElement(18, "signIn.another", another,
                 {right + padding - anotherW, anotherTop, right + padding, anotherTop + rowH}, 10);
    y += rowH + 8;
    y += textBlock(2, 1, tr("Type the code or paste it. The sixth digit signs you in."), left, right, y, "signIn.hint",
                   place) +
         20;
  } else {
    y += textBlock(1, 1, tr("Kelto's Terms changed since this account last accepted them. Accept them to sign in."),
                   left, right, y, "signIn.lead", place) +
         4;
    const float padding = buttonPadding(2, touch, false);
    const char* read = tr("Read the Terms");
    const float w = std::ceil(p.buttonWidth(2, read, false, false));
    if (place) addElement(18, "signIn.termsLink", read, {left - padding, y, left - padding + w, y + rowH}, 13);
    y += rowH + 12;
    const char* accept = tr("Accept and Sign In");
    const float h = p.wrappedButtonHeight(0, accept, right - left, kMaxLines, false);
    if (place) addElement(4, "signIn.accept", accept, {left, y, right, y + h}, 11);
    y += h;
    y = errorLine(y, place) + 20;
  }
  // The other two steps have already added this gap after their error line.
  if (stage == kEmailStep) y += 20;
  const char* notNow = tr("Not Now");
  const float w = std::ceil(p.buttonWidth(2, notNow, false, false));
  if (place) addElement(4, "signIn.cancel", notNow, {right - w, y, right, y + rowH}, 5);
  return y;
}

void SignInView::layout() {
  const int status = account_status();
  // Any status besides the code and terms ones shows the email step.
  stage = status == kShownCodeSent || status == kShownSigningIn ? kCodeStep
          : status == kShownTerms                               ? kTermsStep
                                                                : kEmailStep;
  // resendSeconds() does not go below 0, so -1 cannot match a real countdown when the code step
  // comes next.
  if (stage != kCodeStep) shownResendSeconds = -1;
  elements.clear();
  runs.clear();
  pills.clear();
  boxes.clear();
  // A sheet takes the full width; a card keeps 16 free on each side and stops at 440. A width of
  // 400 gives a card of 368, from 16 to 384.
  const float w = sheet ? width : std::min(width - 32, 440.0f);
  x0 = std::floor((width - w) / 2);
  x1 = x0 + w;
  y0 = 0;
  y1 = 0;
  const float measured = pass(0, false);
  // Adds what pass() left out: the height of the Not Now button and the margin below it.
  const float h = measured + uiMetrics(touch)[0] + 24;
  // Centred, but no higher than 16 from the top: a card of 500 starts at 150 in a height of 800,
  // and at 16 in a height of 500.
  y0 = sheet ? 0 : std::max(16.0f, std::floor((height - h) / 2));
  y1 = y0 + h;
  pass(y0, true);
  contentHeight = 0;
  forgetGoneElements();
}

}  // namespace klu
