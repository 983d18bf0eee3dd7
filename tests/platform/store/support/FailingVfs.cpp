/*
 * Puts a layer between SQLite and the system's file access that makes chosen operations fail. The
 * constructor registers a copy of the default VFS with its open function replaced; vfsOpen then
 * wraps each real file in a File whose method table points to the functions here. These ask for
 * the current failure on every call, so a change made through fail() also reaches files that are
 * already open. Only opening, reading, writing and syncing can be made to fail, and the rest is
 * passed on. FailingVfs::instance() must run before a database is opened under kName.
 */
#include "platform/store/support/FailingVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace store_test {

namespace {

sqlite3_vfs* realVfs = nullptr;
// Static because SQLite keeps the pointer it is given at registration and does not copy the
// structure.
sqlite3_vfs failingVfs;

// Our file, with the real one right behind it in the same block.
struct File {
  // Must stay the first member: SQLite hands over a pointer to this base, and the cast in real()
  // relies on the whole File starting at the same address.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->real;
}

FailingVfs::Failure failure() {
  return FailingVfs::instance().failure();
}

// Passed on whatever failure is set, so the real file is released even while other operations
// fail.
int fileClose(sqlite3_file* f) {
  return real(f)->pMethods->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  if (failure() == FailingVfs::Failure::ReadError) {
    return SQLITE_IOERR_READ;
  }
  return real(f)->pMethods->xRead(real(f), out, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (failure() == FailingVfs::Failure::DiskFull) {
    // Returned before the real write, so a refused write changes nothing in the file instead of
    // leaving part of it.
    return SQLITE_FULL;
  }
  return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
  if (failure() == FailingVfs::Failure::SyncError) {
    return SQLITE_IOERR_FSYNC;
  }
  return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory (the store keeps a rollback journal) and no mmap.
const sqlite3_io_methods fileMethods = {1,
                                        fileClose,
                                        fileRead,
                                        fileWrite,
                                        fileTruncate,
                                        fileSync,
                                        fileSize,
                                        fileLock,
                                        fileUnlock,
                                        fileCheckReservedLock,
                                        fileControl,
                                        fileSectorSize,
                                        fileDeviceCharacteristics,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<File*>(file);
  // SQLite calls xClose after a failed open if the methods are set. Null, until the real open
  // succeeds, prevents a close on a file that was never opened.
  wrapper->base.pMethods = nullptr;
  if (failure() == FailingVfs::Failure::CannotOpen) {
    return SQLITE_CANTOPEN;
  }
  // One File further on begins the space for the real file, which the enlarged szOsFile makes
  // SQLite allocate.
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  const int rc = realVfs->xOpen(realVfs, name, wrapper->real, flags, outFlags);
  if (rc == SQLITE_OK) {
    wrapper->base.pMethods = &fileMethods;
  }
  return rc;
}

}  // namespace

FailingVfs& FailingVfs::instance() {
  static FailingVfs vfs;
  return vfs;
}

FailingVfs::FailingVfs() {
  realVfs = sqlite3_vfs_find(nullptr);
  // Copying everything lets deleting, path handling and the other services keep the system's
  // functions; only the fields set below differ.
  std::memcpy(&failingVfs, realVfs, sizeof failingVfs);
  // Tells SQLite not to use the fields that later versions added, although the copy contains them.
  failingVfs.iVersion = 1;
  // SQLite allocates this many bytes per open file. With a File of 16 bytes and a real file of
  // 120, it would be 136.
  failingVfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs->szOsFile;
  failingVfs.zName = kName;
  failingVfs.pNext = nullptr;
  failingVfs.xOpen = vfsOpen;
  // The 0 keeps the system's VFS as the default, so only databases that ask for kName are
  // affected.
  sqlite3_vfs_register(&failingVfs, 0);
}

}  // namespace store_test
