// A chrome attached without a platform, sized as a desktop window, with its
// queue drained; `drain` counts the events of one kind it takes.
#pragma once

#include <gtest/gtest.h>

#include "ui/workspace/chrome.h"

namespace klu {

struct ChromeFixture : ::testing::Test {
  Chrome chrome;
  void SetUp() override {
    chrome.attach(nullptr);
    chrome.resize(1200, 800);
    drain();
  }
  int drain(int kind = -1) {
    int seen = 0;
    ChromeEventOut e;
    while (chrome.nextEvent(&e)) seen += e.kind == kind;
    return seen;
  }
};

}  // namespace klu
