#pragma once

// The shipped assets with the test tracks (tests/app/fixtures/tracks) as their
// only levels: 0 and 1 bare tracks, 2 the targets, 3 the squad, 4 the gates.
// Tests that play a track read it from here, so the shipped levels can be
// designed freely without moving a test's figures.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace apptest {

/// The shipped assets, as the game reads them.
inline const std::filesystem::path kAssets = std::filesystem::path(SR_SOURCE_DIR) / "assets";
inline const std::filesystem::path kTrackFixtures =
    std::filesystem::path(SR_SOURCE_DIR) / "tests/app/fixtures/tracks";

/// The assets folder with the test tracks in `resources/Levels`, made once per
/// test program and removed when it ends (by the process that made it, not by
/// a forked child that exits).
inline const std::filesystem::path& trackAssets() {
  struct Folder {
    std::filesystem::path root;
    pid_t owner = getpid();
    Folder() {
      namespace fs = std::filesystem;
      std::error_code error;
      fs::path base = "/dev/shm";
      if (!fs::is_directory(base, error)) {
        base = fs::temp_directory_path();
      }
      std::string pattern = (base / "squadrun-tracks-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) {
        return;
      }
      root = pattern;
      fs::copy(fs::path(SR_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
      const fs::path levels = root / "resources/Levels";
      fs::remove_all(levels);
      fs::copy(kTrackFixtures, levels, fs::copy_options::recursive);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
      std::error_code error;
      if (getpid() == owner && !root.empty()) {
        std::filesystem::remove_all(root, error);
      }
    }
  };
  static const Folder folder;
  return folder.root;
}

}  // namespace apptest
