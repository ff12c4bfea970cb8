#pragma once

namespace mawarin {

// Whether the Option key (Alt here) is held at the moment of the call, independent of key events.
bool AsyncAltKey();

}  // namespace mawarin
