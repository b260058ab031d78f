#pragma once
// The workshop as the main room opens it: the room's fixture (a hub, a new player), the languages,
// loose parts in the inventory and one owned PC ("PC-A"). Parts go into the working PC through the
// PC model's check, as the step lists will put them in.
#include <string>
#include <vector>

#include "assembly/BuildingController.h"
#include "assembly/BuildingExceptionPanel.h"
#include "core/JSON.h"
#include "core/PCParts.h"
#include "shell/LanguagesController.h"
#include "tests/room/RoomTestSupport.h"

namespace assembly_test {

struct WorkshopFixture : room_test::RoomFixture {
    WorkshopFixture() {
        pcw::CreateLanguagesController();
        h.Frames(1);
        pcw::Inventory& inv = *user().inventory;
        inv.pc = {SamplePC("A")};
        inv.pcCase = {Named(pcw::pc_samples::Tower(), "CASE-N")};
        inv.mb = {Named(pcw::pc_samples::Board(), "MB-N")};
        inv.cpu = {Named(pcw::pc_samples::Processor(), "CPU-N")};
        inv.ram = {pcw::pc_samples::Stick("RAM-N1"), pcw::pc_samples::Stick("RAM-N2")};
        inv.vc = {pcw::pc_samples::Card("VC-N")};
        inv.hdd = {pcw::pc_samples::Disk("HDD-N")};
        inv.ssd = {pcw::pc_samples::Flash("SSD-N")};
        inv.ps = {Named(pcw::pc_samples::Supply(), "PSU-N")};
        inv.cool = {Named(pcw::pc_samples::Fan(), "COOL-N")};
        pcw::DataBaseController::SaveLocalUser();
    }

    template <class T> static T Named(T item, const std::string& hash) {
        item.hwHash = hash;
        return item;
    }

    void Open(pcw::BuildingMode mode, int editIndex = 0) {
        pcw::BuildingController::buildingMode() = mode;
        pcw::BuildingController::EditoringPCIndex() = editIndex;
        OpenScene(pcw::BuildingController::kBuildIndex);
    }
    pcw::BuildingController& c() {
        pcw::BuildingController* controller = pcw::BuildingController::Find();
        EXPECT_TRUE(controller) << "the workshop is not open";
        return *controller;
    }
    int Step() { return c().CurrentStep(); }

    // The part goes in when the PC model passes it; each other result becomes a message.
    template <class T> bool Install(const T& item) {
        bool installed = false;
        c().ActivePC.AddHW(item, [&](const pcw::BuildingTask& task) {
            if (task.isCompleted) {
                pcw::PutPart(c().ActivePC, item);
                installed = true;
            } else {
                pcw::BuildingExceptionPanel{task};
            }
        });
        return installed;
    }
    template <class T> const T& Loose(size_t i = 0) { return user().inventory->ListOf<T>()[i]; }

    // Every part of the loose inventory needed for a complete PC, step by step with Next.
    void BuildThroughTheSteps() {
        ASSERT_TRUE(Install(Loose<pcw::PCCase>()));
        c().NextCategory();
        ASSERT_TRUE(Install(Loose<pcw::MotherBoard>()));
        c().NextCategory();
        ASSERT_TRUE(Install(Loose<pcw::CPU>()));
        c().NextCategory();
        ASSERT_TRUE(Install(Loose<pcw::RAM>(0)));
        ASSERT_TRUE(Install(Loose<pcw::RAM>(1)));
        c().NextCategory();
        c().NextCategory(); // no video card
        ASSERT_TRUE(Install(Loose<pcw::HDD>()));
        c().NextCategory();
        c().NextCategory(); // the disk is enough
        ASSERT_TRUE(Install(Loose<pcw::PowerSupply>()));
        c().NextCategory();
        ASSERT_TRUE(Install(Loose<pcw::Cooler>()));
        ASSERT_EQ(Step(), 8);
    }

    std::vector<std::string> Texts(const std::string& path, const std::string& child) {
        std::vector<std::string> out;
        if (engine::GameObject* o = h.Find(path))
            for (const auto& line : o->children())
                if (engine::GameObject* t = line->Find(child))
                    if (auto* text = t->GetComponent<engine::Text>()) out.push_back(text->text);
        return out;
    }
    template <class T> static std::vector<std::string> Hashes(const std::vector<T>& items) {
        std::vector<std::string> out;
        for (const T& item : items)
            out.push_back(item.hwHash);
        return out;
    }
    static std::vector<std::string> PartHashes(const pcw::PC& pc) {
        std::vector<std::string> out;
        pcw::ForEachPart(pc, pcw::PartOrder::Stored, [&](const auto& part) { out.push_back(part.hwHash); });
        return out;
    }

    std::vector<pcw::BuildingTask>& queue() { return pcw::BuildingExceptionPanel::exceptionsQuery(); }
    const std::string panel = "Canvas/BuildingExceptionPanel";
    const std::string lines = "Canvas/BuildingProgressPanel/Lines/Viewport/Content";
};

} // namespace assembly_test
