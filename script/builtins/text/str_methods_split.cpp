// The str methods that cut text into pieces or put pieces together: split,
// rsplit, splitlines and join.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/builtins/text/text_search.h"
#include "script/syntax/char_classes.h"
#include "script/syntax/char_classes_table.h"
#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"
#include "script/builtins/text/str_methods.h"
#include "script/builtins/text/str_objects.h"
#include "script/syntax/utf8_chars.h"

namespace kelto_script {

namespace {

// A frame list with room for `count` strs (at least 4), its items filled
// by the caller; null when it or its items cannot be had.
ListObject* new_piece_list(VM& vm, std::uint64_t count) {
  const std::uint64_t capacity = std::max<std::uint64_t>(count, 4);
  ListObject* list =
      capacity <= UINT32_MAX ? vm.new_list_object(static_cast<std::uint32_t>(capacity), false)
                             : nullptr;
  return list && list->capacity == capacity ? list : nullptr;
}

}  // namespace

bool VM::make_str_list(const std::vector<std::string_view>& pieces, Value* out, Failure* failure) {
  ListObject* list = new_piece_list(*this, pieces.size());
  if (!list) {
    fail(failure, kFailMemory, kFrameBudgetExhausted);
    return false;
  }
  for (const std::string_view piece : pieces)
    if (!make_str(piece.data(), piece.size(), &list->items[list->count++], failure)) return false;
  *out = Value::from_object(list);
  return true;
}

namespace {

struct Word {
  std::size_t start;
  std::size_t end;
};

// The maximal runs of characters outside the whitespace class.
std::vector<Word> words_of(std::string_view text) {
  std::vector<Word> words;
  bool inside = false;
  for (std::size_t pos = 0; pos < text.size();) {
    // An ASCII byte is a character of its own, classed by the table.
    const auto byte = static_cast<unsigned char>(text[pos]);
    const bool ascii = byte < 0x80u;
    const std::size_t length = ascii ? 1 : utf8_char_length(text, pos);
    const bool space = ascii ? (kAsciiClasses[byte] & kSpaceClass) != 0
                             : is_space_char(utf8_decode(text, pos));
    if (!space && !inside) words.push_back({pos, pos});
    inside = !space;
    pos += length;
    if (inside) words.back().end = pos;
  }
  return words;
}

std::vector<std::string_view> split_words(std::string_view text, std::int64_t maxsplit,
                                          bool from_right) {
  const std::vector<Word> words = words_of(text);
  const auto n = static_cast<std::int64_t>(words.size());
  std::vector<std::string_view> pieces;
  const auto piece = [&](std::size_t start, std::size_t end) {
    pieces.push_back(text.substr(start, end - start));
  };
  if (maxsplit < 0 || maxsplit >= n) {
    for (const Word& w : words) piece(w.start, w.end);
  } else if (!from_right) {
    for (std::int64_t i = 0; i < maxsplit; ++i) piece(words[i].start, words[i].end);
    piece(words[maxsplit].start, words.back().end);
  } else {
    piece(words.front().start, words[n - maxsplit - 1].end);
    for (std::int64_t i = n - maxsplit; i < n; ++i) piece(words[i].start, words[i].end);
  }
  return pieces;
}

std::vector<std::string_view> rsplit_at(std::string_view text, std::string_view sep,
                                        std::int64_t maxsplit) {
  if (maxsplit == 0 || text.size() < sep.size()) return {text};
  std::vector<std::string_view> pieces;
  std::string_view left = text;
  for (;;) {
    if (maxsplit > 0 && static_cast<std::int64_t>(pieces.size()) == maxsplit) break;
    const std::size_t at = rfind_bytes(left, sep);
    if (at == std::string_view::npos) break;
    pieces.push_back(left.substr(at + sep.size()));
    left = left.substr(0, at);
  }
  pieces.push_back(left);
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

// A frame list of `count` pieces of the receiver's text, piece(i) giving
// each: the list, its items and the strs are made in one run of the frame
// arena, laid out and paid as each would be on its own, and failing as they
// would, the list first, then its items.
template <typename Piece>
bool make_piece_list(MethodCall& call, std::size_t count, Piece piece) {
  Heap& heap = call.vm.heap();
  const std::uint64_t capacity = std::max<std::uint64_t>(count, 4);
  const std::uint64_t items_bytes = capacity * sizeof(Value);
  constexpr std::uint64_t kListBytes = sizeof(ListObject);
  static_assert(kListBytes % 8 == 0);
  const PieceRun strs = measure_piece_run(count, piece);
  char* run = static_cast<char*>(heap.allocate_frame_run(kListBytes + items_bytes + strs.bytes,
                                                         kListBytes + items_bytes + strs.padded));
  if (!run) {
    if (kListBytes + items_bytes > heap.room()) return call.fail_memory();
    return call.fail(kFailMemory, kFrameBudgetExhausted);
  }
  auto* list = ::new (run) ListObject();
  list->kind = ObjectKind::list;
  list->items = reinterpret_cast<Value*>(run + kListBytes);
  list->capacity = static_cast<std::uint32_t>(capacity);
  list->count = static_cast<std::uint32_t>(count);
  for (std::uint64_t i = count; i < capacity; ++i) list->items[i] = Value{};
  fill_piece_run(run + kListBytes + items_bytes, receiver_str(call), count, piece, list->items);
  *call.out = Value::from_object(list);
  return true;
}

// The places of `byte` in a short text, found a word at a time, the first
// `most` of them at the most; answers how many.
std::size_t byte_places(std::string_view text, char byte, std::uint64_t most,
                        std::uint16_t* places) {
  using namespace str_words;
  const auto b = static_cast<unsigned char>(byte);
  std::size_t n = 0;
  const auto visit = [&](std::uint64_t w, std::size_t at, unsigned, std::uint64_t valid) {
    for (std::uint64_t marks = byte_marks(w, b) & valid; marks != 0 && n < most; marks &= marks - 1)
      places[n++] = static_cast<std::uint16_t>(at + first_marked(marks));
  };
  visit_words(text.data(), text.size(), visit);
  return n;
}

// split with a separator from the left, made straight into a list: the
// pieces are counted first, so no list of pieces is kept on the way; in a
// short text a one-byte separator's places are kept from the count.
bool split_into_list(MethodCall& call, std::string_view text, std::string_view sep,
                     std::int64_t maxsplit) {
  static_assert(kByteScanLimit <= UINT16_MAX);
  const std::uint64_t most = maxsplit < 0 ? UINT64_MAX : static_cast<std::uint64_t>(maxsplit);
  const bool byte_scan = sep.size() == 1 && text.size() <= kByteScanLimit;
  std::uint16_t places[kByteScanLimit];
  std::uint64_t cuts = 0;
  if (byte_scan) {
    cuts = byte_places(text, sep[0], most, places);
  } else if (sep.size() == 1) {
    // One byte's places cannot overlap: counted a word at a time.
    cuts = std::min<std::uint64_t>(count_byte(text, sep[0]), most);
  } else {
    for (std::size_t at = find_bytes(text, sep); at != std::string_view::npos && cuts < most;
         at = find_bytes(text, sep, at + sep.size())) {
      ++cuts;
    }
  }
  if (byte_scan) {
    const auto piece = [&](std::size_t i) {
      const std::size_t from = i == 0 ? 0 : places[i - 1] + 1u;
      return text.substr(from, (i == cuts ? text.size() : places[i]) - from);
    };
    return make_piece_list(call, cuts + 1, piece);
  }
  ListObject* list = new_piece_list(call.vm, cuts + 1);
  if (!list) return call.fail_memory();
  *call.out = Value::from_object(list);
  std::size_t from = 0;
  for (std::uint64_t i = 0; i <= cuts; ++i) {
    const std::size_t at = i == cuts ? text.size() : find_bytes(text, sep, from);
    if (!make_piece_str(call.vm, receiver_str(call), text.substr(from, at - from),
                        &list->items[list->count++], call.failure)) {
      return false;
    }
    from = at + sep.size();
  }
  return true;
}

// split and rsplit.
bool str_split(MethodCall& call) {
  const Value* sep = call.args.count >= 1 ? &call.arg(0) : call.args.find_keyword("sep");
  const Value* limit = call.args.count >= 2 ? &call.arg(1) : call.args.find_keyword("maxsplit");
  std::int64_t maxsplit = -1;
  if (limit && limit->is_int()) maxsplit = limit->as_int();
  if (limit && limit->is_bool()) maxsplit = limit->as_bool() ? 1 : 0;
  const bool from_right = call.method == method_id::rsplit;
  const std::string_view text = receiver_text(call);
  if (!sep || sep->is_none())
    return call.vm.make_str_list(split_words(text, maxsplit, from_right), call.out, call.failure);
  std::string_view separator;
  if (!expect_str_arg(call.vm, call.failure, *sep, &separator)) return false;
  if (separator.empty()) return call.fail(kFailValue, "empty separator");
  if (!from_right) return split_into_list(call, text, separator, maxsplit);
  return call.vm.make_str_list(rsplit_at(text, separator, maxsplit), call.out, call.failure);
}

bool str_splitlines(MethodCall& call) {
  const Value* flag = call.args.count >= 1 ? &call.arg(0) : call.args.find_keyword("keepends");
  const bool keepends = flag && call.vm.truthy(*flag);
  const std::string_view text = receiver_text(call);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    std::size_t end = i;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    pieces.push_back(text.substr(start, (keepends ? i + 1 : end) - start));
    start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return call.vm.make_str_list(pieces, call.out, call.failure);
}

// A list or tuple of strs is joined in one pass at its final length.
bool join_strs(MethodCall& call, const Value* items, std::uint32_t count, bool* joined) {
  const std::string_view sep = receiver_text(call);
  std::uint64_t length = 0;
  std::uint64_t chars = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const StrObject* s = as_str_object(items[i]);
    if (!s) return true;
    length += s->length;
    chars += s->chars;
  }
  *joined = true;
  if (count > 1) {
    length += std::uint64_t{count - 1} * sep.size();
    chars += std::uint64_t{count - 1} * receiver_str(call)->chars;
  }
  if (length > UINT32_MAX) return call.fail_memory();
  const auto write = [&](char* dest) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i > 0) {
        // Separators are mostly one byte.
        if (sep.size() == 1) *dest = sep[0];
        else std::memcpy(dest, sep.data(), sep.size());
        dest += sep.size();
      }
      const StrObject* s = static_cast<const StrObject*>(items[i].object());
      copy_text(dest, s->data(), s->length);
      dest += s->length;
    }
    return static_cast<std::uint32_t>(chars);
  };
  return make_written_str(call.vm, static_cast<std::size_t>(length), write, call.out,
                          call.failure);
}

