#pragma once
// Builds one shop per configured maker once per run, keeps them by maker name and runs their
// restocking timers. Its object lives across scene loads; a second one removes itself.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "shops/LocalShop.h"

namespace pcw {

class LocalShopsController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Local Shops";
    static constexpr const char* kTag = "LocalShops";

    std::vector<LocalShopConfig> shopConfigs = DefaultShopConfigs();

    // The run's table (one per engine): empty until a controller builds it.
    static std::map<std::string, std::shared_ptr<LocalShop>>& localShops();
    // The maker's shop, valid for the call; null (logged) when the table has none.
    static LocalShop* GetShopByManufacturer(const std::string& manufacturer);
    // The makers of the world map, each with its period and stock bound.
    static std::vector<LocalShopConfig> DefaultShopConfigs();
    // Makes the run's controller unless one lives already (each scene that needs the shops asks).
    static void Ensure();

    void InitializeShops();
    // The first controller builds the table at once, so a screen built in the same frame finds it.
    void Awake() override;

private:
    bool duplicate_ = false;
};

} // namespace pcw
