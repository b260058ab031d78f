/*
 * Holds the rules behind the BIOS screen, apart from its widgets: reading typed numbers and
 * colours, testing clocks against the skill limits, describing a PC's BIOS as text, and the two
 * commands that change it. An apply goes through ParseBIOSInput into ApplyBIOSCommand, whose Check
 * finds the PC and calls CheckBIOSClocks before Execute replaces the BIOS. The Execute methods
 * test nothing themselves and must run only after their Check has passed on the same user data.
 */
#include "software/BIOSRules.h"

#include <cmath>
#include <cstdio>

#include "core/EnumController.h"
#include "core/EnumMeta.h"
#include "core/MemorySize.h"
#include "core/PC.h"
#include "player/Skills.h"
#include "player/User.h"
#include "software/SoftwareCommands.h"

namespace pcw {
namespace {

std::string MHz(int64_t v) {
    return std::to_string(v) + "MHz";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string SizeText(float gb) {
    return MemorySize(gb, MemoryUnit::Gb).ToString();
}

} // namespace

// Takes an optional sign followed by digits and nothing else: "+12" gives 12, while an empty text,
// a lone "-", " 5" and "1.5" give no value.
std::optional<int32_t> ParseWholeNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // The bound is one above INT32_MAX because 2147483648 is valid with a minus sign and is
        // refused without one after the loop. Stopping here also keeps v from overflowing on long
        // input.
        if (v > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<BIOSClocks> ParseBIOSInput(const BIOSInput& in) {
    const auto base = ParseWholeNumber(in.cpuBaseClock);
    const auto mult = ParseWholeNumber(in.cpuClockMultiplier);
    const auto ram = ParseWholeNumber(in.ramFrequency);
    const auto gpu = ParseWholeNumber(in.gpuFrequency);
    const auto mem = ParseWholeNumber(in.gpuMemoryFrequency);
    if (!base || !mult || !ram || !gpu || !mem) return std::nullopt;
    // Only the CPU values need a sign check here. The RAM and GPU fields may hold kNotAllowed, and
    // their ranges are tested in CheckBIOSClocks when overclocking is allowed.
    if (*base <= 0 || *mult <= 0) return std::nullopt;
    return BIOSClocks{*base, *mult, *ram, *gpu, *mem};
}

// Returns the first failure in the order CPU, RAM, GPU. RAM and GPU values are skipped when the PC
// does not allow their overclocking, so a placeholder in those fields does not fail the set.
BIOSCheck CheckBIOSClocks(const PC& pc, const BIOSClocks& b, float s, const BIOSLimits& limits) {
    // The limits are float products compared with the typed whole numbers; equal passes.
    auto over = [](float factor, int32_t clock, int64_t typed) {
        // With a factor of 1.5 and a clock of 3000 the limit is 4500: typing 4500 passes and 4501
        // is over.
        return static_cast<double>(factor * static_cast<float>(clock)) < static_cast<double>(typed);
    };
    // Widened before multiplying, since two large 32-bit values would overflow. A base of 100 and
    // a multiplier of 36 give 3600; 9 times 111 gives 999 and is too low.
    const int64_t c = int64_t{b.cpuBaseClock} * int64_t{b.cpuClockMultiplier};
    if (c < 1000) return BIOSCheck::CPUClockTooLow;
    const CPU* cpu = pc.InstalledCPU();
    // Without a CPU the limit is 0, so a clock that passed the minimum above is refused here.
    if (over(limits.cpu.At(s), cpu ? cpu->frequency : 0, c)) return BIOSCheck::CPUOverLimit;
    if (pc.RAMOverclockingAllowed()) {
        if (b.ramFrequency < 600) return BIOSCheck::RAMTooLow;
        // The first stick stands for the whole set, and front() needs a non-empty list, so
        // RAMOverclockingAllowed must not hold without RAM. The same goes for the first card
        // below.
        if (over(limits.ram.At(s), pc.RAMs.front().frequencyOfRAM, b.ramFrequency))
            return BIOSCheck::RAMOverLimit;
    }
    if (pc.GPUOverclockingAllowed()) {
        if (b.gpuFrequency < 100 || b.gpuMemoryFrequency < 100) return BIOSCheck::GPUTooLow;
        const VideoCard& card = pc.videoCards.front();
        if (over(limits.gpu.At(s), card.coreFrequency, b.gpuFrequency) ||
            over(limits.gpuMemory.At(s), card.memoryFrequency, b.gpuMemoryFrequency))
            return BIOSCheck::GPUOverLimit;
    }
    return BIOSCheck::Ok;
}

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the seven-character form is opaque: "#0F15B5" gives 15, 21, 181 and
    // 255.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return engine::Color::RGBA8(v[0], v[1], v[2], v[3]);
}

// Gives eight hex digits without the leading "#", which the caller adds to get a form
// ParseHtmlColor reads. Clamping keeps a channel within two digits; 0.5 becomes 127.5, rounds to
// 128 and prints as "80".
std::string HtmlRGBA(engine::Color c) {
    auto byte = [](float f) {
        return static_cast<unsigned>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255.0f));
    };
    char out[9];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return out;
}

BIOS BIOSOf(const PC& pc) {
    if (const BIOS* b = pc.InstalledBIOS()) return *b;
    // The defaults are worked out on a copy because the PC is const here; InitializeBIOS must fill
    // bios, which is read right after.
    PC copy = pc;
    copy.InitializeBIOS();
    return *copy.bios;
}

