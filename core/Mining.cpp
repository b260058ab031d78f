#include "core/Mining.h"

#include "core/GameSession.h"

namespace pcw {
namespace {

// The run's context: the one installed, else a stand-in of its own.
struct MiningRun {
    BasicMiningContext standIn;
    MiningContext* installed = nullptr;
};

} // namespace

MiningContext& MiningContext::Current() {
    MiningRun& run = GameSession::Current().Part<MiningRun>();
    return run.installed ? *run.installed : run.standIn;
}

void MiningContext::SetCurrent(MiningContext* context) {
    GameSession::Current().Part<MiningRun>().installed = context;
}

PCMiningResult::PCMiningResult(const std::vector<VideoCard>& videoCards) {
    videocards.reserve(videoCards.size());
    for (const VideoCard& card : videoCards)
        videocards.push_back(card.Copy());
}

} // namespace pcw
