#include "ui/files/find_search.h"

#include <algorithm>
#include <cstring>
#include <string.h>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/text/search_fold.h"
#include "ui/code/find_state.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

bool searchesText(const std::string& path) {
  return path.find('/') == std::string::npos && std::strcmp(assetKindOf(path.c_str()), "script") == 0;
}

std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string plural(const char* one, const char* other, uint64_t count) {
  L10nArg arg{"count", true, "", int64_t(count)};
  char buffer[256];
  l10n_format(buffer, sizeof buffer, l10n_lookup_plural(fnv1a64(one), one, other, count), &arg, 1);
  return buffer;
}

}  // namespace

uint64_t findSearchKey(const game::Session* session, const FindOptions& options) {
  uint64_t h = fnv1a64(std::string_view(options.query.c_str(), options.query.size() + 1));
  h = hashValue(h, uint8_t(options.matchCase));
  h = hashValue(h, uint8_t(options.wholeWords));
  h = hashValue(h, session ? session->revision() : 0u);
  return hashValue(h, uint64_t(reinterpret_cast<uintptr_t>(session)));
}

namespace {

// The newlines in [from, to), sixteen bytes at a time where the processor can.
size_t countNewlines(const char* from, const char* to) {
  size_t count = 0;
#if defined(__SSE2__)
  const __m128i newline = _mm_set1_epi8('\n');
  while (to - from >= 16) {
    // Up to 255 blocks add into byte lanes before they are summed.
    __m128i lanes = _mm_setzero_si128();
    const int blocks = int(std::min<ptrdiff_t>((to - from) / 16, 255));
    for (int b = 0; b < blocks; ++b, from += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, newline));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  return count + size_t(std::count(from, to, '\n'));
}

// The text copied into `out`; whether it holds a CR, seen on the way.
bool copyFindingCr(std::string_view text, std::string& out) {
  out.resize(text.size());
  const char* from = text.data();
  char* to = out.data();
  size_t i = 0;
  bool cr = false;
#if defined(__SSE2__)
  const __m128i ret = _mm_set1_epi8('\r');
  __m128i seen = _mm_setzero_si128();
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), bytes);
    seen = _mm_or_si128(seen, _mm_cmpeq_epi8(bytes, ret));
  }
  cr = _mm_movemask_epi8(seen) != 0;
#endif
  for (; i < text.size(); ++i) {
    to[i] = from[i];
    cr = cr || from[i] == '\r';
  }
  return cr;
}

// The lines the matches of a text without CR lie on: each match's offsets
// become its line and columns, and `split` holds the text of every line a
// match starts (the others stay empty). The newlines between two matches
// are counted in one pass over the bytes, not found one at a time.
void placeMatches(std::string_view text, std::vector<code::TextRange>& matches, std::vector<std::string_view>& split) {
  size_t lineStart = 0, counted = 0;
  int32_t lineIndex = 0;
  for (code::TextRange& m : matches) {
    const size_t offset = size_t(m.start.column), length = size_t(m.end.column - m.start.column);
    if (offset > counted) {
      const char* from = text.data() + counted;
      const char* to = text.data() + offset;
      const size_t lines = countNewlines(from, to);
      if (lines > 0) {
        lineIndex += int32_t(lines);
        lineStart = size_t(static_cast<const char*>(memrchr(from, '\n', size_t(to - from))) - text.data()) + 1;
      }
      counted = offset;
    }
    if (split.size() <= size_t(lineIndex)) {
      split.resize(size_t(lineIndex) + 1);
      const size_t end = text.find('\n', lineStart);
      split[size_t(lineIndex)] = text.substr(lineStart, end == std::string_view::npos ? end : end - lineStart);
    }
    m = {{lineIndex, int32_t(offset - lineStart)}, {lineIndex, int32_t(offset - lineStart + length)}};
  }
}

}  // namespace

