// Where a word ends for line breaking: at a space, a newline or the end, and
// between two Chinese or Japanese characters except where the rules keep
// punctuation, small kana and brackets with their neighbour.
#pragma once

namespace klu {

// The byte position of the first character of the next run after `pos`;
// `pos` itself at NUL, a newline or a space, or for a null text.
unsigned wordEnd(const char* text, unsigned pos);

}  // namespace klu
