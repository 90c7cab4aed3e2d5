// The docs tools: rules (how Kelto Script and the engine work), search over
// the help pages and the snippets, read_doc (one help page with the snippets
// that show it) and snippet (one snippet in full, or the list).
#include <algorithm>

#include "support/json/json_fragments.h"
#include "support/net_topic.h"
#include "support/text/search_fold.h"
#include "ui/mcp/doc_pages.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// The store is asked for more hits than a reply keeps, because the kind filter drops some
// afterwards. If 25 of 40 ranked hits are reference pages, a search for kind reference still fills
// its 20 places, and one for kind manual gets the other 15.
constexpr size_t kHelpSearchLimit = 40;
constexpr size_t kMostHelpHits = 20;
constexpr size_t kMostSnippetHits = 10;

// The rules tool sends this whole text as one JSON string. The KT delimiter lets the quotes inside
// stand unescaped; only a closing bracket followed by KT and a quote ends it. The figures it
// gives, such as 30 frames a second and 300 kept frames, are plain words here, so a change to the
// engine has to be copied in by hand.
const char* const kRules =
    R"KT(Kelto Script is Python without classes, exceptions (try/except/raise), generators, `with`, `*args`/`**kwargs` or `nonlocal`, and with no imports to write: every name of the engine (world, Entity, Sprite, GridBody, GridMap, input, draw, time, storage, sound, music, camera...) is already there, and another file of the project is used by its name (`enemy.update()` for enemy.py). The engine runs at a fixed 30 frames a second. It calls main.py's start() once, then each frame: input is read, main.py's update() runs, the collision step moves grid bodies and calls main.py's on_hit_tile(entity, tile) and on_hit_body(entity, other) when it defines them, then the frame is drawn. Another script's start() or update() runs only when main.py calls it; the mechanics a project lists (settings.keltoproj's "mechanics") have their hooks called by the engine around main's. Module bodies run in file-name order, so a module's top level may only read a module whose name sorts before its own; inside a def every module is there. A game is entities with components: world.spawn(name=..., x=..., y=..., sprite=Sprite(...), body=GridBody(...)) makes one; built-in components are set as properties (e.x, e.sprite, e.body); your own components are dicts (`e.health = {"value": 3}`, then `e.health.value -= 1`) or markers (`e.enemy = True`); world.all("health", "enemy") finds the entities that have them, e.has("body") tests one by name. An entity's state lives in its components: queries find it, and Play Again clears it with the world. Module values (a score, a list of rooms, a mechanic's own table) are recorded frame by frame too: read_world with values, world_history with "main.score". draw (draw.circle, draw.rect, draw.line...) is for per-frame pictures derived from that state, called from update() each frame: trails, overlays, HUD bars; the debugger keeps and replays what each frame drew. A thing that is a game object is an entity (a Shape component, a Sprite), not a draw call. Positions are pixels; a sprite is drawn from its top-left unless its pivot says otherwise. A setting the person tunes is `SPEED: tune(1, 6) = 2` at a module's top level. When unsure of a name, search the reference: the check refuses names the engine doesn't have. Check what people see by looking: a run's `capture` (or capture_frame) gives the frame as the Preview draws it; a number in the world is not a picture. The debugger keeps the last 300 frames of the person's game and of your runs: read_world goes to a frame and steps from it, world_history follows a field or a module value, compare sets the same frame of two runs side by side (runs are deterministic: the same inputs give the same frames).)KT";

// A missing file and an empty one both come back as an empty string. A caller that must tell them
// apart looks in the map itself, as snippetExplanation does for a translated README.
std::string fileTextOf(const Snippet& snippet, const std::string& name) {
  const auto found = snippet.files.find(name);
  return found == snippet.files.end() ? std::string() : found->second;
}

// An empty list is fine here: both pointers are then equal, which is an empty range.
std::vector<std::string> quoted(const std::vector<std::string>& texts) {
  return jsonStrings(texts.data(), texts.data() + texts.size());
}

// Splits at spaces only, so a tab or a line break stays inside its word. Runs of spaces give no
// empty words: in "a  b" the second space is found where the search starts, so nothing is pushed
// and the scan moves on to b. Text of nothing but spaces gives an empty list, which the search
// tool tests for.
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Adds the fields that search hits, the snippet list and a full snippet have in common, so the
// three replies describe a snippet alike. The object must already be open, and the caller closes
// it.
void appendSnippetHeader(std::string& object, const Snippet& snippet) {
  appendQuotedField(object, "id", snippet.id);
  appendQuotedField(object, "title", snippet.title);
  appendQuotedField(object, "line", snippet.line);
  appendQuotedField(object, "subject", snippet.subject);
}

}  // namespace

std::string snippetExplanation(const Snippet& snippet, const std::string& language) {
  if (!language.empty() && language != "en") {
    // For "fr" this looks for README.fr.md. A translated README that exists is returned even when
    // it is empty; only a missing one falls back to README.md.
    const auto local = snippet.files.find("README." + language + ".md");
    if (local != snippet.files.end()) return local->second;
  }
  return fileTextOf(snippet, "README.md");
}

