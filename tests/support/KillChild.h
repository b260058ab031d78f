#pragma once
// Crash tests: a child process that works until it is killed mid-way.
#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

// Forks a child that runs `work` (which never returns) and tells it is under way with
// SayReady(readyFd); waits for that, lets `delayMs` pass, kills the child with SIGKILL and reaps
// it. Fails when the child did not start or ended by itself. Nothing of this process may run a
// thread while it forks.
::testing::AssertionResult RunAndKill(const std::function<void(int readyFd)>& work, int delayMs);
// In the child: the parent's wait before the kill starts now.
void SayReady(int readyFd);

} // namespace testing_support
