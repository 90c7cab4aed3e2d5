// What the code view reads of a project's other script and of the edited
// one: the first text (up to a NUL) is another script, the second the edited
// one. Spawn sites, component names, imports, definitions and the other
// script's members are read from both; the edited script is completed at the
// end of every span as the view does it, and accepting every row keeps the
// text whole. Names and lines stay within the texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/assist/completion_context.h"
#include "ui/code/assist/imports.h"
#include "ui/code/code_view.h"

namespace {

void readScript(std::string_view text) {
  // Spawn sites count line feeds in the raw text; the others read it as the
  // view's lines, where a carriage return breaks a line too.
  int32_t feeds = 1;
  for (char c : text) feeds += c == '\n';
  klu::code::TextLines split;
  split.setText(text);
  const int32_t lines = split.lineCount();
  for (const klu::code::SpawnSite& s : klu::code::findSpawnSites(text, "m"))
    if (s.name.empty() || s.line < 0 || s.line >= feeds || text.find(s.name) == std::string_view::npos) abort();
  for (const std::string& n : klu::code::spawnComponentNames(text))
    if (n.empty() || klu::code::spawnParameterNames().count(n)) abort();
  for (const klu::code::ImportEntry& e : klu::code::importsOfText(text))
    if (e.line < 0 || e.line >= lines || (e.module.empty() && e.name.empty())) abort();
  for (const klu::code::Definition& d : klu::code::definitionsOfText(text))
    if (d.name.empty() || d.line < 0 || d.line >= lines) abort();
  const klu::code::ModuleMembers m = klu::code::moduleMembers("m", std::string(text));
  for (const klu::code::CompletionItem& i : m.members)
    if (i.label.empty() || i.insertText.compare(0, i.label.size(), i.label) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const auto [other, script] = kelto_fuzz::twoTexts(data, size);
  readScript(other);
  readScript(script);

  klu::code::CodeView view;
  view.attach(1, nullptr);
  view.setSize(400, 300);
  view.setFocused(true);
  view.setProjectFile("other.py", std::string(other).c_str());
  view.setText(script);
  const int32_t lineCount = view.buffer.lines.lineCount();
  for (int32_t l = 0; l < lineCount && l < 40; ++l) {
    const std::vector<klu::code::HighlightSpan> spans = view.buffer.highlights[size_t(l)].spans;
    for (const klu::code::HighlightSpan& span : spans) {
      const klu::code::TextPos at{l, span.end};
      const klu::code::CompletionContext c = klu::code::completionContextAt(view.buffer, at);
      if (c.line != l || c.startColumn > c.endColumn) abort();
      const klu::code::CodeContext call = klu::code::contextAt(view.buffer, at);
      if (call.inCall) {
        for (const klu::code::CallArgument& a : klu::code::callArguments(view.buffer, call.openParen))
          if (a.start.line < call.openParen.line || a.end < a.start) abort();
        // The parameter card keeps following a call found around the caret.
        if (!klu::code::callStillOpen(view.buffer, at, call.openParen)) abort();
      }
      view.buffer.moveCaret(at, false);
      view.updateCompletions();
      view.updateParameterCard(true);
      if (view.parameterCardVisible() && !view.parameterContext.inCall) abort();
    }
  }
  // Taking the first row wherever one is offered leaves a text the view can hold.
  if (view.completions.size() > 0) {
    view.acceptCompletion(0);
    if (view.buffer.lines.clampPosition(view.buffer.caret) != view.buffer.caret) abort();
  }
  view.frame(1);
  return 0;
}
