#include "core/Mining.h"

namespace pcw {
namespace {

BasicMiningContext standIn;
MiningContext* installed = nullptr;

} // namespace

MiningContext& MiningContext::Current() {
    return installed ? *installed : standIn;
}

void MiningContext::SetCurrent(MiningContext* context) {
    installed = context;
}

PCMiningResult::PCMiningResult(const std::vector<VideoCard>& videoCards) {
    videocards.reserve(videoCards.size());
    for (const VideoCard& card : videoCards)
        videocards.push_back(card.Copy());
}

} // namespace pcw
