// What a completion at the caret completes, from the caret line's spans.
#include <gtest/gtest.h>

#include "tests/ui/code/assist/assist_test_support.h"
#include "tests/ui/code/code_view_support.h"
#include "ui/code/assist/completion_context.h"
#include "ui/code/text_buffer.h"

namespace klu::code {
namespace {

using testing::completionContextOf;

using K = CompletionContext::Kind;

// The prefix ends at the caret, but the columns span the whole word to be replaced: "pri|nt" has
// the prefix `pri` and the range 0 to 5.
TEST(CompletionContext, NamesMembersAndNothing) {
  struct Case {
    const char* text;
    K kind;
    const char* receiver;
    const char* type;
    const char* prefix;
    int start, end;
  };
  // A keyword such as `for` is completed at its end but not from within. A blank before the dot
  // leaves nothing to complete, and a blank after it makes `body` a plain name, not a member.
  // "foo().ba|" has no receiver that can be read, so the kind is None, yet prefix and range are
  // still filled in: a caller has to go by the kind.
  const Case cases[] = {
      {"|", K::None, "", "", "", 0, 0},
      {"e.bo|", K::Member, "e", "Entity", "bo", 2, 4},
      {"input.mouse.|", K::Member, "input.mouse", "Mouse", "", 12, 12},
      {"prin|", K::Name, "", "", "prin", 0, 4},
      {"pri|nt", K::Name, "", "", "pri", 0, 5},
      {"for|", K::Name, "", "", "for", 0, 3},
      {"f|or", K::None, "", "", "", 1, 1},
      {"foo().ba|", K::None, "", "", "ba", 6, 8},
      {"e .|", K::None, "", "", "", 3, 3},
      {"e. body|", K::Name, "", "", "body", 3, 7},
      {"x = 'wor|'", K::None, "", "", "", 8, 8},
      {"# wor|", K::None, "", "", "", 5, 5},
      {"x = 12|", K::None, "", "", "", 6, 6},
      {"x = a +|", K::None, "", "", "", 7, 7},
      {"a.b.c.d.|", K::Member, "a.b.c.d", "Entity", "", 8, 8},
      {"world.sp|", K::Member, "world", "World", "sp", 6, 8},
      {"  e.body.|", K::Member, "e.body", "GridBody", "", 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CompletionContext ctx = completionContextOf(c.text);
    EXPECT_EQ(ctx.kind, c.kind);
    EXPECT_EQ(ctx.receiver, c.receiver);
    EXPECT_EQ(ctx.receiverType, c.type);
    EXPECT_EQ(ctx.prefix, c.prefix);
    EXPECT_EQ(ctx.startColumn, c.start);
    EXPECT_EQ(ctx.endColumn, c.end);
  }
}

TEST(CompletionContext, TheReceiverChainStopsAtWhatDoesNotTouch) {
  TextBuffer buffer;
  buffer.setText("x = (a).b.c.");
  const std::string& line = buffer.lines.lines()[0];
  // Column 11 is the last dot. The walk goes left over `c` and `b` and ends at the ')' in column
  // 6, so the bracketed `a` isn't part of the chain.
  EXPECT_EQ(receiverChain(line, buffer.highlights[0].spans, 11), "b.c");
  EXPECT_EQ(receiverChain(line, buffer.highlights[0].spans, 0), "");
}

}  // namespace
}  // namespace klu::code
