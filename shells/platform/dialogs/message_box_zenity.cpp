/*
 * Turns messages, yes-or-no questions and choices among several buttons into zenity command lines,
 * and zenity's exit code and output back into results. The functions that show a box first look
 * for zenity, then run it with the list from the matching argument builder and block until it
 * ends. The choice builder rests on the other two, so a change to the message or question
 * arguments alters choices as well. A set stop flag ends the box, which the asking functions
 * report as the cancelling answer.
 */
#include "shells/platform/dialogs/message_box_zenity.h"

#include "shells/platform/dialogs/zenity_run.h"

namespace klshell {

std::vector<std::string> zenityMessageArguments(const std::string& caption, const std::string& text, bool warning) {
  // The text is shown as written: zenity reads markup unless told not to.
  return {"zenity", warning ? "--warning" : "--info", "--no-markup", "--title=" + caption, "--text=" + text};
}

std::vector<std::string> zenityQuestionArguments(const std::string& caption, const std::string& text,
                                                 const std::string& cancel, const std::string& accept) {
  return {"zenity",           "--question",          "--no-markup",     "--default-cancel", "--title=" + caption,
          "--text=" + text,   "--ok-label=" + accept, "--cancel-label=" + cancel};
}

bool showZenityMessage(const std::string& caption, const std::string& text, bool warning,
                       const std::atomic<bool>* stop) {
  if (!zenityAvailable()) return false;
  // Only the start counts: a box that was closed or ended by stop was still shown.
  return runZenity(zenityMessageArguments(caption, text, warning), stop).started;
}

int askZenityQuestion(const std::string& caption, const std::string& text, const std::string& cancel,
                      const std::string& accept, const std::atomic<bool>* stop) {
  if (!zenityAvailable()) return -1;
  const ProgramRun run = runZenity(zenityQuestionArguments(caption, text, cancel, accept), stop);
  if (!run.started) return -1;
  // A stopped box counts as cancel whatever its exit code, so taking the dialog down never
  // accepts.
  return run.exitCode == 0 && !run.stopped ? 1 : 0;
}

std::vector<std::string> zenityChoiceArguments(const std::string& caption, const std::string& text,
                                               const std::vector<std::string>& buttons) {
  // A question needs two labels, so with fewer a warning box is built, its one button relabelled
  // if a label was given.
  if (buttons.size() < 2) {
    std::vector<std::string> box = zenityMessageArguments(caption, text, true);
    if (!buttons.empty()) box.push_back("--ok-label=" + buttons[0]);
    return box;
  }
  std::vector<std::string> argv = zenityQuestionArguments(caption, text, buttons[0], buttons[1]);
  // {"Cancel", "Save", "Discard"} makes "Cancel" the cancel label, "Save" the OK label and
  // "Discard" an extra button.
  for (size_t i = 2; i < buttons.size(); ++i) argv.push_back("--extra-button=" + buttons[i]);
  return argv;
}

int askZenityChoice(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons,
                    const std::atomic<bool>* stop) {
  if (buttons.empty() || !zenityAvailable()) return -1;
  const ProgramRun run = runZenity(zenityChoiceArguments(caption, text, buttons), stop);
  if (!run.started) return -1;
  // With a single button the only index is 0, so the exit code does not matter.
  if (run.stopped || buttons.size() < 2) return 0;
  if (run.exitCode == 0) return 1;
  // An extra button is answered by its label on zenity's standard output.
  std::string said = run.out;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  // Output "Discard\n" is trimmed and matches buttons[2], giving 2. If two extra buttons share a
  // label, the lower index is returned.
  for (size_t i = 2; i < buttons.size(); ++i)
    if (said == buttons[i]) return int(i);
  return 0;
}

}  // namespace klshell
