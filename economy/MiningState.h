#pragma once
// The figures the mining screens show for a look at mining PCs, from the PC model's mining results
// (core/Mining.h, PC::GetMiningResult): the hash rate and the wear bar. A customer's PC never mines.
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Mining.h"
#include "core/PC.h"

namespace pcw {

struct User;

class MiningState {
public:
    static constexpr const char* kCustomerPCRefusal = "popupErrorMiningAnotherPC";

    // The summed bitcoin per second over the divisor, "0.000 TH/s".
    static std::string HashRateText(float profitTick, float divisor = Mining::TH);
    static std::string HashRateText(const std::vector<PCMiningResult>& results, float divisor = Mining::TH);
    // The average wear of the cards over 100, for the wear bar (0 without cards).
    static float WearBar(const std::vector<VideoCard>& cards);
    // Whether the PC may start mining; a customer's PC may not.
    static bool MayMine(const PC& pc) { return pc.source != HWSourceType::GivenByTask; }
    // Pays the PC's yield since its start to the player's bitcoin, keeps its worn cards and stops
    // it; returns the profit. Used by the desk and the farm alike.
    static float PayOut(User& user, PC& pc, const DateTime& now);
};

} // namespace pcw