BIOSView DescribeBIOS(const PC& pc, const BIOS& b) {
    BIOSView v;
    const CPU* cpu = pc.InstalledCPU();
    if (const MotherBoard* board = pc.InstalledBoard()) v.motherboard = board->shortName();
    const int64_t clock = int64_t{b.cpuBaseClock} * int64_t{b.cpuClockMultiplier};
    char ghz[32];
    // The product is in MHz, so 3600 becomes "3.6" and the text reads "( 3.6GHz )".
    std::snprintf(ghz, sizeof ghz, "%.1f", static_cast<double>(clock) / 1000.0);
    v.cpu = (cpu ? cpu->shortName() : std::string()) + " ( " + ghz + "GHz )";
    v.cpuBaseClock = MHz(b.cpuBaseClock);
    v.cpuClockMultiplier = std::to_string(b.cpuClockMultiplier);

    v.ramAllowed = pc.RAMOverclockingAllowed();
    const RAM* stick = pc.RAMs.empty() ? nullptr : &pc.RAMs.front();
    if (v.ramAllowed) {
        v.ram = std::to_string(pc.RAMs.size()) + " x [ " + stick->shortName() + " ]";
        v.ramFrequency = MHz(b.ramFrequency);
    } else if (stick) {
        // Without overclocking the text shows the summed size of the sticks with the first one's
        // type and its own frequency, not the BIOS value.
        float gb = 0;
        for (const RAM& r : pc.RAMs)
            gb += r.sizeOfRAM.ToGb().size;
        v.ram = std::string(EnumMemberName(stick->ramType).value_or("")) + " " + SizeText(gb);
        v.ramFrequency = MHz(stick->frequencyOfRAM);
    }
    if (stick) v.ramTimings = stick->timings.ToString();

    v.hasCards = !pc.videoCards.empty();
    v.gpuAllowed = pc.GPUOverclockingAllowed();
    if (v.gpuAllowed) {
        v.gpu = std::to_string(pc.videoCards.size()) + " x [ " + pc.videoCards.front().shortName() + " ]";
        v.gpuFrequency = MHz(b.gpuFrequency);
        v.gpuMemoryFrequency = MHz(b.gpuMemoryFrequency);
    } else if (v.hasCards) {
        float gb = 0;
        for (const VideoCard& c : pc.videoCards)
            gb += c.memorySize.ToGb().size;
        v.gpu = SizeText(gb);
        v.gpuFrequency = MHz(pc.videoCards.front().coreFrequency);
        v.gpuMemoryFrequency = MHz(pc.videoCards.front().memoryFrequency);
    } else {
        // Without cards the figures come from the CPU's integrated graphics: a quarter of the CPU
        // frequency, so 3600 shows as 900MHz, and the first stick's frequency as memory clock.
        v.gpu = cpu ? EnumController::EnumToString(cpu->integratedGPU) : std::string();
        v.gpuFrequency = MHz(cpu ? cpu->frequency / 4 : 0);
        v.gpuMemoryFrequency = MHz(stick ? stick->frequencyOfRAM : 0);
    }

    // Blocked fields get this number instead of an empty text, because ParseBIOSInput reads all
    // five and one unreadable field would fail the whole set.
    const std::string none = std::to_string(BIOS::kNotAllowed);
    v.fields.cpuBaseClock = std::to_string(b.cpuBaseClock);
    v.fields.cpuClockMultiplier = std::to_string(b.cpuClockMultiplier);
    v.fields.ramFrequency = v.ramAllowed ? std::to_string(b.ramFrequency) : none;
    v.fields.gpuFrequency = v.gpuAllowed ? std::to_string(b.gpuFrequency) : none;
    v.fields.gpuMemoryFrequency = v.gpuAllowed ? std::to_string(b.gpuMemoryFrequency) : none;
    return v;
}

CommandCheck ApplyBIOSCommand::Check(const User& user) const {
    const int i = FindPCIndex(user, pcHash_, seenAt_);
    if (i < 0) return CommandCheck::Gone();
    // A user without skills is checked with a skill of 0. The inventory is read only after the
    // lookup has found the PC.
    const float s = user.skills ? user.skills->GetSkillAmount(SkillType::Overclocking) : 0.0f;
    if (CheckBIOSClocks(user.inventory->pc[static_cast<size_t>(i)], clocks_, s, limits_) != BIOSCheck::Ok)
        return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void ApplyBIOSCommand::Execute(User& user) {
    PC* pc = FindPC(user, pcHash_, seenAt_);
    // Starts from a fresh BIOS and replaces the old one whole, so a field not set here falls back
    // to its default.
    BIOS b;
    b.ThemeColor = theme_;
    b.cpuBaseClock = clocks_.cpuBaseClock;
    b.cpuClockMultiplier = clocks_.cpuClockMultiplier;
    b.ramFrequency = clocks_.ramFrequency;
    b.gpuFrequency = clocks_.gpuFrequency;
    b.gpuMemoryFrequency = clocks_.gpuMemoryFrequency;
    pc->bios = b;
}

CommandCheck ResetBIOSCommand::Check(const User& user) const {
    return FindPCIndex(user, pcHash_, seenAt_) < 0 ? CommandCheck::Gone() : CommandCheck::Ok();
}

void ResetBIOSCommand::Execute(User& user) {
    // Used without a null test because Check reports Gone when the PC cannot be found.
    FindPC(user, pcHash_, seenAt_)->InitializeBIOS();
}

} // namespace pcw
