#pragma once
// The advertising mediation service, as the game sees it: a key, an initialisation, full-screen
// interstitial and rewarded ads loaded and shown by unit id, and a banner. Every event is
// delivered on the main thread, from the service's calls or from Pump, which the frame loop
// runs once per frame (in the input phase) for the installed service.
//
// One service is current for the whole process: the null service until Install replaces it.
// Keys and unit identifiers are secrets of the build: no service writes them to the log, a file
// or the screen.

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/TextForm.h"
#include "platform/services/ServiceEvent.h"

namespace sp {

enum class AdFormat { Interstitial, Rewarded, Banner };

enum class BannerPosition { TopCenter, BottomCenter };

// What a rewarded ad grants: a label ("Coins") and an amount.
struct AdReward {
  std::string label;
  int amount = 0;
};
// The service's text form of a reward, for log lines: "Reward(Coins, 10)".
std::string ToText(const AdReward& reward);

// What the service reports once it has initialised.
struct AdServiceConfiguration {
  bool initialized = true;
  std::string countryCode;  // ISO 3166 two-letter code, "" when unknown
};

// The revenue an impression earned, in `currency` units.
struct AdRevenue {
  double amount = 0;
  std::string currency = "USD";
  std::string network;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // ---- events (unit id first; failures carry the service's error code) ----
  struct FullScreenEvents {
    ServiceEvent<std::string> loaded;
    ServiceEvent<std::string, int> loadFailed;
    ServiceEvent<std::string> displayed;
    ServiceEvent<std::string, int> displayFailed;
    ServiceEvent<std::string> clicked;
    ServiceEvent<std::string> hidden;  // the player closed it
    ServiceEvent<std::string, AdRevenue> revenuePaid;
  };
  struct BannerEvents {
    ServiceEvent<std::string> loaded;
    ServiceEvent<std::string, int> loadFailed;
    ServiceEvent<std::string> clicked;
    ServiceEvent<std::string, AdRevenue> revenuePaid;
  };
  ServiceEvent<AdServiceConfiguration> initialized;
  FullScreenEvents interstitial;
  FullScreenEvents rewarded;
  ServiceEvent<std::string, AdReward> rewardReceived;
  BannerEvents banner;

  // ---- set-up ----
  // The key of the game's account. Kept in memory only.
  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts initialising; `initialized` follows. Loads may be asked for before it has arrived.
  virtual void Initialize() = 0;

  // ---- full-screen ads ----
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId) = 0;
  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  virtual void ShowRewarded(const std::string& unitId) = 0;

  // ---- banner ----
  // Creates the banner hidden; ShowBanner shows it.
  virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
  // Channels in 0..1.
  virtual void SetBannerBackgroundColor(const std::string& unitId, Color color) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;

  // Delivers what has become due after `unscaledSeconds` more of wall-clock (or fixed frame)
  // time. Services whose events all come from their calls need not override it.
  virtual void Pump(float /*unscaledSeconds*/) {}

  // ---- the process's service ----
  static AdService& Current();
  // Makes `service` current (null: the null service). The first install also hooks Pump into
  // the frame loop's input phase.
  static void Install(std::unique_ptr<AdService> service);
};

}  // namespace sp

SP_ENUM_NAMES(sp::AdFormat, "Interstitial", "Rewarded", "Banner");
SP_ENUM_NAMES(sp::BannerPosition, "TopCenter", "BottomCenter");
