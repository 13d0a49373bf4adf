/*
 * Turns mouse or touch drags into a walking direction for the player's leader. Update follows a
 * press from down to up: OnTouchDown anchors it, and while it is held the drag from that anchor
 * becomes an angle and then a ground direction. The first press also marks the user as ready and
 * starts the waiting crowd.
 */
#include "game/core/UserInput.h"

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "game/core/AgentModel.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/world/CameraManager.h"

using namespace engine;

ENGINE_COMPONENT(UserInput);

void UserInput::Awake() { model = GetComponent<AgentModel>(); }

float UserInput::DragAngle(const Vector2& d, const Vector3& moveDirection) {
  return Vector3::SignedAngle(Vector3(d.x, d.y, 0.0f), moveDirection, Vector3::forward);
}

// Zero degrees is +z and 90 is +x, so a drag along the camera's MoveDirection, whose angle is 0,
// walks toward +z.
Vector3 UserInput::HeadingOf(float angle) {
  const float r = angle * Mathf::Deg2Rad;
  return Vector3(Mathf::Sin(r), 0.0f, Mathf::Cos(r));
}

void UserInput::Update() {
  LevelManager* level = LevelManager::Instance();
  if (!level || !level->GameReady) return;

  if (Input::GetMouseButtonDown(0)) OnTouchDown(Input::mousePosition);

  // isTouching is set only by OnTouchDown, so a press begun before GameReady, or cut off by
  // ResetCtrl, steers nothing until the finger goes down again.
  if (Input::GetMouseButton(0) && isTouching) {
    const Vector2 d = Input::mousePosition - _startTouchPos;
    // A drag of (6, 8) pixels gives 36 + 64 = 100 and just counts.
    if (d.sqrMagnitude() >= kMinDragSqr) {
      const CameraManager* cam = CameraManager::Instance();
      _angle = DragAngle(d, cam ? cam->MoveDirection : Vector3(1.0f, 0.0f, 0.0f));
      _velocity = HeadingOf(_angle);
    }
  }

  if (Input::GetMouseButtonUp(0)) {
    // The heading stays: the leader walks on until a new drag changes it.
    _startTouchPos = Vector2::zero;
    isTouching = false;
  }
}

void UserInput::OnTouchDown(const Vector2& position) {
  _startTouchPos = position;
  isTouching = true;
  LevelManager* level = LevelManager::Instance();
  if (level && !level->UserReady) {
    level->UserReady = true;
    // The crowd was spawned standing; the first touch sets everyone off.
    const PlayerAgent* leader = GetComponent<PlayerAgent>();
    if (Transform* root = leader ? leader->childRoot.get() : nullptr)
      for (Transform* child : root->children())
        if (const NpcAgent* npc = child->gameObject()->GetComponent<NpcAgent>())
          if (AgentModel* m = npc->agentModel.get()) m->StartMove();
  }
  if (AgentModel* m = model.get()) m->StartMove();
}

void UserInput::ResetCtrl() {
  _velocity = Vector3::zero;
  _startTouchPos = Vector2::zero;
  isTouching = false;
}
