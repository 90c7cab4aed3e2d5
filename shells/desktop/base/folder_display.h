// Paths in words for the window and the file manager: a folder's short
// display name ("Kelto › Pong"), a project's location line ("Pong · ann › Kelto",
// or "Folder · ann › Kelto › Pong"), the path split into parent and name, and
// the item the file manager is asked to show selected.
#pragma once

#include <string>

namespace klshell {

// The path less its trailing '/' characters; "/" stays itself.
std::string trimmedPath(const std::string& path);
// The part after the last '/' of the trimmed path; the part before it through
// `parent` when not null ("/" for a path right under the root, "" for one without a '/').
std::string splitPath(const std::string& path, std::string* parent);
// The parent folder's own name, " › " and the folder's name; the name alone
// right under the root ("/Pong": "Pong"), the path itself when it has no parent
// or no name ("Pong", "/"); "" for an empty path.
std::string folderDisplayName(const std::string& path);
// The project's name, " · " and its folder's display name; labelled, the
// label, " · ", the folder's display name, " › " and the name; "" for an empty path.
std::string locationText(const std::string& path, bool labelled, const char* label);
// What the file manager is asked to show selected: the trimmed path as a file:// address.
std::string explorerSelectArgument(const std::string& path);
// "file://" and the path with bytes outside the unreserved set and '/' percent-encoded.
std::string fileUrl(const std::string& path);

}  // namespace klshell
