// The Help pane laying out an arbitrary Read Me at a width the input picks,
// desktop and touch: every laid text stays inside the text pool, every link
// element's tag names a link target, and laying it out again gives the same
// items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/help/help_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const float width = 120 + float(data[0]) * 4;
  const bool touch = data[1] & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  klu::help::HelpView view;
  view.attach(70, nullptr);
  view.setSystemDark(0);
  view.setTouch(touch);
  view.setSize(width, 400);
  view.showReadme(text, nullptr);
  view.frame(0);
  const size_t count = view.items.size();
  for (const klu::help::LaidItem& item : view.items)
    if (item.kind == klu::help::ItemText && size_t(item.textOffset) + item.textLength > view.textPool.size()) abort();
  for (const klu::Element& e : view.elements)
    if (e.command == klu::help::kActionOpenLink && (e.tag < 0 || size_t(e.tag) >= view.linkTargets.size())) abort();
  view.relayout = 1;
  view.frame(0);
  if (view.items.size() != count) abort();
  return 0;
}
