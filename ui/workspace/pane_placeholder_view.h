// The view that stands in a pane whose kind has no view yet: the pane kind's
// icon and name, centred.
#pragma once

#include "ui/view/view.h"

namespace klu {

class PanePlaceholderView : public View {
 public:
  explicit PanePlaceholderView(int paneKind) : paneKind(paneKind) {}
  void draw(double time) override;
  const char* title() override;

  int paneKind;
};

}  // namespace klu
