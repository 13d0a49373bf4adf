/*
 * Draws a fixed, click-through panel of frame timings and counts. Draw first lets CountAgents
 * refresh the cached agent numbers, then prints averages from FrameStats and live counts from the
 * engine, renderer, physics and navigation. Draw does not test enabled itself; that is up to its
 * caller.
 */
#include "engine/devtools/windows/StatsOverlay.h"

#include <imgui.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"

namespace engine {

void StatsOverlay::CountAgents(Engine& engine) {
  const double now = ImGui::GetTime();
  if (now < nextCount_) return;
  nextCount_ = now + 0.5;
  agents_ = movingAgents_ = 0;
  // The copied root list doubles as the stack of an iterative walk, so deep hierarchies use no
  // recursion. The visiting order does not matter for a count.
  std::vector<Transform*> stack = engine.Roots(engine.activeSceneHandle());
  for (Transform* t : engine.Roots(Engine::kDontDestroyOnLoadScene)) stack.push_back(t);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Agents are counted per component, and an inactive one is skipped without skipping its
    // children. "Moving" means that the agent has a path, not that its speed is above zero.
    for (NavMeshAgent* a : t->gameObject()->GetComponents<NavMeshAgent>()) {
      if (!a->isActiveAndEnabled()) continue;
      ++agents_;
      if (a->hasPath()) ++movingAgents_;
    }
    for (Transform* k : t->children()) stack.push_back(k);
  }
}

void StatsOverlay::Draw(Engine& engine) {
  CountAgents(engine);
  const float pad = 8.0f;
  // The position is forced on each draw, so the panel stays in its corner.
  ImGui::SetNextWindowPos(ImVec2(pad, pad), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.55f);
  // NoInputs lets mouse clicks pass through to whatever lies beneath.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (!ImGui::Begin("##stats", nullptr, flags)) {
    ImGui::End();
    return;
  }
  // The two figures have separate sources: the rate is ImGui's own, the milliseconds come from
  // FrameStats.
  const double frame = FrameStats::Average(StatSection::Frame);
  ImGui::Text("%.0f fps  %.2f ms", ImGui::GetIO().Framerate, frame);
  if (ImGui::BeginTable("##sections", 2, ImGuiTableFlags_SizingFixedFit)) {
    auto row = [](const char* label, StatSection s) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextDisabled("%s", label);
      ImGui::TableNextColumn();
      ImGui::Text("%6.2f ms", FrameStats::Average(s));
    };
    row("physics", StatSection::Physics);
    row("agents", StatSection::Agents);
    row("navigation", StatSection::Navigation);
    row("render", StatSection::Render);
    ImGui::EndTable();
  }
  ImGui::Separator();
  // The renderer, physics and navigation lines are simply left out when the system is absent.
  if (auto* renderer = engine.GetModule<Renderer>()) {
    const RenderStats& rs = renderer->stats();
    ImGui::Text("draw calls %d  batches %d", rs.drawCalls, rs.batches);
    ImGui::Text("instances %d  tris %lld", rs.instances, static_cast<long long>(rs.triangles));
  }
  ImGui::Text("objects %zu", engine.objectCount());
  if (auto* physics = PhysicsWorld::Get())
    ImGui::Text("bodies %zu  colliders %zu", physics->bodyCount(), physics->colliderCount());
  if (auto* nav = NavSystem::Get()) {
    ImGui::Text("agents %zu  moving %zu", agents_, movingAgents_);
    ImGui::Text("nav polygons %d", nav->polygonCount());
  }
  ImGui::End();
}

}  // namespace engine
