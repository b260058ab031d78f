/*
 * Turns a finished workshop visit into edits of the live inventory. Check compares the visit with
 * the record as it is now and refuses when the two no longer fit; Execute relies on that answer
 * still holding. Its order is fixed: return the old parts, take out the present ones, settle the
 * greases, write the PC. What was written is then kept in result_ and resultIndex_.
 */
#include "assembly/ConstructPCCommand.h"

#include <algorithm>
#include <type_traits>

#include "core/PCParts.h"
#include "engine/Log.h"
#include "player/User.h"
#include "shell/LanguageTranslator.h"

namespace pcw {
namespace {

void Log(const std::string& line) {
    engine::Log::Write("[BUILDING] " + line);
}

// Hashes are compared only within the kind T, so an equal hash on another kind of part does not
// count.
template <class T> bool PCHolds(const PC& pc, const std::string& hash) {
    bool found = false;
    ForEachPartOfKind<T>(pc, [&](const T& part) { found = found || part.hwHash == hash; });
    return found;
}

} // namespace

ConstructPCCommand::ConstructPCCommand(BuildingMode mode, PC builtPC, PC startPC, std::string editedPCHash)
    : mode_(mode), built_(std::move(builtPC)), start_(std::move(startPC)),
      editedPCHash_(std::move(editedPCHash)) {}

// Without this call both lists stay empty and Execute leaves the greases alone.
void ConstructPCCommand::SetGrease(std::vector<ThermalGrease> greaseBefore,
                                   std::vector<ThermalGrease> greaseAfter) {
    greaseBefore_ = std::move(greaseBefore);
    greaseAfter_ = std::move(greaseAfter);
}

std::string ConstructPCCommand::Key() const {
    // New builds share one key, while edits are told apart by hash: editing a1 gives
    // ConstructPC:a1.
    return mode_ == BuildingMode::Editor ? "ConstructPC:" + editedPCHash_ : "ConstructPC:new";
}

int ConstructPCCommand::EditedIndex(const User& user) const {
    const std::vector<PC>& pcs = user.inventory->pc;
    for (size_t i = 0; i < pcs.size(); ++i)
        if (pcs[i].hwHash == editedPCHash_) return static_cast<int>(i);
    return -1;
}

CommandCheck ConstructPCCommand::Check(const User& user) const {
    if (!user.inventory) return CommandCheck::Gone();
    const Inventory& inv = *user.inventory;
    if (mode_ == BuildingMode::Builder) {
        // No property counts as capacity 0, so a new build is refused. With room for 4, a fourth
        // PC passes (3 < 4) and a fifth does not.
        const int capacity = user.property ? user.property->maxCapacityPC : 0;
        if (static_cast<int>(inv.pc.size()) >= capacity)
            return CommandCheck::Refuse(LanguageKey("popupErrorRoomNotEnoughSpace"));
    } else if (editedPCHash_.empty() || EditedIndex(user) < 0) {
        Log("The edited PC is no longer in the record; nothing is written");
        return CommandCheck::Refuse(LanguageKey("popupErrorWorkshopRecordChanged"));
    }
    // A part that came from the inventory must still be there, or the PC would hold a part twice.
    bool missing = false;
    ForEachPart(built_, PartOrder::Stored, [&](const auto& part) {
        using T = std::remove_cvref_t<decltype(part)>;
        // Parts the PC had at the start are not expected in the inventory. For a new build the
        // start is empty, so every part is looked up.
        if (!PCHolds<T>(start_, part.hwHash) && !inv.HasItemByHash<T>(part.hwHash)) missing = true;
    });
    if (missing) {
        Log("A part of the PC has left the inventory; nothing is written");
        return CommandCheck::Refuse(LanguageKey("popupErrorWorkshopRecordChanged"));
    }
    return CommandCheck::Ok();
}

void ConstructPCCommand::Execute(User& user) {
    Inventory& inv = *user.inventory;
    // The edited PC's parts go back to the front of their lists, each at position 0 in turn; those
    // that stay in the PC leave again below, so only the parts taken out remain.
    if (mode_ == BuildingMode::Editor)
        ForEachPart(start_, PartOrder::Stored, [&](const auto& part) {
            auto& list = inv.ListOf<std::remove_cvref_t<decltype(part)>>();
            // Two parts r1 and r2 returned in that order to a list [x] leave [r2, r1, x].
            list.insert(list.begin(), part);
        });
    ForEachPart(built_, PartOrder::Stored, [&](const auto& part) {
        auto& list = inv.ListOf<std::remove_cvref_t<decltype(part)>>();
        // For a part that stayed in the PC this removes the entry just put back. Run before the
        // insertion, it would leave that part both in the PC and in the inventory.
        std::erase_if(list, [&](const auto& item) { return item.hwHash == part.hwHash; });
    });

    for (const ThermalGrease& before : greaseBefore_) {
        // The two lists are compared with each other, not with the record: wear 80 before and 79.4
        // after writes 79.4, while equal wear leaves the record's tube as it is.
        const auto after = std::find_if(greaseAfter_.begin(), greaseAfter_.end(),
                                        [&](const ThermalGrease& g) { return g.hwHash == before.hwHash; });
        if (after == greaseAfter_.end()) {
            std::erase_if(inv.tg, [&](const ThermalGrease& g) { return g.hwHash == before.hwHash; });
        } else if (after->wear != before.wear) {
            for (ThermalGrease& g : inv.tg)
                if (g.hwHash == before.hwHash) g.wear = after->wear;
        }
    }

    PC pc = built_;
    pc.InitializeBIOS();
    if (mode_ == BuildingMode::Builder) {
        pc.CreateHWHash().SetPCSource(HWSourceType::Created);
        inv.pc.push_back(pc);
        resultIndex_ = static_cast<int>(inv.pc.size()) - 1;
    } else {
        // Not -1 here, since Check refuses an edit whose PC is gone.
        const int i = EditedIndex(user);
        PC& live = inv.pc[static_cast<size_t>(i)];
        // What may have changed while the workshop was open stays as the record has it.
        pc.hwHash = live.hwHash;
        pc.source = live.source;
        pc.softWare = live.softWare;
        pc.miningInfo = live.miningInfo;
        live = pc;
        resultIndex_ = i;
    }
    // Copied last, so it carries the final hash and source.
    result_ = pc;
}

} // namespace pcw
