// What the project settings view's tests share: the shipped mechanics of
// resources/mechanics/ as registry records, and a view of kind 41 over a
// project session, driven through its own entry points (actions, menus,
// text answers, keys, pointer events and frames).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/mechanics/mechanic_record.h"
#include "project/session/session.h"
#include "ui/project_settings/project_settings_view.h"

namespace klu::test {

// The shipped mechanic's record as the content packer would register it:
// its manifest, every file of its source folder, its module's digest.
mechanics::Mechanic shippedMechanic(const std::string& id);
// Empties the registry and registers the named shipped mechanics.
void registerShipped(const std::vector<std::string>& ids);

struct SettingsViewTest : ::testing::Test {
  game::Session session;
  std::unique_ptr<ProjectSettingsView> view;
  double clock = 1.0;

  void SetUp() override;
  void TearDown() override;
  // A view of the kind (41, 42 or 44) over the session's project.
  void open(int kind);
  void writeSettings(const std::string& text);
  std::string file(const std::string& path) const;
  // A frame of the view at the fixture's clock.
  void frame(double advance = 0);
  const Element* element(const std::string& id);
  void act(const std::string& id, int how = kHowPress);
  void key(int code, uint32_t modifiers = 0, int character = 0);
  void click(const std::string& id);
  // The texts of the display list's items of that kind.
  std::vector<std::string> texts(uint8_t kind) const;
  bool shows(const std::string& text) const;
  void answerText(const char* text, int how = 0);
  void answerMenu(int row);
};

}  // namespace klu::test
