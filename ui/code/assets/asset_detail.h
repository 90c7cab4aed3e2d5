// The panel beside the completion list when the selected item names a
// project asset: a larger preview, the name and summary, the frames of an
// animation or the animations of a sprite, and a link that opens the asset
// in its editor. Here are its sizes and the file that opens each asset.
#pragma once

#include <string>

#include "project/catalogue/asset_catalogue.h"

namespace klu::code {

struct AssetDetailMetrics {
  float width = 0, height = 0;
  float margin = 0;
  float titleHeight = 0, linkHeight = 0;
  float previewWidth = 0, previewHeight = 0;  // previewHeight 0: no preview
  float previewScale = 0;
  float stripHeight = 0;  // 0: no strip
};

AssetDetailMetrics assetDetailMetrics(bool animationItem, const AssetCatalogue::Entry& entry, bool touch);
// The project file that opens the asset and its editor's pane kind; empty when none.
std::string editorTarget(const AssetCatalogue::Entry& entry, int* paneKind);

}  // namespace klu::code
