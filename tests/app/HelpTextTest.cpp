// --help says what the README says: the options, the script commands with examples that run, and
// the environment settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"

namespace {

// What `pcworkshop --help` prints.
std::string Help() {
    std::string out;
    FILE* p = popen((std::string("'") + PCW_BINARY + "' --help").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    return out;
}

TEST(HelpText, NamesEveryScriptCommandWithWorkingExamplesAndTheEnvironment) {
    const std::string help = Help();
    std::set<app::ScriptCommand::Kind> described;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        for (const char* command : {"wait", "tap", "type", "key", "drag", "quit"}) {
            if (line.rfind(std::string("  ") + command + " ", 0) != 0) continue;
            // Each command's line ends with an example that runs as a line of a script.
            std::string error;
            const auto at = line.rfind(": ");
            ASSERT_NE(at, std::string::npos) << line;
            const std::string example = line.substr(at + 2);
            auto parsed = app::ScriptRunner::Parse(example + "\n", "help", error);
            ASSERT_TRUE(parsed) << line << ": " << error;
            ASSERT_EQ(parsed->commands().size(), 1u) << line;
            described.insert(parsed->commands()[0].kind);
        }
    }
    EXPECT_EQ(described.size(), 6u) << help;
    for (const char* name :
         {"PCW_DEBUG=1", "PCW_TIME_SERVICE_URL", "XDG_DATA_HOME", "--script FILE", "escape"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

} // namespace
