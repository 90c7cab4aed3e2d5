// The building blocks the account section lays out with: its measures,
// cards and their rows, headings, wrapped lines, action rows, and the times
// the service writes as a person reads them.
#pragma once

#include <string>

#include "ui/paint/painter.h"
#include "ui/settings/settings_sheet.h"

namespace klu {

// Unix seconds of an ISO 8601 time, 0 when it does not read.
double parseIsoTime(const char* text);
// "{day} {month} {year}" of that time, empty when it does not read.
std::string isoDateText(const char* iso);
// "This computer", "This browser", "This iPad" or "This Mac" for the platform.
const char* thisDeviceLabel(int platform);

struct AccountLayout {
  AccountLayout(SettingsSheet& sheet, float left, float right, float y);

  SettingsSheet& s;
  Painter p;
  float left, right, y;
  float I, G, H, L3, L5, L6, A;
  ToggleSize T;
  FontSpec f3, f5, f6;
  TextMetrics ag3, ag5, ag6;
  bool open = false;
  unsigned card = 0, rows = 0;
  // The account's error as a sentence, shown under the row of the last action.
  std::string errorMessage;

  void openRow();
  void closeCard();
  void addHeading(const char* text);
  // Lines of the text as small (role 5) or plain (role 3) items; the height they take.
  float wrapText(const std::string& text, float x0, float x1, float top, bool body, unsigned colour);
  void addActionRow(int action, int style, const char* id, const char* label, const std::string& note1,
                    const std::string& note2, unsigned note2Colour);
  // A text row: read aloud, not drawn.
  void textRow(const char* id, const std::string& label, const std::string& description, float x0, float y0,
               float x1, float y1);
  // The sign-in line's platform words.
  const char* byPlatform(const char* windows, const char* web, const char* ipad, const char* mac) const;
};

}  // namespace klu
