#pragma once

// SQLite's memory, kept for reuse. Every flush of the store opens a rollback
// journal, reads pages and builds its statements' cursors, and SQLite asks
// the heap for each of those blocks and gives them back at the end: at every
// save point in the middle of a level. From the first store on, SQLite's
// blocks come from the process's free-list pool (platform/core/FreeListPool),
// so that a block given back is the next one handed out and saving again
// allocates nothing. Internal to the store module.

namespace platform::store_detail {

/// Routes SQLite's allocations through the free lists. It must come before
/// SQLite starts (the first database opened); later calls, and a call after
/// something else started SQLite, do nothing.
void usePooledSqliteMemory() noexcept;

}  // namespace platform::store_detail
