// The languages the person can choose: a language is known everywhere by its
// index in this table, 0 being English, which has no translation table.
#pragma once

struct L10nLanguage {
  const char* code;         // ASCII
  const char* nativeName;   // the language's name in itself, UTF-8
  const char* englishName;
};

inline constexpr L10nLanguage kL10nLanguages[] = {
    {"en", "English", "English"},
    {"fr", "Français", "French"},
    {"de", "Deutsch", "German"},
    {"es", "Español", "Spanish"},
    {"ja", "日本語", "Japanese"},
    {"ko", "한국어", "Korean"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)"},
};

inline constexpr unsigned kL10nLanguageCount = sizeof(kL10nLanguages) / sizeof(kL10nLanguages[0]);
static_assert(kL10nLanguageCount == 7);
