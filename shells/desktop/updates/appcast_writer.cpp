#include "shells/desktop/updates/appcast_writer.h"

#include <vector>

#include "shells/desktop/updates/update_client.h"
#include "shells/platform/crypto/signature_sodium.h"
#include "support/base64.h"
#include "support/text/xml_text.h"

namespace klshell::updates {
namespace {

constexpr const char* kSparkleNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";
constexpr const char* kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
constexpr const char* kSiteLink = "https://kelto.app/";

std::string platformName(const std::string& os) {
  if (os == "macos") return "Mac";
  if (os == "windows" || os == "windows-x64") return "Windows";
  return "Linux";
}

// Notes that hold "]]>" would end the CDATA section early.
std::string cdataSafe(const std::string& text) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from)) {
    out += text.substr(from, at - from) + "]]]]><![CDATA[>";
    from = at + 3;
  }
  return out + text.substr(from);
}

}  // namespace

std::string writeItem(const Item& item, const std::string& pubDate) {
  const std::string title = item.title.empty() ? "Kelto " + item.shortVersion : item.title;
  const std::string notes = item.description.empty() ? "Kelto " + klu::xmlEscaped(item.shortVersion) + "." : item.description;
  std::string text = "<item>\n      <title>" + klu::xmlEscaped(title) + "</title>\n";
  if (!pubDate.empty()) text += "      <pubDate>" + klu::xmlEscaped(pubDate) + "</pubDate>\n";
  text += "      <sparkle:version>" + decimalText(item.build) + "</sparkle:version>\n";
  text += "      <sparkle:shortVersionString>" + klu::xmlEscaped(item.shortVersion) + "</sparkle:shortVersionString>\n";
  text += "      <description><![CDATA[" + cdataSafe(notes) + "]]></description>\n";
  text += "      <enclosure url=\"" + klu::xmlEscaped(item.url) + "\" length=\"" + decimalText(item.length) +
          "\" type=\"application/octet-stream\" sparkle:os=\"" + klu::xmlEscaped(item.os.empty() ? "linux" : item.os) +
          "\" sparkle:edSignature=\"" + klu::xmlEscaped(item.edSignature) + "\"/>\n    </item>";
  return text;
}

std::string writeAppcast(const std::string& previous, const Item& item, const std::string& pubDate) {
  const std::string platform = platformName(item.os);
  std::string text = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\" xmlns:sparkle=\"") +
                     kSparkleNamespace + "\" xmlns:dc=\"" + kDublinCoreNamespace + "\">\n  <channel>\n    <title>Kelto for " +
                     platform + "</title>\n    <link>" + kSiteLink + "</link>\n    <description>Updates to Kelto for " +
                     platform + ".</description>\n    <language>en</language>\n    " + writeItem(item, pubDate);
  for (const std::string& old : splitItems(stripSeal(previous))) {
    uint64_t build = 0;
    // Writing a build again replaces its item.
    if (readDecimal(elementText(old, "sparkle:version"), &build) && build == item.build) continue;
    text += "\n    " + old;
  }
  return text + "\n  </channel>\n</rss>\n";
}

std::string signBytes(const uint8_t seed[32], const void* data, size_t size) {
  uint8_t signature[kEd25519SignatureSize];
  if (!ed25519Sign(seed, data, size, signature)) return {};
  return klu::base64Encode(signature, sizeof signature);
}

std::string stripSeal(const std::string& document) {
  if (document.size() <= 23) return document;
  const size_t at = document.rfind(kSealMarker);
  return at == std::string::npos ? document : document.substr(0, at);
}

std::string sealAppcast(const std::string& document, const uint8_t seed[32]) {
  const std::string text = stripSeal(document);
  return text + kSealMarker + "\nedSignature: " + signBytes(seed, text.data(), text.size()) +
         "\nlength: " + decimalText(text.size()) + "\n-->\n";
}

}  // namespace klshell::updates
