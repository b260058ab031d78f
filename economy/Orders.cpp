/*
 * Generates customers' orders from a randomly drawn PC and tells which part categories an order
 * allows to change. GenerateOrderDraw picks a type, draws the PC and tries requirement kinds in
 * random order through Rules, which give no value when the PC or the catalogue rules a kind out.
 * For upgrades and system work the rules also add up a price that becomes the reward, while a
 * Create order is priced from the PC itself. The draws here take from one shared random source, so
 * adding or moving one changes what later draws receive.
 */
#include "economy/Orders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EditorHelper.h"
#include "core/HardWareDB.h"
#include "core/ItemCommon.h"
#include "core/JSON.h"
#include "core/MemorySize.h"
#include "core/Random.h"
#include "core/RandomNameGenerator.h"
#include "engine/Log.h"

namespace pcw {
namespace {

using Req = PCRequirementType;

// Both ends included, from the shared source.
int Draw(int from, int to) {
    // Int leaves out its upper end, hence the + 1: Draw(1, 4) asks for Int(1, 5) and gives 1, 2, 3
    // or 4.
    return Random::Shared().Int(from, to + 1);
}

template <class T> JsonValue Value(const T& v) {
    return JSON::ToValue(v);
}
// The value for demands where the key alone says everything and there is nothing to compare.
JsonValue Empty() {
    return JSON::ToValue(std::string());
}

bool HasSSD(const PC& pc, FormFactor ff) {
    return std::any_of(pc.SSDs.begin(), pc.SSDs.end(), [&](const SSD& s) { return s.formFactor == ff; });
}

float TotalRAMGb(const PC& pc) {
    float gb = 0;
    // Each stick is converted before it is added, because a MemorySize carries its own unit.
    for (const RAM& r : pc.RAMs)
        gb += r.sizeOfRAM.ToGb().size;
    return gb;
}

float TotalDrivesGb(const PC& pc) {
    float gb = 0;
    for (const HDD& d : pc.HDDs)
        gb += d.size.ToGb().size;
    for (const SSD& d : pc.SSDs)
        gb += d.size.ToGb().size;
    return gb;
}

// Gives the first match in list order, which need not be the cheapest or the closest. The pointer
// leads into the list itself, so it holds only while the list stays unchanged; null means no
// match.
template <class T, class Keep> const T* First(const std::vector<T>& list, Keep keep) {
    for (const T& record : list)
        if (keep(record)) return &record;
    return nullptr;
}

const SSD* FirstSSD(FormFactor ff) {
    return First(HardWareDB::SSDs(), [&](const SSD& s) { return s.formFactor == ff; });
}

const Cooler* FirstWaterCooler() {
    return First(HardWareDB::Coolers(),
                 [](const Cooler& c) { return c.coolerType == CoolerType::WaterCooler; });
}

// The PC's video score with its first card replaced by `card` (added when it has none, which then
// replaces the integrated graphics), at the BIOS defaults.
float VideoScoreWith(const PC& pc, const VideoCard& card) {
    // Works on a copy, because the rules tried later still need the PC as it was drawn.
    PC changed = pc;
    if (changed.videoCards.empty())
        changed.videoCards.push_back(card);
    else
        changed.videoCards.front() = card;
    // The BIOS follows the new card, as it does when the player puts one in.
    changed.ResetBIOSToDefault();
    return changed.GetBenchmarkEvaluation().vc;
}

// The kinds each order type may draw. A key added to a list also needs a case in the matching
// Rules method; without one it falls to the default and is skipped.
const std::vector<Req> kCreateKeys{Req::Purpose, Req::Socket,     Req::Chipset, Req::CPUManufacturer,
                                   Req::RAMType, Req::RAMSize,    Req::SSD,     Req::M2SSD,
                                   Req::PSPower, Req::WaterCooler};
const std::vector<Req> kUpgradeKeys{
    Req::CPUBenchmark, Req::RAMSize, Req::VideocardsBenchmark, Req::TotalDriveMemorySize, Req::SSD,
    Req::M2SSD,        Req::PSPower, Req::WaterCooler};
const std::vector<Req> kOptimizeKeys{Req::InstallOS, Req::Viruses, Req::Drivers, Req::TrashFiles, Req::Games};

// One requirement's rule: its value, or none for a skip; `work` takes the price of what closes the gap.
class Rules {
public:
    // Keeps a reference, so the drawn PC must outlive the rules. The scores are taken once here
    // and serve as the starting point of both benchmark upgrades.
    explicit Rules(const PC& drawn) : pc_(drawn), score_(drawn.GetBenchmarkEvaluation()) {}

