#pragma once

namespace ZOL {

/// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1 };

}  // namespace ZOL
