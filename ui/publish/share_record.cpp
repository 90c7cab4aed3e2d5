// The share record: what this device published (a page per publication)
// and the links it made, as the JSON text the shell keeps between runs;
// and the RFC 3339 times the service writes.
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {
namespace {

// Turns the publish client's lists of pages and links into one JSON text and back, and turns RFC
// 3339 times into Unix seconds. Writing and reading both work on the one object state() returns.
// The writer rebuilds its cached text when recordDirty is set and otherwise hands out the text it
// has. The reader replaces both lists and sets that flag, so the next write starts from what was
// read. A link's numeric expiry is not stored; the reader derives it again from the expires_at
// text.
std::string stringMapJson(const StringPairs& pairs) {
  std::string out = "{";
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += ',';
    out += jsonQuote(pairs[i].first) + ":" + jsonQuote(pairs[i].second);
  }
  return out + "}";
}

// A missing or non-object value gives an empty map, and members that are not strings are dropped
// without failing the rest.
StringPairs readStringMap(const JsonValue* object) {
  StringPairs out;
  if (!object || object->type != JsonValue::kObject) return out;
  for (const JsonMember& m : object->members)
    if (m.value.type == JsonValue::kString) out.emplace_back(m.key, m.value.text);
  return out;
}

// Reads `count` digits at p into *value; false when any is not a digit.
bool digits(const char*& p, int count, int* value) {
  int v = 0;
  for (int i = 0; i < count; ++i, ++p) {
    // The terminating zero fails this test too, so a short text stops here and is not read past
    // its end.
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
  }
  *value = v;
  return true;
}

bool expect(const char*& p, char c) {
  if (*p != c) return false;
  ++p;
  return true;
}

// Counts days from 1970-01-01 with the year starting in March, which puts the leap day last. For
// 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
// gives 0.
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: January of year 0 becomes y
  // = -1 and falls in era -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int64_t parseTimestamp(const char* text) {
  if (!text) return 0;
  size_t length = 0;
  while (text[length] && length < 64) ++length;
  // Twenty characters is the shortest full form, such as "2024-05-01T10:00:00Z". Zero is the
  // answer for every text that cannot be read.
  if (length < 20) return 0;
  const char* p = text;
  int year, month, day, hour, minute, second;
  if (!digits(p, 4, &year) || !expect(p, '-') || !digits(p, 2, &month) || !expect(p, '-') || !digits(p, 2, &day))
    return 0;
  if (*p != 'T' && *p != 't' && *p != ' ') return 0;
  ++p;
  if (!digits(p, 2, &hour) || !expect(p, ':') || !digits(p, 2, &minute) || !expect(p, ':') || !digits(p, 2, &second))
    return 0;
  // Second 60 is let through for leap seconds and counts as the first second of the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return 0;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p;
  }
  int64_t offset = 0;
  if (*p == 'Z' || *p == 'z') {
    ++p;
  } else if (*p == '+' || *p == '-') {
    const int sign = *p++ == '+' ? 1 : -1;
    int oh, om;
    if (!digits(p, 2, &oh) || !expect(p, ':') || !digits(p, 2, &om)) return 0;
    // The offset is taken off at the end: 12:00:00+02:00 gives 7200 and so means 10:00:00 UTC.
    offset = sign * (int64_t(oh) * 3600 + int64_t(om) * 60);
  } else {
    return 0;
  }
  if (*p != 0) return 0;
  return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

}  // namespace klu::publish

using namespace klu::publish;

const char* share_record_json() {
  PublishClient& s = state();
  if (!s.recordDirty) return s.recordJson.c_str();
  s.recordDirty = false;
  // With nothing to keep, the text is empty rather than an object with two empty lists.
  if (s.pages.empty() && s.links.empty()) {
    s.recordJson.clear();
    return s.recordJson.c_str();
  }
  std::string out = "{\"version\":1,\"pages\":[";
  for (size_t i = 0; i < s.pages.size(); ++i) {
    const PublishedPage& p = s.pages[i];
    if (i) out += ',';
    // An incomplete script map is written as null, not {}, because the reader takes any object to
    // mean the map is complete.
    out += "{\"page\":" + klu::jsonQuote(p.page) + ",\"project\":" + klu::jsonQuote(p.project) +
           ",\"files\":" + stringMapJson(p.files) + ",\"scripts\":" + (p.scriptsComplete ? stringMapJson(p.scripts) : "null") + "}";
  }
  out += "],\"links\":[";
  for (size_t i = 0; i < s.links.size(); ++i) {
    const ShareLink& l = s.links[i];
    if (i) out += ',';
    out += "{\"project\":" + klu::jsonQuote(l.project) + ",\"url\":" + klu::jsonQuote(l.url) +
           ",\"expires_at\":" + klu::jsonQuote(l.expiresAt) + "}";
  }
  out += "]}";
  s.recordJson = std::move(out);
  return s.recordJson.c_str();
}

void share_read_record(const char* json) {
  if (!json || !json[0]) return;
  JsonValue root;
  size_t length = 0;
  while (json[length]) ++length;
  // Parsing comes before the clearing below, so an unreadable text leaves the present lists as
  // they were.
  if (!klu::parseJsonWhole(json, length, root) || root.type != JsonValue::kObject) return;
  PublishClient& s = state();
  s.pages.clear();
  s.links.clear();
  if (const JsonValue* pages = klu::jsonMember(root, "pages"); pages && pages->type == JsonValue::kArray) {
    for (const JsonValue& item : pages->items) {
      PublishedPage page;
      page.page = klu::jsonString(item, "page", "");
      page.project = klu::jsonString(item, "project", "");
      page.files = readStringMap(klu::jsonMember(item, "files"));
      const JsonValue* scripts = klu::jsonMember(item, "scripts");
      page.scriptsComplete = scripts && scripts->type == JsonValue::kObject;
      page.scripts = readStringMap(scripts);
      if (!page.page.empty()) s.pages.push_back(std::move(page));
    }
  }
  if (const JsonValue* links = klu::jsonMember(root, "links"); links && links->type == JsonValue::kArray) {
    for (const JsonValue& item : links->items) {
      ShareLink link;
      link.project = klu::jsonString(item, "project", "");
      link.url = klu::jsonString(item, "url", "");
      link.expiresAt = klu::jsonString(item, "expires_at", "");
      link.expires = parseTimestamp(link.expiresAt.c_str());
      if (!link.url.empty()) s.links.push_back(std::move(link));
    }
  }
  // recordChanges is left alone, so share_record_generation does not report a load as a change.
  s.recordDirty = true;
  ++s.revision;
}

uint32_t share_record_generation() { return state().recordChanges; }
