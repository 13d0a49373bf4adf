/*
 * Draws the console with ImGui and turns its input into calls on the model. Each Draw first drains
 * the model's queue, then lays out the filter row, the log and the command line in that order. The
 * input callback runs inside the command line's widget, after the log is drawn, so what it posts
 * or asks to scroll takes effect on the next frame. Focus and scroll requests are one-shot flags,
 * set wherever the need arises and cleared by the Draw that honours them.
 */
#include "engine/devtools/windows/ConsoleWindow.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/devtools/commands/CommandRegistry.h"

namespace engine {
namespace {

ImVec4 LineColour(const ConsoleModel::Line& line) {
  // Echoes carry the Info level, so they must be told apart before the switch.
  if (line.echo) return ImVec4(0.56f, 0.78f, 1.00f, 1.0f);
  switch (line.level) {
    case LogLevel::Warning: return ImVec4(1.00f, 0.74f, 0.20f, 1.0f);
    case LogLevel::Error: return ImVec4(1.00f, 0.36f, 0.36f, 1.0f);
    case LogLevel::Info: break;
  }
  return ImVec4(0.84f, 0.85f, 0.88f, 1.0f);
}

// While the field is active ImGui edits its own buffer, so the text has to change through the
// callback data and not through input_. Inserting into the emptied buffer also leaves the cursor
// at the end.
void ReplaceInput(ImGuiInputTextCallbackData* data, const std::string& text) {
  data->DeleteChars(0, data->BufTextLen);
  data->InsertChars(0, text.c_str());
}

}  // namespace

void ConsoleWindow::Toggle() {
  open = !open;
  if (open) {
    focusInput_ = true;
    scrollToBottom_ = true;
  }
}

int ConsoleWindow::InputCallback(ImGuiInputTextCallbackData* data) {
  // UserData is the `this` that Draw passes to the command field.
  auto* self = static_cast<ConsoleWindow*>(data->UserData);
  const std::string current(data->Buf, static_cast<size_t>(data->BufTextLen));
  if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
    if (data->EventKey == ImGuiKey_UpArrow)
      ReplaceInput(data, self->model_.HistoryPrevious(current));
    else if (data->EventKey == ImGuiKey_DownArrow)
      ReplaceInput(data, self->model_.HistoryNext(current));
  } else if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
    auto c = ConsoleModel::Complete(current);
    if (c.candidates.size() > 1) {
      std::string list = "matches:";
      for (const auto& n : c.candidates) list += " " + n;
      self->model_.Post(LogLevel::Info, list);
      self->scrollToBottom_ = true;
    }
    // Skipped when nothing changed, so the cursor stays where it was.
    if (c.text != current) ReplaceInput(data, c.text);
  }
  return 0;
}

void ConsoleWindow::DrawCommandList() {
  // EndPopup may only follow a BeginPopup that returned true; the table below has the same rule.
  if (!ImGui::BeginPopup("##commands")) return;
  ImGui::TextDisabled("Commands (click to type one)");
  ImGui::Separator();
  if (ImGui::BeginTable("##commandTable", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
    for (const auto* e : Commands::All()) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      if (ImGui::Selectable(e->usage.c_str(), false, ImGuiSelectableFlags_SpanAllColumns)) {
        // Replaces whatever was typed. The bare name goes in rather than the usage text, with a
        // space ready for the arguments.
        input_ = e->name + " ";
        focusInput_ = true;
      }
      ImGui::TableNextColumn();
      ImGui::TextDisabled("%s", e->help.c_str());
    }
    ImGui::EndTable();
  }
  ImGui::EndPopup();
}

void ConsoleWindow::Draw(float scale) {
  // Drains even while the window is closed, so the queue does not fill up and drop lines that the
  // window would show once opened.
  if (model_.Flush() > 0 && autoScroll_) scrollToBottom_ = true;
  if (!open) return;
  // First opened along the bottom, clear of the stats corner and of the inspector's place.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float margin = 10 * scale;
  // On a 1280x720 display at scale 1 this gives 640 by 273.6 units, placed at y = 436.4; the
  // height is limited by the 38% share, not by 380.
  const ImVec2 size(std::min(640 * scale, display.x - 2 * margin), std::min(380 * scale, display.y * 0.38f));
  ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(margin, display.y - size.y - margin), ImGuiCond_FirstUseEver);
  // Begin returns false when collapsed, but End must still be called.
  if (!ImGui::Begin("Console", &open)) {
    ImGui::End();
    return;
  }

  std::string filter = model_.filter();
  // A negative width means "up to this far from the right edge", which leaves room for the buttons
  // on the same row.
  ImGui::SetNextItemWidth(-ImGui::CalcTextSize("Clear  Auto-scroll  ?").x - ImGui::GetFrameHeight() * 3);
  if (ImGui::InputTextWithHint("##filter", "filter (text, warning, error)", &filter)) model_.SetFilter(filter);
  ImGui::SameLine();
  if (ImGui::Button("Clear")) model_.Clear();
  ImGui::SameLine();
  ImGui::Checkbox("Auto-scroll", &autoScroll_);
  ImGui::SameLine();
  if (ImGui::Button("?")) ImGui::OpenPopup("##commands");
  // Called at the same ID level as OpenPopup above; inside another ID scope the popup's name would
  // not match.
  DrawCommandList();
  ImGui::Separator();

  // Height kept free below the log for the separator and the command line; the child takes the
  // rest.
  const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  if (ImGui::BeginChild("##log", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar)) {
    // Computed after Flush and the Clear button, so the indices fit the lines drawn this frame.
    const auto visible = model_.Visible();
    const auto& lines = model_.lines();
    ImGuiListClipper clipper;
    // The clipper measures one row and assumes the rest are as tall, which holds because each
    // entry is a single line of text.
    clipper.Begin(static_cast<int>(visible.size()));
    while (clipper.Step())
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        const auto& line = lines[visible[static_cast<size_t>(i)]];
        ImGui::PushStyleColor(ImGuiCol_Text, LineColour(line));
        // Log text may contain percent signs, so it must not be passed as a format string.
        ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
        ImGui::PopStyleColor();
      }
    clipper.End();
    // Keep following new lines only while the developer has not scrolled up to read.
    if (scrollToBottom_ || (autoScroll_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY())) ImGui::SetScrollHereY(1.0f);
    scrollToBottom_ = false;
  }
  ImGui::EndChild();
  ImGui::Separator();

  const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory |
                                    ImGuiInputTextFlags_CallbackCompletion;
  ImGui::SetNextItemWidth(-FLT_MIN);
  if (focusInput_) {
    // Applies to the next widget, so nothing may be drawn between this and the command field.
    ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
  }
  if (ImGui::InputTextWithHint("##command", "command (Tab completes, Up/Down for history)", &input_, flags,
                               &ConsoleWindow::InputCallback, this)) {
    model_.Submit(input_);
    input_.clear();
    scrollToBottom_ = true;
    // Enter deactivates the field; -1 means the widget just submitted, so the next command can be
    // typed at once.
    ImGui::SetKeyboardFocusHere(-1);
  }
  ImGui::End();
}

}  // namespace engine
