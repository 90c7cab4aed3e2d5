/*
 * Builds the request for a new project as one JSON object, member by member; texts go through
 * jsonQuote, while the starter's art is inserted as it is and so must already be valid JSON.
 */
#include "ui/home/new_project_request.h"

#include <cstdio>

#include "support/json/json_text.h"
#include "ui/home/screen_presets.h"

namespace klu::home {

std::string newProjectRequest(const NewProjectSetup& setup, const Starter* starter) {
  std::string out = "{\"name\":" + jsonQuote(setup.name);
  out += ",\"starter\":" + jsonQuote(setup.starter);
  out += ",\"screen\":" + jsonQuote(screenPresetId(setup.screenIndex));
  char size[64];
  std::snprintf(size, sizeof size, "{\"width\":%d,\"height\":%d}", int(setup.width), int(setup.height));
  out += ",\"sceneSize\":";
  out += size;
  out += ",\"palette\":" + jsonQuote(setup.palette);
  out += ",\"include\":[";
  for (size_t i = 0; i < setup.include.size(); ++i) out += (i ? "," : "") + jsonQuote(setup.include[i]);
  out += "]";
  // The default look sends no art. With a starter that has art, kelto16 with a chosen style does
  // send it, and another palette without a style sends it as "pixel".
  const bool defaultLook = setup.style.empty() && setup.palette == "kelto16";
  if (starter && !starter->art.empty() && !defaultLook) {
    out += ",\"art\":{\"style\":" + jsonQuote(setup.style.empty() ? std::string("pixel") : setup.style);
    out += ",\"seed\":" + std::to_string(setup.seed);
    out += ",\"roles\":" + starter->art + "}";
  }
  out += "}";
  return out;
}

}  // namespace klu::home