bool str_join(MethodCall& call) {
  const Value* items_in_place = nullptr;
  std::uint32_t count = 0;
  if (Value::sequence_items(call.arg(0), &items_in_place, &count)) {
    bool joined = false;
    const bool ok = join_strs(call, items_in_place, count, &joined);
    if (joined || !ok) return ok;
  }
  std::vector<Value> items;
  if (!call.vm.collect_items(call.arg(0), items, call.failure)) return false;
  const std::string_view sep = receiver_text(call);
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += sep;
    if (const StrObject* s = as_str_object(items[i])) {
      text.append(s->data(), s->length);
    } else {
      text += call.vm.value_text(items[i]);
    }
    if (!text_fits(call.vm, text.size())) return call.fail_memory();
  }
  return call.vm.make_str(text.data(), text.size(), call.out, call.failure);
}

constexpr MethodRow kSplitRows[] = {
    {method_id::split, 0, 2, str_split},
    {method_id::rsplit, 0, 2, str_split},
    {method_id::splitlines, 0, 1, str_splitlines},
    {method_id::join, 1, 1, str_join},
};
constexpr RowIndex kSplitIndex = make_row_index(kSplitRows);

}  // namespace

const MethodRow* str_split_row(std::uint16_t method) {
  return indexed_row(kSplitRows, kSplitIndex, method);
}

}  // namespace kelto_script
