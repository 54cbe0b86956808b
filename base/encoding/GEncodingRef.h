#pragma once

class GEncoding;

// A counted reference to an encoding, as held by every string that has one.
class GEncodingRef {
 public:
  GEncodingRef() : mEncoding(nullptr) {}
  explicit GEncodingRef(GEncoding* encoding);
  GEncodingRef(const GEncodingRef& other);
  GEncodingRef& operator=(const GEncodingRef& other);
  ~GEncodingRef() { Release(); }

  // Takes the new reference before it drops the old one, so setting the same encoding is safe.
  void Set(GEncoding* encoding);
  void Release();
  GEncoding* Get() const { return mEncoding; }
  void Swap(GEncodingRef& other) {
    GEncoding* e = mEncoding;
    mEncoding = other.mEncoding;
    other.mEncoding = e;
  }

 private:
  GEncoding* mEncoding;
};
