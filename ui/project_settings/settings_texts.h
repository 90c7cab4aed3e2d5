// The texts of the project settings view's pack, origin and credits pages
// in the person's language, each filled from its English pattern: back
// links, pack buttons and credit explanations, the origin's title, counts
// and line counts, and the pieces the pages join with " · ".
#pragma once

#include <cstdint>
#include <string>

#include "project/origin/origin_record.h"
#include "support/l10n/l10n.h"

namespace klu {

// The pattern looked up in the person's language, its placeholders filled
// and the whole cut to fit `size` bytes without splitting a character.
std::string filledText(const char* english, const L10nArg* args, unsigned count, unsigned size);
// The same with one text argument.
std::string filledText(const char* english, const char* name, const std::string& value, unsigned size = 512);

// "‹ {page}" with the target page's title; null counts as empty.
std::string backLinkText(const char* title);

// The accessible labels of a pack's buttons: "Download {pack}", "Remove
// {pack}", "Add {pack}".
std::string downloadPackLabel(const std::string& title);
std::string removePackLabel(const std::string& title);
std::string addPackLabel(const std::string& title);
// A pack's credit card: who made it and whether a game must credit it.
std::string creditNeededText(const std::string& name);
std::string creditFreeText(const std::string& name);
// "{size} · downloaded" and "{size} · in the app".
std::string downloadedSizeText(const std::string& size);
std::string inAppSizeText(const std::string& size);
// "In your code: {path}".
std::string packPathHint(const std::string& path);
// "Play {sound}" and "Stop {sound}".
std::string playSoundLabel(const std::string& name);
std::string stopSoundLabel(const std::string& name);

// The origin's title line: "Started from the {title} starter" and its kin.
std::string originTitleLine(const Origin& origin);
std::string originTitleText(const std::string& kind, const std::string& name, const std::string& author);
// "version {version}".
std::string originVersionText(const std::string& version);
// The details line: the version, the licence, and "not shown on your page"
// unless the project is a remix.
std::string originDetailsLine(const Origin& origin);
// "Changed", "New", "Removed", "Unchanged" for the statuses 0 to 3 (any
// other: "Unchanged").
const char* originStatusLabel(int status);
// "{count} changed", "{count} new", "{count} removed", "{count} unchanged",
// "{count} more".
std::string originChangedText(unsigned count);
std::string originNewText(unsigned count);
std::string originRemovedText(unsigned count);
std::string originUnchangedText(unsigned count);
std::string originMoreText(unsigned count);
// "{added}, {removed}": lines, not files, so both have keys of their own.
std::string lineCountsText(int added, int removed);
// "{count} unchanged line" or "{count} unchanged lines".
std::string unchangedLinesText(int count);
// Where the original copies come from, in two sentences.
std::string originNoteText();
std::string decimalText(int64_t number);

// Appends " · " and the piece, the separator only after a non-empty line.
void appendJoined(std::string& line, const std::string& piece);
// The same, but nothing at all for an empty piece.
void appendJoinedIfAny(std::string& line, const std::string& piece);

}  // namespace klu
