// Bounded text for the account client's fixed fields: copying and appending
// that cut on a whole UTF-8 character, percent-encoding of path segments and
// the wiping of secrets. Nothing here allocates.
#pragma once

// Length in bytes; 0 for null.
unsigned account_text_length(const char* text);
// Byte for byte; two nulls are equal, a null and a text are not.
bool account_text_equal(const char* a, const char* b);
// Copies into a field of `size` bytes (terminator included); a null source
// counts as empty. True when the whole source fitted; otherwise the copy is
// cut back to the start of the character that did not fit.
bool account_text_copy(char* dst, unsigned size, const char* src);
// The same after the text already in the field, within the room left.
bool account_text_append(char* dst, unsigned size, const char* src);
// Appends the source percent-encoded (unreserved bytes as they are, every
// other byte as %XX); false, with what fitted kept, when a character does not fit.
bool account_url_escape_append(char* dst, unsigned size, const char* src);
// Zeroes the bytes one at a time, so that a dropped token or code is gone.
void account_wipe(void* p, unsigned n);
