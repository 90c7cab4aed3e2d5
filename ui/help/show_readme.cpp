// Showing a project's Read Me in the Help pane: its title, blocks, links and
// the picture files it refers to.
#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/markdown/markdown_text.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/help/help_view.h"
#include "ui/help/readme_file.h"

namespace klu::help {

namespace {

// "/img/a.png", "./img/a.png" and "../img/a.png" all name img/a.png.
std::string pictureName(std::string_view source) {
  while (!source.empty() && (source.front() == '/' || source.front() == '.')) {
    if (source.starts_with("./")) source.remove_prefix(2);
    else source.remove_prefix(1);
  }
  return std::string(source);
}

}  // namespace

void HelpView::showReadme(std::string_view text, KLUGame* game) {
  const char* language = l10n_language_code();
  readMe = HelpPage{};
  readMe.slug = "readme";
  readMe.language = language ? language : "en";
  std::string_view body = text;
  readMe.title = markdownFrontMatter(text, "title", &body);
  MarkdownDocument document = parseMarkdown(body);
  readMe.blocks = std::move(document.blocks);
  readMe.links = std::move(document.links);
  if (readMe.title.empty()) {
    for (const MarkdownBlock& b : readMe.blocks)
      if (b.kind == MarkdownBlock::Heading) {
        readMe.title = markdownPlainText(b.runs);
        break;
      }
    if (readMe.title.empty()) readMe.title = helpText("Read Me");
  }
  readMePictures.clear();
  if (game) {
    for (const MarkdownBlock& b : readMe.blocks) {
      if (b.kind != MarkdownBlock::Image || b.image.empty()) continue;
      std::string name = pictureName(b.image);
      std::string path = findProjectFileNoCase(game, name);
      if (path.empty()) continue;
      int length = 0;
      const uint8_t* bytes = klu_game_file(game, path.c_str(), &length);
      if (bytes && length >= 0) readMePictures[name] = HelpBytes(bytes, bytes + length);
    }
  }
  ++readMeRevision;
  if (history.location.kind != ShowReadMe) {
    openLink("readme:");
  } else {
    history.scrollTarget = std::string(kTopMarker);
    history.restoreScroll = 0;
    markChanged();
  }
}

}  // namespace klu::help
