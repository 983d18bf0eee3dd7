#pragma once

namespace game {

/// Makes every game component known to scene data by its class name. Call once
/// at start, beside the platform's registrations.
void registerGameComponents();

}  // namespace game
