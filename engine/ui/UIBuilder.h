#pragma once
// Shorthands for template and scene builders: UI objects with their rectangle, and each widget
// with its usual children, in a flat light style. Positions and sizes are set afterwards on the
// RectTransform (Place, Stretch) or left to a layout group.
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace ui_style {
constexpr Color kPanel = Color::RGBA8(255, 255, 255);
constexpr Color kAccent = Color::RGBA8(58, 123, 213);
constexpr Color kField = Color::RGBA8(242, 244, 247);
constexpr Color kTextDark = Color::RGBA8(40, 44, 52);
constexpr Color kTextLight = Color::RGBA8(255, 255, 255);
constexpr Color kMuted = Color::RGBA8(150, 156, 166);
constexpr Color kShade = Color::RGBA8(0, 0, 0, 110);
} // namespace ui_style

// An object with a RectTransform.
GameObject* CreateUIObject(const std::string& name, GameObject* parent);
// A root object with a Canvas, filling the screen.
Canvas* CreateCanvas(const std::string& name = "Canvas");

Image* AddImage(GameObject* o, Color color, const std::string& sprite = "");
Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, float fontSize = 28,
                 TextAnchor alignment = TextAnchor::MiddleCenter, Color color = ui_style::kTextDark);
// A button with an image and a child "Text".
Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label,
                     Color background = ui_style::kAccent, Color labelColor = ui_style::kTextLight);
// "Background" with a "Checkmark" inside, and a "Label".
Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label, bool on = false);
// "Background", "Fill Area"/"Fill" and "Handle Slide Area"/"Handle".
Slider* CreateSlider(GameObject* parent, const std::string& name, float min, float max, float value,
                     bool wholeNumbers = false);
// A field with "Placeholder" and "Text".
InputField* CreateInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                             InputField::ContentType type = InputField::ContentType::Standard);
// A caption "Label" and an "Arrow".
Dropdown* CreateDropdown(GameObject* parent, const std::string& name,
                         const std::vector<std::string>& options);
// A scroll view with "Viewport" (clipping) and "Content" (a vertical list that grows with its
// rows, or a horizontal one).
ScrollRect* CreateScrollView(GameObject* parent, const std::string& name, bool vertical = true);
// Makes `list` a vertical scroll view of tiles: a clipping "Viewport" inset by `inset`, and a
// "Content" grid of `columns` cells, centred, that grows with its tiles. Returns the content.
GameObject* BuildScrollGrid(GameObject* list, Vec2 cellSize, Vec2 spacing, int columns, float inset = 12);
// The same for a horizontal row: a "Viewport" and a content named `contentName` that lays its
// children out left to right at their own sizes and grows with them. Returns the content.
GameObject* BuildScrollRow(GameObject* list, const std::string& contentName, float spacing, float inset);

} // namespace engine
