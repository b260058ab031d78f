/*
 * Keeps the text of a one-line field, filters what goes into it and shows it through the text
 * component and placeholder. Set and Type split their input into code points and pass each through
 * Accepts, then refresh the visuals before Notify calls the listeners. Listeners may change the
 * text or destroy the field, so the code holds a checked reference across those calls. Activating
 * and deactivating keep the focused flag in step with UISystem, and onEndEdit comes last, once the
 * focus is released.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Splits UTF-8 text into code points (each as its bytes).
std::vector<std::string> CodePointsOf(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; a byte that cannot start a character is taken alone, so
        // the loop moves on whatever the input.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A character cut off at the end of the string takes just the bytes that are left.
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

size_t CountCodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

bool InputField::Accepts(const std::string& before, const std::string& ch) const {
    if (ch.empty()) return false;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) return false; // one line, no control characters
    // The limit is checked against the text before the character: with a limit of 5, the sixth is
    // refused.
    if (characterLimit > 0 && CountCodePoints(before) >= static_cast<size_t>(characterLimit)) return false;
    bool digit = ch.size() == 1 && std::isdigit(c);
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    case ContentType::IntegerNumber:
        return digit || (ch == "-" && before.empty());
    case ContentType::DecimalNumber:
        return digit || (ch == "-" && before.empty()) || (ch == "." && before.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
        return ch.size() == 1 && std::isalnum(c);
    }
    return false;
}

void InputField::Set(const std::string& t, bool notify) {
    std::string accepted;
    // Each character is checked against what was accepted so far, so "1a2-3" in an integer field
    // becomes "123": the minus is no longer first.
    for (const auto& cp : CodePointsOf(t))
        if (Accepts(accepted, cp)) accepted += cp;
    if (accepted == text_) {
        UpdateVisuals();
        return;
    }
    text_ = std::move(accepted);
    UpdateVisuals();
    if (notify) Notify();
}

void InputField::Notify() {
    // A listener that sets the text again changes it without another round of listeners.
    if (notifying_) return;
    notifying_ = true;
    Ref<InputField> self(this);
    // A copy, because a listener may change text_ while the others are still being called.
    std::string value = text_;
    onValueChanged.Invoke(value);
    if (self) notifying_ = false;
}

void InputField::Type(const std::string& utf8) {
    if (readOnly || !IsInteractable()) return;
    for (const auto& cp : CodePointsOf(utf8)) {
        if (!Accepts(text_, cp)) continue;
        Ref<InputField> self(this);
        text_ += cp;
        UpdateVisuals();
        Notify();
        // A listener may have destroyed the field, and the rest of the input must not touch it
        // then.
        if (!self) return;
    }
}

void InputField::Backspace() {
    if (readOnly || !IsInteractable() || text_.empty()) return;
    auto cps = CodePointsOf(text_);
    // Removes the whole last code point, so a two-byte character does not leave half of itself
    // behind.
    text_.resize(text_.size() - cps.back().size());
    UpdateVisuals();
    Notify();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    if (Engine::HasCurrent()) UISystem::Of(Engine::Current()).SetFocus(this);
    focused_ = true;
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before anything else runs, so a nested call returns at once and onEndEdit fires once
    // per edit.
    focused_ = false;
    if (Engine::HasCurrent())
        if (auto* ui = UISystem::Find(Engine::Current()); ui && ui->focused() == this) ui->SetFocus(nullptr);
    UpdateVisuals();
    std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.get()) {
        if (contentType == ContentType::Password)
            t->text = std::string(CountCodePoints(text_), '*');
        else
            t->text = text_;
        // Typed tags such as <b> have to show as they are.
        t->richText = false;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

} // namespace engine
