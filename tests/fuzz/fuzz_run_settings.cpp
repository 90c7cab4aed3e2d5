// A settings.keltoproj of arbitrary bytes as a run reads it, the scene size
// and the render block scanned as text, then app settings texts of the same
// bytes. Whatever the text, the scene stays in its bounds and an object text
// starts with its brace.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "project/session/settings_text_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  klu::game::Session session;
  session.putText("settings.keltoproj", text);
  session.loadRunSettings();
  const bool defaultScene = session.sceneWidth() == 320 && session.sceneHeight() == 180;
  if (!defaultScene && (session.sceneWidth() < 64 || session.sceneWidth() > 1920 || session.sceneHeight() < 64 ||
                        session.sceneHeight() > 1080))
    abort();
  const std::string render = klu::findJsonObjectText(text, "render");
  if (!render.empty() && render[0] != '{') abort();
  klu::findJsonBool(text, "enabled", true);
  klu::findJsonNumber(text, "intensity", 0.5f);
  const std::string value = text.substr(0, text.find('\0'));
  for (unsigned i = 0; i < klu::settings::count(); ++i) klu::settings::setFromText(i, value.c_str());
  klu::settings::resetAll();
  return 0;
}
