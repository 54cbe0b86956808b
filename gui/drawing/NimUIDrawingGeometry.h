#pragma once

// A rectangle of drawing coordinates (doubles), kept top, left, bottom, right.
struct NimUIDrawingRect {
  double top = 0.0;
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
};

// A 2-D affine transformation: a, b, c, d, tx, ty.
struct NimUITransform {
  double a = 1.0;
  double b = 0.0;
  double c = 0.0;
  double d = 1.0;
  double tx = 0.0;
  double ty = 0.0;

  static NimUITransform Identity() { return NimUITransform(); }

  // Replaces this transformation by itself followed by m.
  void Concat(const NimUITransform& m);
  // Becomes the inverse of m; false (and unchanged) when m cannot be inverted. m may be this one.
  bool SetInverseOf(const NimUITransform& m);

  bool operator==(const NimUITransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
  bool operator!=(const NimUITransform& o) const { return !(*this == o); }
};
