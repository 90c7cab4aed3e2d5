// What the project session asks of the editors' views in the panes: a code
// view's text and module, a picture editor's document and generation, a
// tilemap's text and tileset, a font's files, the guide's progress. The
// session decides which file a view shows and when its changes are written
// back; the views only hold the documents. Each call does nothing (or gives
// nothing) for a view that is not of that kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shells/desktop/session/session_project.h"

namespace klshell {

class DocumentViews {
 public:
  virtual ~DocumentViews() = default;

  // The workspace's panes with their views, and the shown tab of each pane;
  // false leaves the session to read them from the workspace itself.
  virtual bool listPanes(std::vector<PaneInfo>& out) { (void)out; return false; }
  virtual bool listTabs(std::map<int, std::string>& out) { (void)out; return false; }

  // Every editor.
  virtual uint32_t generation(KLUView* view) = 0;
  virtual bool editing(KLUView* view) = 0;
  virtual void setDocumentName(KLUView*, const std::string&) {}
  virtual bool takeFile(KLUView*, const std::string&, const std::vector<uint8_t>&) { return false; }

  // Code views.
  virtual std::string codeText(KLUView* view) = 0;
  virtual void setCodeText(KLUView* view, const std::string& text) = 0;
  // Changes only the differing middle, as one edit the person can undo.
  virtual void insertCodeText(KLUView* view, const std::string& text) { setCodeText(view, text); }
  virtual void setCodeModule(KLUView*, const std::string&) {}
  virtual void setModuleSource(KLUView*, const std::string&, const std::string&) {}
  virtual void setSettingsText(KLUView*, const std::string&) {}
  virtual double codeWakeTime(KLUView*) { return 0; }
  // Moves with every change of the view's text; 0 when the view cannot tell.
  virtual uint32_t codeRevision(KLUView*) { return 0; }
  virtual void codeGoTo(KLUView*, int, int) {}

  // The loads of the picture, tilemap and font editors answer whether the
  // editor could read what it was given.

  // Sprite editors.
  virtual bool loadSprite(KLUView*, const std::vector<uint8_t>&, const std::string&) { return true; }
  virtual std::vector<uint8_t> spritePng(KLUView*) { return {}; }
  virtual std::string spriteMeta(KLUView*) { return {}; }

  // Tilemap editors.
  virtual bool loadTilemap(KLUView*, const std::string&) { return true; }
  // The pane has no map of the project to show: its empty state.
  virtual void showNoTilemap(KLUView*) {}
  virtual std::string tilemapImage(KLUView*) { return {}; }
  virtual void setTileset(KLUView*, const std::vector<uint8_t>&) {}
  virtual std::string tilemapText(KLUView*) { return {}; }

  // Font views: the document, its atlas and the source font ("ttf", "otf" or "").
  virtual bool loadFont(KLUView*, const std::string&, const std::vector<uint8_t>&, const std::vector<uint8_t>&,
                        const std::string&) { return true; }
  virtual std::string fontJson(KLUView*) { return {}; }
  virtual std::vector<uint8_t> fontAtlasPng(KLUView*) { return {}; }
  virtual std::vector<uint8_t> fontSource(KLUView*, std::string* type) { (void)type; return {}; }

  // Sound panes: the bank a sound effect maker or sound bank edits; the audio
  // view's file. By default straight to the core's views.
  virtual void setSoundBank(KLUView* view, KLUSoundBank* bank);
  virtual void openAudio(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes);

  // The guide.
  virtual std::string guideProgress(KLUView*) { return {}; }
  virtual void setGuideProgress(KLUView*, const std::string&) {}
};

// The view kinds of the panes' editors.
enum PaneViewKind : int {
  kCodeView = 1,
  kSpriteView = 7,
  kTilemapView = 8,
  kFontView = 9,
  kSoundEffectView = 20,
  kSoundBankView = 21,
  kAudioView = 22,
  kGuideView = 72,
};
inline constexpr int kPreviewPaneKind = 11;
inline constexpr int kCodePaneKind = 2;

}  // namespace klshell
