/*
 * Answers a time request from the clock alone: it takes the engine's device clock, or the system
 * clock when no engine runs, writes it as UTC text and completes with status 200, posted to the
 * engine if there is one and at once otherwise.
 */
#include "platform/TimeService.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/Engine.h"

namespace platform {

Request<HttpResponse> DeviceClockTimeService::Get(const std::string&, double, size_t) {
    Request<HttpResponse> request;
    const bool engineRuns = engine::Engine::HasCurrent();
    const auto now =
        engineRuns ? engine::Engine::Current().deviceClock().Now() : std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char body[64];
    // tm counts years from 1900 and months from 0: 5 March 2024 is held as 124, 2, 5.
    std::snprintf(body, sizeof body, "%04d-%02d-%02d-%02d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    HttpResponse response{200, body};
    if (engineRuns)
        engine::Engine::Current().Post([request, response] { request.Complete(response); });
    else
        request.Complete(response);
    return request;
}

} // namespace platform
