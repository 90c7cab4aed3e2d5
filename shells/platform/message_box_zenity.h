// The system's message boxes (caption "Kelto") and its one question (the
// quit question over work that could not be saved) through zenity.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace klshell {

// zenity's arguments for a box telling `text`, a warning or information.
std::vector<std::string> zenityMessageArguments(const std::string& caption, const std::string& text, bool warning);
// zenity's arguments for a question whose default (Escape, Return) is `cancel`.
std::vector<std::string> zenityQuestionArguments(const std::string& caption, const std::string& text,
                                                 const std::string& cancel, const std::string& accept);
// False when no box could be shown (zenity missing or failing to start).
bool showZenityMessage(const std::string& caption, const std::string& text, bool warning,
                       const std::atomic<bool>* stop = nullptr);
// 1 for `accept`, 0 for `cancel` (or the box closed), -1 when no box could be shown.
int askZenityQuestion(const std::string& caption, const std::string& text, const std::string& cancel,
                      const std::string& accept, const std::atomic<bool>* stop = nullptr);

}  // namespace klshell
