/*
 * Draws the inspector with ImGui and writes edits straight back to the live objects. The class
 * itself keeps only the open flag, the selection and the search text between frames; values are
 * read afresh from the object on each draw. Draw runs DrawHierarchy before it reads selected_, so
 * a click on the left shows on the right in the same frame. Component fields pass through
 * InspectorModel: DrawComponent reads them as JSON, DrawField picks a widget by kind, and Apply
 * sends a changed value back. The active flag, name, layer and tag are set on the object directly.
 */
#include "engine/devtools/windows/InspectorWindow.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/devtools/windows/InspectorModel.h"

namespace engine {
namespace {

// Text tint for tree rows whose object is not active in the hierarchy.
const ImVec4 kInactive(0.55f, 0.56f, 0.60f, 1.0f);

// Keeps the order of the roots, which becomes the order of the rows in the tree.
std::vector<GameObject*> Objects(const std::vector<Transform*>& roots) {
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (Transform* t : roots) out.push_back(t->gameObject());
  return out;
}

// A layer 8 named "Water" gives "8: Water"; without a name it gives just "8". The number keeps
// labels distinct even if two layers share a name.
std::string LayerLabel(int layer) {
  const std::string name = Layers::LayerToName(layer);
  return std::to_string(layer) + (name.empty() ? std::string() : ": " + name);
}

// Wraps one value as {name: value}, the form WriteFields takes, so each widget change is its own
// all-or-nothing edit and a refusal cannot hold back another field.
void Apply(Component& c, const std::string& name, Json value) {
  Json edit = Json::object();
  edit[name] = std::move(value);
  // A refused value is reported in the log (and so in the console); the field shows what it holds.
  InspectorModel::WriteFields(c, edit);
}

}  // namespace

// Passing &open to Begin gives the window a close button that clears the flag, after which the
// early return skips all drawing.
void InspectorWindow::Draw(Engine& engine, float scale) {
  if (!open) return;
  // First opened below the stats corner and above where the console opens; a portrait window
  // is narrow, so the size follows the display.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The size and position apply on first use only; later the user's own placement wins. For a
  // 1920x1080 display at scale 1, top is min(170, 194.4) = 170, the width is 760 and the height is
  // min(540, 648 - 170) = 478.
  const float margin = 10 * scale;
  const float top = std::min(170 * scale, display.y * 0.18f);
  const ImVec2 size(std::min(760 * scale, display.x - 2 * margin), std::min(540 * scale, display.y * 0.6f - top));
  ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(margin, top), ImGuiCond_FirstUseEver);
  // Begin returns false when the window is collapsed or fully clipped. End must still be called
  // then, unlike the End calls of tables and combos, which belong only to a successful Begin.
  if (!ImGui::Begin("Inspector", &open)) {
    ImGui::End();
    return;
  }
  // The tree takes 38% of the width but at least 160 scaled pixels: at scale 1, 500 gives 190,
  // while 400 would give 152 and is raised to 160.
  const float treeWidth = std::max(ImGui::GetContentRegionAvail().x * 0.38f, 160.0f * scale);
  // EndChild stands outside the condition because BeginChild needs its partner whatever it
  // returns.
  if (ImGui::BeginChild("##hierarchy", ImVec2(treeWidth, 0), true)) DrawHierarchy(engine);
  ImGui::EndChild();
  ImGui::SameLine();
  if (ImGui::BeginChild("##object", ImVec2(0, 0), true)) {
    // The reference is resolved on each draw, so a selected object that has been destroyed leads
    // to the hint text instead of a stale pointer.
    if (GameObject* go = selected_.get())
      DrawObject(*go);
    else
      ImGui::TextDisabled("Select an object in the hierarchy.");
  }
  ImGui::EndChild();
  ImGui::End();
}

