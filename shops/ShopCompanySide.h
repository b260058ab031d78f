#pragma once
// What the world map's shop menu asks of the companies. Until the company state exists the default
// answers: no member count, no owner, not a member, joining and buying not offered. The companies
// install their own side from their registration:
//   ShopCompanySide::Install(engine, std::make_unique<CompaniesShopSide>());
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace pcw {

class ShopCompanySide {
public:
    using Result = std::function<void(bool)>;
    static constexpr int kCompanySlots = 300;
    static constexpr int kCompanyPrice = 30; // company gems

    virtual ~ShopCompanySide() = default;

    // Members of the maker's company; none while the company state is not known.
    virtual std::optional<int> MemberCount(const std::string&) const { return std::nullopt; }
    virtual bool HasOwner(const std::string&) const { return false; }
    // The player belongs to the maker's company: its building leads straight in.
    virtual bool IsMemberOf(const std::string&) const { return false; }
    // Joining and buying can be asked for.
    virtual bool Offered() const { return false; }
    // The company the building scene shows, set when a building is tapped.
    virtual void SetActiveCompany(const std::string&) {}
    // Each answers exactly once, later or at once.
    virtual void Join(const std::string&, Result result) { result(false); }
    virtual void Buy(const std::string&, Result result) { result(false); }

    // The side of the engine's run (the default until one is installed).
    static ShopCompanySide& Current();
    static void Install(engine::Engine& engine, std::unique_ptr<ShopCompanySide> side);
};

} // namespace pcw
