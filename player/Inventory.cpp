#include "player/Inventory.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace pcw {

namespace {

template <class T> void Append(std::vector<T>& to, std::vector<T>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

template <class T> bool Covers(const Inventory& inventory, const std::vector<std::string>& hashes) {
    if (hashes.empty()) return true;
    // Each hash may be asked for as many times as entries bear it.
    std::unordered_map<std::string, std::size_t> asked;
    for (const std::string& h : hashes)
        if (++asked[h] > inventory.CountItemsByHash<T>(h)) return false;
    return true;
}

template <class T>
void Take(std::vector<T>& from, const std::vector<std::string>& hashes, std::vector<T>& to) {
    for (const std::string& h : hashes) {
        auto it = std::find_if(from.begin(), from.end(), [&](const T& e) { return e.hwHash == h; });
        if (it == from.end()) continue;
        to.push_back(std::move(*it));
        from.erase(it);
    }
}

} // namespace

void Inventory::AddItems(ItemStack s) {
    Append(pc, s.pc);
    Append(pcCase, s.pcCase);
    Append(mb, s.mb);
    Append(cpu, s.cpu);
    Append(vc, s.vc);
    Append(ram, s.ram);
    Append(hdd, s.hdd);
    Append(ssd, s.ssd);
    Append(ps, s.ps);
    Append(cool, s.cool);
    Append(tg, s.tg);
    Append(os, s.os);
    Append(osP, s.osP);
}

bool Inventory::CanWithdraw(const ItemHashesStack& h) const {
    return Covers<PC>(*this, h.pc) && Covers<PCCase>(*this, h.pcCase) && Covers<MotherBoard>(*this, h.mb) &&
           Covers<CPU>(*this, h.cpu) && Covers<VideoCard>(*this, h.vc) && Covers<RAM>(*this, h.ram) &&
           Covers<HDD>(*this, h.hdd) && Covers<SSD>(*this, h.ssd) && Covers<PowerSupply>(*this, h.ps) &&
           Covers<Cooler>(*this, h.cool) && Covers<ThermalGrease>(*this, h.tg) && Covers<OS>(*this, h.os) &&
           Covers<OSProgram>(*this, h.osP);
}

ItemStack Inventory::WithdrawItems(const ItemHashesStack& h) {
    ItemStack result;
    Take(pc, h.pc, result.pc);
    Take(pcCase, h.pcCase, result.pcCase);
    Take(mb, h.mb, result.mb);
    Take(cpu, h.cpu, result.cpu);
    Take(vc, h.vc, result.vc);
    Take(ram, h.ram, result.ram);
    Take(hdd, h.hdd, result.hdd);
    Take(ssd, h.ssd, result.ssd);
    Take(ps, h.ps, result.ps);
    Take(cool, h.cool, result.cool);
    Take(tg, h.tg, result.tg);
    Take(os, h.os, result.os);
    Take(osP, h.osP, result.osP);
    return result;
}

std::size_t Inventory::ItemsCount() const {
    return pc.size() + pcCase.size() + mb.size() + cpu.size() + vc.size() + ram.size() + hdd.size() +
           ssd.size() + ps.size() + cool.size() + tg.size() + os.size() + osP.size();
}

} // namespace pcw
