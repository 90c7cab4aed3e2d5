// The card above the caret's line while the caret stands inside a call
// whose signature is known: the signature wrapped to at most three lines
// with the current parameter marked, the parameter's name, default or note
// and summary, and the function's summary with a link to where it is
// described. Built afresh from the view's state whenever it is needed.
#pragma once

#include <string>
#include <vector>

namespace klu::code {

struct SignaturePiece {
  std::string text;
  int parameter = -1;  // -1 for the name and the ellipses
};

struct ParameterCard {
  std::vector<std::vector<SignaturePiece>> lines;
  std::string name;
  std::string note;
  std::string summary;
  std::string functionSummary;
  std::string link;
  float width = 0, height = 0;
};

}  // namespace klu::code
