#pragma once
// Registers the PC sales: the instant-sale panel and the room's sell action for the PC on the desk,
// the PC picker and the sale dialog, and the own shop's buyer with its notification (one buyer for
// the run, made with the main room and kept across scenes).
namespace engine {
class Engine;
}

namespace pcw {

void RegisterSales(engine::Engine& engine);

} // namespace pcw
