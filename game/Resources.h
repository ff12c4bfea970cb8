#pragma once

#include "platform/Picture.h"

namespace mawarin {

// The named pictures, sounds and cursors of the game. Each accessor loads its object from the
// resources folder on first use and keeps it; a picture that failed to load is looked for again
// at its next use.
Ref<Picture> TargetSystemPict();

namespace testing {
// Forgets every loaded resource, so that the next use loads it again.
void ForgetLoadedResources();
}  // namespace testing

}  // namespace mawarin
