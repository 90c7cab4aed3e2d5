/*
 * Pins down how SymbolTable turns texts into dense 32-bit ids and back. Interning adds a text or
 * returns its earlier id, find looks without adding, and text maps an id to a view of the table's
 * own copy. The cases cover exact matching, unknown ids, empty and binary texts, and the growth of
 * the slot array, which must change neither ids nor views already handed out.
 */
#include "script/syntax/symbol_table.h"

#include <string>

#include <gtest/gtest.h>

namespace kelto_script {
namespace {

TEST(SymbolTable, IdsAreDenseInFirstInternOrder) {
  SymbolTable symbols;
  EXPECT_EQ(symbols.intern("x"), 0u);
  EXPECT_EQ(symbols.intern("y"), 1u);
  EXPECT_EQ(symbols.intern("x"), 0u);
  EXPECT_EQ(symbols.intern("speed"), 2u);
  EXPECT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols.text(0), "x");
  EXPECT_EQ(symbols.text(2), "speed");
}

TEST(SymbolTable, FindNeverAdds) {
  SymbolTable symbols;
  EXPECT_EQ(symbols.find("ghost"), kNoSymbol);
  EXPECT_EQ(symbols.size(), 0u);
  const std::uint32_t id = symbols.intern("ghost");
  EXPECT_EQ(symbols.find("ghost"), id);
  // One byte longer and one byte shorter than the stored text must both miss, so matching a prefix
  // is not enough.
  EXPECT_EQ(symbols.find("ghosts"), kNoSymbol);
  EXPECT_EQ(symbols.find("ghos"), kNoSymbol);
  EXPECT_EQ(symbols.size(), 1u);
}

TEST(SymbolTable, TextOfAnUnknownIdIsEmptyAndNull) {
  SymbolTable symbols;
  symbols.intern("a");
  for (std::uint32_t id : {kNoSymbol, 1u, 1000u}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(symbols.text(id).empty());
    // The null pointer tells an unknown id from an interned empty text, whose data is not null.
    EXPECT_EQ(symbols.text(id).data(), nullptr);
  }
}

TEST(SymbolTable, EmptyTextHasAnIdOfItsOwn) {
  SymbolTable symbols;
  const std::uint32_t a = symbols.intern("a");
  const std::uint32_t empty = symbols.intern("");
  EXPECT_NE(empty, a);
  EXPECT_EQ(symbols.intern(""), empty);
  EXPECT_EQ(symbols.find(""), empty);
  EXPECT_TRUE(symbols.text(empty).empty());
  EXPECT_NE(symbols.text(empty).data(), nullptr);
}

TEST(SymbolTable, TextsMayHoldAnyByteAndEndWithNul) {
  SymbolTable symbols;
  const std::string with_nul("a\0b", 3);
  const std::string other("a\0c", 3);
  const std::uint32_t first = symbols.intern(with_nul);
  const std::uint32_t second = symbols.intern(other);
  EXPECT_NE(first, second);
  EXPECT_EQ(symbols.text(first), with_nul);
  EXPECT_EQ(symbols.text(first).data()[3], '\0');
  EXPECT_EQ(symbols.intern("\xff\xfe"), 2u);
}

TEST(SymbolTable, GrowsAtTheFortyFifthTextAndKeepsEveryId) {
  SymbolTable symbols;
  EXPECT_EQ(symbols.slot_count(), 64u);
  // 44 texts still fit in 64 slots (68.75% full); the 45th would make it 70.3%, and the table
  // doubles to 128 instead.
  for (int i = 0; i < 44; ++i) symbols.intern("name" + std::to_string(i));
  EXPECT_EQ(symbols.slot_count(), 64u);
  symbols.intern("name44");
  EXPECT_EQ(symbols.slot_count(), 128u);
  for (int i = 0; i < 45; ++i) {
    const std::string name = "name" + std::to_string(i);
    EXPECT_EQ(symbols.find(name), static_cast<std::uint32_t>(i)) << name;
  }
}

TEST(SymbolTable, ViewsStayValidWhileTheTableGrows) {
  SymbolTable symbols(64);  // small blocks: texts spread over many of them
  const std::string_view first = symbols.text(symbols.intern("first"));
  for (int i = 0; i < 5000; ++i) symbols.intern("text number " + std::to_string(i));
  EXPECT_EQ(first, "first");
  // "first" took id 0, so "text number n" has id n + 1.
  EXPECT_EQ(symbols.find("text number 4999"), 5000u);
  EXPECT_EQ(symbols.text(2500), "text number 2499");
  // A text longer than a block still gets its copy.
  const std::string long_text(1000, 'q');
  EXPECT_EQ(symbols.text(symbols.intern(long_text)), long_text);
}

}  // namespace
}  // namespace kelto_script
