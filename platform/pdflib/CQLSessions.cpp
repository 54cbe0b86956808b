/*
 * Converts between the session records in the document's root dictionary and CQLSession values,
 * and computes a SHA-256 digest of the document's content. Read and ToObject mirror each other and
 * must use the same keys. Digest lets Canonical walk the objects reachable from the trailer and
 * feed them to the hash in a form that does not depend on object numbers. The walk leaves out the
 * session list in the root, so adding a session does not change the digest.
 */
#include "platform/pdflib/CQLSessions.h"

#include "platform/pdflib/CQLibrary.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include <cstdio>
#include <deque>
#include <map>

namespace cql {

const char* const CQLSessions::kKey = "/QXSessions";

namespace {

// A missing key or a value of another type gives an empty string, so Read needs no checks of its
// own for text fields.
std::string Text(QPDFObjectHandle dict, const char* key) {
  QPDFObjectHandle v = dict.getKey(key);
  return v.isString() ? v.getUTF8Value() : std::string();
}

// Feeds a canonical form of the document to the hash: indirect objects are numbered in the order
// a breadth-first walk from the trailer meets them, dictionaries by sorted keys, streams by their
// decoded data where the filters allow it.
class Canonical {
 public:
  explicit Canonical(QPDFCryptoImpl& sha) : mSha(sha) {}

  // The root has to come first, as Value takes the first indirect object it meets for the root.
  // Other trailer entries, such as the /ID that writers may change when saving, stay out of the
  // hash. The queue holds each indirect object once, so cycles like a page and its /Parent come to
  // an end.
  void Run(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    Value(trailer.getKey("/Root"));
    Value(trailer.getKey("/Info"));
    while (!mQueue.empty()) {
      QPDFObjectHandle next = mQueue.front();
      mQueue.pop_front();
      Put("O");
      Direct(next, next.getObjGen() == mRoot);
    }
  }

 private:
  void Put(const std::string& s) { mSha.SHA2_update(reinterpret_cast<const unsigned char*>(s.data()), s.size()); }
  // The length in front keeps neighbouring values apart: "ab" and "c" feed 2:ab1:c, while "a" and
  // "bc" feed 1:a2:bc. Without it both would hash the same.
  void PutCounted(const std::string& s) {
    Put(std::to_string(s.size()) + ":");
    Put(s);
  }

  void Value(QPDFObjectHandle v) {
    if (v.isIndirect()) {
      auto it = mIds.find(v.getObjGen());
      if (it == mIds.end()) {
        if (mIds.empty()) mRoot = v.getObjGen();
        // The number is the count of objects met before, not the one in the file: object 17 met
        // third is fed as R2; wherever it is referred to. A writer may therefore renumber objects
        // without changing the digest.
        it = mIds.emplace(v.getObjGen(), static_cast<int>(mIds.size())).first;
        mQueue.push_back(v);
      }
      Put("R" + std::to_string(it->second) + ";");
      return;
    }
    Direct(v, false);
  }

  void Direct(QPDFObjectHandle v, bool isRoot) {
    if (v.isNull()) {
      Put("n");
    } else if (v.isBool()) {
      Put(v.getBoolValue() ? "t" : "f");
    } else if (v.isInteger()) {
      Put("i" + std::to_string(v.getIntValue()) + ";");
    } else if (v.isReal()) {
      char buf[48];
      // A fixed number of decimals makes different spellings equal: 0.5 and .50 both become
      // r0.50000;.
      std::snprintf(buf, sizeof buf, "r%.5f;", v.getNumericValue());
      Put(buf);
    } else if (v.isName()) {
      Put("/");
      PutCounted(v.getName());
    } else if (v.isString()) {
      Put("s");
      PutCounted(v.getStringValue());
    } else if (v.isArray()) {
      Put("[");
      for (auto& item : v.aitems()) Value(item);
      Put("]");
    } else if (v.isDictionary()) {
      Dictionary(v, isRoot ? CQLSessions::kKey : nullptr, false);
    } else if (v.isStream()) {
      Stream(v);
    } else {
      Put("?");
    }
  }

  void Dictionary(QPDFObjectHandle dict, const char* skip, bool decodedStream) {
    Put("<");
    for (const std::string& key : dict.getKeys()) {
      if (skip && key == skip) continue;
      // These two keys describe the encoding, which no longer matters once the decoded data is
      // hashed. For a stream hashed in raw form they stay in.
      if (decodedStream && (key == "/Filter" || key == "/DecodeParms")) continue;
      PutCounted(key);
      Value(dict.getKey(key));
    }
    Put(">");
  }

