/*
 * Finds the hosting activity through a static Java field and posts native work to its UI thread.
 * Each lookup asks Java again, and a failure at any step ends in an empty handle or false.
 */
#include "engine/platform/JniActivity.h"

#include <memory>

#include "engine/platform/JniListener.h"

namespace engine {

JniObject JniActivity::Current() {
  auto v = JniObject::GetStatic(kPlayerClass, "currentActivity");
  if (v && std::holds_alternative<JniObject>(*v)) return std::get<JniObject>(*v);
  return {};
}

JniObject JniActivity::ApplicationContext() {
  auto v = Current().Call("getApplicationContext");
  if (v && std::holds_alternative<JniObject>(*v)) return std::get<JniObject>(*v);
  return {};
}

bool JniActivity::RunOnUiThread(std::function<void()> action) {
  JniObject activity = Current();
  if (!activity) return false;
  // The runnable owns its listener and lets it go once it has run: one shot, whatever thread.
  auto holder = std::make_shared<std::unique_ptr<JniListener>>();
  // The handler owns the holder and the holder owns the listener, a cycle that lasts until a
  // reset. The holder is filled before posting, so even an immediate run finds the listener to
  // release.
  auto listener = JniListener::Implement("java.lang.Runnable", [holder, action](const std::string&, const JniArgs&) {
    if (action) action();
    holder->reset();
  });
  if (!listener) return false;
  JniObject runnable = listener->object();
  *holder = std::move(listener);
  if (!activity.Call("runOnUiThread", {runnable})) {
    holder->reset();
    return false;
  }
  return true;
}

}  // namespace engine
