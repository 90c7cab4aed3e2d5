// The account client's JSON: a validating reader that works in place on an
// answer's text (values are spans into it, nothing is copied or allocated)
// and a writer into a fixed buffer that refuses to overflow it.
#pragma once

#include <cstdint>

// One JSON value as a span of the answer text; both null: absent or invalid.
struct AccountJson {
  const char* begin;
  const char* end;
};

// Walks the members of an object or the elements of an array.
struct AccountJsonIter {
  const char* cursor;
  const char* end;  // the container's closing bracket
  bool isObject;
};

struct AccountJsonWriter {
  char* buffer;
  unsigned capacity;  // bytes, terminator included
  unsigned length;
  bool overflow;
  bool needComma;
};

// Deepest nesting of containers a value may have.
inline constexpr unsigned kAccountJsonDepth = 64;

// The whole text as one value with blanks around it, else the empty span.
AccountJson account_json_parse(const char* text, unsigned length);
const char* account_json_skip_value(const char* p, const char* end, unsigned depth);
const char* account_json_skip_string(const char* p, const char* end);
bool account_json_is_object(AccountJson value);
AccountJsonIter account_json_iter_begin(AccountJson value);
// The next element, with its key span for objects; false at the end.
bool account_json_iter_next(AccountJsonIter& it, AccountJson* value, AccountJson* key);
// The first member of that name; empty when absent or not an object.
AccountJson account_json_member(AccountJson object, const char* name);
bool account_json_string_equals(AccountJson value, const char* text);
// Decodes a string into the buffer, cut on a character boundary (false when
// cut); a value that is not a string empties the buffer and gives false.
bool account_json_string(AccountJson value, char* buffer, unsigned size);
int64_t account_json_int(AccountJson value, int64_t fallback);
double account_json_double(AccountJson value, double fallback);
bool account_json_bool(AccountJson value, bool fallback);

void account_json_writer_init(AccountJsonWriter* w, char* buffer, unsigned capacity);
void account_json_begin_object(AccountJsonWriter* w);
void account_json_end_object(AccountJsonWriter* w);
void account_json_key(AccountJsonWriter* w, const char* name);
void account_json_write_string(AccountJsonWriter* w, const char* text);
void account_json_write_bool(AccountJsonWriter* w, bool value);
