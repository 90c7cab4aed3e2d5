// The system's message boxes (caption "Kelto") and its questions (the quit
// question, a save that failed) through zenity.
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

// zenity's arguments for a choice among `buttons`: the first is the default
// (Escape, Return, closing the box), the second the box's own answer, the
// rest extra buttons.
std::vector<std::string> zenityChoiceArguments(const std::string& caption, const std::string& text,
                                               const std::vector<std::string>& buttons);
// The index of the button chosen (0 also when the box was closed or ended),
// -1 when no box could be shown.
int askZenityChoice(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons,
                    const std::atomic<bool>* stop = nullptr);

}  // namespace klshell
