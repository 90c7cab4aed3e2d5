/*
 * Builds zenity's argument lists apart from running them, then shows the boxes through runZenity.
 * Both runners ask zenityAvailable first and pass the caller's `stop` flag on.
 */
#include "shells/platform/message_box_zenity.h"

#include "shells/platform/zenity_run.h"

namespace klshell {

std::vector<std::string> zenityMessageArguments(const std::string& caption, const std::string& text, bool warning) {
  // The text is shown as written: zenity reads markup unless told not to.
  return {"zenity", warning ? "--warning" : "--info", "--no-markup", "--title=" + caption, "--text=" + text};
}

// Each value is joined to its option with "=", so a text that begins with dashes is not taken for
// an option.
std::vector<std::string> zenityQuestionArguments(const std::string& caption, const std::string& text,
                                                 const std::string& cancel, const std::string& accept) {
  return {"zenity",           "--question",          "--no-markup",     "--default-cancel", "--title=" + caption,
          "--text=" + text,   "--ok-label=" + accept, "--cancel-label=" + cancel};
}

bool showZenityMessage(const std::string& caption, const std::string& text, bool warning,
                       const std::atomic<bool>* stop) {
  if (!zenityAvailable()) return false;
  // Only the start counts here; how the box was closed is not looked at.
  return runZenity(zenityMessageArguments(caption, text, warning), stop).started;
}

int askZenityQuestion(const std::string& caption, const std::string& text, const std::string& cancel,
                      const std::string& accept, const std::atomic<bool>* stop) {
  if (!zenityAvailable()) return -1;
  const ProgramRun run = runZenity(zenityQuestionArguments(caption, text, cancel, accept), stop);
  if (!run.started) return -1;
  // Accepting needs exit code 0 and a run that was not stopped; exit code 1, for example, gives 0.
  return run.exitCode == 0 && !run.stopped ? 1 : 0;
}

}  // namespace klshell
