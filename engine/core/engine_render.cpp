// Turning a World into the frame picture: the draw buckets walked layer by
// layer and depth by depth, quads batched by consecutive image, the scripts'
// immediate commands after them, then the matrices and the flash.
#include <cmath>

#include "engine/core/engine.h"

namespace {

const CameraComponent* firstCamera(const World& w) { return w.cameras().empty() ? nullptr : &w.cameras().begin()->second; }

// Without a camera the visible area runs from (0, 0) to the scene size. With one it is centred on
// the origin and divided by the zoom: width 800 at zoom 2 spans -200 to 200.
Matrix4 projectionFor(const World& w, int32_t width, int32_t height) {
  float left = 0, right = float(width), top = 0, bottom = float(height);
  if (const CameraComponent* camera = firstCamera(w)) {
    const float z = camera->zoom;
    left = -float(width) / (2 * z);
    right = float(width) / (2 * z);
    top = -float(height) / (2 * z);
    bottom = float(height) / (2 * z);
  }
  Matrix4 m;
  m.m[0] = 2 / (right - left);
  // Top minus bottom is negative, which turns y downward: with height 600 and no camera, y 0 maps
  // to 1 and y 600 to -1.
  m.m[5] = 2 / (top - bottom);
  m.m[10] = -1;
  m.m[12] = -(right + left) / (right - left);
  m.m[13] = -(top + bottom) / (top - bottom);
  m.m[14] = -0.0f;
  m.m[15] = 1;
  return m;
}

// The wrap offsets of a tilemap: every displacement by whole map sizes that
// its flags allow, (0, 0) left out.
std::vector<Point2> wrapOffsets(const GridMapComponent& map) {
  std::vector<Point2> offsets;
  if (!map.wrapX && !map.wrapY) return offsets;
  const float w = float(map.tileWidth) * float(map.columns), h = float(map.tileHeight) * float(map.rows);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      // A map of 100 columns of 16 pixels that wraps only in x gives (-1600, 0) and (1600, 0).
      // Wrapping both ways gives eight offsets, the diagonals included.
      if ((dx == 0 && dy == 0) || (dx != 0 && !map.wrapX) || (dy != 0 && !map.wrapY)) continue;
      offsets.push_back({float(dx) * w, float(dy) * h});
    }
  return offsets;
}

Matrix4 displaced(Matrix4 m, Point2 offset) {
  // The offset is added to the finished matrix, so the matrix's own rotation and scale do not act
  // on it. m is a copy, and the caller's matrix stays as it was for the next offset.
  m.at(3, 0) += offset.x;
  m.at(3, 1) += offset.y;
  return m;
}

}  // namespace

void Engine::switchImage(uint32_t imageId) {
  if (imageId == currentImage.id) return;
  // The open batch is recorded under currentImage.id, so it must be closed before that changes.
  closeBatch();
  if (imageId == 0)
    currentImage = whiteImage;
  else if (platform)
    platform->findImage(&currentImage, imageId);
  else
    currentImage = PlatformImage{0, 0, imageId};
  // findImage reports id 0 for an image the platform does not hold. Putting the requested id back
  // keeps it in the batch and lets the next call with the same id return early.
  currentImage.id = imageId;
}

// Records the commands appended since the last close as one batch, and nothing when there were
// none. Two commands with image 5 and then one with image 7 give {5, 0, 2} and {7, 2, 1}. Images
// in the order 5, 7, 5 give three batches, because merging them would change the drawing order.
void Engine::closeBatch() {
  if (batchCount > 0) pictureBatches.push_back({currentImage.id, batchFirst, batchCount});
  batchFirst = uint32_t(pictureCommands.size());
  batchCount = 0;
}

// The command counts toward the batch of the current image, so switchImage has to run before it.
void Engine::appendCommand(const EngineDrawCommand& command) {
  pictureCommands.push_back(command);
  ++batchCount;
}

void Engine::startPicture() {
  pictureCommands.clear();
  pictureBatches.clear();
  batchFirst = batchCount = 0;
  // This id differs from 0, so a first switchImage(0) is not mistaken for no change and does fetch
  // the white image.
  currentImage = PlatformImage{-1, -1, 0xFFFFFFFFu};
}

// Fills the buckets first, since the matrices are computed from them. Both results are shared
// members that drawWorld and finishWith read, so they must come from the same World that is then
// drawn.
void Engine::prepareDrawLists(const World* from) {
  from->fillDrawBuckets(drawBuckets);
  from->computeWorldMatrices(drawBuckets, worldMatrices);
}

// Draws from the lists update() prepared and does not prepare them itself. renderTo overwrites
// those lists with the kept World's, so prepareDrawLists must run for the live World again before
// the next call here.
EnginePicture* Engine::render(EnginePicture* out) {
  const int64_t start = enginePhaseMicroseconds();
  startPicture();
  drawWorld(&world);
  if (!immediateCommands.empty()) {
    switchImage(0);
    for (const EngineDrawCommand& c : immediateCommands) appendCommand(c);
  }
  finishWith(out, world);
  phaseTimes.render = enginePhaseMicroseconds() - start;
  return out;
}

