#pragma once

#include <cstddef>

class GPathName;
class GString;

// What the calling thread is doing, as a stack of frames that file operations push for their
// duration; an exception built on the thread captures the top frame's text. Each thread has its
// own stack, made on its first push and freed when the thread ends.
class GErrorContext {
 public:
  // A frame of the stack; allocated from the base library's allocator.
  class Frame {
   public:
    virtual ~Frame() = default;
    virtual void GetText(GString& text) const = 0;
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
  };

  // Pushes a frame for its lifetime: Scope(path) names a path, Scope(id, first, second) a message
  // such as 40075 "Moving %1 to %2". The paths are not copied and must outlive the scope.
  class Scope {
   public:
    explicit Scope(const GPathName& path) { PushPath(path); }
    Scope(int messageId, const GPathName& first, const GPathName& second) { PushMessage(messageId, first, second); }
    // A frame keeps pointers to its paths: temporaries would be gone before the frame is read.
    explicit Scope(const GPathName&&) = delete;
    Scope(int, const GPathName&&, const GPathName&) = delete;
    Scope(int, const GPathName&, const GPathName&&) = delete;
    Scope(int, const GPathName&&, const GPathName&&) = delete;
    ~Scope() { Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static void PushPath(const GPathName& path);
  static void PushMessage(int messageId, const GPathName& first, const GPathName& second);
  static void PushPath(const GPathName&&) = delete;
  static void PushMessage(int, const GPathName&&, const GPathName&) = delete;
  static void PushMessage(int, const GPathName&, const GPathName&&) = delete;
  static void PushMessage(int, const GPathName&&, const GPathName&&) = delete;
  // Deletes the top frame; nothing when the stack is empty.
  static void Pop();
  // The top frame's text; empty when the thread has no frame.
  static void GetText(GString& text);
  static int GetDepth();
};
