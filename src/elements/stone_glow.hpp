#pragma once

namespace qe {
class GameObject;
}

namespace quillo {

// A stone fresh from lava shows its heat: its drawing starts lava-bright and
// cools to its own colours over `seconds`. Looks only; the stone's layers
// and tags follow their own timing.
void StoneGlow(qe::GameObject* stone, float seconds = 1.5f);

}  // namespace quillo