void runProjectSearch(const game::Session* session, const FindOptions& options, FindResults& out) {
  // The last results' copies of the files' bytes keep their room for this search's.
  std::vector<std::string> room;
  room.reserve(out.files.size());
  for (FindFileResult& f : out.files) room.push_back(std::move(f.searched));
  out = FindResults{};
  if (!session || options.query.empty()) return;
  const std::string foldedQuery = options.matchCase ? options.query : foldCaseForSearch(options.query);
  size_t lineCount = 0;
  code::TextLines lines;
  for (const auto& [path, bytes] : session->files()) {
    if (isSupportFile(path)) continue;
    if (out.names.size() < kFindNameLimit) {
      bool named = options.matchCase ? path.find(options.query) != std::string::npos
                                     : foldCaseForSearch(path).find(foldedQuery) != std::string::npos;
      if (named) out.names.push_back(path);
    }
    if (!searchesText(path)) continue;
    // Lines split at LF as the editor splits them; text with CR goes through its normalising.
    std::string_view text = textOf(bytes);
    std::vector<std::string_view> split;
    std::vector<code::TextRange> matches;
    // The query holds no LF, so a match never spans lines: the whole text is
    // scanned once, then offsets become lines. Normalising only takes line
    // ends away, so a text with no match in its bytes has none in its lines.
    code::findMatchesInLine(text, 0, options.query, options.matchCase, options.wholeWords, matches);
    if (matches.empty()) continue;
    FindFileResult file;
    if (!room.empty()) {
      file.searched = std::move(room.back());
      room.pop_back();
    }
    if (copyFindingCr(text, file.searched)) {
      lines.setText(text);
      matches = code::findMatches(lines, options.query, options.matchCase, options.wholeWords);
      split.assign(lines.lines().begin(), lines.lines().end());
      if (matches.empty()) continue;
    } else {
      placeMatches(text, matches, split);
    }
    file.path = path;
    file.matchCount = int32_t(matches.size());
    for (const code::TextRange& m : matches) {
      if (!file.lines.empty() && file.lines.back().line == m.start.line) {
        file.lines.back().matches.push_back(m);
        continue;
      }
      if (out.cut) continue;
      if (lineCount >= kFindLineLimit) {
        out.cut = true;
        continue;
      }
      std::string_view line = split[size_t(m.start.line)];
      size_t lead = line.find_first_not_of(" \t");
      if (lead == std::string_view::npos) lead = line.size();
      file.lines.push_back({m.start.line, std::string(line.substr(lead)), int32_t(lead), {m}});
      ++lineCount;
    }
    out.total += uint32_t(file.matchCount);
    out.files.push_back(std::move(file));
  }
}

std::string findSummary(const FindResults& r) {
  if (r.total == 0 && r.names.empty()) return l10n_text("No results");
  std::string results = plural("{count} result", "{count} results", r.total);
  std::string files = plural("{count} file", "{count} files", r.total ? r.files.size() : 0);
  const char* names = r.names.empty() ? "" : l10n_text(", and file names");
  L10nArg args[] = {{"results", false, results.c_str(), 0}, {"files", false, files.c_str(), 0},
                    {"names", false, names, 0}};
  const char* form = "{results} in {files}{names}";
  char buffer[256];
  l10n_format(buffer, sizeof buffer, l10n_text(form), args, 3);
  return buffer;
}

int replaceInProject(game::Session* session, const FindOptions& options, const FindResults& seen,
                     const std::string& replacement) {
  game::AssetRegistry* assets = session ? session->assets() : nullptr;
  if (!assets || options.query.empty()) return 0;
  assets->refresh();
  game::AssetChangeList changes;
  code::TextLines lines;
  for (const FindFileResult& file : seen.files) {
    const std::vector<uint8_t>* bytes = session->fileBytes(file.path);
    const game::AssetEntry* entry = assets->findByName(file.path);
    if (!bytes || !entry) continue;
    lines.setText(textOf(*bytes));
    // The spans the person saw, or, for a file changed since, a new search of it.
    std::vector<code::TextRange> matches;
    if (textOf(*bytes) == file.searched) {
      for (const FindLineResult& line : file.lines)
        matches.insert(matches.end(), line.matches.begin(), line.matches.end());
    } else {
      matches = code::findMatches(lines, options.query, options.matchCase, options.wholeWords);
    }
    if (matches.empty()) continue;
    bool crlf = textOf(*bytes).find("\r\n") != std::string_view::npos;
    std::string text;
    size_t next = 0;
    const std::vector<std::string>& all = lines.lines();
    for (size_t i = 0; i < all.size(); ++i) {
      if (i) text += crlf ? "\r\n" : "\n";
      size_t from = 0;
      while (next < matches.size() && size_t(matches[next].start.line) == i) {
        text.append(all[i], from, size_t(matches[next].start.column) - from);
        text += replacement;
        from = size_t(matches[next].end.column);
        ++next;
      }
      text.append(all[i], from, std::string::npos);
    }
    game::AssetChange c;
    c.kind = game::kReplaceFile;
    c.id = entry->id;
    c.name = file.path;
    c.oldBytes = *bytes;
    c.bytes.assign(text.begin(), text.end());
    changes.push_back(std::move(c));
  }
  int count = int(changes.size());
  if (!count) return 0;
  return assets->commit(std::move(changes), "Replace All") ? count : 0;
}

}  // namespace klu
