#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// A small state machine of named states. Entering, updating and leaving a state are named
/// messages to the components of its object: "On" + State + "Enter", "Update" or "Exit"; a
/// component without a handler of that name is simply skipped.
class BhvFSM : public engine::Behaviour {
 public:
  std::vector<std::string> stateList;
  bool debug = false;        // print every change
  std::string currentState;  // empty while there is none
  std::string previousState;
  float duration = 0.0f;  // seconds in the current state
  bool paused = false;    // no update messages while set

  /// Appends a state; the first one becomes current without being entered.
  void AddState(const std::string& name);
  void AddStates(const std::vector<std::string>& names);
  /// Leaves the current state and enters `name` (again, when it is current). An unknown name
  /// leaves the machine without a state until the next change.
  void ChangeState(const std::string& name);
  /// Leaves and enters the current state again.
  void ResetState();
  /// Leaves the current state and forgets every state.
  void RemoveAllState();
  bool CompareState(const std::string& name) const { return hasState_ && currentState == name; }
  bool hasState() const { return hasState_; }

  void Update() override;

  /// "On" + `state` with its first letter upper-cased + `suffix`.
  static std::string HookName(const std::string& state, const char* suffix);

  template <class V>
  void Visit(V& v) {
    v("stateList", stateList);
    v("debug", debug);
  }

 private:
  void Send(const std::string& hook) const;
  bool hasState_ = false;
  std::string updateHook_;   // built once per change, sent every frame
  std::string sendingHook_;  // what Update sends: a change of state inside the handler must not alter it
};
