#pragma once
// Marks the first touch learnt (MasterData::PlayerClass::tutorialDone) as soon as a launch has met
// an ally or the boss: from then on the start screen shows no hand. Set in memory at once; the
// next screen's save stores it. Sits on the play screen, so it watches only while a play runs.

#include "platform/scene/Component.h"

namespace sp {

class TutorialProgress : public Component {
  SP_COMPONENT(TutorialProgress)
 public:
  void Update() override;
};

}  // namespace sp
