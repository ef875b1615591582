#pragma once

// What searching remembers for the whole run. The direction's values are the
// indexes of the find dialog's options "上へ(&U)" and "下へ(&D)"; a run starts
// searching forward.
enum class FindDirection { Backward = 0, Forward = 1 };

struct FindState {
    FindDirection direction = FindDirection::Forward;
};
