#pragma once
// The game's only contact with the ad mediation service. On creation it configures the
// service, starts loading one interstitial and one rewarded ad and creates the banner; from
// then on it keeps each full-screen ad loaded by itself: a close or a display failure loads
// again at once, a load failure loads again 3 seconds later on the game's scaled clock.
// The screen flow asks for ShowInterstitial, ShowRewarded and ShowBanner; every request is
// fire-and-forget and does nothing when no ad is ready.
//
// Only Android and iOS have unit records (AndroidId, IphoneId); on every other platform each
// load, show and hide writes its log line and does nothing else, and no banner is created.
// An empty unit identifier switches that kind of ad off on its platform.
//
// The key and the unit identifiers come from the service settings (Settings/Services and
// the environment), not from the scene. The key is never logged; the handlers' log lines name
// unit identifiers only.

#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/services/AdService.h"

namespace sp {

class AdManager : public Component {
  SP_COMPONENT(AdManager)
 public:
  struct IdClass {
    std::string interstitialAd;
    std::string rewardedAd;
    std::string bannerAd;
  };

  std::string adSdkKey;
  IdClass IphoneId;
  IdClass AndroidId;

  // Seconds of scaled time between a failed load and the next attempt.
  static constexpr float kRetrySeconds = 3;

  // The registered instance; when none is (or it was destroyed), the first active AdManager
  // in the loaded scenes, which is then registered. Null when there is none.
  static AdManager* Instance();

  void ShowInterstitial();
  void ShowRewarded();
  void ShowBanner();
  void HideBanner();

  void Awake() override;
  void OnDestroy() override;

 private:
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  Routine LoadInterstitialLater();
  Routine LoadRewardedAdLater();

  void OnInterstitialLoadedEvent(const std::string& adUnitId);
  void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnInterstitialDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdClickedEvent(const std::string& adUnitId);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward);

  // The current platform's unit record; null on platforms without ads.
  const IdClass* CurrentRecord() const;
  static bool MobilePlatform();

  // Our handlers on the service; dropped with the component, so a destroyed AdManager is
  // never called.
  std::vector<Subscription> subscriptions_;
};

}  // namespace sp
