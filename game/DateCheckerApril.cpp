/*
 * Makes this checker's day test the 1 April test.
 */
#include "game/DateCheckerApril.h"

namespace mawarin {

void DateCheckerApril::Initialize() { TestAprilFool(); }

}  // namespace mawarin
