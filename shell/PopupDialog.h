#pragma once
// The popup: the usual way to tell the player of a failure. A one-button modal panel drawn
// under "Canvas"; Show returns at once and nothing waits for the OK, so the caller goes on
// (as a rule it returns). Popups shown one after the other all appear, the newest on top.
#include <string>

#include "engine/GameObject.h"

namespace pcw {

enum class PopupType {
    Error = 0,
    Warning = 1,
};

class PopupDialog {
public:
    // "ERROR" or "WARNING".
    static const char* Title(PopupType type);
    // Callers pass a translated text (TranslateByKey).
    static void Show(PopupType type, const std::string& text);
    // The one-button dialog with a title of the caller's own; returns the panel.
    static engine::GameObject* ShowDialog(const std::string& title, const std::string& text);

    static constexpr const char* kPanelName = "PopupDialog";
};

// Closes its popup with the hide clip; the clip's last frame removes the panel.
class PopupDialogPanel : public engine::Behaviour {
public:
    void Close();
    bool closing() const { return closing_; }

private:
    bool closing_ = false;
};

} // namespace pcw
