// What orders show of a requirement value, in each language.
#include <gtest/gtest.h>

#include <string>

#include "core/EnumController.h"
#include "economy/OrderTexts.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

using Req = PCRequirementType;

// Each row pairs the stored JSON of a value with the text a player sees. Scores are rounded to
// whole numbers, 81.7 to 82 and 1200.4 to 1200, and sizes lose their decimals. A null shows as
// nothing, while a value of the wrong shape for its kind shows as a question mark instead of
// failing.
TEST(ObjectToStringTest, EachKindShowsItsValueAsStoredOrAsLoaded) {
    struct Case {
        Req kind;
        std::string json; // the stored value
        std::string shown;
    } cases[] = {
        {Req::Purpose, JSON::To(Purpose::Games), "Games"},
        {Req::Chipset, JSON::To(Chipset::INTELZ270), "INTELZ270"},
        {Req::RAMType, "2", "DDR4"},
        {Req::Socket, JSON::To(Socket::LGA1151), EnumController::EnumToString(Socket::LGA1151)},
        {Req::CPUBenchmark, "81.7", "82"},
        {Req::VideocardsBenchmark, "1200.4", "1200"},
        {Req::RAMSize, JSON::To(MemorySize(16, MemoryUnit::Gb)), "16GB"},
        {Req::TotalDriveMemorySize, R"({"size":1512.0,"unit":2})", "1512GB"},
        {Req::PSPower, "650", "650"},
        {Req::CPUManufacturer, R"("Corelon")", "Corelon"},
        {Req::InstallOS, R"("LINUX")", "LINUX"},
        {Req::Games, R"("RACER")", "RACER"},
        {Req::SSD, R"("")", ""},
        {Req::TrashFiles, "null", ""},
        // Values that do not read as their kind.
        {Req::Socket, R"("nine")", "?"},
        {Req::RAMSize, R"("lots")", "?"},
        {Req::CPUBenchmark, R"({"a":1})", "?"},
        {Req::PSPower, R"("strong")", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectTranslator::ObjectToString(c.kind, JsonValue(c.json)), c.shown) << c.json;
}

// Both placeholders are filled, but the filled-in text is not searched again. The value here
// contains {0} itself, so a second pass over the result would expand it once more.
TEST(ObjectToStringTest, TheValueTakesThePlaceHolderLiterally) {
    OrderTexts t;
    t.requirements.insert_or_assign(Req::Games, "Install {0} and {0}");
    EXPECT_EQ(t.RequirementLine(Req::Games, JSON::ToValue(std::string("{0}{1}"))),
              "Install {0}{1} and {0}{1}");
    // Only a Games line was entered by hand, so any other kind and every order type fall back to
    // the fixed texts.
    EXPECT_EQ(t.RequirementLine(Req::Socket, JSON::ToValue(std::string("x"))), "Unknown requirement");
    EXPECT_EQ(t.ShortDescription(OrderType::Repair), "Unknown Type");
}

// Adds nothing to the shared fixture, and exists to give these tests a suite name of their own.
struct OrderTextsTest : economy_test::OrdersFixture {};

TEST_F(OrderTextsTest, SizesAndScoresShowTheSameInEveryLanguage) {
    struct Case {
        engine::SystemLanguage language;
        const char* memory;
        const char* cpu;
        const char* kind;
    } cases[] = {
        {engine::SystemLanguage::English, "Memory at least 16GB", "CPU score at least 82", "Build a new PC"},
        {engine::SystemLanguage::German, "Arbeitsspeicher mindestens 16GB", "CPU-Wertung mindestens 82",
         "Einen neuen PC bauen"},
        {engine::SystemLanguage::Spanish, "Memoria de al menos 16GB", "Puntuación de CPU de al menos 82",
         "Montar un PC nuevo"},
    };
    for (const Case& c : cases) {
        // The language must be set before Build, which collects the texts for the language in use
        // at that moment.
        UseLanguage(c.language);
        const OrderTexts t = OrderTexts::Build();
        EXPECT_EQ(t.RequirementLine(Req::RAMSize, JSON::ToValue(MemorySize(16, MemoryUnit::Gb))), c.memory);
        // The German and Spanish rows expect 82 as well, so number formatting must not follow the
        // language.
        EXPECT_EQ(t.RequirementLine(Req::CPUBenchmark, JSON::ToValue(81.7f)), c.cpu);
        EXPECT_EQ(t.ShortDescription(OrderType::Create), c.kind);
        for (const auto& [kind, line] : t.requirements)
            EXPECT_NE(line.find("{0}"), std::string::npos) << "every line shows its value";
    }
}

} // namespace
} // namespace pcw
