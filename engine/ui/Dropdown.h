#pragma once
// A choice from a list: a tap opens the list of options above everything (with a screen-wide
// blocker that closes it), a tap on an option picks it.
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        Sprite image;
    };

    Ref<Text> captionText;
    float itemHeight = 56;
    int maxVisibleItems = 6;
    UIEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list and its rows, for drivers and tests (null when closed).
    GameObject* listObject() const { return list_.get(); }
    GameObject* itemObject(int index) const;

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    void Set(int v, bool notify);
    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<GameObject>> items_;
};

} // namespace engine