// Shows either a flat result list or the two trees, never both: any text in the search box
// replaces the trees until it is emptied.
void InspectorWindow::DrawHierarchy(Engine& engine) {
  // A tiny negative width is the ImGui idiom for stretching an item to the right edge.
  ImGui::SetNextItemWidth(-FLT_MIN);
  ImGui::InputTextWithHint("##search", "find by name", &search_);
  const auto scene = Objects(engine.Roots(engine.activeSceneHandle()));
  const auto kept = Objects(engine.Roots(Engine::kDontDestroyOnLoadScene));
  if (!search_.empty()) {
    // Joins both root lists so that one search covers the active scene and the kept objects, scene
    // matches first.
    std::vector<GameObject*> all = scene;
    all.insert(all.end(), kept.begin(), kept.end());
    for (GameObject* go : InspectorModel::FindByName(all, search_)) {
      // Two objects can have the same path and thus the same label; the instance ID keeps their
      // rows apart for ImGui.
      ImGui::PushID(go->GetInstanceID());
      const std::string path = InspectorModel::PathOf(go);
      // The path starts with "#" for a live object, so + 1 shows it without that mark.
      if (ImGui::Selectable(path.c_str() + 1, selected_.get() == go)) selected_ = go;
      ImGui::PopID();
    }
    return;
  }
  if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen))
    for (GameObject* go : scene) DrawTree(go->transform());
  if (ImGui::CollapsingHeader("DontDestroyOnLoad", ImGuiTreeNodeFlags_DefaultOpen)) {
    if (kept.empty()) ImGui::TextDisabled("(none)");
    for (GameObject* go : kept) DrawTree(go->transform());
  }
}

// Draws one row and, if it is open, recurses into the children. Closed branches are not walked, so
// the cost follows the rows that are expanded.
void InspectorWindow::DrawTree(Transform* t) {
  GameObject* go = t->gameObject();
  ImGuiTreeNodeFlags flags =
      ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick | ImGuiTreeNodeFlags_SpanAvailWidth;
  const bool leaf = t->childCount() == 0;
  // A leaf with NoTreePushOnOpen pushes nothing on the ID stack, which is why TreePop below is
  // skipped for leaves; the two conditions must stay in step.
  if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
  if (selected_.get() == go) flags |= ImGuiTreeNodeFlags_Selected;
  if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
  // The row's ID comes from the instance ID, not the name, so renaming an object keeps its open
  // state and siblings of the same name do not clash. The name goes through "%s" so that a percent
  // sign in it is not read as a format.
  const bool opened = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<intptr_t>(go->GetInstanceID())), flags,
                                        "%s", go->name().c_str());
  // The pop repeats the test of the push, so nothing between them may change the active state, or
  // the style stack would be unbalanced.
  if (!go->activeInHierarchy()) ImGui::PopStyleColor();
  // Clicking the arrow only expands or folds the row; a click that toggles it leaves the selection
  // alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = go;
  if (opened && !leaf) {
    // A copy: a field edit in this frame may reparent or destroy children.
    const std::vector<Transform*> kids = t->children();
    for (Transform* k : kids) DrawTree(k);
    ImGui::TreePop();
  }
}

void InspectorWindow::DrawObject(GameObject& go) {
  ImGui::TextDisabled("%s", InspectorModel::PathOf(&go).c_str());
  // This is the object's own flag, not the effective one: an object under an inactive parent can
  // be ticked here and still be greyed in the tree.
  bool active = go.activeSelf();
  if (ImGui::Checkbox("##active", &active)) go.SetActive(active);
  ImGui::SameLine();
  std::string name = go.name();
  ImGui::SetNextItemWidth(-FLT_MIN);
  // Typing edits a local copy and the object is renamed only on Enter, so half-typed names never
  // reach it.
  if (ImGui::InputText("##name", &name, ImGuiInputTextFlags_EnterReturnsTrue)) go.set_name(name);
  if (ImGui::BeginTable("##header", 2, ImGuiTableFlags_SizingStretchProp)) {
    ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("Layer");
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::BeginCombo("##layer", LayerLabel(go.layer).c_str())) {
      for (int l = 0; l < 32; ++l) {
        // Layers without a name are left out of the list, except the one the object is on, so that
        // the current choice can always be seen.
        if (Layers::LayerToName(l).empty() && l != go.layer) continue;
        if (ImGui::Selectable(LayerLabel(l).c_str(), l == go.layer)) go.layer = l;
      }
      ImGui::EndCombo();
    }
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("Tag");
    ImGui::TableNextColumn();
    // As with the name, the tag is changed only when Enter is pressed.
    std::string tag = go.tag;
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::InputText("##tag", &tag, ImGuiInputTextFlags_EnterReturnsTrue)) go.tag = tag;
    ImGui::EndTable();
  }
  ImGui::Spacing();
  int index = 0;
  // The index serves as the ImGui ID, which keeps two components of the same type on one object
  // apart.
  for (auto& c : go.components()) DrawComponent(*c, index++);
}

