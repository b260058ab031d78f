/*
 * Loads the name lists into the current game session and builds person names from them. The
 * resource and file loaders only fetch text; both hand it to LoadNamesFromText, which replaces the
 * lists in one go. Generate reads those same lists, so without a load the names come out empty.
 */
#include "core/RandomNameGenerator.h"

#include <fstream>
#include <sstream>

#include "core/EditorHelper.h"
#include "core/GameSession.h"
#include "core/JSON.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pcw {

RandomNamesStack& RandomNameGenerator::randomNamesStack() {
    return GameSession::Current().Part<RandomNamesStack>();
}

bool RandomNameGenerator::LoadNames() {
    auto text = engine::Resources::LoadJson("names");
    if (!text) {
        engine::Log::Write("[RANDOM NAMES] the \"names\" resource is missing");
        return false;
    }
    return LoadNamesFromText(*text);
}

bool RandomNameGenerator::LoadNamesFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Write("[RANDOM NAMES] cannot open " + path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadNamesFromText(text.str());
}

bool RandomNameGenerator::LoadNamesFromText(std::string_view json) {
    // Faulty members are logged and skipped by the reader; a text that is no JSON keeps the old lists.
    auto names = JSON::From<RandomNamesStack>(json);
    // Returning before the assignment is what keeps the earlier lists intact when the text gives
    // no names.
    if (!names) {
        engine::Log::Write("[RANDOM NAMES] the names text holds no name lists");
        return false;
    }
    randomNamesStack() = std::move(*names);
    return true;
}

std::string RandomNameGenerator::Generate(Sex sex, int count) {
    const RandomNamesStack& names = randomNamesStack();
    const auto& firstNames = sex == Sex::Male ? names.boys : names.girls;
    // Empty lists (names not loaded) give an empty part rather than a crash.
    std::string name = EditorHelper::SelectRandomFromList(firstNames).value_or(std::string());
    // Starts at 2 because the first name is part one: a count of 3 adds two last names.
    for (int i = 2; i <= count; ++i) {
        if (auto lastName = EditorHelper::SelectRandomFromList(names.last)) {
            // Keeps the name from starting with a blank when the first-name list was empty.
            if (!name.empty()) name += ' ';
            name += *lastName;
        }
    }
    return name;
}

} // namespace pcw
