// Which language the UI core speaks and which locale name the text system
// uses for fonts and fallback: the app settings' choice, then "--locale",
// then KELTO_LOCALE, then "en" in test mode, else the user's languages.
#pragma once

#include <string>

#include "shells/desktop/base/environment.h"

namespace klshell {

// The value after the first "--locale" in argv[1..argc-2], else KELTO_LOCALE, else empty.
std::string requestedLanguage(int argc, char** argv, const EnvLookup& env);
// The user's preferred languages, comma-separated ("fr-FR,en-US"), from
// LANGUAGE, then LC_ALL, LC_MESSAGES or LANG; "en-US" when none names one.
std::string systemLanguages(const EnvLookup& env);
// What the program asks the UI core for at start: the requested language,
// else "en" in test mode, else the user's languages.
std::string startLanguage(int argc, char** argv, bool testMode, const EnvLookup& env);
// Stores the request, hands it to the UI core and recomputes the UI locale;
// returns the code the UI core chose.
const char* applyLanguage(const std::string& requested);
void refreshUiLocale();
const char* currentLanguage();
// The UI locale ("en-US" until one was computed).
const std::string& uiLanguage();
// The locale name for the first language of a list.
std::string localeTagFor(const std::string& languages);

}  // namespace klshell