// Everything sits between PushID and PopID because labels such as "enabled" and "##fields" recur
// for each component. The early return for a folded header has to pop as well, and it also saves
// reading the fields.
void InspectorWindow::DrawComponent(Component& c, int index) {
  ImGui::PushID(index);
  const std::string title = (c.type() ? c.type()->name : std::string("(unregistered)"));
  if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::PopID();
    return;
  }
  // Only a Behaviour has an enabled flag here, so other components show no checkbox.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    bool enabled = b->enabled();
    if (ImGui::Checkbox("enabled", &enabled)) b->set_enabled(enabled);
  }
  std::set<std::string> references;
  // The JSON is a snapshot taken before the widgets are drawn. An edit goes to the component, and
  // the next draw reads back what it really holds.
  const OrderedJson fields = InspectorModel::ReadFields(c, &references);
  if (fields.empty()) {
    ImGui::TextDisabled("no fields");
  } else if (ImGui::BeginTable("##fields", 2, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
    ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(it.key().c_str());
      ImGui::TableNextColumn();
      // DrawField labels its widgets "##v" whatever the field, so the key must be on the ID stack
      // to make them unique.
      ImGui::PushID(it.key().c_str());
      DrawField(c, it.key(), it.value(), references.count(it.key()) > 0);
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::PopID();
}

// Each case copies the value into a local, lets the widget change the copy, and calls Apply only
// when the widget reports an edit.
void InspectorWindow::DrawField(Component& c, const std::string& name, const OrderedJson& value, bool isReference) {
  ImGui::SetNextItemWidth(-FLT_MIN);
  switch (InspectorModel::KindOf(name, value, isReference)) {
    case FieldKind::Bool: {
      bool v = value.get<bool>();
      if (ImGui::Checkbox("##v", &v)) Apply(c, name, v);
      break;
    }
    case FieldKind::Int: {
      int v = static_cast<int>(value.get<int64_t>());
      // At 0.2 per pixel, about five pixels of dragging move the value by one.
      if (ImGui::DragInt("##v", &v, 0.2f)) Apply(c, name, v);
      break;
    }
    case FieldKind::Float: {
      float v = value.get<float>();
      // The drag speed is 1% of the value per pixel, so large and small numbers are both
      // manageable: 50 moves by 0.5. The floor of 0.001 lets a value of 0 be dragged at all.
      const float speed = std::max(0.001f, std::fabs(v) * 0.01f);
      // Equal minimum and maximum (0, 0) mean no limits in ImGui.
      if (ImGui::DragFloat("##v", &v, speed, 0.0f, 0.0f, "%.3f")) Apply(c, name, v);
      break;
    }
    case FieldKind::String: {
      std::string v = value.get<std::string>();
      if (ImGui::InputText("##v", &v, ImGuiInputTextFlags_EnterReturnsTrue)) Apply(c, name, v);
      break;
    }
    case FieldKind::Vector:
    case FieldKind::Colour: {
      // Four slots suffice because KindOf gives these kinds to arrays of 2 to 4 numbers; a wider
      // vector kind would need a larger buffer.
      std::array<float, 4> v{};
      const int n = static_cast<int>(value.size());
      for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = value[static_cast<size_t>(i)].get<float>();
      bool changed = false;
      // Both kinds share this case, so the kind is asked again to choose between colour and number
      // widgets.
      if (InspectorModel::KindOf(name, value, false) == FieldKind::Colour)
        changed = n == 3 ? ImGui::ColorEdit3("##v", v.data(), ImGuiColorEditFlags_Float)
                         : ImGui::ColorEdit4("##v", v.data(), ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar);
      else if (n == 2)
        changed = ImGui::DragFloat2("##v", v.data(), 0.05f, 0.0f, 0.0f, "%.3f");
      else if (n == 3)
        changed = ImGui::DragFloat3("##v", v.data(), 0.05f, 0.0f, 0.0f, "%.3f");
      else
        changed = ImGui::DragFloat4("##v", v.data(), 0.05f, 0.0f, 0.0f, "%.3f");
      // Only the first n slots are sent, so a field of three numbers gets three back, without the
      // unused fourth.
      if (changed) Apply(c, name, Json(std::vector<float>(v.begin(), v.begin() + n)));
      break;
    }
    case FieldKind::Reference: {
      const std::string text = value.is_string() ? value.get<std::string>() : std::string("(none)");
      ImGui::TextDisabled("%s", text.c_str());
      break;
    }
    case FieldKind::ReadOnly: {
      std::string text = value.dump();
      // 157 characters plus the three dots make exactly 160, which is why the tooltip test below
      // uses >= 160 to detect shortened text. Change these numbers together.
      if (text.size() > 160) text = text.substr(0, 157) + "...";
      ImGui::TextDisabled("%s", text.c_str());
      if (ImGui::IsItemHovered() && text.size() >= 160) ImGui::SetTooltip("%s", value.dump(2).c_str());
      break;
    }
  }
}

}  // namespace engine
