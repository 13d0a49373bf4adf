/*
 * Keeps a list of state names with one of them current, and tells the components of its object
 * about changes and frames through messages built from those names. ChangeState sends Exit for the
 * old state, then Enter for the new one, and stores the Update message for the frames that follow.
 * hasState_, currentState and updateHook_ change together, so Update needs to test the flag alone.
 */
#include "game/core/BhvFSM.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Core.h"

using namespace engine;

ENGINE_COMPONENT(BhvFSM);

std::string BhvFSM::HookName(const std::string& state, const char* suffix) {
  std::string name = "On" + state + suffix;
  // Index 2 is the first letter after "On": "idle" with "Exit" gives "OnIdleExit". With an empty
  // state that place belongs to the suffix, so it is left alone.
  if (!state.empty()) name[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[2])));
  return name;
}

void BhvFSM::Send(const std::string& hook) const {
  if (GameObject* go = gameObject()) go->SendMessage(hook);
}

void BhvFSM::AddState(const std::string& name) {
  if (std::find(stateList.begin(), stateList.end(), name) != stateList.end()) {
    Log::Info("FSM:Had added {}", name);
    return;
  }
  stateList.push_back(name);
  if (stateList.size() == 1) {
    currentState = name;
    hasState_ = true;
    updateHook_ = HookName(name, "Update");
  }
}

void BhvFSM::AddStates(const std::vector<std::string>& names) {
  for (const std::string& n : names) AddState(n);
}

void BhvFSM::ChangeState(const std::string& name) {
  if (hasState_) Send(HookName(currentState, "Exit"));
  duration = 0.0f;
  previousState = currentState;
  if (std::find(stateList.begin(), stateList.end(), name) == stateList.end()) {
    Log::Info("FSM:STATE {} NOT IN LIST", name);
    hasState_ = false;
    currentState.clear();
    updateHook_.clear();
    return;
  }
  // ResetState passes currentState itself as `name`, so this may be a self-assignment, which
  // leaves the string unchanged.
  currentState = name;
  hasState_ = true;
  updateHook_ = HookName(name, "Update");
  if (debug) Log::Info("{} > {}", previousState, currentState);
  Send(HookName(name, "Enter"));
}

void BhvFSM::ResetState() {
  if (hasState_) ChangeState(currentState);
}

void BhvFSM::RemoveAllState() {
  if (hasState_) Send(HookName(currentState, "Exit"));
  hasState_ = false;
  currentState.clear();
  updateHook_.clear();
  stateList.clear();
}

void BhvFSM::Update() {
  const float dt = Time::deltaTime;
  // A frame of zero length sends no message, so handlers do not run while time stands still.
  if (paused || dt == 0.0f || !hasState_) return;
  duration += dt;
  // The update handler may change the state, which rebuilds the hook name; the copy it reads
  // keeps its buffer, so that a frame without a change copies nothing new.
  if (sendingHook_ != updateHook_) sendingHook_ = updateHook_;
  Send(sendingHook_);
}
