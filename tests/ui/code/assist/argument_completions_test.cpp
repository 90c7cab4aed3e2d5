// The values offered for a parameter by its value kind, and the list inside
// a call: matching values, then the keyword arguments still free.
#include <gtest/gtest.h>

#include "tests/ui/code/assist/assist_test_support.h"
#include "tests/ui/code/code_view_support.h"
#include "ui/code/assist/argument_completions.h"
#include "ui/code/text_buffer.h"

namespace klu::code {
namespace {

using testing::contextOf;
using testing::Labels;
using testing::labels;

// Parses the signature, then lays picker kinds over its parameters from a list such as
// "who:entity,ease:ease". A parameter the list leaves out keeps what parseSignature gave it, and a
// pair that names no parameter changes nothing. A signature that fails to parse is reported with
// its text, but the test goes on.
ApiDoc signature(const char* text, const char* pickers = "") {
  ApiDoc doc;
  EXPECT_TRUE(parseSignature(text, doc)) << text;
  std::string_view list = pickers;
  while (!list.empty()) {
    // For the last pair find gives npos, and substr(0, npos) takes all that is left, so the list
    // needs no comma at its end.
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    const size_t colon = item.find(':');
    for (ApiParam& p : doc.params)
      if (p.name == item.substr(0, colon)) p.picker = pickerKindFromName(item.substr(colon + 1));
    // The npos case must be told apart: npos + 1 wraps round to 0, so substr would give the same
    // list back and the loop would never end.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return doc;
}

// The second argument of each call is the parameter's index in the signature, so 0 to 6 walk
// through `who` to `other` in order.
TEST(ArgumentValues, ByTheParametersValueKind) {
  const ApiDoc doc = signature("f(who, ease, prop, parts, flag, align, other=None)",
                               "who:entity,ease:ease,prop:properties,parts:components,flag:bool,align:align");
  const std::vector<SpawnSite> sites = {{"player", "main", 3}, {"boss", "level", 9}};
  const std::vector<std::string> components = {"sprite", "health"};
  const std::vector<CompletionItem> entities = argumentValueCompletions(doc, 0, sites, components);
  EXPECT_EQ(labels(entities), (Labels{"\"player\"", "\"boss\""}));
  EXPECT_EQ(entities[0].insertText, "\"player\"");
  EXPECT_EQ(entities[0].kind, kItemString);
  EXPECT_EQ(entities[0].hint, "Entity");
  EXPECT_EQ(entities[0].doc, "Entity, in main, line 4");
  const std::vector<CompletionItem> eases = argumentValueCompletions(doc, 1, sites, components);
  // Stops the test on a wrong size, since the next line reads the first element.
  ASSERT_EQ(eases.size(), 19u);
  EXPECT_EQ(eases[0].label, "\"linear\"");
  for (const CompletionItem& e : eases) EXPECT_EQ(e.hint, kEaseHint);
  EXPECT_EQ(argumentValueCompletions(doc, 2, sites, components).size(), 10u);
  EXPECT_EQ(labels(argumentValueCompletions(doc, 3, sites, components)), (Labels{"\"sprite\"", "\"health\""}));
  EXPECT_EQ(labels(argumentValueCompletions(doc, 4, sites, components)), (Labels{"True", "False"}));
  EXPECT_EQ(labels(argumentValueCompletions(doc, 5, sites, components)), (Labels{"\"left\"", "\"center\"", "\"right\""}));
  // `other` was given no picker, so its one value comes from the default in the signature.
  EXPECT_EQ(labels(argumentValueCompletions(doc, 6, sites, components)), (Labels{"None"})) << "a None default";
  // Seven parameters end at index 6, so 7 is one past the last. Both this and -1 give an empty
  // list instead of a read out of bounds.
  EXPECT_TRUE(argumentValueCompletions(doc, 7, sites, components).empty());
  EXPECT_TRUE(argumentValueCompletions(doc, -1, sites, components).empty());
}

TEST(ArgumentCompletions, ValuesThenTheFreeKeywords) {
  const ApiDoc doc = signature("f(a, b, *, c=2)");
  // The 1 has already taken `a`, so only the parameters after it are left. `b` can still be passed
  // by keyword, though its turn by position has come.
  EXPECT_EQ(labels(argumentCompletions(contextOf("f(1, |"), doc, {})), (Labels{"b=", "c="}));
  // A keyword already in the call is not offered again, so `c` drops out and `b` stays.
  EXPECT_EQ(labels(argumentCompletions(contextOf("f(1, c=3, |"), doc, {})), (Labels{"b="}));
  EXPECT_TRUE(argumentCompletions(contextOf("f([1, |"), doc, {}).empty()) << "inside a list";
  EXPECT_TRUE(argumentCompletions(contextOf("f(c=|"), doc, {}).empty()) << "after a keyword and '='";
  EXPECT_TRUE(argumentCompletions(contextOf("x = 1|"), doc, {}).empty()) << "no call";
  const std::vector<CompletionItem> items = argumentCompletions(contextOf("f(|"), doc, {});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].detail, "c=2");
  EXPECT_EQ(items[2].hint, "2");
  EXPECT_EQ(items[2].kind, kItemKeywordArgument);
  // Keyword scores start at 2500 and go down with the place in the signature: `c`, the third, has
  // 2498.
  EXPECT_EQ(items[0].score, 2500);
  EXPECT_EQ(items[2].score, 2498);
}

TEST(ArgumentCompletions, AStringArgumentMatchesValuesWithoutQuotesAndKeepsTheirOrder) {
  const ApiDoc doc = signature("tween(property, ease=\"linear\")", "ease:ease");
  const std::vector<CompletionItem> values = argumentValueCompletions(doc, 1, {}, {});
  // The typed text is li without its quote, while the labels carry quotes. Letters need only occur
  // in order: "in_elastic" matches by the l and the later i of elastic. The linear match is first
  // because it is first among the values.
  const std::vector<CompletionItem> items = argumentCompletions(contextOf("e.tween('x', ease='li|"), doc, values);
  EXPECT_EQ(labels(items), (Labels{"\"linear\"", "\"in_elastic\"", "\"out_elastic\"", "\"in_out_elastic\""}));
  for (const CompletionItem& i : items) EXPECT_NE(i.kind, kItemKeywordArgument);
  // Outside a string the values and keywords are ranked together.
  const ApiDoc bare = signature("f()");
  std::vector<CompletionItem> two(2);
  two[0].label = "\"ozone\"";
  two[1].label = "\"zoo\"";
  // Here the better match wins over the given order: zo begins "zoo" but sits in the middle of
  // "ozone", which was passed first.
  EXPECT_EQ(labels(argumentCompletions(contextOf("f(zo|"), bare, two)), (Labels{"\"zoo\"", "\"ozone\""}));
}

TEST(ArgumentCompletions, WithoutAPrefixValuesComeFirstInTheirOrder) {
  const ApiDoc doc = signature("f(x, *, size=1)");
  std::vector<CompletionItem> values(2);
  values[0].label = "\"b\"";
  values[1].label = "\"a\"";
  const std::vector<CompletionItem> items = argumentCompletions(contextOf("f(|"), doc, values);
  EXPECT_EQ(labels(items), (Labels{"\"b\"", "\"a\"", "x=", "size="}));
  // Values count down from 3000 and keywords from 2500, which puts both values ahead of `x=` with
  // nothing typed.
  EXPECT_EQ(items[0].score, 3000);
  EXPECT_EQ(items[1].score, 2999);
  EXPECT_EQ(quoted("a b"), "\"a b\"");
}

}  // namespace
}  // namespace klu::code
