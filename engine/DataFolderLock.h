#pragma once
// One program per data folder: a lock on a file in the folder, held while the program runs. The
// system lets go of it when the process ends, however it ends, so a crash leaves no stale lock. A
// second copy finds it taken and must not start on the folder: two writers of one store overwrite
// each other's saves.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Result {
        Held,        // ours until this object goes
        InUse,       // another process holds it
        Unavailable, // no lock file can be made or opened (a read-only folder); nothing is held
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on file (made when missing, with its folder). For InUse, why names the holder's
    // process when the file says it; for Unavailable, why gives the error.
    Result Acquire(const std::filesystem::path& file, std::string* why = nullptr);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace engine
