/*
 * Turns a language request into what the UI core speaks and a locale name for the text system.
 * startLanguage picks the request, and applyLanguage stores it and passes it to the core.
 * refreshUiLocale puts the settings' choice in front of the stored request and lets localeTagFor
 * reduce the list to one name. uiLanguage returns the last result without computing it again, so a
 * changed setting shows there only after another refresh, which currentLanguage also does.
 */
#include "shells/desktop/base/language.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

struct LocaleName {
  const char* code;
  const char* locale;
};

constexpr LocaleName kLocaleNames[] = {
    {"ja", "ja-JP"}, {"ko", "ko-KR"}, {"en", "en-US"}, {"fr", "fr-FR"}, {"de", "de-DE"}, {"es", "es-ES"},
};

// The process-wide request and locale of the UI; the window thread alone touches them.
std::string& requestedText() {
  static std::string text;
  return text;
}

std::string& uiLocale() {
  static std::string locale = "en-US";
  return locale;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "fr_FR.UTF-8@euro" as "fr-FR"; empty for "C", "POSIX" and empty texts.
std::string localeLanguage(std::string item) {
  item = item.substr(0, item.find_first_of(".@"));
  if (item.empty() || item == "C" || item == "POSIX") return std::string();
  for (char& c : item) {
    if (c == '_') c = '-';
  }
  return item;
}

}  // namespace

std::string requestedLanguage(int argc, char** argv, const EnvLookup& env) {
  // Stops one short of the end so that argv[i + 1] is an argument; a "--locale" in last place is
  // passed over.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--locale") == 0) return argv[i + 1];
  }
  return envText(env, "KELTO_LOCALE");
}

std::string systemLanguages(const EnvLookup& env) {
  std::vector<std::string> list;
  auto add = [&](const std::string& raw) {
    std::string name = localeLanguage(raw);
    if (name.empty()) return;
    for (const std::string& have : list) {
      if (have == name) return;
    }
    list.push_back(name);
  };
  std::string language = envText(env, "LANGUAGE");
  // LANGUAGE "fr_CA:en" with LANG "en_US.UTF-8" gives "fr-CA,en,en-US". An unset LANGUAGE makes
  // one pass with an empty item, which add drops.
  for (size_t start = 0; start <= language.size();) {
    size_t colon = language.find(':', start);
    if (colon == std::string::npos) colon = language.size();
    add(language.substr(start, colon - start));
    start = colon + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = envText(env, name);
    if (!value.empty()) {
      add(value);
      // The first variable with a value decides, even when it is "C" and adds nothing; the later
      // ones are not read.
      break;
    }
  }
  std::string joined;
  for (const std::string& item : list) joined += (joined.empty() ? "" : ",") + item;
  return joined.empty() ? "en-US" : joined;
}

std::string startLanguage(int argc, char** argv, bool testMode, const EnvLookup& env) {
  std::string requested = requestedLanguage(argc, argv, env);
  if (!requested.empty()) return requested;
  return testMode ? std::string("en") : systemLanguages(env);
}

const char* applyLanguage(const std::string& requested) {
  requestedText() = requested;
  const char* code = klu_set_language(requested.c_str());
  refreshUiLocale();
  return code;
}

void refreshUiLocale() {
  const char* choice = klu_settings_get("kelto.language");
  std::string text = requestedText();
  // With the choice "fr" and the request "de-DE" the text is "fr,de-DE", and localeTagFor takes
  // its first item to give "fr-FR".
  if (choice != nullptr && *choice != 0) text = std::string(choice) + "," + text;
  uiLocale() = localeTagFor(text);
}

const char* currentLanguage() {
  refreshUiLocale();
  return klu_language();
}

const std::string& uiLanguage() { return uiLocale(); }

std::string localeTagFor(const std::string& languages) {
  std::string item = languages.substr(0, languages.find_first_of(",; "));
  if (item.empty()) return "en-US";
  bool chinese = item.size() >= 2 && lower(item.substr(0, 2)) == "zh";
  if (chinese && item.size() > 2 && item[2] != '-' && item[2] != '_') chinese = false;
  if (chinese) {
    if (item.size() <= 3) return "zh-CN";
    // Skips "zh" and its separator: "zh-Hant-HK" leaves "hant-hk" and gives "zh-HK", "zh-Hant"
    // gives "zh-TW", and "zh-Hans" falls through to "zh-CN".
    std::string rest = lower(item.substr(3));
    if (rest.size() >= 4 && rest.compare(0, 4, "hant") == 0) {
      if (rest.find("hk") != std::string::npos) return "zh-HK";
      if (rest.find("mo") != std::string::npos) return "zh-MO";
      return "zh-TW";
    }
    if (rest == "tw" || rest == "hk" || rest == "mo") return item;
    return "zh-CN";
  }
  // Only a bare code gets a region from the table: "fr" becomes "fr-FR", while "fr_CA" becomes
  // "fr-CA" below and an unlisted "it" stays "it".
  if (item.find_first_of("-_") == std::string::npos) {
    for (const LocaleName& n : kLocaleNames) {
      if (strcasecmp(item.c_str(), n.code) == 0) return n.locale;
    }
  }
  for (char& c : item) {
    if (c == '_') c = '-';
  }
  return item;
}

}  // namespace klshell
