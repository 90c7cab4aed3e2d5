#include "ui/workspace/view_factory.h"

#include "ui/kit/kit_board_view.h"

namespace klu {

std::unique_ptr<View> makeView(int kind) {
  switch (kind) {
    case kViewKitBoard:
      return std::make_unique<KitBoardView>();
    default:
      return nullptr;
  }
}

}  // namespace klu
