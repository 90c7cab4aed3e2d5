// Answers to a screen reader's method calls on the application's objects:
// the Accessible, Application, Component, Action, Value, Text and Selection
// interfaces and their properties, read from one picture of the objects.
// Requests that change something come out as records for the window.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "shells/platform/access/atspi_objects.h"

struct DBusMessage;
struct DBusMessageIter;

namespace klshell {

struct AtspiPicture {
  const std::vector<AtspiObject>& objects;
  const std::unordered_map<std::string, int>& index;  // object path -> index
  std::string busName;
  std::string parentName, parentPath;  // the desktop holding the application
  std::string toolkit;
  int* applicationId;
};

// The reply to one method call, or null when the call is none of these (the
// bus then answers that the method is unknown). Requests the call makes are
// added to `requests`.
DBusMessage* atspiAnswer(const AtspiPicture& picture, DBusMessage* call, std::vector<AtspiRequest>* requests);

// The text as valid UTF-8, which the bus demands.
std::string validUtf8(const std::string& text);
// An object's reference as the bus passes it: the (bus name, object path) pair.
void appendRef(DBusMessageIter* it, const std::string& name, const std::string& path);

}  // namespace klshell
