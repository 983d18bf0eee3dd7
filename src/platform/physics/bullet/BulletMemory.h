#pragma once

// Bullet's memory, kept for reuse. Bullet allocates small blocks whenever a
// pair of objects starts to touch (collision algorithms, their manifolds and
// child tables) and frees them when the pair parts, on a busy track every
// frame; its solver grows its arrays to the busiest step of a level, in every
// new world. From the first world on, every Bullet allocation comes from the
// process's free-list pool (platform/core/FreeListPool), so that a block freed
// is the next one of its size handed out and a steady game allocates nothing.
// Internal to the physics module.

namespace platform::physics_detail {

/// Routes Bullet's allocations through the free lists; the first call does it,
/// before any Bullet object exists, and later calls do nothing. Bullet runs on
/// the game's one thread.
void usePooledBulletMemory() noexcept;

/// Makes sure the pool keeps the blocks (about 160 KB) for some five hundred
/// more bodies to join the world, as a break's pieces do in the step after
/// it: called once the level's own bodies are in, so that the first level of
/// a process finds them waiting as a level played again does.
void stockBodiesAhead() noexcept;

/// A member that makes sure of it before the members after it are made.
struct PooledBulletMemory {
  PooledBulletMemory() noexcept { usePooledBulletMemory(); }
};

}  // namespace platform::physics_detail
