/*
 * Composes and inverts affine transformations that take (x, y) to (a x + b y + tx, c x + d y +
 * ty).
 */
#include "gui/drawing/NimUIDrawingGeometry.h"

void NimUITransform::Concat(const NimUITransform& m) {
  // The copy keeps the old coefficients readable while the fields are overwritten.
  const NimUITransform t = *this;
  a = t.a * m.a + t.c * m.b;
  b = t.b * m.a + t.d * m.b;
  c = t.a * m.c + t.c * m.d;
  d = t.b * m.c + t.d * m.d;
  tx = t.tx * m.a + t.ty * m.b + m.tx;
  ty = t.tx * m.c + t.ty * m.d + m.ty;
}

bool NimUITransform::SetInverseOf(const NimUITransform& m) {
  const NimUITransform s = m;
  const double det = s.d * s.a - s.c * s.b;
  if (det == 0.0) return false;
  const double i = 1.0 / det;
  a = s.d * i;
  b = -s.b * i;
  c = -s.c * i;
  d = s.a * i;
  tx = i * (s.ty * s.b - s.d * s.tx);
  ty = -i * (s.a * s.ty - s.c * s.tx);
  return true;
}
