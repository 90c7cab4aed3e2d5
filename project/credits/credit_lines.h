// The credits of a game as lines, one per work someone else made (each
// linked pack, each work project files came from or hold pieces of), and the
// plain English credits text that builds carry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/credits/credits.h"

namespace klu::game {
class Session;
}

namespace klu {

struct CreditLine {
  std::string key;  // "pack:<id>", "<kind>:<id>" or "file:<name>"
  std::string title;
  std::string author;
  std::string licence;  // the id as recorded
  std::string credit;
  std::string source;
  bool linked = false;
  bool inFiles = false;
  bool changed = false;
};

// A project file as the lines see it; the bytes are borrowed.
struct CreditFile {
  std::string name;
  const std::vector<uint8_t>* bytes = nullptr;
};

std::vector<CreditLine> creditLines(const std::vector<const std::vector<uint8_t>*>& packRecords,
                                    const Credits& credits, const std::vector<CreditFile>& files);
void addCreditLine(std::vector<CreditLine>& lines, const CreditSource& source, const std::string& author,
                   const std::string& licence, const std::string& credit, const std::string& sourceText,
                   const std::string& fileKey, bool changed);
std::string creditsText(const std::vector<CreditLine>& lines, const std::string& thanks);
std::vector<CreditLine> projectCreditLines(game::Session& session);
std::string projectCreditsText(game::Session& session);

}  // namespace klu
