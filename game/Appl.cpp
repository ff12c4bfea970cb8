#include "game/Appl.h"

namespace mawarin {

Ref<Appl> App() { return RefCast<Appl>(TheApplication()); }

}  // namespace mawarin
