#pragma once
// The catalogue: one list per item kind, in catalogue order, read-only once loaded.
// Whoever hands an entry out copies it first. Game code reaches a list through its kind
// (ItemKind<T>::Catalogue(), core/ItemKinds.h).
#include <vector>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/HDD.h"
#include "core/MotherBoard.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "core/VideoCard.h"

namespace pcw {

struct HWPattern;

// The lists belong to the run (the session of the engine in use): each engine loads its own.
// The lists belong to the run (the session of the engine in use): each engine loads its own.
class HardWareDB {
public:
    static std::vector<PCCase>& PCCases();
    static std::vector<MotherBoard>& motherBoards();
    static std::vector<CPU>& cpus();
    static std::vector<VideoCard>& videoCards();
    static std::vector<RAM>& RAMs();
    static std::vector<HDD>& HDDs();
    static std::vector<SSD>& SSDs();
    static std::vector<PowerSupply>& PowerSupplys();
    static std::vector<Cooler>& Coolers();
    static std::vector<ThermalGrease>& ThermalGreases();
    static std::vector<OS>& OSs();
    static std::vector<OSProgram>& OSPrograms();
};

// Replaces the twelve lists with the pattern's entries, in its order; the second moves them out of it.
void LoadHWDB(const HWPattern& pattern);
void LoadHWDB(HWPattern&& pattern);

} // namespace pcw
