#pragma once
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace QorUtils {

/// A settings asset loaded on first access from "config/<T::AssetName()>" with the suffix
/// "_TapTap", else "_Android", else none; a default-valued T when no file exists.
/// T lists its fields with Visit; missing fields keep their defaults.
template <class T>
class SingletonScriptable {
 public:
  static T& Instance() {
    if (!instance_) instance_ = Load();
    return *instance_;
  }
  static void Destroy() { instance_.reset(); }

  /// The resource path the asset would be read from, or empty when none exists.
  static std::string FindPath() {
    const std::string base = std::string("config/") + T::AssetName();
    for (const char* suffix : {"_TapTap", "_Android", ""}) {
      std::string path = base + suffix;
      if (engine::Resources::Resolve(path, {".json"})) return path;
    }
    return {};
  }

 private:
  static std::unique_ptr<T> Load() {
    auto asset = std::make_unique<T>();
    std::string path = FindPath();
    if (path.empty()) return asset;
    auto json = engine::Resources::LoadJson(path);
    if (!json || !json->is_object()) return asset;
    engine::LoadContext ctx(path);
    engine::JsonReadVisitor reader(*json, ctx, T::AssetName());
    asset->Visit(reader);
    reader.ReportUnknown(nullptr);
    return asset;
  }
  static inline std::unique_ptr<T> instance_;
};

}  // namespace QorUtils
