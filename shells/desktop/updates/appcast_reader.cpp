// The reader searches for literal tags and never builds a tree: what it
// accepts is exactly the subset the feed's writer keeps to. Only the bytes
// before the seal are ever read as RSS.
#include "shells/desktop/updates/appcast_reader.h"

#include <cstdlib>
#include <cstring>

#include "shells/platform/crypto/signature_sodium.h"
#include "support/base64.h"

namespace klshell::updates {
namespace {

bool isWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

void appendUtf8(std::string& out, long long code) {
  if (code < 0 || code > 0x10FFFF) return;
  const auto c = uint32_t(code);
  if (c <= 0x7F) {
    out += char(c);
  } else if (c <= 0x7FF) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c <= 0xFFFF) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// A number read as strtoll reads it: blanks and a sign first, digits of the
// base up to the first other byte, 0 without digits. Too large a number
// saturates, which is past U+10FFFF either way.
long long numberIn(const std::string& digits, int base) { return std::strtoll(digits.c_str(), nullptr, base); }

// Where "<" + name starts a tag of that name (followed by one of `after`), from `from`.
size_t findTag(const std::string& text, const std::string& open, size_t from, const char* after) {
  for (size_t at = text.find(open, from); at != std::string::npos; at = text.find(open, at + 1)) {
    const size_t next = at + open.size();
    if (next < text.size() && std::strchr(after, text[next]) != nullptr && text[next] != '\0') return at;
  }
  return std::string::npos;
}

// CDATA sections copied as they are, the text around them decoded.
std::string contentText(const std::string& content) {
  std::string out;
  size_t at = 0;
  while (at < content.size()) {
    const size_t open = content.find("<![CDATA[", at);
    if (open == std::string::npos) {
      out += decodeEntities(content.substr(at));
      break;
    }
    out += decodeEntities(content.substr(at, open - at));
    const size_t start = open + 9;
    const size_t close = content.find("]]>", start);
    if (close == std::string::npos) {
      out += content.substr(start);
      break;
    }
    out += content.substr(start, close - start);
    at = close + 3;
  }
  return out;
}

struct Enclosure {
  bool present = false;
  std::string url, length, os, signature, version, shortVersion;
  bool versionSeen = false, shortVersionSeen = false;
};

Enclosure readEnclosure(const std::string& block) {
  Enclosure e;
  const size_t at = findTag(block, "<enclosure", 0, "\t\n\r /> ");
  if (at == std::string::npos) return e;
  const size_t end = block.find('>', at);
  if (end == std::string::npos) return e;
  e.present = true;
  size_t pos = at + 10;
  while (pos < end) {
    while (pos < end && (isWhitespace(block[pos]) || block[pos] == '/')) ++pos;
    if (pos >= end) break;
    const size_t equals = block.find('=', pos);
    if (equals == std::string::npos || equals >= end) break;
    const std::string name = trimWhitespace(block.substr(pos, equals - pos));
    size_t q = equals + 1;
    while (q < end && isWhitespace(block[q])) ++q;
    if (q >= end || (block[q] != '"' && block[q] != '\'')) break;
    const size_t close = block.find(block[q], q + 1);
    if (close == std::string::npos || close >= end) break;
    const std::string value = decodeEntities(block.substr(q + 1, close - q - 1));
    if (name == "url") e.url = value;
    else if (name == "length") e.length = value;
    else if (name == "sparkle:os") e.os = value;
    else if (name == "sparkle:edSignature") e.signature = value;
    else if (name == "sparkle:version" && !e.versionSeen) {
      e.version = value;
      e.versionSeen = true;
    } else if (name == "sparkle:shortVersionString" && !e.shortVersionSeen) {
      e.shortVersion = value;
      e.shortVersionSeen = true;
    }
    pos = close + 1;
  }
  return e;
}

bool readItem(const std::string& block, Item* item) {
  item->title = elementText(block, "title");
  item->shortVersion = elementText(block, "sparkle:shortVersionString");
  item->description = elementText(block, "description");
  std::string buildText = elementText(block, "sparkle:version");
  const Enclosure e = readEnclosure(block);
  if (!e.present) return false;
  item->url = e.url;
  item->os = e.os;
  item->edSignature = e.signature;
  if (buildText.empty()) buildText = e.version;
  if (item->shortVersion.empty()) item->shortVersion = e.shortVersion;
  if (!readDecimal(buildText, &item->build)) return false;
  if (!readDecimal(e.length, &item->length) || item->length == 0) return false;
  if (item->url.empty() || item->edSignature.empty()) return false;
  if (item->shortVersion.empty()) item->shortVersion = buildText;
  return true;
}

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

}  // namespace

bool readDecimal(const std::string& text, uint64_t* value) {
  if (text.empty() || text.size() > 18) return false;
  uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + uint64_t(c - '0');
  }
  *value = n;
  return true;
}

std::string trimWhitespace(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && isWhitespace(text[start])) ++start;
  while (end > start && isWhitespace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::string decodeEntities(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    const size_t semicolon = text.find(';', i + 1);
    // A name longer than nine bytes is no entity of the feed's.
    if (semicolon == std::string::npos || semicolon - i >= 11) {
      out += text[i++];
      continue;
    }
    const std::string name = text.substr(i + 1, semicolon - i - 1);
    if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "amp") out += '&';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.size() >= 2 && name[0] == '#' && name[1] == 'x') appendUtf8(out, numberIn(name.substr(2), 16));
    else if (name.size() >= 2 && name[0] == '#') appendUtf8(out, numberIn(name.substr(1), 10));
    else {
      out += text[i++];
      continue;
    }
    i = semicolon + 1;
  }
  return out;
}