// Draws a World other than the live one, so it prepares the lists itself. The immediate commands
// come from the list, not from the Engine's own, and phaseTimes.render is left alone.
EnginePicture* Engine::renderTo(EnginePicture* out, const World* kept, const KeptDrawList* list) {
  prepareDrawLists(kept);
  startPicture();
  drawWorld(kept);
  if (list && !list->commands.empty()) {
    switchImage(0);
    for (const EngineDrawCommand& c : list->commands) appendCommand(c);
  } else if (list && !list->quads.empty()) {
    keptCommands.clear();
    for (const KeptQuad& q : list->quads) {
      EngineDrawCommand c;
      // The quad's single colour is repeated on all four vertices, and the two vertex fields a
      // KeptQuad does not store are set to 0.
      for (int i = 0; i < 4; ++i) c.vertices[i] = EngineVertex{q.x[i], q.y[i], 0, 0, q.r, q.g, q.b, q.a};
      keptCommands.push_back(c);
    }
    switchImage(0);
    for (const EngineDrawCommand& c : keptCommands) appendCommand(c);
  }
  finishWith(out, *kept);
  return out;
}

void Engine::finishWith(EnginePicture* out, const World& from) {
  RunSettings settings;
  if (platform) platform->runSettings(&settings);
  const Matrix4 projection = projectionFor(from, settings.sceneWidth, settings.sceneHeight);
  // The view is computed from worldMatrices, which must still be those of this World.
  const Matrix4 view = from.cameras().empty() ? identityMatrix() : from.viewMatrix(worldMatrices);
  finishPicture(out, view.m.data(), projection.m.data(), &from);
}

void Engine::finishPicture(EnginePicture* out, const float view[16], const float projection[16], const World* from) {
  // The last batch is still open here. It has to be recorded before the pointers and counts are
  // taken, or its commands would belong to no batch.
  closeBatch();
  if (!from) from = &world;
  std::copy(view, view + 16, out->view);
  std::copy(projection, projection + 16, out->projection);
  out->batches = pictureBatches.data();
  out->batchCount = uint32_t(pictureBatches.size());
  out->commands = pictureCommands.data();
  out->commandCount = uint32_t(pictureCommands.size());
  out->effects = effects;
  std::fill(out->flash, out->flash + 4, 0.0f);
  const CameraComponent* camera = firstCamera(*from);
  // The total is tested as well because it is the divisor of the fade.
  if (camera && camera->flashFramesLeft > 0 && camera->flashFramesTotal > 0) {
    out->flash[0] = camera->flashColor[0];
    out->flash[1] = camera->flashColor[1];
    out->flash[2] = camera->flashColor[2];
    // The flash fades in a straight line: 15 of 30 frames left at strength 0.8 gives 0.4.
    out->flash[3] = float(camera->flashFramesLeft) / float(camera->flashFramesTotal) * camera->flashStrength;
  }
}

// Appends commands in the order of layersInUse, then by rising depth. Within one depth tilemaps
// come first, then sprites, texts, meshes and shapes.
void Engine::drawWorld(const World* from) {
  const World& w = *from;
  auto matrixOf = [&](Entity e) { return e.index < worldMatrices.size() ? worldMatrices[e.index] : identityMatrix(); };
  // The copies of an entity whose parent is a wrapping tilemap.
  auto parentWraps = [&](Entity e) {
    const Entity parent = w.parentOf(e.index);
    // A parent index of 0 means there is no parent, so the lookup is skipped.
    auto found = parent.index ? w.gridMaps().find(parent) : w.gridMaps().end();
    return found == w.gridMaps().end() ? std::vector<Point2>{} : wrapOffsets(found->second);
  };
  for (uint8_t layerId : drawBuckets.layersInUse) {
    const DrawLayer& layer = drawBuckets.layers[layerId];
    // highestDepth is itself a depth to draw, hence the <=; the second test keeps d inside the
    // layer's array.
    for (int d = 0; d <= layer.highestDepth && d < kDrawDepths; ++d) {
      const DrawBucket& bucket = layer.depths[size_t(d)];
      for (Entity e : bucket.lists[kDrawTilemaps]) {
        auto found = w.gridMaps().find(e);
        // Skipped before switchImage, so a map with no tileset does not split the running batch.
        if (found == w.gridMaps().end() || found->second.tilesetImageId == 0) continue;
        switchImage(found->second.tilesetImageId);
        const Matrix4 m = matrixOf(e);
        drawTilemap(found->second, m);
        for (Point2 o : wrapOffsets(found->second)) drawTilemap(found->second, displaced(m, o));
      }
      for (Entity e : bucket.lists[kDrawSprites]) {
        const Sprite& sprite = w.sprite(e.index);
        switchImage(sprite.imageId);
        const Matrix4 m = matrixOf(e);
        drawSprite(sprite, m);
        for (Point2 o : parentWraps(e)) drawSprite(sprite, displaced(m, o));
      }
      for (Entity e : bucket.lists[kDrawTexts]) {
        auto text = w.texts().find(e);
        auto content = w.textContents().find(e);
        if (text == w.texts().end() || content == w.textContents().end()) continue;
        const Matrix4 m = matrixOf(e);
        drawText(text->second, content->second, m);
        for (Point2 o : parentWraps(e)) drawText(text->second, content->second, displaced(m, o));
      }
      for (Entity e : bucket.lists[kDrawMeshes]) {
        auto mesh = w.meshes().find(e);
        if (mesh == w.meshes().end()) continue;
        switchImage(mesh->second.imageId);
        // A mesh is drawn once, without the wrapped copies its siblings get.
        drawMesh(mesh->second, matrixOf(e));
      }
      for (Entity e : bucket.lists[kDrawShapes]) {
        const ShapeComponent& shape = w.shape(e.index);
        if (shape.kind == kShapeNone) continue;
        switchImage(0);
        const Matrix4 m = matrixOf(e);
        drawShape(shape, m);
        for (Point2 o : parentWraps(e)) drawShape(shape, displaced(m, o));
      }
    }
  }
}
