// A nickname holds only characters the window's font draws: every character the registration
// lets through is in the font, in both weights, so no other player sees a box in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frontend/Renderer.h"
#include "startup/Registration.h"

namespace {

TEST(NicknameFont, EveryCharacterANicknameMayHoldIsInTheFontAndEmojiAreNot) {
    app::Fonts fonts;
    if (!fonts.available()) GTEST_SKIP() << "no DejaVu font on this machine";
    for (bool bold : {false, true}) {
        TTF_Font* font = fonts.Get(24, bold);
        ASSERT_NE(font, nullptr);
        std::vector<std::string> missing;
        for (char32_t c = 0x20; c < 0x20000; ++c)
            if (pcw::Registration::NicknameCharacterIsDrawable(c) && !TTF_GlyphIsProvided32(font, c))
                missing.push_back(std::to_string(static_cast<unsigned>(c)));
        EXPECT_TRUE(missing.empty()) << (bold ? "bold" : "regular") << " lacks " << missing.size()
                                     << " characters, the first U+" << std::hex
                                     << (missing.empty() ? 0u : std::stoul(missing.front()));
    }
    for (char32_t c : {char32_t{0x1F600}, char32_t{0x4E2D}, char32_t{0x200B}, char32_t{0x0E01}})
        EXPECT_FALSE(pcw::Registration::NicknameCharacterIsDrawable(c))
            << std::hex << static_cast<unsigned>(c);
}

} // namespace
