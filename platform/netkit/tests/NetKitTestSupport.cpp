#include "NetKitTestSupport.h"

int EventLog::Callback(void* context, int event, int count, const char* const* params,
                       const int* lengths) {
  auto* self = static_cast<EventLog*>(context);
  Event recorded{event, {}};
  for (int i = 0; i < count; ++i) {
    recorded.params.emplace_back(params[i], static_cast<size_t>(lengths[i]));
  }
  std::lock_guard<std::mutex> lock(self->mMutex);
  self->mEvents.push_back(std::move(recorded));
  return 0;
}

std::vector<EventLog::Event> EventLog::Events() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mEvents;
}

std::vector<EventLog::Event> EventLog::Of(int number) const {
  std::vector<Event> selected;
  for (const Event& event : Events()) {
    if (event.number == number) selected.push_back(event);
  }
  return selected;
}

int Do(const KitObject& object, int method, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<int> lengths;
  for (const std::string& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(static_cast<int>(arg.size()));
  }
  return NetKitDo(object.get(), method, static_cast<int>(args.size()), argv.data(),
                  lengths.data());
}
