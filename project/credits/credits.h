// The project's credits, `.credits.json`: for every file someone else made,
// keyed by its asset id, where it came from and under which licence, plus
// the person's thanks text. Members the model does not know ride along.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/json_value.h"

namespace klu::game {
class Session;
}

namespace klu {

inline constexpr const char* kCreditsFileName = ".credits.json";

// One work a file came from or holds a piece of.
struct CreditSource {
  std::string kind = "pack";
  std::string id;
  std::string title;
  std::string version;
  int32_t revision = 1;
  std::string file;  // the path inside the pack
  bool hasFrame = false;
  int32_t frame[4] = {0, 0, 0, 0};  // x, y, width, height
  std::string author;
  std::string licence;
  std::string credit;
  JsonValue extra;  // members of other keys, in order
};

// The record of one project file.
struct CreditEntry {
  std::string assetId;
  std::string name;
  bool hasFrom = false;
  CreditSource from;
  std::vector<CreditSource> contains;
  std::string author;
  std::string licence;
  std::string source;
  std::string credit;
  std::string arrived;  // content digest of the bytes as they arrived
  std::string at;
  std::string duplicatedFrom;
  JsonValue extra;

  // True when the bytes' digest differs from `arrived`; false for null
  // bytes or an entry without "arrived".
  bool isEdited(const std::vector<uint8_t>* bytes) const;
};

struct Credits {
  std::vector<CreditEntry> entries;
  std::string thanks;
  JsonValue extra;  // top-level members other than "version", "files", "thanks"

  // Replaces the model by the text's; false (model empty) unless the text
  // is one JSON object.
  bool parse(const std::string& text);
  bool parseBytes(const std::vector<uint8_t>* bytes);
  // The file's text in its one layout.
  std::string write() const;
  static Credits load(const game::Session& session);
  CreditEntry* find(const std::string& assetId);
  const CreditEntry* find(const std::string& assetId) const;
};

CreditSource readCreditSource(const JsonValue& object);
std::string creditSourceJson(const CreditSource& source, bool withAttribution);
// Now in UTC as "%Y-%m-%dT%H:%M:%SZ".
std::string utcTimestamp();
std::string licenceLabel(const std::string& licence);
bool licenceRequiresCredit(const std::string& licence);

}  // namespace klu
