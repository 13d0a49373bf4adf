#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace QorUtils {

/// Marks a pooled object with the pool it belongs to.
class PoolObject : public engine::Behaviour {
 public:
  std::string poolName;
  bool isPooled = false;  // true while idle in its pool

  template <class V>
  void Visit(V& v) {
    v("poolName", poolName);
    v("isPooled", isPooled);
  }
};

}  // namespace QorUtils
