// 4 x 4 float matrices used with row vectors: a point (x, y) is (x, y, 0, 1)
// times the matrix, translation sits in the fourth row, and A x B applies A
// first. Entity world matrices, the view and the screen matrix are these.
#pragma once

#include <array>

#include "engine/world/components.h"

struct Matrix4 {
  std::array<float, 16> m = {};  // rows in order
  float& at(int row, int column) { return m[row * 4 + column]; }
  float at(int row, int column) const { return m[row * 4 + column]; }
  friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

struct Point2 {
  float x = 0;
  float y = 0;
};

Matrix4 identityMatrix();
Matrix4 translationMatrix(float x, float y);
Matrix4 multiplyMatrices(const Matrix4& a, const Matrix4& b);
// False (and `out` untouched) when the determinant is 0.
bool invertMatrix(const Matrix4& m, Matrix4& out);
// localMatrix of a turned transform.
Matrix4 turnedLocalMatrix(const Transform& t);
// Scale, then rotate by the transform's degrees, then move. Inline: the
// world matrices make one for every entity every frame, most not turned.
inline Matrix4 localMatrix(const Transform& t) {
  if (t.rotation != 0) return turnedLocalMatrix(t);
  // cos and sin of a zero are 1 and the zero itself.
  Matrix4 r;
  r.at(0, 0) = t.scaleX;
  r.at(0, 1) = t.scaleX * t.rotation;
  r.at(1, 0) = -t.scaleY * t.rotation;
  r.at(1, 1) = t.scaleY;
  r.at(2, 2) = 1;
  r.at(3, 0) = t.x;
  r.at(3, 1) = t.y;
  r.at(3, 3) = 1;
  return r;
}
// (x, y, 0, 1) times m, divided by w when w is not 0.
Point2 transformPoint(const Matrix4& m, float x, float y);
// Degrees to radians in double precision, then to float: the rotation both
// the world matrices and the near index use.
float rotationRadians(float degrees);
