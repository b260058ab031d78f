#pragma once
// The embedded time service: answers every GET with the device clock in universal time, as the body
// "yyyy-MM-dd-HH-mm-ss", without any network. Used when no time-service address is set.
#include <string>

#include "platform/Http.h"

namespace platform {

class DeviceClockTimeService final : public HttpClient {
public:
    static constexpr const char* kAddress = "embedded:time";
    Request<HttpResponse> Get(const std::string& url, double timeoutSeconds = 10,
                              size_t maxBytes = 1 << 20) override;
};

} // namespace platform
