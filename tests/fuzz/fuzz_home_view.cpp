// The home view laid out and drawn over a catalogue and lists made of
// arbitrary bytes (the starters JSON before the first NUL, then rows of
// "list|key|title|detail|category|flags"), at a size the input chooses, with
// every sheet opened and every element's action run once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "ui/home/home_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [json, rows] = kelto_fuzz::twoTexts(data, size);
  klu::home::HomeView view(size % 7 == 0);
  view.attach(size % 7 == 0 ? 51 : 50, nullptr);
  view.setTouch(size % 3 == 0);
  view.setHomePlatform(int(size % 4));
  const float width = 120 + float(size % 1500), height = 100 + float((size * 7) % 1100);
  view.setSize(width, height);
  std::vector<klu::home::Starter> starters;
  if (klu::home::parseStarters(json.data(), json.size(), starters)) view.model.setStarters(starters);
  std::stringstream in{std::string(rows)};
  std::string line;
  for (int n = 0; n < 200 && std::getline(in, line); ++n) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string part;
    while (f.size() < 6 && std::getline(fields, part, '|')) f.push_back(part);
    while (f.size() < 6) f.push_back("");
    klu::home::HomeItemText item{f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(),
                                 uint32_t(std::strtoul(f[5].c_str(), nullptr, 10)), 0};
    view.model.putItem(uint32_t(f[0].empty() ? 0 : (f[0][0] & 3)), item);
  }
  view.modelChanged();
  view.frame(0);
  view.openNewProject();
  view.frame(0);
  for (int tag : {1, 4, 6, 16, 22, 8}) {
    view.pressTag(tag);
    view.frame(0);
  }
  // Every element's action once, from a fresh layout each time.
  const uint32_t count = view.elements.count();
  for (uint32_t i = 0; i < count && i < 300; ++i) {
    view.relayout = 1;
    view.frame(0);
    if (i >= view.elements.count()) break;
    klu::Element e = view.elements[i];
    view.onAction(e, 0);
    view.onMenuCommand(int(i % 220));
    view.onTextInput(line.c_str(), int(i % 3));
    view.frame(0);
  }
  KLUHomeEvent event{};
  while (view.nextEvent(&event))
    if (!event.text || !event.text2) abort();
  return 0;
}
