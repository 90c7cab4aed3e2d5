// Matrix products, inversion by cofactors, and the local matrix of a transform.
#include "engine/world/matrix.h"

#include <cmath>

#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

// A new Matrix4 is all zeros, so only the diagonal needs setting.
Matrix4 identityMatrix() {
  Matrix4 r;
  r.at(0, 0) = r.at(1, 1) = r.at(2, 2) = r.at(3, 3) = 1;
  return r;
}

// The offsets go in the fourth row, which a point's w of 1 adds in whole: (2, 3) times
// translationMatrix(10, 20) is (12, 23).
Matrix4 translationMatrix(float x, float y) {
  Matrix4 r = identityMatrix();
  r.at(3, 0) = x;
  r.at(3, 1) = y;
  return r;
}

// Order matters: with a doubling x and b moving it by 5, x = 3 becomes 11, while the swapped
// product gives 16. The sums go to a local matrix, so the result may be assigned over either
// operand.
Matrix4 multiplyMatrices(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

// Fills inv with the transposed cofactors, then divides them by the determinant. Nothing is
// written to out until src has been fully read, so both may be the same matrix.
bool invertMatrix(const Matrix4& src, Matrix4& out) {
  const auto& m = src.m;
  std::array<float, 16> inv;
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // The first column of inv holds the cofactors of the first row of m, so the determinant is that
  // row times that column.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact 0 is refused; a tiny determinant still goes through and gives very large
  // entries.
  if (det == 0) return false;
  float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * invDet;
  return true;
}

float rotationRadians(float degrees) {
  return float(double(degrees) * 3.141592653589793 / 180.0);
}

// Each scale multiplies a whole row, which makes it act before the rotation. With rotation 90 and
// scaleX 2 the first row is about (0, 2), so the point (1, 0) lands at (t.x, t.y + 2). Entries
// must stay in step with the unturned branch of localMatrix.
Matrix4 turnedLocalMatrix(const Transform& t) {
  const float a = rotationRadians(t.rotation);
  const float c = maths::cos(a), s = maths::sin(a);
  Matrix4 r;
  r.at(0, 0) = t.scaleX * c;
  r.at(0, 1) = t.scaleX * s;
  r.at(1, 0) = -t.scaleY * s;
  r.at(1, 1) = t.scaleY * c;
  r.at(2, 2) = 1;
  r.at(3, 0) = t.x;
  r.at(3, 1) = t.y;
  r.at(3, 3) = 1;
  return r;
}

// The point's z is 0, so the third row of m plays no part.
Point2 transformPoint(const Matrix4& m, float x, float y) {
  float px = x * m.at(0, 0) + y * m.at(1, 0) + m.at(3, 0);
  float py = x * m.at(0, 1) + y * m.at(1, 1) + m.at(3, 1);
  // For matrices built by localMatrix the fourth column is 0, 0, 0, 1, so pw is 1 and the division
  // changes nothing.
  float pw = x * m.at(0, 3) + y * m.at(1, 3) + m.at(3, 3);
  if (pw != 0) {
    px /= pw;
    py /= pw;
  }
  return {px, py};
}
