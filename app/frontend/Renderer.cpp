/*
 * Draws an engine draw list through an SDL renderer, on screen or offscreen into a surface or PNG
 * file. Draw walks the commands in order: a run of polygons is rasterised as one layer, while
 * text, images, rounded shapes and pictures go through texture caches keyed by what they show.
 * Cache entries carry the number of the frame that last used them, and eviction waits for the end
 * of the frame and spares that frame's entries, so what a draw method looked up stays usable while
 * it draws. The drawing methods share the clip, the output size and the flags for what has been
 * drawn, which Draw resets first.
 */
#include "app/frontend/Renderer.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Longer texts are cut: nothing on a screen holds more, and measuring stays cheap.
constexpr size_t kMaxTextBytes = 16 * 1024;
// Counted as width * height * 4 for a line's texture: a line of 200 by 20 pixels costs 16000
// bytes.
constexpr size_t kTextBytesLimit = 64u << 20;
// The cache limits here are soft: entries used in the current frame stay, so a busy frame can
// exceed them. The font limit is the exception, since Fonts::Trim closes down to its count
// regardless.
constexpr size_t kLayoutLimit = 2048;
constexpr size_t kImageLimit = 256;
constexpr size_t kFontLimit = 24;
// Pictures scaled once and kept: how many, and the largest side.
constexpr size_t kScaledLimit = 256;
constexpr int kLargestScaled = 2048;
// Coordinates beyond this are off any screen; clamping keeps the rasteriser's integers safe.
constexpr float kFar = 32768.f;

// Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128. Values outside the range end at its
// limits.
Uint8 Channel(float v) {
    if (!(v > 0)) return 0; // also NaN
    if (v >= 1) return 255;
    return static_cast<Uint8>(v * 255.f + 0.5f);
}

