#include "core/ItemStack.h"

#include <array>

#include "core/Random.h"

namespace pcw {

namespace {

// The hardware kinds in their draw order: cases, boards, processors, memory,
// video cards, hard disks, SSDs, power supplies, coolers, thermal pastes.
constexpr std::size_t kHardwareKinds = 10;

template <class T> void AppendOneOf(const std::vector<T>& from, std::vector<T>& to) {
    // Taken out first: from and to may be the same list.
    T item = from[Random::Shared().Index(from.size())];
    to.push_back(std::move(item));
}

} // namespace

std::size_t ItemStack::ItemsCount() const {
    return pc.size() + pcCase.size() + mb.size() + cpu.size() + ram.size() + vc.size() + hdd.size() +
           ssd.size() + ps.size() + cool.size() + tg.size() + os.size() + osP.size();
}

bool ItemStack::AddRandomItemFromItemStack(const ItemStack& source) {
    const std::array<bool, kHardwareKinds> held{
        !source.pcCase.empty(), !source.mb.empty(),  !source.cpu.empty(), !source.ram.empty(),
        !source.vc.empty(),     !source.hdd.empty(), !source.ssd.empty(), !source.ps.empty(),
        !source.cool.empty(),   !source.tg.empty()};
    std::array<std::size_t, kHardwareKinds> present{};
    std::size_t count = 0;
    for (std::size_t kind = 0; kind < kHardwareKinds; ++kind)
        if (held[kind]) present[count++] = kind;
    if (count == 0) return false;

    switch (present[Random::Shared().Index(count)]) {
    case 0:
        AppendOneOf(source.pcCase, pcCase);
        return true;
    case 1:
        AppendOneOf(source.mb, mb);
        return true;
    case 2:
        AppendOneOf(source.cpu, cpu);
        return true;
    case 3:
        AppendOneOf(source.ram, ram);
        return true;
    case 4:
        AppendOneOf(source.vc, vc);
        return true;
    case 5:
        AppendOneOf(source.hdd, hdd);
        return true;
    case 6:
        AppendOneOf(source.ssd, ssd);
        return true;
    case 7:
        AppendOneOf(source.ps, ps);
        return true;
    case 8:
        AppendOneOf(source.cool, cool);
        return true;
    case 9:
        AppendOneOf(source.tg, tg);
        return true;
    default:
        return false;
    }
}

} // namespace pcw
