#pragma once
// A one-line text field: a tap focuses it, typed text goes into it (checked against its content
// type and length limit), Enter or a tap elsewhere ends the edit. Setting the text from inside
// its own onValueChanged listener does not call the listeners again.
#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

    Ref<Text> textComponent;  // shows the text
    Ref<Graphic> placeholder; // shown while the text is empty
    int characterLimit = 0;   // code points; 0: no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Takes what the content type and limit allow of the text, then tells the listeners.
    void SetText(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text.
    void DeactivateInputField();

    // Typing while focused: each accepted character changes the text and tells the listeners.
    void Type(const std::string& utf8);
    void Backspace();

    // Whether one more character fits the content type after the given text.
    bool Accepts(const std::string& before, const std::string& ch) const;

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { UpdateVisuals(); }
    void OnDisable() override;

private:
    void Set(const std::string& t, bool notify);
    void Notify();
    void UpdateVisuals();
    std::string text_;
    bool focused_ = false;
    bool notifying_ = false;
};

} // namespace engine
