#pragma once
// A player's dialogs by peer nickname and dialog id; a new list holds the world chat ("System", -1).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Fields.h"

namespace pcw {

struct DialogReference {
    std::string userName;
    int32_t reference = 0;

    DialogReference() = default;
    DialogReference(std::string userName, int32_t reference)
        : userName(std::move(userName)), reference(reference) {}

    friend bool operator==(const DialogReference&, const DialogReference&) = default;

    PCW_FIELDS(DialogReference, userName, reference)
};

struct DialogReferences {
    static constexpr int32_t kWorldChat = -1;

    std::vector<DialogReference> dialogReference{DialogReference("System", kWorldChat)};

    PCW_FIELDS(DialogReferences, dialogReference)
};

} // namespace pcw
