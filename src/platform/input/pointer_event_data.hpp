#pragma once
#include "platform/core/math.hpp"

namespace qe {

class GameObject;

// The state of the pointer handed to pointer hooks. Positions are screen
// pixels from the top left. Object pointers are valid during the call only.
struct PointerEventData {
    int pointerId = -1;  // -1 mouse, else the touch finger
    int button = 0;      // 0 left, 1 right, 2 middle
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;                            // since the previous pointer event
    Vec2 worldPosition;                    // position through the main camera
    GameObject* pointerPress = nullptr;    // received OnPointerDown
    GameObject* pointerDrag = nullptr;     // receives the drag events
    GameObject* pointerCurrent = nullptr;  // handler under the pointer now
    GameObject* pressHit = nullptr;        // what the press hit, before the handler search
    bool pressOverUi = false;
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace qe
