/*
 * Turns images, raw images and texts into draw commands, and parses the small tag language that
 * styles text. Each Draw tints the colour by the selectable's state and the group alpha, returns
 * early when nothing would be visible, and appends to the shared DrawList, so the order of calls
 * is the order of commands. Text::Draw gets styled runs from ParseRichText, which feeds each '<'
 * to TryTag and keeps the open tags in a Style. PreferredSize estimates text size from fixed
 * per-character factors, and both layout and vertical alignment rely on it.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {
namespace {

constexpr float kGlyphWidth = 0.55f; // average advance, in em, of the window's sans font
constexpr float kLineHeight = 1.2f;  // in em

Color WithGroupAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte character
// counts once.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a hex colour or a colour name, with or without matching quotes around it. On failure it
// returns false and leaves out untouched.
bool ParseColorValue(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        int d[8];
        // The i >= 8 test comes before the write, so a long value is refused before it can run
        // past d.
        for (size_t i = 0; i < v.size(); ++i)
            if (i >= 8 || (d[i] = HexDigit(v[i])) < 0) return false;
        // Multiplying by 17 doubles the digit: 'a' is 10 and gives 170, the same as "aa".
        auto one = [&](size_t i) { return static_cast<float>(d[i] * 17) / 255.f; };
        // Joins two digits into a byte: "80" gives 8 * 16 + 0 = 128, about 0.5.
        auto two = [&](size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.f; };
        switch (v.size()) {
        case 3:
            out = {one(0), one(1), one(2), 1};
            return true;
        case 4:
            out = {one(0), one(1), one(2), one(3)};
            return true;
        case 6:
            out = {two(0), two(2), two(4), 1};
            return true;
        case 8:
            out = {two(0), two(2), two(4), two(6)};
            return true;
        default:
            return false;
        }
    }
    struct Named {
        const char* name;
        Color c;
    };
    // Names must be in lower case here, because the input is lowered before the comparison.
    static const Named names[] = {
        {"black", Color::RGBA8(0, 0, 0)},      {"white", Color::RGBA8(255, 255, 255)},
        {"red", Color::RGBA8(255, 0, 0)},      {"green", Color::RGBA8(0, 128, 0)},
        {"lime", Color::RGBA8(0, 255, 0)},     {"blue", Color::RGBA8(0, 0, 255)},
        {"yellow", Color::RGBA8(255, 255, 0)}, {"cyan", Color::RGBA8(0, 255, 255)},
        {"aqua", Color::RGBA8(0, 255, 255)},   {"magenta", Color::RGBA8(255, 0, 255)},
        {"grey", Color::RGBA8(128, 128, 128)}, {"gray", Color::RGBA8(128, 128, 128)},
        {"orange", Color::RGBA8(255, 165, 0)}, {"purple", Color::RGBA8(128, 0, 128)},
        {"brown", Color::RGBA8(165, 42, 42)},  {"navy", Color::RGBA8(0, 0, 128)},
        {"teal", Color::RGBA8(0, 128, 128)},   {"silver", Color::RGBA8(192, 192, 192)},
        {"maroon", Color::RGBA8(128, 0, 0)},   {"olive", Color::RGBA8(128, 128, 0)},
        {"darkblue", Color::RGBA8(0, 0, 160)}, {"lightblue", Color::RGBA8(173, 216, 230)},
    };
    std::string lower(v);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : names)
        if (lower == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

// The tags open at the current position. Colours form a stack so that </color> returns to the
// enclosing one; the others are depth counters, so nested <b><b> needs two closing tags. The size
// depth only decides whether a </size> has a partner; it does not change the runs.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    int size = 0;
};

// Tries the tag at text[i] ('<'); on success applies it and returns its length.
size_t TryTag(std::string_view text, size_t i, Style& st) {
    // A return of 0 means "not a tag", and the caller then keeps the '<' as text. That covers a
    // missing '>', an unknown name, an unreadable colour and a closing tag with nothing open.
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) return 0;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    size_t len = close - i + 1;
    if (tag == "b") return ++st.bold, len;
    if (tag == "i") return ++st.italic, len;
    if (tag == "/b") return st.bold > 0 ? (--st.bold, len) : 0;
    if (tag == "/i") return st.italic > 0 ? (--st.italic, len) : 0;
    if (tag == "/color") {
        if (st.colors.empty()) return 0;
        st.colors.pop_back();
        return len;
    }
    if (tag == "/size") return st.size > 0 ? (--st.size, len) : 0;
    if (tag.starts_with("size=")) return ++st.size, len;
    if (tag.starts_with("color=")) {
        Color c;
        if (!ParseColorValue(tag.substr(6), c)) return 0;
        st.colors.push_back(c);
        return len;
    }
    return 0;
}

} // namespace

// Splits the text into runs of equal style. The bold argument is a floor: tags can add bold to a
// text that is not bold, but cannot take it away from one that is.
std::vector<TextSpan> ParseRichText(std::string_view text, Color base, bool bold) {
    std::vector<TextSpan> spans;
    Style st;
    auto current = [&] {
        TextSpan s;
        s.color = st.colors.empty() ? base : st.colors.back();
        s.bold = bold || st.bold > 0;
        s.italic = st.italic > 0;
        return s;
    };
    TextSpan run = current();
    auto flush = [&] {
        if (run.text.empty()) return;
        // Neighbouring runs of the same style are joined, so "a<b></b>c" gives the single span
        // "ac".
        if (!spans.empty() && spans.back().color == run.color && spans.back().bold == run.bold &&
            spans.back().italic == run.italic)
            spans.back().text += run.text;
        else
            spans.push_back(run);
        run.text.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (size_t len = TryTag(text, i, st)) {
                // TryTag has already changed st, but run still carries the style from before the
                // tag, so the collected text is stored with the right one. Only then is run
                // restarted with the new style.
                flush();
                run = current();
                i += len;
                continue;
            }
        }
        run.text += text[i++];
    }
    flush();
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& s : ParseRichText(text, Color{}, false))
        out += s.text;
    return out;
}

// ---------------------------------------------------------------- Image

void Image::Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const {
    Color c = WithGroupAlpha(drawColor(), alpha);
    if (c.a <= 0 || fillAmount <= 0) return;
    Rect r = screen;
    if (fillAmount < 1) {
        if (fillMethod == FillMethod::Horizontal) {
            r.w *= fillAmount;
        } else {
            // Screen y grows downwards, so a vertical fill keeps the bottom part: at 0.25 a height
            // of 100 starts 75 lower and is 25 high.
            r.y += r.h * (1 - fillAmount);
            r.h *= fillAmount;
        }
    }
    if (!sprite.empty() && !sprite.placeholder) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Image;
        cmd.rect = screen;
        cmd.color = c;
        cmd.text = sprite.file.string();
        cmd.fill = fillAmount;
        out.commands.push_back(std::move(cmd));
        return;
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Rect;
    cmd.rect = r;
    cmd.color = sprite.placeholder ? sprite.placeholderColor * c : c;
    // The radius is scaled to the screen and held to half the shorter side: a bar 8 wide at scale
    // 1 gets 4, not 6.
    cmd.radius = std::min(cornerRadius * canvasScale, std::min(r.w, r.h) * 0.5f);
    out.commands.push_back(std::move(cmd));
    if (sprite.placeholder && !sprite.label.empty() && r.h >= 8) {
        DrawCommand label;
        label.kind = DrawCommand::Kind::Text;
        label.text = sprite.label;
        // The label takes 22% of the height within 8 to 16: a height of 50 gives 11.
        label.fontSize = std::clamp(r.h * 0.22f, 8.f, 16.f);
        label.rect = {r.x, r.y + (r.h - label.fontSize * kLineHeight) * 0.5f, r.w,
                      label.fontSize * kLineHeight};
        label.align = TextAlign::Center;
        label.wrap = false;
        label.color = Color::RGBA8(30, 30, 30).WithAlpha(c.a);
        out.commands.push_back(std::move(label));
    }
}

void RawImage::Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const {
    // A render texture wins over the sprite, even when both are set.
    if (renderTexture) {
        Color c = WithGroupAlpha(drawColor(), alpha);
        if (c.a <= 0) return;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Texture;
        cmd.rect = screen;
        cmd.color = c;
        cmd.picture = renderTexture->picture();
        cmd.pictureId = renderTexture->id();
        cmd.pictureVersion = renderTexture->version();
        out.commands.push_back(std::move(cmd));
        return;
    }
    if (texture.empty() || texture.placeholder) {
        // Without a real picture, a temporary Image draws the flat or placeholder box. It gets the
        // tinted colour because it does not share this object's state tint, and radius 0 keeps the
        // corners square.
        Image img;
        img.color = drawColor();
        img.sprite = texture;
        img.cornerRadius = 0;
        img.Draw(screen, alpha, canvasScale, out);
        return;
    }
    Color c = WithGroupAlpha(drawColor(), alpha);
    if (c.a <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.rect = screen;
    cmd.color = c;
    cmd.text = texture.file.string();
    out.commands.push_back(std::move(cmd));
}

// ---------------------------------------------------------------- Text

std::string Text::PlainText() const {
    return richText ? StripRichText(text) : text;
}

// Measures each line between newlines on its own. A maxWidth of 0 or less means no wrapping, an
// empty text is still one line high, and a trailing newline adds a line.
Vec2 Text::PreferredSize(float maxWidth) const {
    std::string plain = PlainText();
    float glyph = fontSize * kGlyphWidth;
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t nl = plain.find('\n', start);
        std::string_view line(plain.data() + start, (nl == std::string::npos ? plain.size() : nl) - start);
        float w = static_cast<float>(CodePoints(line)) * glyph;
        // Ten characters at size 28 are about 10 * 15.4 = 154 wide, so at a maxWidth of 100 they
        // take two lines and the width reported is 100. Word breaks are not considered.
        if (wrap && maxWidth > 0 && w > maxWidth) {
            lines += static_cast<int>(std::ceil(w / maxWidth));
            widest = maxWidth;
        } else {
            lines += 1;
            widest = std::max(widest, w);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {widest, static_cast<float>(lines) * fontSize * kLineHeight};
}

void Text::Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const {
    Color c = WithGroupAlpha(drawColor(), alpha);
    if (c.a <= 0 || text.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.fontSize = fontSize * canvasScale;
    cmd.bold = bold;
    cmd.wrap = wrap;
    cmd.color = c;
    float ax = AnchorX(alignment);
    cmd.align = ax == 0 ? TextAlign::Left : (ax == 1 ? TextAlign::Right : TextAlign::Center);
    if (richText && text.find('<') != std::string::npos) {
        // The base colour goes in without the group alpha, since the loop below applies it to each
        // span. Passing c would apply it twice: 0.5 would become 0.25.
        cmd.spans = ParseRichText(text, drawColor(), bold);
        for (auto& s : cmd.spans) {
            s.color.a *= alpha;
            cmd.text += s.text;
        }
        // One plain run needs no spans.
        if (cmd.spans.size() == 1) {
            cmd.color = cmd.spans[0].color;
            cmd.bold = cmd.spans[0].bold;
            cmd.spans.clear();
        }
    } else {
        cmd.text = text;
    }
    // The box is cut to the text's height so a top-down renderer honours the vertical alignment.
    float textH = PreferredSize(canvasScale > 0 ? screen.w / canvasScale : 0).y * canvasScale;
    // The anchor is the share of free height left above the text: in a box 100 high, a text of 40
    // with 0.5 moves down by 30. Text at the top or too tall for the box keeps the whole
    // rectangle.
    float ay = AnchorY(alignment);
    cmd.rect = screen;
    if (textH < screen.h && ay > 0) {
        cmd.rect.y = screen.y + (screen.h - textH) * ay;
        cmd.rect.h = textH;
    }
    out.commands.push_back(std::move(cmd));
}

} // namespace engine
