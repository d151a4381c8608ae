#pragma once
// Starts the analytics service when the game starts and sends the game's two events,
// "purchase" and "clear", with text parameters. Numbers become text in the current culture
// (0.99 is "0,99" under de-DE). A process-wide singleton: a second one removes its object at
// the end of the frame and does nothing else.
//
// The key and app identifiers come from the service settings (Settings/Services and the
// environment), not from the scene, and are never logged.

#include <string>

#include "platform/scene/Component.h"

namespace sp {

class AnalyticsManager : public Component {
  SP_COMPONENT(AnalyticsManager)
 public:
  std::string trackerKey;
  std::string iphoneID;
  std::string androidID;

  // The scene object that receives the service's callbacks.
  static constexpr const char* kReceiverName = "AnalyticsReceiver";

  // The registered instance; when none is (or it was destroyed), the first active
  // AnalyticsManager in the loaded scenes, which is then registered. Null when there is none.
  static AnalyticsManager* Instance();

  void SendPurchaseEvent(const std::string& id, const std::string& currency, float revenue, int quantity);
  void SendClearEvent(int level, int score, float playTime);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeTracker();
};

}  // namespace sp
