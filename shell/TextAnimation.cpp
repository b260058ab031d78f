#include "shell/TextAnimation.h"

#include <vector>

namespace pcw {
namespace {

// Byte offsets of each character start, and the end: a letter is never split inside its UTF-8
// sequence (German and Spanish texts are full of them).
std::vector<size_t> CharacterStops(const std::string& s) {
    std::vector<size_t> stops;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) stops.push_back(i);
    stops.push_back(s.size());
    return stops;
}

} // namespace

std::string TextAnimation::Revealed(const std::string& full, size_t shownBytes) {
    if (shownBytes > full.size()) shownBytes = full.size();
    std::string out;
    out.reserve(full.size() + 24);
    out.append(full, 0, shownBytes);
    out += kHiddenOpen;
    out.append(full, shownBytes, std::string::npos);
    out += kHiddenClose;
    return out;
}

void TextAnimation::Start() {
    textComponent = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    if (engine::Text* t = textComponent.get()) {
        text = t->text;
        t->text.clear();
    }
    if (playOnStart) StartAnimation();
}

void TextAnimation::StartAnimation() {
    StartRoutine(Typewriter());
}

engine::Routine TextAnimation::Typewriter() {
    co_await engine::WaitSeconds(startPause);
    const std::string full = text;
    for (size_t stop : CharacterStops(full)) {
        if (engine::Text* t = textComponent.get()) t->text = Revealed(full, stop);
        co_await engine::WaitSeconds(charInterval);
    }
}

} // namespace pcw