std::string snippetSource(const Snippet& snippet) {
  // Taken out of the map's order so the script the engine starts from is read first. Without a
  // main.py the text begins at the first "# ----" line.
  std::string source = fileTextOf(snippet, "main.py");
  for (const auto& [name, text] : snippet.files) {
    if (name == "main.py" || name.size() <= 3 || !endsWith(name, ".py")) continue;
    source += "\n# ---- " + name + "\n" + text;
  }
  return source;
}

std::vector<std::string> docLinks(const std::string& markdown) {
  std::vector<std::string> links;
  // Each step moves past the three characters of the match, so the scan always advances. A link
  // with no closing bracket ends the whole scan, since no later link could find one either.
  for (size_t at = markdown.find("](/"); at != std::string::npos; at = markdown.find("](/", at + 3)) {
    const size_t close = markdown.find(')', at + 3);
    if (close == std::string::npos) break;
    std::string target = markdown.substr(at + 3, close - at - 3);
    // The fragment goes before the trailing slashes, because a slash may stand in front of it:
    // "reference/kelto/world/spawn/#args" becomes "reference/kelto/world/spawn/" and then
    // "reference/kelto/world/spawn". That is the form read_doc compares its slug with.
    target = target.substr(0, target.find('#'));
    while (!target.empty() && target.back() == '/') target.pop_back();
    // Other absolute links, such as images or other sections, are passed over. A bare "/docs/" has
    // lost its slash by now, so it fails the prefix test.
    const bool known = (target.rfind("reference/", 0) == 0 && target.size() > 10) ||
                       (target.rfind("docs/", 0) == 0 && target.size() > 5);
    if (known && !help::isNetTopic(target) && std::find(links.begin(), links.end(), target) == links.end())
      links.push_back(target);
  }
  return links;
}

