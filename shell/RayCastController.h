#pragma once
// The switch for taps on 3D objects (cases, the desk, product boxes). Modal panels hold it off
// while they are open; taps come back only when no panel holds it any more, so closing one
// panel never lets the player drag a case under another panel that is still open.
#include "engine/Ref.h"

namespace pcw {

class RayCastController {
public:
    // True when nothing holds taps off. Everything that reacts to a tap on a 3D object reads it.
    static bool RayCastsEnabled();

    // A hold without an owner (scene actions, screens that pair the calls themselves):
    // DisableRayCasts adds one, EnableRayCasts takes one away (never below none).
    static void DisableRayCasts();
    static void EnableRayCasts();

    // A hold owned by a panel (as a rule its root object): counted once however often it is
    // asked for, and dropped when the owner goes away without asking, so a panel removed by a
    // scene load does not leave taps off.
    static void DisableRayCasts(const engine::Object* owner);
    static void EnableRayCasts(const engine::Object* owner);

    // Open holds: anonymous ones plus live owners.
    static int OpenHolds();
};

} // namespace pcw
