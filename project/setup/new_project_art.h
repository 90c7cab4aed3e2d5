// The art of a new project: the request's "art" section, read before
// anything of the project is written, and the pictures it asks for, drawn
// for every role, put into the project, credited to the house art family
// and recorded in settings.keltoproj as one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "project/art/art_roles.h"

namespace klu::game {

class Session;

struct NewProjectArt {
  bool requested = false;
  int32_t style = 0;
  uint32_t seed = 0;
  std::string palette = "kelto16";
  art::RoleList roles;
  std::string rolesJson;  // the request's "roles" as compact JSON
};

// True with `requested` false when the request has no art (no request, not a
// JSON object, no "art" or "art" null); true with it set when "art" has a
// known style, a whole seed from 0 to 4294967295 and roles that read, are
// not empty and can be drawn in the style; false for any other "art".
bool readNewProjectArt(const char* request, NewProjectArt& out);
// The same answer for the setup hooks, with only whether art was asked for.
bool readNewProjectArtSection(const char* request, bool* present);
// Draws every role, adds or replaces its picture, credits it and records
// the art settings and the pictures' digests (also among the origin's
// files) as one commit; false, with nothing changed, when any step fails.
bool applyNewProjectArt(Session& session, const NewProjectArt& art, const char* time);
// The setup hook: the request read again and its art applied.
bool applyNewProjectArtRequest(Session* session, const char* request, const char* time);

}  // namespace klu::game
