#include "platform/render/GlContextLoss.h"

// A desktop or phone-native GL ES context stays as long as its window does.

namespace sp::GlContextLoss {

void Watch() {}
void Unwatch() {}
bool lost() { return false; }
bool TakeRestored() { return false; }

}  // namespace sp::GlContextLoss