    std::optional<JsonValue> Create(Req key) const {
        switch (key) {
        case Req::Purpose: {
            // all_of is true for an empty list, so a PC without video cards passes when its board
            // and CPU are for games.
            const bool games = pc_.motherBoard->purpose == Purpose::Games &&
                               pc_.cpu->purpose == Purpose::Games &&
                               std::all_of(pc_.videoCards.begin(), pc_.videoCards.end(),
                                           [](const VideoCard& c) { return c.purpose == Purpose::Games; });
            if (!games) return std::nullopt;
            return Value(Purpose::Games);
        }
        case Req::Socket:
            return Value(pc_.motherBoard->socket);
        case Req::Chipset:
            return Value(pc_.motherBoard->chipset);
        case Req::CPUManufacturer:
            return Value(pc_.cpu->manufacturer);
        case Req::RAMType:
            return Value(pc_.motherBoard->ramType.value);
        case Req::RAMSize:
            return Value(MemorySize(TotalRAMGb(pc_), MemoryUnit::Gb));
        case Req::SSD:
            // A PC of M.2 drives only is met by adding a 2.5-inch one, which the catalogue must hold.
            if (pc_.SSDs.empty()) return std::nullopt;
            if (!HasSSD(pc_, FormFactor::FF_2_5) && !FirstSSD(FormFactor::FF_2_5)) return std::nullopt;
            return Empty();
        case Req::M2SSD:
            if (pc_.motherBoard->M2C < 1 || !HasSSD(pc_, FormFactor::FF_M2)) return std::nullopt;
            return Empty();
        case Req::PSPower:
            return Value(pc_.powerSupply->power);
        case Req::WaterCooler:
            // A PC with another cooler can still get this demand, provided the catalogue holds a
            // water cooler to swap in.
            if (pc_.cooler->coolerType != CoolerType::WaterCooler && !FirstWaterCooler()) return std::nullopt;
            return Empty();
        default:
            return std::nullopt;
        }
    }

    std::optional<JsonValue> Upgrade(Req key, float& work) const {
        switch (key) {
        case Req::CPUBenchmark: {
            engine::Log::Write(pc_.cpu->shortName() + "; " +
                               std::to_string(pc_.cpu->GetBenchmarkEvaluation()));
            // The target is 500 above the PC's present CPU score: from 2000 it becomes 2500. Only
            // a CPU for the same socket that scores above the target counts, so the upgrade is
            // possible without a new board.
            const float wanted = score_.cpu + 500.0f;
            const CPU* better = First(HardWareDB::cpus(), [&](const CPU& c) {
                return c.socket == pc_.cpu->socket && c.GetBenchmarkEvaluation() > wanted;
            });
            if (!better) return std::nullopt;
            work += better->factoryPrice;
            return Value(wanted);
        }
        case Req::RAMSize: {
            // The extra is 2, 4 or 8 Gb, and the stick must match it exactly. The stored value is
            // the new total: a PC with 8 Gb and a draw of 2 asks for 8 + 4 = 12 Gb.
            const float extra = std::pow(2.0f, static_cast<float>(Draw(1, 3)));
            const RAM* stick =
                First(HardWareDB::RAMs(), [&](const RAM& r) { return r.sizeOfRAM.ToGb().size == extra; });
            if (!stick) return std::nullopt;
            work += stick->factoryPrice;
            return Value(MemorySize(TotalRAMGb(pc_) + extra, MemoryUnit::Gb));
        }
        case Req::VideocardsBenchmark: {
            // A card is judged by the score the whole PC reaches with it, not by its own, since
            // other cards in the PC stay in.
            const float wanted = score_.vc + 500.0f;
            const VideoCard* better = First(HardWareDB::videoCards(), [&](const VideoCard& c) {
                return VideoScoreWith(pc_, c) >= wanted;
            });
            if (!better) return std::nullopt;
            work += better->factoryPrice;
            return Value(wanted);
        }
        case Req::TotalDriveMemorySize: {
            // A larger disk may set the price, but the demand grows by 512 Gb regardless: a PC
            // with 256 Gb of drives asks for 768 Gb.
            const HDD* disk =
                First(HardWareDB::HDDs(), [](const HDD& d) { return d.size.ToGb().size >= 512.0f; });
            if (!disk) return std::nullopt;
            work += disk->factoryPrice;
            return Value(MemorySize(TotalDrivesGb(pc_) + 512.0f, MemoryUnit::Gb));
        }
        case Req::SSD: {
            const SSD* disk = FirstSSD(FormFactor::FF_2_5);
            if (HasSSD(pc_, FormFactor::FF_2_5) || !disk) return std::nullopt;
            work += disk->factoryPrice;
            return Empty();
        }
        case Req::M2SSD: {
            const SSD* disk = FirstSSD(FormFactor::FF_M2);
            // Unlike the 2.5-inch rule, this one also skips a PC that has no SSD at all.
            if (pc_.motherBoard->M2C < 1 || HasSSD(pc_, FormFactor::FF_M2) || pc_.SSDs.empty() || !disk)
                return std::nullopt;
            work += disk->factoryPrice;
            return Empty();
        }
        case Req::PSPower: {
            // The smallest accepted supply is 100 above the present one: 500 asks for 600. The
            // supply found may be stronger and then sets a higher price.
            const int32_t wanted = pc_.powerSupply->power + 100;
            const PowerSupply* supply =
                First(HardWareDB::PowerSupplys(), [&](const PowerSupply& p) { return p.power >= wanted; });
            if (!supply) return std::nullopt;
            work += supply->factoryPrice;
            return Value(wanted);
        }
        case Req::WaterCooler: {
            const Cooler* water = FirstWaterCooler();
            if (pc_.cooler->coolerType == CoolerType::WaterCooler || !water) return std::nullopt;
            work += water->factoryPrice;
            return Empty();
        }
        default:
            return std::nullopt;
        }
    }

