/*
 * Holds the untemplated parts of JSON field loading: counting and logging errors, queueing
 * references for later resolution, and reporting members that no field asked for.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace engine {

void LoadContext::Error(const std::string& where, const std::string& what) {
  ++errors_;
  Log::Error("{}: {}: {}", file_, where, what);
}

void JsonReadVisitor::ReadRef(const Json& j, RefBase& ref, RefTargetFn target, const std::string& where) {
  if (j.is_null()) {
    ref = RefBase{};
    return;
  }
  if (!j.is_string()) {
    ctx_.Error(where, "a reference must be a \"#path\" or \"@asset\" string");
    return;
  }
  // The address of the reference is queued, so the field must not move until the pending list is
  // resolved.
  ctx_.AddPendingRef(&ref, j.get<std::string>(), target, where);
}

void JsonReadVisitor::ReportUnknown(const char* skip) const {
  if (!json_.is_object()) return;
  // Valid only after Visit has run, since that fills visited_.
  for (auto it = json_.begin(); it != json_.end(); ++it) {
    if (skip && it.key() == skip) continue;
    if (!visited_.count(it.key())) ctx_.Error(where_, "unknown field '" + it.key() + "'");
  }
}

}  // namespace engine