std::string elementText(const std::string& block, const std::string& name) {
  const size_t at = findTag(block, "<" + name, 0, "\t\n\r >");
  if (at == std::string::npos) return {};
  const size_t close = block.find('>', at);
  if (close == std::string::npos || block[close - 1] == '/') return {};
  const size_t end = block.find("</" + name + ">", close + 1);
  if (end == std::string::npos) return {};
  return trimWhitespace(contentText(block.substr(close + 1, end - close - 1)));
}

std::vector<std::string> splitItems(const std::string& text) {
  std::vector<std::string> items;
  size_t from = 0;
  for (;;) {
    const size_t open = text.find("<item>", from);
    if (open == std::string::npos) break;
    const size_t close = text.find("</item>", open + 6);
    if (close == std::string::npos) break;
    items.push_back(text.substr(open, close + 7 - open));
    from = close + 7;
  }
  return items;
}

bool decodePublicKey(const std::string& text, PublicKey out) {
  std::vector<uint8_t> bytes;
  if (!klu::base64DecodeStrict(text, bytes) || bytes.size() != 32) return false;
  std::memcpy(out, bytes.data(), 32);
  return true;
}

bool verifySignature(const PublicKey key, const void* data, size_t size, const std::string& signature) {
  std::vector<uint8_t> bytes;
  if (!klu::base64DecodeStrict(signature, bytes) || bytes.size() != kEd25519SignatureSize) return false;
  return ed25519Verify(key, data, size, bytes.data());
}

void publicKeyFromSeed(const uint8_t seed[32], PublicKey out) {
  if (!ed25519PublicKeyFromSeed(seed, out)) std::memset(out, 0, 32);
}

int checkSeal(const std::string& document, const PublicKey key, std::string* signedText) {
  if (document.size() <= 23) return kNotSigned;
  const size_t at = document.rfind(kSealMarker);
  if (at == std::string::npos) return kNotSigned;
  const size_t end = document.find("-->", at);
  if (end == std::string::npos) return kSealBroken;
  for (size_t i = end + 3; i < document.size(); ++i)
    if (!isWhitespace(document[i])) return kSealBroken;
  const std::string body = document.substr(at + kSealMarkerSize, end - at - kSealMarkerSize);
  std::string signature;
  uint64_t length = 0;
  bool lengthValid = false;
  size_t from = 0;
  while (from <= body.size()) {
    size_t feed = body.find('\n', from);
    if (feed == std::string::npos) feed = body.size();
    const std::string line = trimWhitespace(body.substr(from, feed - from));
    from = feed + 1;
    const size_t colon = line.find(':');
    if (line.empty() || colon == std::string::npos) continue;
    const std::string name = trimWhitespace(line.substr(0, colon));
    const std::string value = trimWhitespace(line.substr(colon + 1));
    if (name == "length") lengthValid = readDecimal(value, &length);
    else if (name == "edSignature") signature = value;
  }
  // The seal must begin exactly where the signed bytes end.
  if (signature.empty() || !lengthValid || length != at) return kSealBroken;
  if (!verifySignature(key, document.data(), at, signature)) return kSealBroken;
  if (signedText) *signedText = document.substr(0, at);
  return kSealed;
}

bool parseAppcast(const std::string& signedText, std::vector<Item>& items) {
  items.clear();
  if (signedText.size() <= 3 || signedText.find("<rss") == std::string::npos) return false;
  if (signedText.size() <= 7 || signedText.find("<channel") == std::string::npos) return false;
  for (const std::string& block : splitItems(signedText)) {
    Item item;
    if (readItem(block, &item)) items.push_back(std::move(item));
  }
  return true;
}

bool isForThisComputer(const std::string& os) { return os.empty() || os == "linux"; }

const Item* pickItem(const std::vector<Item>& items, uint64_t runningBuild) {
  const Item* best = nullptr;
  for (const Item& item : items) {
    if (!isForThisComputer(item.os) || item.build <= runningBuild) continue;
    if (best == nullptr || item.build > best->build) best = &item;
  }
  return best;
}

std::string releaseNotesText(const std::string& description) {
  std::string text;
  size_t i = 0;
  while (i < description.size()) {
    const char c = description[i];
    if (c != '<') {
      text += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
      ++i;
      continue;
    }
    const size_t close = description.find('>', i + 1);
    if (close == std::string::npos) break;
    std::string tag = lowerAscii(description.substr(i + 1, close - i - 1));
    i = close + 1;
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.erase(0, 1);
    const std::string name = tag.substr(0, tag.find_first_of(" /"));
    const bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
    if (name == "br" || (closing && (name == "p" || name == "div" || heading))) {
      text += '\n';
    } else if (closing && (name == "ul" || name == "ol")) {
      text += "\n\n";
    } else if (!closing && name == "li") {
      text += "\n\xE2\x80\xA2 ";
    }
  }
  text = decodeEntities(text);
  std::string out;
  bool gap = false;
  size_t from = 0;
  while (from <= text.size()) {
    size_t feed = text.find('\n', from);
    if (feed == std::string::npos) feed = text.size();
    const std::string line = trimWhitespace(text.substr(from, feed - from));
    from = feed + 1;
    if (line.empty()) {
      gap = !out.empty();
      continue;
    }
    if (!out.empty()) out += gap ? "\n\n" : "\n";
    out += line;
    gap = false;
  }
  return out;
}

}  // namespace klshell::updates
