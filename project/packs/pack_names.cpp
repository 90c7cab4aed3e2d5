// Pack id checks.
#include "project/packs/pack_names.h"

namespace klu::packs {

// Checks an id in one pass, remembering the previous character so that adjacent dots fail: "a.b"
// passes, while "a..b" and ".a" do not.
bool isSafePackId(std::string_view id) {
  if (id.empty() || id.size() > kPackIdMaxLength || id.front() == '.' || id.back() == '.') return false;
  char previous = 0;
  for (const char c : id) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!allowed || (c == '.' && previous == '.')) return false;
    previous = c;
  }
  return true;
}

}  // namespace klu::packs
