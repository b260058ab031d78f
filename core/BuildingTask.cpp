/*
 * Turns a check's result into text: the flags are tested in the order passed, warning, error, so a
 * task with several set is named by the first of them.
 */
#include "core/BuildingTask.h"

#include "core/EnumMeta.h"
#include "core/JSON.h"

namespace pcw {

std::string BuildingExceptionName(BuildingException reason) {
    if (auto name = EnumMemberName(reason)) return std::string(*name);
    return std::to_string(static_cast<int32_t>(reason));
}

std::string BuildingTask::ToString() const {
    if (isCompleted) return "[TASK COMPLETED]";
    if (isWarning) return "[WARNING] " + BuildingExceptionName(exception);
    if (isError) return "[ERROR] " + BuildingExceptionName(exception);
    return "[Unknown Task Result]" + JSON::UTo(*this);
}

} // namespace pcw
