/*
 * Forks a child, waits on a pipe for its one ready byte, kills it after the delay and reads from
 * the wait status whether the kill is what ended it.
 */
#include "tests/support/KillChild.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testing_support {

void SayReady(int readyFd) {
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    close(readyFd);
}

::testing::AssertionResult RunAndKill(const std::function<void(int readyFd)>& work, int delayMs) {
    int ready[2];
    if (pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "no fork";
    if (child == 0) {
        close(ready[0]);
        work(ready[1]);
        _exit(3); // work never returns
    }
    // The parent drops its own write end, since read reports end of file only when no writer is
    // left; with it open, a child that died before its byte would block the parent forever.
    close(ready[1]);
    char started = 0;
    const bool up = read(ready[0], &started, 1) == 1;
    close(ready[0]);
    if (up) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // Sent even when no byte came, so that waitpid does not wait on a child still running.
    kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return ::testing::AssertionFailure() << "the child was not reaped";
    if (!up) return ::testing::AssertionFailure() << "the child did not start";
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        return ::testing::AssertionFailure() << "the child stopped by itself";
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
