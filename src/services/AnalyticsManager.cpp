/*
 * Claims the single instance and copies the settings in Awake, then hands them to the analytics
 * service in Start, which therefore relies on Awake having run. The two Send methods turn their
 * values into text first and pass the same text to the log and to the service.
 */
#include "services/AnalyticsManager.h"

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/text/Culture.h"

namespace sp {

SP_REGISTER_COMPONENT(AnalyticsManager);

namespace {}  // namespace

AnalyticsManager* AnalyticsManager::Instance() { return SingleInstance<AnalyticsManager>::Get(); }

void AnalyticsManager::Awake() {
  if (!SingleInstance<AnalyticsManager>::Claim(this)) {
    Destroy(&gameObject());
    // Leaves before the settings are copied, so the fields of a second instance stay unfilled; the
    // test in Start keeps them from reaching the service.
    return;
  }
  DontDestroyOnLoad(&gameObject());
  const ServiceSettings& settings = ServiceSettings::Current();
  trackerKey = settings.trackerKey;
  iphoneID = settings.iphoneID;
  androidID = settings.androidID;
}

void AnalyticsManager::Start() {
  // A second instance has stopped in Awake; its Start may still come before its object goes.
  if (!SingleInstance<AnalyticsManager>::Holds(this)) return;
  InitializeTracker();
}

void AnalyticsManager::OnDestroy() { SingleInstance<AnalyticsManager>::Release(this); }

void AnalyticsManager::InitializeTracker() {
  Log::Write("InitializeTracker");
  AnalyticsService& service = AnalyticsService::Current();
  service.SetKey();
  // The iOS build gives the service its own app identifier.
  service.SetAppId(App::Platform() == RuntimePlatform::IPhone ? iphoneID : androidID);
  // Comes last, so that the service starts with its app identifier already set.
  service.Initialize(trackerKey, kReceiverName);
}

void AnalyticsManager::SendPurchaseEvent(const std::string& id, const std::string& currency, float revenue,
                                         int quantity) {
  // The decimal separator follows the player's culture, so the same price can arrive as 0.99 or
  // 0,99 and whatever evaluates the events has to accept both.
  const std::string revenueText = Culture::FormatGeneral(revenue);
  const std::string quantityText = Culture::FormatInteger(quantity);
  // The log lists the revenue before the currency.
  Log::Call("SendPurchaseEvent", id, revenueText, currency, quantityText);
  AnalyticsService::Current().SendEvent(
      "purchase", {{"id", id}, {"currency", currency}, {"revenue", revenueText}, {"quantity", quantityText}});
}

void AnalyticsManager::SendClearEvent(int level, int score, float playTime) {
  const std::string levelText = Culture::FormatInteger(level);
  const std::string scoreText = Culture::FormatInteger(score);
  // The only one of the three values that can have a fraction, so its separator varies just as the
  // revenue's does.
  const std::string playTimeText = Culture::FormatGeneral(playTime);
  Log::Call("SendClearEvent", levelText, scoreText, playTimeText);
  AnalyticsService::Current().SendEvent(
      "clear", {{"level", levelText}, {"score", scoreText}, {"play_time", playTimeText}});
}

}  // namespace sp