// Runs one docs tool by name. Each branch either fills `object` or refuses the call, and the end
// of the function turns that into the reply. Nothing here changes the snippets or the project.
void Server::callDocsTool(std::string* out, const std::string& name, const JsonNode* arguments, bool* error) {
  ToolCall call;
  // Arguments that are missing or not an object become null, so every branch reads its values
  // through the same argument helpers and meets an absent value the same way.
  call.args = arguments && arguments->type == JsonNode::kObject ? arguments : nullptr;
  // Without a help store the snippets can still be searched and read, with their English
  // explanations.
  const std::string language = docs ? docs->language() : "en";
  std::string object = "{";
  if (name == "rules") {
    appendQuotedField(object, "rules", kRules);
  } else if (name == "search") {
    const std::string query = stringArgument(call.args, "query");
    if (query.empty()) {
      refuse(call, "query: the words to look for", "search {\"query\":\"tilemap collision\"}");
    } else {
      const std::string kind = stringArgument(call.args, "kind");
      const std::string subject = stringArgument(call.args, "subject");
      std::vector<std::string> results;
      // An empty kind searches everything. A kind that matches none of the names skips both halves
      // and gives an empty result list, not a refusal.
      const bool help = kind.empty() || kind == "manual" || kind == "reference";
      if (help && docs) {
        size_t kept = 0;
        for (const DocHit& hit : docs->search(query, kHelpSearchLimit)) {
          // Counts the hits kept, not the hits seen, so those the kind filter drops don't use up
          // places.
          if (kept >= kMostHelpHits) break;
          const bool reference = hit.slug.rfind("reference/", 0) == 0;
          if ((kind == "reference" && !reference) || (kind == "manual" && reference)) continue;
          std::string item = "{";
          appendQuotedField(item, "kind", reference ? "reference" : "manual");
          appendQuotedField(item, "slug", hit.slug);
          appendQuotedField(item, "title", hit.title);
          appendQuotedField(item, "line", hit.line);
          results.push_back(closeObject(item));
          ++kept;
        }
      }
      // Folded the same way as the snippet text below, so the two compare without regard to case.
      // A query of only spaces passes the empty test above but leaves no words; the snippet search
      // is then skipped, as otherwise every snippet would match with a score of 0.
      const std::vector<std::string> words = splitWords(foldCaseForSearch(query));
      if ((kind.empty() || kind == "snippet") && !words.empty()) {
        std::vector<std::pair<int, const Snippet*>> scored;
        for (const Snippet& snippet : snippets) {
          // The subject narrows the snippets only; help hits are listed whatever it says.
          if (!subject.empty() && snippet.subject != subject) continue;
          const std::string primary = foldCaseForSearch(snippet.id + " " + snippet.title + " " + snippet.line);
          // The explanation is the one in the help's language, so words in that language can find
          // a snippet.
          const std::string secondary =
              foldCaseForSearch(snippetSource(snippet) + " " + snippetExplanation(snippet, language));
          // Every word must be found somewhere, or the snippet is dropped. A word in the id, title
          // or line counts 3, one found only in the source or explanation counts 1. For "tilemap
          // collision", a snippet with tilemap in its title and collision only in its code scores
          // 3 + 1 = 4.
          int score = 0;
          for (const std::string& word : words) {
            if (primary.find(word) != std::string::npos) score += 3;
            else if (secondary.find(word) != std::string::npos) score += 1;
            else score = -1;
            if (score < 0) break;
          }
          if (score >= 0) scored.emplace_back(score, &snippet);
        }
        // The stable sort leaves equal scores in the order of the snippet list, so the same query
        // gives the same answer. The pointers stay good because the list isn't changed in between.
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < scored.size() && i < kMostSnippetHits; ++i) {
          const Snippet& snippet = *scored[i].second;
          std::string item = "{";
          appendQuotedField(item, "kind", "snippet");
          appendSnippetHeader(item, snippet);
          appendField(item, "shows", jsonArray(quoted(docLinks(snippetExplanation(snippet, language)))));
          results.push_back(closeObject(item));
        }
      }
      appendField(object, "results", jsonArray(results));
    }
  } else if (name == "read_doc") {
    std::string slug = stringArgument(call.args, "slug");
    // A slug may be pasted straight from a Markdown link, with its leading slash and fragment;
    // both are taken off before the lookup.
    if (!slug.empty() && slug[0] == '/') slug.erase(0, 1);
    slug = slug.substr(0, slug.find('#'));
    DocPage page;
    // The order matters: the store is tested for null before it is asked, and page() fills in the
    // title and language used below only when it succeeds.
    if (help::isNetTopic(slug) || !docs || !docs->page(slug, &page)) {
      refuse(call, "no page " + slug, "search gives the slugs (\"reference/kelto/world/spawn\")");
    } else {
      // The path uses the page's own language, which can differ from the help's current one. A
      // page is either a file of its own or the index of a folder, tried in that order. If neither
      // has bytes, the reply still carries the title, with empty text.
      const std::vector<uint8_t>* bytes = docs->fileBytes(page.language + "/" + slug + ".md");
      if (!bytes) bytes = docs->fileBytes(page.language + "/" + slug + "/index.md");
      std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
      // Drops the header block between two "---" lines, with either kind of line ending:
      // "---\ntitle: Start\n---\nBody" leaves "Body". A block that is never closed leaves the text
      // as it is, and one that ends the file without a line break leaves nothing.
      if (text.size() >= 8 && (text.rfind("---\n", 0) == 0 || text.rfind("---\r\n", 0) == 0)) {
        const size_t close = text.find("\n---", 4);
        if (close != std::string::npos) {
          const size_t end = text.find('\n', close + 4);
          text = end == std::string::npos ? std::string() : text.substr(end + 1);
        }
      }
      std::vector<std::string> showing;
      for (const Snippet& snippet : snippets) {
        // The link runs from snippet to page: a snippet shows this page when its explanation links
        // to it. The links are read afresh on each call, so there is no index to keep up to date.
        const std::vector<std::string> shows = docLinks(snippetExplanation(snippet, language));
        if (std::find(shows.begin(), shows.end(), slug) != shows.end()) showing.push_back(snippet.id);
      }
      appendQuotedField(object, "slug", slug);
      appendQuotedField(object, "title", page.title);
      appendQuotedField(object, "language", page.language);
      appendQuotedField(object, "text", text);
      appendField(object, "snippets", jsonArray(quoted(showing)));
    }
  } else if (name == "snippet") {
    const std::string id = stringArgument(call.args, "id");
    if (!id.empty()) {
      const auto found = std::find_if(snippets.begin(), snippets.end(), [&](const Snippet& s) { return s.id == id; });
      if (found == snippets.end()) {
        refuse(call, "no snippet " + id, "snippet {} lists them");
      } else {
        appendSnippetHeader(object, *found);
        appendQuotedField(object, "source", snippetSource(*found));
        const std::string explanation = snippetExplanation(*found, language);
        appendQuotedField(object, "explanation", explanation);
        std::vector<std::string> assets;
        for (const auto& file : found->files) {
          const std::string& path = file.first;
          // What is left after the scripts, the settings and the READMEs in any language counts as
          // an asset. Only the names are sent, not the bytes.
          if (endsWith(path, ".py") || path == "settings.keltoproj" || path.rfind("README", 0) == 0) continue;
          assets.push_back(path);
        }
        appendField(object, "assets", jsonArray(quoted(assets)));
        appendField(object, "shows", jsonArray(quoted(docLinks(explanation))));
      }
    } else {
      // Without an id the tool lists the snippets, by header only; an unknown subject gives a
      // count of 0 and an empty list.
      const std::string subject = stringArgument(call.args, "subject");
      std::vector<std::string> listed;
      for (const Snippet& snippet : snippets) {
        if (!subject.empty() && snippet.subject != subject) continue;
        std::string item = "{";
        appendSnippetHeader(item, snippet);
        listed.push_back(closeObject(item));
      }
      appendNumberField(object, "count", double(listed.size()));
      appendField(object, "snippets", jsonArray(listed));
    }
  } else {
    refuse(call, "no such tool: " + name);
  }
  // A refused call keeps the result it already has, and the partly built object is thrown away.
  if (!call.error) call.result = closeObject(object);
  *out = std::move(call.result);
  *error = call.error;
}

}  // namespace klu::mcp