    // Static because these demands concern software and do not depend on the drawn PC.
    static std::optional<JsonValue> Optimize(Req key, float& work) {
        switch (key) {
        case Req::InstallOS: {
            const auto& systems = HardWareDB::OSs();
            // The condition groups as (draw is 1 or the list is empty), so front() is not called
            // on an empty list. This case therefore gives a value in either branch, which
            // GenerateOrderDraw relies on when it dereferences the result without a test.
            const OS& os = Draw(0, 1) == 1 || systems.empty() ? OS::LINUX : systems.front();
            work += os.factoryPrice + 25.0f;
            return Value(os.osName);
        }
        case Req::Viruses:
            work += 60.0f;
            return Empty();
        case Req::Drivers:
            work += 25.0f;
            return Empty();
        case Req::TrashFiles: {
            const auto& programs = HardWareDB::OSPrograms();
            if (programs.empty()) return std::nullopt;
            work += programs.front().factoryPrice + 25.0f;
            return Empty();
        }
        case Req::Games: {
            std::vector<const OSProgram*> games;
            // Two names are kept out of the draw. The pointers lead to the catalogue's own
            // records, so nothing is copied until the chosen name is stored.
            for (const OSProgram& p : HardWareDB::OSPrograms())
                if (p.programName != "ESET" && p.programName != "AVAST") games.push_back(&p);
            if (games.empty()) return std::nullopt;
            const OSProgram& game = *games[Random::Shared().Index(games.size())];
            work += game.factoryPrice + 30.0f;
            return Value(game.programName);
        }
        default:
            return std::nullopt;
        }
    }

private:
    const PC& pc_;
    PCEvaluation score_;
};

} // namespace

namespace order_rules {

float ExperienceFor(float usd, int step) {
    // The bonus is added after the clamp, so it can pass the upper bound. 600 USD at step 2 gives
    // 200 + 20 = 220; 6000 USD at step 4 gives 1500 + 40 = 1540.
    return std::clamp(std::floor(usd / 3.0f), 100.0f, 1500.0f) + 10.0f * static_cast<float>(step);
}

float ReputationFor(float usd, int step) {
    // 600 USD at step 2 gives 300 + 30 = 330, and a small reward still gives at least 150.
    return std::clamp(std::floor(usd * 0.5f), 150.0f, 1500.0f) + 15.0f * static_cast<float>(step);
}

} // namespace order_rules

std::optional<OrderDraw> GenerateOrderDraw() {
    Order order;
    order.accepted = false;
    order.customerAvatarID = Draw(0, 8);
    // The number is cast straight to the enum, so changing the order of OrderType's members
    // changes which types can arrive.
    order.orderType = static_cast<OrderType>(Draw(0, 2));
    // The name has to suit the picture, so a change to the avatars needs this list and the range
    // of the draw above changed with it.
    const bool female =
        order.customerAvatarID == 3 || order.customerAvatarID == 4 || order.customerAvatarID == 8;
    order.customerName = RandomNameGenerator::Generate(female ? Sex::Female : Sex::Male, 1);

    const int wanted = Draw(1, 4);
    std::optional<PC> drawn = PC::GenerateRandom();
    if (!drawn) {
        engine::Log::Write("[ORDERS] no random PC for a new order");
        return std::nullopt;
    }
    // Stays 0 for Create orders, whose rules take no price.
    float work = 0.0f;
    // The rules refer to this PC, which is why it is moved out only at the return, after the last
    // rule has run.
    const Rules rules(*drawn);
    const std::vector<Req>& keys = order.orderType == OrderType::Create    ? kCreateKeys
                                   : order.orderType == OrderType::Upgrade ? kUpgradeKeys
                                                                           : kOptimizeKeys;
    // A key is tried once: a PC that admits fewer kinds than wanted ends with the ones it admits.
    std::vector<Req> untried = keys;
    while (static_cast<int>(order.requirements.size()) < wanted && !untried.empty()) {
        const size_t at = Random::Shared().Index(untried.size());
        const Req key = untried[at];
        // Removed before the rule runs, so a skipped key is not drawn again and the loop must end.
        untried.erase(untried.begin() + static_cast<std::ptrdiff_t>(at));
        std::optional<JsonValue> value = order.orderType == OrderType::Create    ? rules.Create(key)
                                         : order.orderType == OrderType::Upgrade ? rules.Upgrade(key, work)
                                                                                 : Rules::Optimize(key, work);
        if (value) order.requirements.insert_or_assign(key, std::move(*value));
    }
    // System work has to include an install. Added after the loop, it can exceed the wanted
    // number: four wanted and the four other kinds drawn make five.
    if (order.orderType == OrderType::OptimizeOS &&
        order.requirements.find(Req::InstallOS) == order.requirements.end())
        order.requirements.insert_or_assign(Req::InstallOS, *Rules::Optimize(Req::InstallOS, work));

    RewardOrder reward;
    if (order.orderType == OrderType::Create) {
        reward.USD = drawn->GetFactoryCost() * order_rules::kCreateRewardFactor;
    } else {
        reward.USD = work * order_rules::kWorkRewardFactor;
        PC customer = drawn->Copy();
        // A new hash keeps the customer's PC apart from the drawn one when PCs are looked up by
        // hash. The source set next is what MiningState::MayMine tests to refuse mining on it.
        customer.CreateHWHash();
        customer.SetPCSource(HWSourceType::GivenByTask);
        if (order.orderType == OrderType::Upgrade) {
            const auto& systems = HardWareDB::OSs();
            // Half of the upgrade customers bring a system from the catalogue and the others
            // Linux, which also stands in when the catalogue is empty.
            if (Draw(0, 1) == 0 && !systems.empty()) {
                // Copied first, so that the new hash goes to the customer's system and not to the
                // catalogue's record.
                OS os = systems[Random::Shared().Index(systems.size())].Copy();
                os.CreateHWHash();
                customer.softWare.InstallOS(os.Restore());
            } else {
                OS os = OS::LINUX;
                customer.softWare.InstallOS(os.CreateHWHash());
            }
        }
        order.pcObject = std::move(customer);
    }
    // Experience and reputation both follow from the money, so USD must be final here. Each draws
    // its own step from 0 to 4.
    reward.EXP = order_rules::ExperienceFor(reward.USD, Draw(0, 4));
    reward.REP = order_rules::ReputationFor(reward.USD, Draw(0, 4));
    order.reward = reward;
    order.orderHash = EditorHelper::createUserHash(EditorHelper::kItemHashLength);

    // The stored form from the start, so a new order and a loaded one read alike.
    std::optional<Order> stored = JSON::From<Order>(JSON::To(order));
    if (!stored) return std::nullopt;
    return OrderDraw{std::move(*stored), std::move(*drawn)};
}

std::optional<Order> GenerateOrder() {
    std::optional<OrderDraw> draw = GenerateOrderDraw();
    if (!draw) return std::nullopt;
    return std::move(draw->order);
}

std::vector<HWCategory> GetAllowedChanges(const Order& order) {
    // Overlapping demands repeat categories: RAMSize together with SSD lists MB twice. Read the
    // result as a set, not as a count.
    std::vector<HWCategory> allowed;
    const auto add = [&](std::initializer_list<const HWCategory*> categories) {
        for (const HWCategory* c : categories)
            allowed.push_back(*c);
    };
    for (const auto& [key, value] : order.requirements) {
        switch (key) {
        case Req::CPUBenchmark:
            // Covers the parts that may have to change along with the CPU: a new one can need
            // another board, and that board other RAM.
            add({&HWCategory::MB, &HWCategory::CPU, &HWCategory::RAM});
            break;
        case Req::RAMSize:
            add({&HWCategory::MB, &HWCategory::RAM, &HWCategory::CPU});
            break;
        case Req::VideocardsBenchmark:
            add({&HWCategory::MB, &HWCategory::CPU, &HWCategory::VC});
            break;
        case Req::TotalDriveMemorySize:
            add({&HWCategory::MB, &HWCategory::HDD, &HWCategory::SSD});
            break;
        case Req::SSD:
        case Req::M2SSD:
            add({&HWCategory::MB, &HWCategory::SSD});
            break;
        case Req::PSPower:
            add({&HWCategory::PS});
            break;
        case Req::WaterCooler:
            add({&HWCategory::COOLER});
            break;
        // The remaining kinds allow no category, so an order made of those alone returns an empty
        // list.
        default:
            break;
        }
    }
    return allowed;
}

} // namespace pcw