SDL_Color ToSdl(engine::Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Callers test this before clamping and converting: std::clamp lets NaN through, and turning NaN
// into an int is undefined.
bool Finite(const engine::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

float ClampCoord(float v) {
    return std::clamp(v, -kFar, kFar);
}

// A rect limited to a generous area around any screen (a huge panel behaves as a full one).
engine::Rect Tame(engine::Rect r) {
    // The far edges are taken from the untouched x and y; clamping those first would move the far
    // side. With x = -40000 and w = 50000, the right edge stays at 10000, x becomes -32768 and w
    // 42768.
    float x1 = ClampCoord(r.x + r.w), y1 = ClampCoord(r.y + r.h);
    r.x = ClampCoord(r.x);
    r.y = ClampCoord(r.y);
    r.w = x1 - r.x;
    r.h = y1 - r.y;
    return r;
}

// Grows the rect outward to whole pixels, so a partly covered pixel is included: x = 1.2 and w =
// 2.5 span 1.2 to 3.7 and give x = 1, w = 3. Empty or non-finite rects give nothing.
std::optional<SDL_Rect> PixelRect(const engine::Rect& r) {
    if (!Finite(r) || !(r.w > 0) || !(r.h > 0)) return std::nullopt;
    engine::Rect t = Tame(r);
    int x0 = static_cast<int>(std::floor(t.x)), y0 = static_cast<int>(std::floor(t.y));
    int x1 = static_cast<int>(std::ceil(t.x + t.w)), y1 = static_cast<int>(std::ceil(t.y + t.h));
    // A rect wholly beyond the limit collapses: x = 40000 with w = 10 has both edges at 32768.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Width in pixels at the font's current size. A failed measurement counts as 0 and so passes for
// text that fits.
int Measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Steps over the UTF-8 continuation bytes (10xxxxxx) after position i. It advances by at least one
// byte even in malformed text, which is what ends the loops built on it.
size_t NextCodePoint(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// Shortens to at most max bytes without splitting a character. The byte at n is the first one
// dropped; while it is a continuation byte, the cut moves back. A one-byte letter followed by a
// two-byte one, cut at 2, keeps just the first letter.
std::string_view CutAtCodePoint(std::string_view s, size_t max) {
    if (s.size() <= max) return s;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

// Lays the text out at one font size. Returns whether it fits; with stopOnOverflow it gives up
// at the first overflow, otherwise it keeps the lines that can still be seen.
bool LayoutAt(TTF_Font* f, std::string_view text, int maxW, int maxH, bool wrap, bool stopOnOverflow,
              TextLayout& out) {
    // The size search passes the same object in again, so what an earlier attempt left must go.
    out.lines.clear();
    out.width = 0;
    out.lineHeight = std::max(1, TTF_FontLineSkip(f));
    const int fontH = std::max(1, TTF_FontHeight(f));
    // The last line counts with the font's height, not the line skip: three lines with a skip of
    // 20 and a height of 18 take 2 * 20 + 18 = 58.
    auto heightOf = [&](size_t n) { return n == 0 ? 0 : static_cast<int>(n - 1) * out.lineHeight + fontH; };
    bool fits = true;
    // Returns whether to go on.
    auto push = [&](std::string s, int w) {
        out.lines.push_back({std::move(s), w});
        out.width = std::max(out.width, w);
        if (w > maxW) fits = false;
        const int h = heightOf(out.lines.size());
        if (h > maxH) fits = false;
        if (!fits && stopOnOverflow) return false;
        // Without stopOnOverflow, lines are gathered until one ends more than a line below the
        // box, and that one is kept too. With maxH = 50, a skip of 20 and a height of 18, the
        // heights run 18, 38, 58, 78, so the fourth line is the last.
        return h <= maxH + out.lineHeight;
    };
    auto finish = [&](bool result) {
        out.height = heightOf(out.lines.size());
        return result && fits;
    };

    size_t start = 0;
    // The comparison includes text.size(), so a text ending in a newline gets a last empty line,
    // and "a\n" makes two lines.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view para = text.substr(start, nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        start = nl + 1;
        if (!wrap) {
            std::string line(para);
            int w = Measure(f, line);
            if (!push(std::move(line), w)) return finish(false);
            continue;
        }
        // Greedy wrapping: current is the line being filled and currentW its measured width. Words
        // are added while the joined text still fits maxW.
        std::string current;
        int currentW = 0;
        size_t i = 0;
        while (i < para.size()) {
            // Runs of spaces are skipped here and words are joined with a single space, so wrapped
            // lines do not keep the original spacing.
            while (i < para.size() && para[i] == ' ')
                ++i;
            if (i >= para.size()) break;
            size_t j = para.find(' ', i);
            if (j == std::string_view::npos) j = para.size();
            std::string word(para.substr(i, j - i));
            i = j;
            std::string candidate = current.empty() ? word : current + " " + word;
            // The joined line is measured as a whole rather than by adding word widths, so the
            // space and any kerning are counted.
            int cw = Measure(f, candidate);
            if (cw <= maxW) {
                current = std::move(candidate);
                currentW = cw;
                continue;
            }
            if (!current.empty()) {
                if (!push(std::move(current), currentW)) return finish(false);
                // A moved-from string has no promised content, so it is emptied before it is used
                // again.
                current.clear();
                currentW = 0;
            }
            int ww = Measure(f, word);
            if (ww <= maxW) {
                current = std::move(word);
                currentW = ww;
                continue;
            }
            // A word wider than the box is broken between characters (at least one a line).
            size_t k = 0;
            while (k < word.size()) {
                // One character is taken before any width test. A box narrower than a single glyph
                // therefore still makes progress; such a piece is pushed as too wide and marks the
                // layout as not fitting.
                size_t end = NextCodePoint(word, k);
                int pieceW = Measure(f, word.substr(k, end - k));
                while (end < word.size()) {
                    size_t next = NextCodePoint(word, end);
                    int w2 = Measure(f, word.substr(k, next - k));
                    if (w2 > maxW) break;
                    end = next;
                    pieceW = w2;
                }
                // The last piece stays open so that later words can join it. If five equal-width
                // characters fit, "abcdefgh" pushes "abcde" and keeps "fgh", and a following "i"
                // makes the line "fgh i".
                if (end < word.size()) {
                    if (!push(word.substr(k, end - k), pieceW)) return finish(false);
                } else {
                    current = word.substr(k);
                    currentW = pieceW;
                }
                k = end;
            }
        }
        // Runs for an empty paragraph as well, so a blank line in the text keeps its height in the
        // layout.
        if (!push(std::move(current), currentW)) return finish(false);
    }
    return finish(true);
}

// Weighted brightness, 0 for black and 1 for white; green counts most. DrawImage picks a readable
// label colour with it.
float Luminance(engine::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Alpha is left out on purpose of the key's use: colours that differ only in alpha give the same
// six hex digits.
std::string ColorKey(SDL_Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// Removes the least recently used entries not used this frame until at most keep remain.
template <class Map, class Free> void EvictOldest(Map& map, size_t keep, uint64_t frame, Free free) {
    // Works on any map whose entries have lastUse; free must release what the entry owns, because
    // erasing it does not destroy its texture.
    if (map.size() <= keep) return;
    std::vector<std::pair<uint64_t, typename Map::iterator>> order;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second.lastUse < frame) order.emplace_back(it->second.lastUse, it);
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // With keep = 2, frame = 9 and last uses 3, 5, 9, 9, the entries 3 and 5 go. With 3, 9, 9, 9
    // only the first goes and three remain, since this frame's entries were not collected.
    for (auto& [use, it] : order) {
        if (map.size() <= keep) break;
        free(it->second);
        map.erase(it);
    }
}

} // namespace

// ---------------------------------------------------------------- fonts

std::vector<fs::path> Fonts::Candidates(bool bold) {
    // The order of the directories is the order of preference, since FirstOpenable returns the
    // first file that opens.
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<fs::path> dirs = {
        "/usr/share/fonts/truetype/dejavu",    // Debian, Ubuntu (fonts-dejavu-core)
        "/usr/share/fonts/TTF",                // Arch
        "/usr/share/fonts/dejavu-sans-fonts",  // Fedora
        "/usr/share/fonts/dejavu",             // openSUSE and others
        "/usr/local/share/fonts",              //
        fs::path(PCW_SOURCE_ASSETS) / "fonts", // bundled with the game, if ever
    };
    std::vector<fs::path> out;
    for (const auto& d : dirs)
        out.push_back(d / file);
    return out;
}

namespace {
// Opens each file as a trial, because an existing file may still be no usable font. Missing files
// are passed over silently, unreadable ones are logged, and an empty path means none was found.
fs::path FirstOpenable(const std::vector<fs::path>& candidates) {
    for (const auto& p : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        if (TTF_Font* f = TTF_OpenFont(p.string().c_str(), 16)) {
            TTF_CloseFont(f);
            return p;
        }
        engine::Log::Write("[RENDERER] cannot open font " + p.string() + ": " + TTF_GetError());
    }
    return {};
}
} // namespace

Fonts::Fonts() {
    if (TTF_Init() != 0) {
        engine::Log::Write(std::string("[RENDERER] cannot start the font library: ") + TTF_GetError() +
                           "; text is not drawn");
        return;
    }
    // Remembered so that the destructor calls TTF_Quit only after a successful TTF_Init; the
    // library counts these calls.
    ttfStarted_ = true;
    regular_ = FirstOpenable(Candidates(false));
    bold_ = FirstOpenable(Candidates(true));
    // Static, so it is shared by every Fonts object: a program that makes many renderers logs the
    // missing font once.
    static bool reported = false;
    // With only a bold font present, it serves for regular text as well. An empty regular_
    // therefore means that there is no font at all.
    if (regular_.empty() && !bold_.empty()) regular_ = bold_;
    if (regular_.empty()) {
        if (!reported) {
            std::string where;
            for (const auto& p : Candidates(false))
                where += " " + p.string();
            engine::Log::Write("[RENDERER] no font found; text is not drawn. Install fonts-dejavu-core "
                               "(looked for:" +
                               where + ")");
        }
        reported = true;
        return;
    }
    if (bold_.empty()) {
        if (!reported)
            engine::Log::Write("[RENDERER] no bold font found; bold text uses " + regular_.string());
        reported = true;
    }
}

Fonts::~Fonts() {
    // Fonts have to be closed while the library is still running, hence before TTF_Quit.
    for (auto& [key, e] : open_)
        TTF_CloseFont(e.font);
    open_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Returns a cached font or opens one, and null if that fails. The object keeps ownership: callers
// must not close the font, nor hold it past a Trim.
TTF_Font* Fonts::Get(int px, bool bold) {
    if (regular_.empty()) return nullptr;
    px = std::clamp(px, 1, 512);
    // Size and weight in one number: 14 px gives 28 for regular and 29 for bold.
    const int key = px * 2 + (bold ? 1 : 0);
    auto it = open_.find(key);
    if (it != open_.end()) {
        // Uses are counted per call, not per frame, so Trim can order fonts that were used within
        // the same frame.
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    const fs::path& file = bold && !bold_.empty() ? bold_ : regular_;
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Without a bold file the regular one was opened above, and SDL_ttf thickens its glyphs
    // instead.
    if (bold && bold_.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    open_[key] = {f, ++uses_};
    return f;
}

// Closes the least recently used fonts until keep remain, even ones used in this frame. It belongs
// after the drawing, when no font pointer is held any more.
void Fonts::Trim(size_t keep) {
    while (open_.size() > keep) {
        auto oldest = std::min_element(open_.begin(), open_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }
}

// ---------------------------------------------------------------- layout

TextLayout LayoutText(Fonts& fonts, std::string_view text, float boxWidth, float boxHeight, float fontSize,
                      bool bold, bool wrap) {
    // This is also the answer for unusable input (no font, empty text, a box under one pixel, a
    // non-finite size): no lines, and fits is false.
    TextLayout best;
    best.fits = false;
    if (!fonts.available() || text.empty() || !(boxWidth >= 1) || !(boxHeight >= 1) ||
        !std::isfinite(fontSize))
        return best;
    text = CutAtCodePoint(text, kMaxTextBytes);
    // The small addition absorbs float error: a width of 99.995 counts as 100 pixels instead of
    // 99.
    const int maxW = static_cast<int>(std::floor(std::min(boxWidth, kFar) + 0.01f));
    const int maxH = static_cast<int>(std::floor(std::min(boxHeight, kFar) + 0.01f));
    const int top = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 400);
    // Text asked for at less than the smallest size keeps its own size; shrinking must not end up
    // enlarging it.
    const int bottom = std::min(top, kSmallestTextPx);
    // Tries one size and records it in out.px. If the font cannot be opened, the lines of an
    // earlier try are dropped so they cannot pass for this size.
    auto at = [&](int px, bool stop, TextLayout& out) {
        TTF_Font* f = fonts.Get(px, bold);
        out.px = px;
        out.fits = f && LayoutAt(f, text, maxW, maxH, wrap, stop, out);
        if (!f) out.lines.clear();
        return out.fits;
    };
    if (at(top, true, best)) return best;
    // Not even the smallest size fits, or there is nothing smaller to try. The text is laid out
    // again without stopping early, because the first try gave up at its first overflow and holds
    // too few lines to draw.
    if (bottom == top || !at(bottom, true, best)) {
        at(bottom, false, best);
        return best;
    }
    // The bottom size fits: find the largest that does.
    int lo = bottom, hi = top - 1;
    TextLayout candidate;
    while (lo < hi) {
        // Rounding up keeps mid above lo, or lo = mid would loop forever once hi is lo + 1. From
        // 10 to 15: 13 fits, 14 does not, and the search ends at 13.
        int mid = (lo + hi + 1) / 2;
        if (at(mid, true, candidate)) {
            lo = mid;
            // best changes together with lo, so at the end it holds the layout of the size found.
            // If no larger size fits, it still has the one from the test of the bottom size.
            best = std::move(candidate);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// ---------------------------------------------------------------- renderer

Renderer::Renderer(SDL_Renderer* renderer, Uint32 targetFormat) : renderer_(renderer) {
    // PNG support loads on first use; asking here only makes a missing codec show early.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        engine::Log::Write(std::string("[RENDERER] PNG support missing: ") + IMG_GetError());
    // A caller that does not know the format leaves it to the window. A renderer without a window
    // stays unknown, and opaqueFormat_ then keeps its initial value.
    if (targetFormat == SDL_PIXELFORMAT_UNKNOWN)
        if (SDL_Window* w = SDL_RenderGetWindow(renderer)) targetFormat = SDL_GetWindowPixelFormat(w);
    // The layers are written as 0xAARRGGBB words; both formats read them so.
    if (targetFormat == SDL_PIXELFORMAT_RGB888 || targetFormat == SDL_PIXELFORMAT_ARGB8888)
        opaqueFormat_ = targetFormat;
}

// Frees the textures but not the SDL renderer, which belongs to the caller and must outlive this
// object, because its textures belong to it.
Renderer::~Renderer() {
    for (auto& [k, t] : text_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, i] : images_)
        if (i.texture) SDL_DestroyTexture(i.texture);
    for (auto& [k, t] : shapes_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : scaled_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& l : layers_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    for (auto& [k, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

void Renderer::Draw(const engine::DrawList& list) {
    // Advanced before anything is drawn, so entries touched from here on carry a number that no
    // earlier frame gave out. Eviction relies on that.
    ++frame_;
    hasClip_ = false;
    drewSomething_ = false;
    reusedLayers_ = 0;
    directLayers_ = 0;
    // If SDL cannot tell the output size, the list's own is used, with at least one pixel each
    // way.
    if (SDL_GetRendererOutputSize(renderer_, &outW_, &outH_) != 0 || outW_ <= 0 || outH_ <= 0) {
        outW_ = std::max(1, list.width);
        outH_ = std::max(1, list.height);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Color bg = ToSdl(list.clear);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    const auto& commands = list.commands;
    // A list that starts with the 3D view has it drawn as one opaque layer over the whole
    // screen, clear colour included: clearing first would be paid twice.
    wholeLayer_ = !commands.empty() && commands.front().kind == engine::DrawCommand::Kind::Polygon;
    if (!wholeLayer_) SDL_RenderClear(renderer_);
    size_t layer = 0;
    for (size_t i = 0; i < commands.size();) {
        const auto& c = commands[i];
        if (c.kind == engine::DrawCommand::Kind::Polygon) {
            // Neighbouring polygons form one layer, and the layer index counts such runs. Polygon,
            // Polygon, Text, Polygon gives layer 0 with two polygons and layer 1 with one.
            size_t end = i;
            while (end < commands.size() && commands[end].kind == engine::DrawCommand::Kind::Polygon)
                ++end;
            const bool first = i == 0;
            // DrawPolygons sets this when its layer really covered the view. If it returns early
            // for some failure, it stays false and the missing clear is made up for below.
            covered_ = false;
            DrawPolygons(list, i, end, layer++);
            if (first && wholeLayer_ && !covered_) {
                // The layer could not be drawn: the clear it stood for, at least.
                SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
                SDL_RenderClear(renderer_);
            }
            // Only the first run may stand in for the clear; a later one would wipe out what lies
            // beneath it.
            wholeLayer_ = false;
            i = end;
            continue;
        }
        switch (c.kind) {
        case engine::DrawCommand::Kind::Rect:
            DrawRect(c);
            break;
        case engine::DrawCommand::Kind::Text:
            DrawText(c);
            break;
        case engine::DrawCommand::Kind::Image:
            DrawImage(c);
            break;
        case engine::DrawCommand::Kind::Polygon:
            break;
        case engine::DrawCommand::Kind::Clip:
            SetClip(c.rect);
            break;
        case engine::DrawCommand::Kind::Texture:
            DrawPicture(c);
            break;
        }
        // A later polygon run looks at this flag: while nothing but clips came before, its layer
        // may replace the pixels instead of blending over them.
        if (c.kind != engine::DrawCommand::Kind::Clip) drewSomething_ = true;
        ++i;
    }
    // Layers past this frame's count hold nothing worth keeping.
    for (size_t k = layer; k < layers_.size(); ++k)
        layers_[k].signature.clear();
    hasClip_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Comes last, since the draw methods above use references and textures from the caches that
    // this empties.
    Evict();
}

void Renderer::DrawRect(const engine::DrawCommand& c) {
    if (!Finite(c.rect) || !(c.rect.w > 0) || !(c.rect.h > 0)) return;
    SDL_Color color = ToSdl(c.color);
    if (color.a == 0) return;
    // A bad radius gives square corners and a bad outline a filled shape, rather than dropping the
    // rect.
    float radius = std::isfinite(c.radius) ? c.radius : 0.f;
    float outline = std::isfinite(c.outline) ? c.outline : 0.f;
    DrawRounded(Tame(c.rect), radius, outline, color);
}

void Renderer::DrawText(const engine::DrawCommand& c) {
    if (c.spans.empty()) {
        DrawTextIn(c.rect, c.text, c.fontSize, c.bold, c.align, c.wrap, c.color);
        return;
    }
    DrawSpans(c);
}

// Styled text: laid out as plain text, then each line is drawn run by run in its span's style.
void Renderer::DrawSpans(const engine::DrawCommand& c) {
    const engine::Rect& box = c.rect;
    if (c.text.empty() || !fonts_.available() || !Finite(box)) return;
    if (ToSdl(c.color).a == 0) return;
    // Measured in the command's own weight. The result is a reference into the layout cache, which
    // stays until the eviction at the end of the frame.
    const TextLayout& layout = Layout(c.text, box, c.fontSize, c.bold, c.wrap);
    if (layout.lines.empty()) return;
    // Where each span starts in the plain text.
    std::vector<size_t> starts;
    // Spans are matched to the text by byte offset, so the command's text has to be the spans'
    // texts joined in order. Spans of 2 and 3 bytes start at 0 and 2.
    size_t total = 0;
    for (const auto& span : c.spans) {
        starts.push_back(total);
        total += span.text.size();
    }
    // Text that fits is centred vertically. Text that does not starts at the top, so its first
    // lines are the ones seen, and the clip below cuts off the rest.
    const float top = layout.fits ? box.y + (box.h - static_cast<float>(layout.height)) / 2 : box.y;
    std::optional<SDL_Rect> clipBox;
    if (!layout.fits) {
        clipBox = PixelRect(box);
        if (!clipBox || !PushClip(*clipBox)) return;
    }
    size_t cursor = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // A layout line does not know where it came from, so it is looked up in the text.
        // Searching from the end of the previous line lets two equal lines find their own places.
        size_t at = c.text.find(line.text, cursor);
        if (at == std::string::npos) at = cursor;
        size_t end = std::min(at + line.text.size(), c.text.size());
        cursor = end;
        struct Run {
            TextTexture* tex;
        };
        std::vector<Run> runs;
        // Summed from the textures actually drawn: a bold span in a regular text can be wider than
        // the layout measured, and the alignment has to use the real width.
        int width = 0;
        for (size_t k = 0; k < c.spans.size(); ++k) {
            // The part of the span that lies on this line. A line at bytes 4 to 9 and a span of 4
            // bytes starting at 2 share bytes 4 to 6; spans that do not meet the line are skipped.
            size_t from = std::max(at, starts[k]), to = std::min(end, starts[k] + c.spans[k].text.size());
            if (from >= to) continue;
            std::string piece = c.text.substr(from, to - from);
            engine::Color color = c.spans[k].color.WithAlpha(c.spans[k].color.a * c.color.a);
            TextTexture* tex = LineTexture(piece, layout.px, c.bold || c.spans[k].bold, color);
            if (!tex) continue;
            runs.push_back({tex});
            width += tex->w;
        }
        float x = box.x;
        if (c.align == engine::TextAlign::Center)
            x = box.x + (box.w - static_cast<float>(width)) / 2;
        else if (c.align == engine::TextAlign::Right)
            x = box.x + box.w - static_cast<float>(width);
        float y = top + static_cast<float>(i) * static_cast<float>(layout.lineHeight);
        for (const Run& run : runs) {
            SDL_Rect dst{static_cast<int>(std::lround(ClampCoord(x))),
                         static_cast<int>(std::lround(ClampCoord(y))), run.tex->w, run.tex->h};
            SDL_SetTextureAlphaMod(run.tex->texture, ToSdl(c.color).a);
            SDL_RenderCopy(renderer_, run.tex->texture, nullptr, &dst);
            x += static_cast<float>(run.tex->w);
        }
    }
    if (clipBox) RestoreClip();
}

void Renderer::DrawTextIn(const engine::Rect& box, const std::string& text, float fontSize, bool bold,
                          engine::TextAlign align, bool wrap, engine::Color color) {
    if (text.empty() || !fonts_.available() || !Finite(box)) return;
    SDL_Color sc = ToSdl(color);
    if (sc.a == 0) return;
    const TextLayout& layout = Layout(text, box, fontSize, bold, wrap);
    if (layout.lines.empty()) return;
    const float top = layout.fits ? box.y + (box.h - static_cast<float>(layout.height)) / 2 : box.y;
    std::optional<SDL_Rect> clipBox;
    if (!layout.fits) {
        clipBox = PixelRect(box);
        // A failed PushClip means that no part of the box is in view. It has changed nothing, so
        // there is no clip to restore.
        if (!clipBox || !PushClip(*clipBox)) return;
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Blank lines hold their row through the index i but need no texture. An empty string is
        // caught here too.
        if (line.text.find_first_not_of(' ') == std::string::npos) continue;
        TextTexture* tex = LineTexture(line.text, layout.px, bold, color);
        if (!tex) continue;
        float x = box.x;
        if (align == engine::TextAlign::Center)
            x = box.x + (box.w - static_cast<float>(tex->w)) / 2;
        else if (align == engine::TextAlign::Right)
            x = box.x + box.w - static_cast<float>(tex->w);
        float y = top + static_cast<float>(i) * static_cast<float>(layout.lineHeight);
        // Whole pixels keep the glyphs crisp.
        SDL_Rect dst{static_cast<int>(std::lround(ClampCoord(x))),
                     static_cast<int>(std::lround(ClampCoord(y))), tex->w, tex->h};
        // The texture is shared by lines of the same look, so its alpha is set again before each
        // copy.
        SDL_SetTextureAlphaMod(tex->texture, sc.a);
        SDL_RenderCopy(renderer_, tex->texture, nullptr, &dst);
    }
    if (clipBox) RestoreClip();
}

void Renderer::DrawImage(const engine::DrawCommand& c) {
    if (!Finite(c.rect) || !(c.rect.w > 0) || !(c.rect.h > 0)) return;
    // The share of the picture shown, from the left. A non-finite value counts as the whole
    // picture.
    const float fill = std::isfinite(c.fill) ? std::clamp(c.fill, 0.f, 1.f) : 1.f;
    if (fill <= 0) return;
    SDL_Color tint = ToSdl(c.color);
    if (tint.a == 0) return;
    const engine::Rect r = Tame(c.rect);
    ImageEntry& img = Image(c.text);
    if (img.texture) {
        // The cut falls on a whole source column, and the target width follows that column rather
        // than fill, so the picture is not squeezed. A picture 10 wide with fill 0.33 shows 3
        // columns, and a rect of 100 is then covered for 30.
        int srcW = std::max(1, static_cast<int>(std::lround(static_cast<float>(img.w) * fill)));
        SDL_Rect src{0, 0, srcW, img.h};
        SDL_FRect dst{r.x, r.y, r.w * static_cast<float>(srcW) / static_cast<float>(img.w), r.h};
        // Scaling a picture each frame is the software renderer's dearest copy: a picture shown
        // at another size is scaled once, kept, and copied pixel for pixel.
        const int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
        if ((dw != srcW || dh != img.h) && dw > 0 && dh > 0 && dw <= kLargestScaled && dh <= kLargestScaled)
            if (SDL_Texture* scaled = Scaled(c.text, img, src, dw, dh)) {
                SDL_SetTextureColorMod(scaled, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(scaled, tint.a);
                SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), dw,
                            dh};
                SDL_RenderCopy(renderer_, scaled, nullptr, &at);
                return;
            }
        // Reached for a picture shown at its own size, one too large to keep, or one whose scaled
        // copy could not be made. SDL then scales as it copies, where needed.
        SDL_SetTextureColorMod(img.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(img.texture, tint.a);
        SDL_RenderCopyF(renderer_, img.texture, &src, &dst);
        return;
    }
    // The placeholder tile, cut like the sprite it stands for.
    std::optional<SDL_Rect> cut;
    if (fill < 1) {
        cut = PixelRect({r.x, r.y, r.w * fill, r.h});
        if (!cut || !PushClip(*cut)) return;
    }
    if (!img.sprite.placeholder) return; // no sprite asked for
    engine::Color tile = img.sprite.placeholderColor;
    // The tint multiplies the placeholder's colour, as it does a sprite's, while the alpha comes
    // from the command alone.
    tile = {tile.r * c.color.r, tile.g * c.color.g, tile.b * c.color.b, c.color.a};
    SDL_Color st = ToSdl(tile);
    DrawRounded(r, std::min(r.w, r.h) * 0.14f, 0, st);
    // Dark ink on light tiles and white on the others: a white tile has luminance 1 and gets dark
    // ink, a mid grey at 0.5 gets white.
    engine::Color ink = Luminance(tile) > 0.6f ? engine::Color::RGBA8(30, 34, 42) : engine::Color{1, 1, 1, 1};
    ink.a = tile.a;
    const float pad = std::min(r.w, r.h) * 0.12f;
    // The size is just the largest wanted; the layout shrinks a long label until it fits inside
    // the padding.
    DrawTextIn({r.x + pad, r.y + pad, r.w - 2 * pad, r.h - 2 * pad}, img.sprite.label, r.h * 0.42f, true,
               engine::TextAlign::Center, false, ink);
    if (cut) RestoreClip();
}

namespace {

// Shape geometry in eighths of a pixel: finer than the eye can tell, coarse enough to share pieces.
int32_t Eighths(float v) {
    // 3.3 becomes 26, which FromEighths reads back as 3.25. Clamping first keeps the result well
    // inside an int32_t.
    return static_cast<int32_t>(std::lround(std::clamp(v, -1e6f, 1e6f) * 8));
}

float FromEighths(int32_t v) {
    return static_cast<float>(v) / 8;
}

// Moves the shape into its piece's own coordinates, so equal shapes at different places on the
// screen can share a texture. An edge at 100.5 in a piece at 99 and one at 300.5 in a piece at 299
// both become 1.5.
RoundedShape Snapped(const RoundedShape& s, int ox, int oy) {
    return {FromEighths(Eighths(s.x0 - static_cast<float>(ox))),
            FromEighths(Eighths(s.y0 - static_cast<float>(oy))),
            FromEighths(Eighths(s.x1 - static_cast<float>(ox))),
            FromEighths(Eighths(s.y1 - static_cast<float>(oy))),
            FromEighths(Eighths(s.radius)),
            FromEighths(Eighths(s.outline))};
}

Uint8 CoverAlpha(Uint8 alpha, float cover) {
    return static_cast<Uint8>(std::lround(static_cast<float>(alpha) * std::clamp(cover, 0.f, 1.f)));
}

// Shapes are sampled at pixel centres; SDL's geometry drew them half a pixel up and left.
constexpr float kSampleShift = -0.5f;

// Pieces larger than this are drawn for the part in view and not kept.
constexpr int kLargestKeptPiece = 1024;
constexpr size_t kShapeLimit = 1024;
// Layers kept for reuse; a frame with more polygon runs draws the rest through the last one.
constexpr size_t kKeptLayers = 4;
// A layer's signature: a header (opaque, clear colour, box), then each polygon's point count,
// colour and points.
constexpr size_t kHeader = 6;

// Fills a layer's box, with the clear colour when it is opaque (it stands for the clear), then its
// polygons.
void FillLayer(PixelArea& area, const std::vector<float>& sig) {
    const bool opaque = sig[0] != 0;
    // The clear colour was stored as a float holding its 24-bit value. A see-through layer begins
    // as fully transparent pixels instead.
    FillArea(area, area.box, opaque ? 0xFF000000u | static_cast<uint32_t>(sig[1]) : 0u);
    for (size_t k = kHeader; k < sig.size();) {
        const size_t n = static_cast<size_t>(sig[k]);
        const Rgba color{static_cast<uint8_t>(sig[k + 1]), static_cast<uint8_t>(sig[k + 2]),
                         static_cast<uint8_t>(sig[k + 3]), static_cast<uint8_t>(sig[k + 4])};
        // The points follow the polygon's five leading values as x, y pairs, so they are read in
        // place without copying.
        FillConvexPolygon(area, reinterpret_cast<const std::array<float, 2>*>(sig.data() + k + 5), n, color,
                          area.box);
        // A triangle takes 5 + 2 * 3 = 11 floats. This must match what DrawPolygons appends, or
        // everything after the first polygon is misread.
        k += 5 + 2 * n;
    }
}

} // namespace

// The screen cut by the command list's clip. With a clip off the screen the box comes out
// inverted, which PixelBox::empty reports as empty.
PixelBox Renderer::Visible() const {
    PixelBox v{0, 0, outW_, outH_};
    if (hasClip_) {
        v.x0 = std::max(v.x0, clip_.x);
        v.y0 = std::max(v.y0, clip_.y);
        v.x1 = std::min(v.x1, clip_.x + clip_.w);
        v.y1 = std::min(v.y1, clip_.y + clip_.h);
    }
    return v;
}

void Renderer::DrawRounded(const engine::Rect& r, float radius, float outline, SDL_Color color) {
    if (!(r.w > 0) || !(r.h > 0) || color.a == 0) return;
    const float half = std::min(r.w, r.h) / 2;
    // An outline as thick as half the shorter side leaves no hole, so the shape is drawn as
    // filled.
    const bool ring = outline > 0 && outline < half;
    // The look was set by SDL's geometry, which puts shapes half a pixel up and left of where
    // sampling at pixel centres does: the shape moves so that the picture stays the same.
    const float ox = r.x + kSampleShift, oy = r.y + kSampleShift;
    const RoundedShape s{ox, oy, ox + r.w, oy + r.h, std::clamp(radius, 0.f, half), ring ? outline : 0.f};
    // How far in from the outline the coverage still changes.
    const float reach = ring ? std::max(s.radius, outline + 1) : std::max(s.radius, 1.f);
    // The edge's fade reaches half a pixel beyond the outline; one pixel of margin holds it.
    const int X0 = static_cast<int>(std::floor(s.x0 - 1)), Y0 = static_cast<int>(std::floor(s.y0 - 1));
    const int X1 = static_cast<int>(std::ceil(s.x1 + 1)), Y1 = static_cast<int>(std::ceil(s.y1 + 1));
    const PixelBox view = Visible();
    if (X1 <= view.x0 || Y1 <= view.y0 || X0 >= view.x1 || Y0 >= view.y1) return;
    // Too small for four separate corners with a middle between them: the whole shape becomes a
    // single piece, marked 4.
    if (r.w < 2 * reach + 2 || r.h < 2 * reach + 2) {
        DrawShapePiece(4, s, X0, Y0, X1 - X0, Y1 - Y0, color);
        return;
    }
    // Corner pieces; between them the coverage changes across the edge only, so the edges are
    // fills of a row or a column each, and the middle one fill.
    const int cL = static_cast<int>(std::ceil(s.x0 + reach - 0.5f));
    // The middle takes the pixels whose centres lie at least reach inside. For r.x = 10, r.w = 100
    // and a reach of 8, the shape runs from 9.5 to 109.5, cL is 17 and cR is 102, so columns 17 to
    // 101 belong to the middle.
    const int cR = static_cast<int>(std::floor(s.x1 - reach - 0.5f)) + 1;
    const int rT = static_cast<int>(std::ceil(s.y0 + reach - 0.5f));
    const int rB = static_cast<int>(std::floor(s.y1 - reach - 0.5f)) + 1;
    // Corners are numbered 0 top left, 1 top right, 2 bottom left, 3 bottom right; DrawShapePiece
    // works out from the number which edges matter.
    DrawShapePiece(0, s, X0, Y0, cL - X0, rT - Y0, color);
    DrawShapePiece(1, s, cR, Y0, X1 - cR, rT - Y0, color);
    DrawShapePiece(2, s, X0, rB, cL - X0, Y1 - rB, color);
    DrawShapePiece(3, s, cR, rB, X1 - cR, Y1 - rB, color);
    auto fill = [&](int x, int y, int w, int h, Uint8 a) {
        if (a == 0 || w <= 0 || h <= 0) return;
        // An opaque fill replaces the pixels: far cheaper than blending them.
        SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
        SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(renderer_, &rect);
    };
    const float midX = (s.x0 + s.x1) / 2, midY = (s.y0 + s.y1) / 2;
    // Runs of equal alpha along one axis, each one fill.
    auto runs = [&](int from, int to, bool columns) {
        int start = from;
        int current = -1;
        for (int k = from; k <= to; ++k) {
            // One step past the end, -2 differs from any alpha and so flushes the last run.
            // Likewise the starting -1 matches nothing and, not being above 0, is not drawn.
            int a = -2;
            if (k < to) {
                const float c = static_cast<float>(k) + 0.5f;
                a = CoverAlpha(color.a, columns ? Coverage(s, c, midY) : Coverage(s, midX, c));
            }
            if (a == current) continue;
            if (k > start && current > 0) {
                if (columns)
                    fill(start, rT, k - start, rB - rT, static_cast<Uint8>(current));
                else
                    fill(cL, start, cR - cL, k - start, static_cast<Uint8>(current));
            }
            start = k;
            current = a;
        }
    };
    // For an opaque filled rect whose edge is at 9.5, with X0 = 8 and cL = 17: column 8 has no
    // coverage and is skipped, column 9 has half and is filled with alpha 128, and columns 10 to
    // 16 are one opaque fill.
    runs(X0, cL, true);
    // For a ring the coverage here is 0, and fill then does nothing.
    fill(cL, rT, cR - cL, rB - rT, CoverAlpha(color.a, Coverage(s, midX, midY)));
    runs(cR, X1, true);
    runs(Y0, rT, false);
    runs(rB, Y1, false);
    // The last fill may have switched blending off, and the other draw methods expect it on.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::DrawShapePiece(int corner, const RoundedShape& shape, int x, int y, int w, int h,
                              SDL_Color color) {
    if (w <= 0 || h <= 0) return;
    const PixelBox view = Visible();
    if (x + w <= view.x0 || y + h <= view.y0 || x >= view.x1 || y >= view.y1) return;
    // Large pieces are cut to the view, so their texture depends on the clip and the position and
    // would seldom be of use again.
    const bool keep = w <= kLargestKeptPiece && h <= kLargestKeptPiece;
    int ox = x, oy = y, pw = w, ph = h;
    if (!keep) {
        // Only the part in view, made for this draw.
        ox = std::max(x, view.x0);
        oy = std::max(y, view.y0);
        pw = std::min(x + w, view.x1) - ox;
        ph = std::min(y + h, view.y1) - oy;
    }
    const RoundedShape local = Snapped(shape, ox, oy);
    // A corner piece depends only on its own two edges (the others are beyond its quarter).
    ShapeKey key;
    // Tells which edges place this piece. A right-hand corner is keyed by x1 rather than x0, so
    // rects of different widths share corners.
    const bool left = corner == 0 || corner == 2, top = corner == 0 || corner == 1;
    key.v = {corner,
             Eighths(corner == 4 || left ? local.x0 : local.x1),
             Eighths(corner == 4 || top ? local.y0 : local.y1),
             corner == 4 ? Eighths(local.x1) : 0,
             corner == 4 ? Eighths(local.y1) : 0,
             Eighths(local.radius) * 4096 + Eighths(local.outline),
             pw,
             ph};
    SDL_Texture* texture = nullptr;
    auto it = keep ? shapes_.find(key) : shapes_.end();
    if (it != shapes_.end()) {
        it->second.lastUse = frame_;
        texture = it->second.texture;
    } else {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        for (int py = 0; py < ph; ++py) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + py * surface->pitch);
            for (int px = 0; px < pw; ++px) {
                const float c = Coverage(local, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
                // White with the coverage as alpha, so one texture serves every colour: the colour
                // and alpha are multiplied in when it is copied.
                row[px] = (static_cast<uint32_t>(std::lround(c * 255.f)) << 24) | 0xFFFFFFu;
            }
        }
        texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (keep) shapes_.emplace(key, ShapeTexture{texture, frame_});
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_Rect dst{ox, oy, pw, ph};
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    if (!keep) {
        // The copy may still be queued; it has to be carried out before its texture is destroyed.
        SDL_RenderFlush(renderer_);
        SDL_DestroyTexture(texture);
    }
}

void Renderer::DrawPolygons(const engine::DrawList& list, size_t first, size_t last, size_t index) {
    const PixelBox view = Visible();
    if (view.empty()) return;
    // Nothing lies beneath yet except the clear colour, so the layer can hold that colour itself
    // and be copied without blending.
    const bool opaque = !drewSomething_;
    // What the layer holds, to tell whether last frame's texture can be shown again.
    std::vector<float>& sig = signature_;
    sig.clear();
    // Starts inside out, at the view's opposite edges, so that the first polygon's bounds can take
    // over in the minimums and maximums below.
    PixelBox box{view.x1, view.y1, view.x0, view.y0};
    for (size_t i = first; i < last; ++i) {
        const auto& c = list.commands[i];
        SDL_Color color = ToSdl(c.color);
        if (color.a == 0 || c.points.size() < 3) continue;
        bool finite = true;
        for (const auto& p : c.points)
            finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]);
        if (!finite) continue;
        sig.insert(sig.end(),
                   {static_cast<float>(c.points.size()), static_cast<float>(color.r),
                    static_cast<float>(color.g), static_cast<float>(color.b), static_cast<float>(color.a)});
        for (const auto& p : c.points) {
            // The signature holds the points as they will be drawn, clamped and shifted, since
            // FillLayer rasterises from it directly.
            sig.push_back(ClampCoord(p[0]) + kSampleShift);
            sig.push_back(ClampCoord(p[1]) + kSampleShift);
        }
        const PixelBox b = PolygonBounds(
            reinterpret_cast<const std::array<float, 2>*>(sig.data() + sig.size() - 2 * c.points.size()),
            c.points.size());
        box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
               std::max(box.y1, b.y1)};
    }
    box = {std::max(box.x0, view.x0), std::max(box.y0, view.y0), std::min(box.x1, view.x1),
           std::min(box.y1, view.y1)};
    // Standing in for the clear, the layer must cover the whole view, even with few polygons or
    // none worth drawing.
    if (opaque && wholeLayer_) box = view; // in place of the clear
    if (box.empty() || (sig.empty() && !(opaque && wholeLayer_))) return;
    const SDL_Color bg = ToSdl(list.clear);
    // The header can go in front only now, when the box is known. A 24-bit colour fits a float
    // exactly, so two different clear colours cannot compare equal. Having the box in it means
    // that a changed clip or screen size also counts as a change.
    sig.insert(sig.begin(), {opaque ? 1.f : 0.f, static_cast<float>(bg.r << 16 | bg.g << 8 | bg.b),
                             static_cast<float>(box.x0), static_cast<float>(box.y0),
                             static_cast<float>(box.x1), static_cast<float>(box.y1)});

    // Runs 0 to 3 have a slot each, and later ones share slot 4: run 7 draws through slot 4. The
    // resize may move the layers, so the reference is taken after it.
    if (layers_.size() <= std::min(index, kKeptLayers)) layers_.resize(std::min(index, kKeptLayers) + 1);
    const bool kept = index < kKeptLayers;
    Layer& layer = layers_[std::min(index, kKeptLayers)];
    SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    const bool reuse = kept && layer.texture && layer.signature == sig;
    // A view that differs from the last one drawn straight is changing (the camera moves): into
    // the target with it. The layer keeps what it held.
    if (!reuse && index == 0 && opaque && wholeLayer_ && sig != directSignature_ && FillTarget(sig, box)) {
        // Remembering the view makes a standing picture settle: the first frame is drawn straight,
        // the second finds its signature here and goes into the layer, and the third shows the
        // layer again. The swap also hands the old buffer back for reuse.
        directSignature_.swap(sig);
        ++directLayers_;
        drewSomething_ = true;
        covered_ = true;
        return;
    }
    if (reuse) {
        ++reusedLayers_;
    } else {
        // A texture fits one screen size and one kind of pixel format. When it is replaced the
        // signature goes too, because the new texture holds nothing yet.
        if (!layer.texture || layer.w != outW_ || layer.h != outH_ || layer.opaque != opaque) {
            if (layer.texture) SDL_DestroyTexture(layer.texture);
            layer.texture = SDL_CreateTexture(
                renderer_, opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
                SDL_TEXTUREACCESS_STREAMING, outW_, outH_);
            layer.w = outW_;
            layer.h = outH_;
            layer.opaque = opaque;
            layer.signature.clear();
            if (!layer.texture) {
                engine::Log::Write(std::string("[RENDERER] no texture for the 3D view: ") + SDL_GetError());
                return;
            }
        }
        void* pixels = nullptr;
        int pitch = 0;
        // Locking gives no promise about the old pixels, so all of the rect has to be written;
        // FillLayer starts by filling it. The pointer is to the rect's first pixel, which is what
        // PixelArea expects for its box.
        if (SDL_LockTexture(layer.texture, &rect, &pixels, &pitch) != 0) return;
        PixelArea area;
        area.pixels = static_cast<uint32_t*>(pixels);
        area.pitch = pitch / 4;
        area.box = box;
        area.opaque = opaque;
        // Over the clear colour the layer is the whole picture there; otherwise it is laid over
        // what is drawn already.
        FillLayer(area, sig);
        SDL_UnlockTexture(layer.texture);
        SDL_SetTextureBlendMode(layer.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The shared last slot gets no signature, as the next run overwrites it within the same
        // frame.
        if (kept)
            layer.signature.swap(sig);
        else
            layer.signature.clear();
    }
    SDL_RenderCopy(renderer_, layer.texture, &rect, &rect);
    drewSomething_ = true;
    // Tells Draw that the clear has been taken care of.
    covered_ = opaque && wholeLayer_;
}

// Rasterises straight into the surface behind the renderer, saving the texture and its copy. It
// returns false, with no pixel changed, when there is no such surface, its size or format differs,
// or drawing currently goes to a texture; the caller then uses a layer.
bool Renderer::FillTarget(const std::vector<float>& sig, PixelBox box) {
    SDL_Surface* t = target_;
    if (!t || t->w != outW_ || t->h != outH_ || t->format->format != opaqueFormat_ ||
        SDL_GetRenderTarget(renderer_))
        return false;
    // What is queued for the surface lands before its pixels change.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(t) && SDL_LockSurface(t) != 0) return false;
    PixelArea area;
    area.pitch = t->pitch / 4;
    // PixelArea wants the address of its box's first pixel, not the surface's. With a pitch of 800
    // pixels and a box starting at (5, 10), that is 10 * 800 + 5 = 8005 pixels in.
    area.pixels = static_cast<uint32_t*>(t->pixels) + static_cast<ptrdiff_t>(box.y0) * area.pitch + box.x0;
    area.box = box;
    area.opaque = true;
    FillLayer(area, sig);
    if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
    return true;
}

// Returns a copy of the picture's left src.w columns at w by h pixels, made on first use, or null
// if it cannot be made. The cache owns the texture.
SDL_Texture* Renderer::Scaled(const std::string& path, ImageEntry& img, SDL_Rect src, int w, int h) {
    std::string key = path;
    key += '\x1f';
    // The source height is not in the key, because it is the picture's full height, which the path
    // already settles.
    key += std::to_string(src.w) + ":" + std::to_string(w) + "x" + std::to_string(h);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    // The renderer's own target is put back after the copy, or the rest of the frame would land in
    // the texture.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, t) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // With blending off, the source's colours and alpha are carried over as they are. Blended onto
    // transparent pixels, soft edges would lose alpha twice: here and when the copy is drawn.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_NONE);
    // The picture may still carry the tint of an earlier draw. The copy must be neutral, as the
    // tint is applied to it at each use.
    SDL_SetTextureColorMod(img.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(img.texture, 255);
    SDL_RenderCopy(renderer_, img.texture, &src, nullptr);
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The clip is set again from the shared state after the change of target, so the commands that
    // follow are cut as before.
    SDL_RenderSetClipRect(renderer_, hasClip_ ? &clip_ : nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    scaled_.emplace(std::move(key), ScaledImage{t, frame_});
    return t;
}

// Sets the clip for the commands that follow. An empty or non-finite rect lifts it, leaving the
// full screen.
void Renderer::SetClip(const engine::Rect& r) {
    std::optional<SDL_Rect> pr = PixelRect(r);
    if (!pr) {
        hasClip_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    hasClip_ = true;
    clip_ = *pr;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

// Narrows the clip for one draw without touching clip_, so RestoreClip can go back to it. This is
// not a stack: a second call starts again from clip_. With nothing left to draw in, it returns
// false and leaves the clip as it was.
bool Renderer::PushClip(const SDL_Rect& r) {
    SDL_Rect c = r;
    if (hasClip_ && !SDL_IntersectRect(&clip_, &r, &c)) return false;
    if (c.w <= 0 || c.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &c);
    return true;
}

void Renderer::RestoreClip() {
    SDL_RenderSetClipRect(renderer_, hasClip_ ? &clip_ : nullptr);
}

const TextLayout& Renderer::Layout(const std::string& text, const engine::Rect& box, float fontSize,
                                   bool bold, bool wrap) {
    // Rounded as LayoutText does it, and the rounded numbers are also what gets laid out, so
    // widths of 100.2 and 100.7 share one entry without one getting the other's result.
    const int bw = static_cast<int>(std::floor(std::min(box.w, kFar) + 0.01f));
    const int bh = static_cast<int>(std::floor(std::min(box.h, kFar) + 0.01f));
    const int px =
        std::isfinite(fontSize) ? static_cast<int>(std::lround(std::clamp(fontSize, 0.f, 400.f))) : 0;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(bw) + "x" + std::to_string(bh) + "@" + std::to_string(px) + (bold ? "b" : "r") +
           (wrap ? "w" : "n");
    auto it = layouts_.find(key);
    if (it == layouts_.end())
        it = layouts_
                 .emplace(std::move(key),
                          CachedLayout{LayoutText(fonts_, text, static_cast<float>(bw),
                                                  static_cast<float>(bh), static_cast<float>(px), bold, wrap),
                                       0})
                 .first;
    // New entries start at 0 and are stamped here like found ones; without that, the eviction
    // would take them at the end of this very frame.
    it->second.lastUse = frame_;
    return it->second.layout;
}

Renderer::TextTexture* Renderer::LineTexture(const std::string& line, int px, bool bold,
                                             engine::Color color) {
    SDL_Color c = ToSdl(color);
    std::string key = line;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + ColorKey(c);
    auto it = text_.find(key);
    // A line that cannot be rendered is stored too, with no texture, so it is not tried again each
    // frame. The caller gets null for it.
    if (it == text_.end()) {
        TextTexture t;
        if (TTF_Font* f = fonts_.Get(px, bold)) {
            // Rendered opaque; the command's alpha is applied when drawn, so fades reuse the texture.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), {c.r, c.g, c.b, 255})) {
                t.texture = SDL_CreateTextureFromSurface(renderer_, s);
                t.w = s->w;
                t.h = s->h;
                SDL_FreeSurface(s);
                if (t.texture) {
                    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                    // Evict subtracts the same product when it frees the texture. Both sides count
                    // only entries that have one, which keeps the total true.
                    textBytes_ += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
                }
            }
        }
        it = text_.emplace(std::move(key), t).first;
    }
    it->second.lastUse = frame_;
    return it->second.texture ? &it->second : nullptr;
}

Renderer::ImageEntry& Renderer::Image(const std::string& path) {
    auto it = images_.find(path);
    // A failure is cached as a placeholder, so a bad file is read and logged once for as long as
    // its entry stays.
    if (it == images_.end()) {
        ImageEntry e;
        std::error_code ec;
        if (fs::path(path).is_absolute() && fs::is_regular_file(path, ec)) {
            // A file outside the assets (a test, a picture the player chose).
            e.sprite.path = path;
            e.sprite.file = path;
        } else {
            e.sprite = engine::Resources::LoadSprite(path);
        }
        if (!e.sprite.placeholder && !e.sprite.file.empty()) {
            if (SDL_Surface* s = IMG_Load(e.sprite.file.string().c_str())) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                e.w = s->w;
                e.h = s->h;
                SDL_FreeSurface(s);
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                }
            } else {
                engine::Log::Write("[RENDERER] Cannot read image '" + engine::Excerpt(path, 120) +
                                   "': " + IMG_GetError() + "; drawn as a placeholder");
            }
            // Catches both a file that would not load and a texture that could not be made.
            // DrawImage divides by the width, so a texture with no size must not get through
            // either.
            if (!e.texture || e.w <= 0 || e.h <= 0) {
                if (e.texture) SDL_DestroyTexture(e.texture);
                e.texture = nullptr;
                // An unreadable file looks like a missing one.
                e.sprite.placeholder = true;
                e.sprite.placeholderColor = engine::PlaceholderColor(path);
                e.sprite.label = engine::PlaceholderLabel(path);
            }
        }
        it = images_.emplace(path, std::move(e)).first;
    }
    it->second.lastUse = frame_;
    return it->second;
}

void Renderer::Evict() {
    auto freeText = [this](TextTexture& t) {
        if (t.texture) {
            SDL_DestroyTexture(t.texture);
            textBytes_ -= static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
        }
    };
    EvictOldest(text_, textLimit_, frame_, freeText);
    // The count alone does not bound memory, since lines differ in size. With 300 entries this
    // asks for 150, though those used in this frame still stay.
    if (textBytes_ > kTextBytesLimit) {
        // Over the memory budget: drop the oldest half, whatever their count.
        EvictOldest(text_, text_.size() / 2, frame_, freeText);
    }
    EvictOldest(layouts_, kLayoutLimit, frame_, [](CachedLayout&) {});
    EvictOldest(images_, kImageLimit, frame_, [](ImageEntry& i) {
        if (i.texture) SDL_DestroyTexture(i.texture);
    });
    EvictOldest(scaled_, kScaledLimit, frame_, [](ScaledImage& i) { SDL_DestroyTexture(i.texture); });
    EvictOldest(shapes_, kShapeLimit, frame_, [](ShapeTexture& t) { SDL_DestroyTexture(t.texture); });
    // A picture not shown this frame belongs to a view that is gone or hidden.
    EvictOldest(pictures_, 0, frame_, [](PictureTexture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    });
    // By now nothing holds a font pointer, so it does not matter that Trim may close fonts this
    // frame used.
    fonts_.Trim(kFontLimit);
}

void Renderer::DrawPicture(const engine::DrawCommand& c) {
    const engine::DrawList* picture = c.picture.get();
    const std::optional<SDL_Rect> dst = PixelRect(c.rect);
    if (!picture || !dst) return;
    const SDL_Color tint = ToSdl(c.color);
    if (tint.a == 0) return;
    PictureTexture& entry = pictures_[c.pictureId];
    entry.lastUse = frame_;
    // The picture is rasterised again only when its version changes. New contents under the same
    // id and version would keep showing the old texture.
    if (!entry.texture || entry.version != c.pictureVersion) {
        const int w = std::clamp(picture->width, 1, 4096), h = std::clamp(picture->height, 1, 4096);
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        PixelArea area;
        area.pixels = static_cast<uint32_t*>(surface->pixels);
        area.pitch = surface->pitch / 4;
        area.box = {0, 0, w, h};
        const SDL_Color bg = ToSdl(picture->clear);
        // A picture with a see-through background needs its polygons' alpha summed with the
        // background's; an opaque one can use the cheaper blend.
        area.opaque = bg.a == 255;
        FillArea(area, area.box,
                 static_cast<uint32_t>(bg.a) << 24 | static_cast<uint32_t>(bg.r << 16 | bg.g << 8 | bg.b));
        for (const auto& p : picture->commands) {
            // Only polygons are drawn into a picture; its other commands are passed over.
            if (p.kind != engine::DrawCommand::Kind::Polygon || p.points.size() < 3) continue;
            bool finite = true;
            for (const auto& pt : p.points)
                finite = finite && std::isfinite(pt[0]) && std::isfinite(pt[1]);
            if (!finite) continue;
            const SDL_Color pc = ToSdl(p.color);
            // The points go in as they are, without the half-pixel shift that the screen's layers
            // add.
            FillConvexPolygon(area, p.points.data(), p.points.size(), Rgba{pc.r, pc.g, pc.b, pc.a}, area.box);
        }
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
        // Storing the version before the check does no harm: with no texture, the condition above
        // holds again in the next frame and the picture is tried anew.
        entry.version = c.pictureVersion;
        ++picturesRasterised_;
        if (!entry.texture) {
            engine::Log::Write(std::string("[RENDERER] no texture for an offscreen picture: ") +
                               SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(entry.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(entry.texture, tint.a);
    // The texture keeps the picture's own size and is stretched to the command's rect here.
    SDL_RenderCopy(renderer_, entry.texture, nullptr, &*dst);
    drewSomething_ = true;
}

// ---------------------------------------------------------------- offscreen

SurfacePtr RenderToSurface(const engine::DrawList& list) {
    const int w = std::clamp(list.width, 1, 16384), h = std::clamp(list.height, 1, 16384);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        engine::Log::Write(std::string("[RENDERER] cannot make a ") + std::to_string(w) + "x" +
                           std::to_string(h) + " picture: " + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface.get());
    if (!sr) {
        engine::Log::Write(std::string("[RENDERER] no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    {
        // The inner block ends this object's life, and with it its textures, before the SDL
        // renderer is destroyed below.
        Renderer renderer(sr, surface->format->format);
        // Gives the renderer the surface's pixels, so an opening run of polygons can be drawn into
        // them without a layer.
        renderer.SetTarget(surface.get());
        renderer.Draw(list);
        // SDL may still hold queued commands; they must reach the surface before anyone reads it.
        SDL_RenderFlush(sr);
    }
    SDL_DestroyRenderer(sr);
    return surface;
}

namespace {
// The PNG is made in memory first, so the file's own write and close can be checked: a write through
// a stdio stream fails only at its close, which the image library does not look at.
struct PngBytes {
    // The bytes so far, and the place where the next write goes. The two part ways when the
    // encoder seeks back.
    std::vector<unsigned char> bytes;
    size_t at = 0;
};

PngBytes& BytesOf(SDL_RWops* rw) {
    return *static_cast<PngBytes*>(rw->hidden.unknown.data1);
}

// The stream keeps a pointer to out, so out must outlive it. Returns null if SDL cannot allocate
// the stream.
SDL_RWops* MemoryWriter(PngBytes& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(BytesOf(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        PngBytes& b = BytesOf(r);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                    : static_cast<Sint64>(b.bytes.size());
        if (base + offset < 0) return -1;
        b.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(b.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t n) -> size_t {
        PngBytes& b = BytesOf(r);
        const size_t len = size * n;
        // Grows only when the write passes the end: at 90 of 100 bytes, writing 20 makes 110. A
        // write further back replaces bytes, and a gap left by seeking past the end is filled with
        // zeros.
        if (b.bytes.size() < b.at + len) b.bytes.resize(b.at + len);
        std::memcpy(b.bytes.data() + b.at, data, len);
        b.at += len;
        // SDL expects the number of items written, not bytes.
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

// Writes every byte and checks the write, the flush to disk and the close; a file left incomplete is
// removed (a device or pipe given as the file is only written to).
bool WriteWholeFile(const fs::path& file, const std::vector<unsigned char>& bytes, std::string& why) {
    // O_TRUNC empties an existing file at once, so a later failure does not bring its old contents
    // back.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    int failure = 0;
    for (size_t done = 0; done < bytes.size() && failure == 0;) {
        // A write may take only part of the data, so the loop goes on from done. Interrupted by a
        // signal (EINTR), it changes nothing and tries again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            failure = errno;
    }
    // A pipe or terminal cannot be flushed to disk; that is no failure.
    if (failure == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
    struct stat info {};
    // Asked while the descriptor is still open. Only a regular file may be removed after a
    // failure; a device or pipe must stay.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // The file is closed whatever happened before, but an earlier error is kept as the reason,
    // being the first cause.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) return true;
    why = std::strerror(failure);
    if (regular) ::unlink(file.c_str());
    return false;
}
} // namespace

bool SaveSurfacePng(SDL_Surface* surface, const fs::path& file, std::string* error) {
    if (!surface) {
        if (error) *error = "no picture to write";
        return false;
    }
    PngBytes png;
    SDL_RWops* rw = MemoryWriter(png);
    // The 0 tells the image library to leave the stream alone, so it is freed below whether or not
    // the encoding worked.
    const bool encoded = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
    if (rw) SDL_FreeRW(rw);
    if (!encoded) {
        if (error) *error = "cannot make the PNG of " + file.string() + ": " + IMG_GetError();
        return false;
    }
    std::string why;
    if (!WriteWholeFile(file, png.bytes, why)) {
        if (error) *error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
}

// Draws the list at its own size and writes it as a PNG. It returns false with the reason in
// error, which may be null if the caller does not want it.
bool RenderToPng(const engine::DrawList& list, const fs::path& file, std::string* error) {
    SurfacePtr s = RenderToSurface(list);
    if (!s) {
        if (error) *error = std::string("cannot draw the frame: ") + SDL_GetError();
        return false;
    }
    return SaveSurfacePng(s.get(), file, error);
}

} // namespace app
