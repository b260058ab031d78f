#pragma once
// What developer aids do to the player record leaves no trace in the saved game. An aid that adds
// a PC names it here: the PC and its parts (by hwHash) stay in the live record for the run, and every
// save and account copy leaves them out, wherever they have moved (a disassembled PC's parts in the
// inventory). An aid whose change cannot be left out item by item (a PC taken away, experience
// added) keeps the rest of the run in memory: saves stop, and the store keeps the last one before it.
#include <string>

namespace pcw {

struct PC;
struct User;

class DeveloperAids {
public:
    // The PC and each of its parts are left out of every save from now on.
    static void KeepOutOfSave(const PC& pc);
    // From now on nothing of this run's record is saved (logged once, with the reason).
    static void KeepRunInMemory(const std::string& why);
    static bool RunInMemory();
    // The record as it is saved: without the items an aid added.
    static std::string SavedText(const User& user);
    // The same, written into buffer (see JSON::To with a buffer).
    static std::string SavedText(const User& user, std::string buffer);
};

} // namespace pcw