  void Stream(QPDFObjectHandle stream) {
    // Decoded where possible, so that a writer's recompression changes nothing. The size goes
    // before the data, so a stream is read twice unless it is small enough to keep.
    Held held;
    bool filtered = false;
    // Success alone does not show that the data was decoded, since qpdf can also pass the raw
    // bytes through; filtered tells the two apart.
    const bool decoded =
        stream.pipeStreamData(&held, &filtered, 0, qpdf_dl_specialized, true, false) && filtered;
    if (!decoded) {
      // The failed attempt may have left data behind, which would otherwise be counted and hashed
      // along with the raw bytes.
      held.Reset();
      stream.pipeStreamData(&held, &filtered, 0, qpdf_dl_none, true, false);
    }
    Put("S");
    Dictionary(stream.getDict(), "/Length", decoded);
    Put(std::to_string(held.Size()) + ":");
    if (held.Complete()) {
      mSha.SHA2_update(reinterpret_cast<const unsigned char*>(held.Data().data()), held.Data().size());
    } else {
      Hashing hashing(mSha);
      bool ignored = false;
      // Must use the same decode level as the pass that filled held, because the size already fed
      // to the hash has to belong to this data.
      stream.pipeStreamData(&hashing, &ignored, 0, decoded ? qpdf_dl_specialized : qpdf_dl_none, true, false);
    }
  }

  // Keeps what passes while it is small, and only counts it beyond that.
  class Held : public Pipeline {
   public:
    Held() : Pipeline("digest", nullptr) {}
    void write(unsigned char const* data, size_t length) override {
      mSize += length;
      // After an overflow a later small piece may still be appended, leaving gaps in mData. That
      // does no harm as long as Data() is used only when Complete() is true; the size is right in
      // both cases.
      if (mData.size() + length <= kKept)
        mData.append(reinterpret_cast<const char*>(data), length);
      else
        mOverflow = true;
    }
    void finish() override {}
    void Reset() {
      mData.clear();
      mSize = 0;
      mOverflow = false;
    }
    bool Complete() const { return !mOverflow; }
    const std::string& Data() const { return mData; }
    unsigned long long Size() const { return mSize; }

   private:
    static constexpr size_t kKept = 4 << 20;
    std::string mData;
    unsigned long long mSize = 0;
    bool mOverflow = false;
  };

  class Hashing : public Pipeline {
   public:
    explicit Hashing(QPDFCryptoImpl& sha) : Pipeline("digest", nullptr), mSha(sha) {}
    void write(unsigned char const* data, size_t length) override { mSha.SHA2_update(data, length); }
    void finish() override {}

   private:
    QPDFCryptoImpl& mSha;
  };

  QPDFCryptoImpl& mSha;
  std::map<QPDFObjGen, int> mIds;
  std::deque<QPDFObjectHandle> mQueue;
  QPDFObjGen mRoot;
};

}  // namespace

std::vector<CQLSession> CQLSessions::Read(QPDF& pdf) {
  std::vector<CQLSession> sessions;
  QPDFObjectHandle list = pdf.getRoot().getKey(kKey);
  if (!list.isArray()) return sessions;
  for (auto& item : list.aitems()) {
    // The integer /State is what marks an entry as a session; entries without it are skipped,
    // while other missing fields leave the session in the list.
    if (!item.isDictionary() || !item.getKey("/State").isInteger()) continue;
    CQLSession s;
    s.state = item.getKey("/State").getIntValueAsInt();
    CQLDate::FromPdfText(Text(item, "/Date"), s.date);
    s.profile = Text(item, "/Profile");
    s.comment = Text(item, "/Comment");
    s.user = Text(item, "/User");
    s.digest = Text(item, "/Digest");
    // A missing or non-boolean entry counts as not allowed.
    s.rollbackAllowed = item.getKey("/Rollback").isBool() && item.getKey("/Rollback").getBoolValue();
    sessions.push_back(std::move(s));
  }
  return sessions;
}

// Only builds the array, in the order of the vector; the caller has to store it in the root under
// kKey for Read to find it.
QPDFObjectHandle CQLSessions::ToObject(const std::vector<CQLSession>& sessions) {
  QPDFObjectHandle list = QPDFObjectHandle::newArray();
  for (const CQLSession& s : sessions) {
    QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
    d.replaceKey("/Date", QPDFObjectHandle::newString(s.date.ToPdfText()));
    d.replaceKey("/State", QPDFObjectHandle::newInteger(s.state));
    d.replaceKey("/Profile", QPDFObjectHandle::newUnicodeString(s.profile));
    d.replaceKey("/Comment", QPDFObjectHandle::newUnicodeString(s.comment));
    d.replaceKey("/User", QPDFObjectHandle::newUnicodeString(s.user));
    d.replaceKey("/Rollback", QPDFObjectHandle::newBool(s.rollbackAllowed));
    d.replaceKey("/Digest", QPDFObjectHandle::newString(s.digest));
    list.appendItem(d);
  }
  return list;
}

// Changes the document in memory, as the inherited attributes are moved first. The result is 64
// lower-case hex digits for the 32 bytes of the hash.
std::string CQLSessions::Digest(QPDF& pdf) {
  // Writers (linearisation among them) push inherited page attributes down to the pages; doing
  // it first makes the digest the same before and after such a write.
  pdf.pushInheritedAttributesToPage();
  std::shared_ptr<QPDFCryptoImpl> sha = QPDFCryptoProvider::getImpl();
  sha->SHA2_init(256);
  Canonical(*sha).Run(pdf);
  sha->SHA2_finalize();
  const std::string raw = sha->SHA2_digest();
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : raw) {
    // The high half of the byte comes first: 0xAF becomes "af".
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

}  // namespace cql
