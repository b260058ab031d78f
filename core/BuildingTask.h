#pragma once
// The result of one compatibility check of a part against a PC: passed, a warning (the part may go
// in) or an error (it may not), with the reason and the texts its message shows.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Fields.h"

namespace pcw {

struct BuildingTask {
    bool isCompleted = false;
    bool isWarning = false;
    bool isError = false;
    BuildingException exception = BuildingException::None;
    std::optional<std::vector<std::string>> args;

    BuildingTask() : BuildingTask(BuildingException::None) {}
    explicit BuildingTask(BuildingException reason)
        : isCompleted(reason == BuildingException::None), exception(reason) {}

    // The one shared passed result. Constant, so no receiver can change what later checks report.
    static const BuildingTask COMPLETED;

    BuildingTask& SetArgs(std::vector<std::string> values) {
        args = std::move(values);
        return *this;
    }
    BuildingTask& SetWarning() {
        isWarning = true;
        return *this;
    }
    BuildingTask& SetError() {
        isError = true;
        return *this;
    }

    // "[TASK COMPLETED]", "[WARNING] reason", "[ERROR] reason", else "[Unknown Task Result]" and the
    // task in the plain form.
    std::string ToString() const;

    PCW_FIELDS(BuildingTask, isCompleted, isWarning, isError, exception, args)
};

inline const BuildingTask BuildingTask::COMPLETED{};

// Receives every task a check reports, before the check returns.
using BuildingResult = std::function<void(const BuildingTask&)>;

// The member name of a reason; a number that is no member in decimal.
std::string BuildingExceptionName(BuildingException reason);

} // namespace pcw
