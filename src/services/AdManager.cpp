/*
 * Runs a cycle of load, show and load again for the full-screen ads, and creates and toggles one
 * banner. Awake copies the settings, starts the service and then sets up each kind of ad,
 * subscribing its handlers before its first load. After that the service's events drive the
 * loading, while the Show methods only present what is already there. Every access to a unit
 * identifier goes through CurrentRecord, which is null off Android and iOS, so each use stands
 * behind a platform test or a null test.
 */
#include "services/AdManager.h"

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/services/ServiceSettings.h"

namespace sp {

SP_REGISTER_COMPONENT(AdManager);

namespace {

// The handler of the service-initialised event: made once for the process and reused.
const ServiceEvent<AdServiceConfiguration>::Handler& InitializedHandler() {
  // The body is empty because no step here waits for this event; the loads are started directly
  // from Awake.
  static const ServiceEvent<AdServiceConfiguration>::Handler handler = [](const AdServiceConfiguration&) {};
  return handler;
}

}  // namespace

AdManager* AdManager::Instance() { return SingleInstance<AdManager>::Get(); }

// Has to name exactly the platforms for which CurrentRecord returns a record: several callers
// dereference that pointer after testing nothing but this.
bool AdManager::MobilePlatform() {
  RuntimePlatform p = App::Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}

const AdManager::IdClass* AdManager::CurrentRecord() const {
  switch (App::Platform()) {
    case RuntimePlatform::Android:
      return &AndroidId;
    case RuntimePlatform::IPhone:
      return &IphoneId;
    // Listed instead of left to a default, so that a compiler warning about unhandled enumerators
    // can point here when a platform is added.
    case RuntimePlatform::Desktop:
    case RuntimePlatform::Web:
      break;
  }
  return nullptr;
}

void AdManager::Awake() {
  // The first one is kept for the whole run; a later one removes its object at the end of
  // the frame but still goes on with its set-up.
  if (SingleInstance<AdManager>::Claim(this)) {
    DontDestroyOnLoad(&gameObject());
  } else {
    Destroy(&gameObject());
  }

  // The records are filled before the set-up calls below, which read them through CurrentRecord.
  // In the other order the identifiers would still be empty on a phone and every kind of ad would
  // stay switched off.
  const ServiceSettings& settings = ServiceSettings::Current();
  adSdkKey = settings.adSdkKey;
  IphoneId = {settings.iphone.interstitialAd, settings.iphone.rewardedAd, settings.iphone.bannerAd};
  AndroidId = {settings.android.interstitialAd, settings.android.rewardedAd, settings.android.bannerAd};

  AdService& service = AdService::Current();
  // Subscribed ahead of Initialize, so that an event raised during that call already finds its
  // handler.
  subscriptions_.push_back(service.initialized.Subscribe(InitializedHandler()));
  service.SetSdkKey(adSdkKey);
  service.Initialize();
  // Loading starts now, without waiting for the service to report that it is initialised.
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void AdManager::OnDestroy() {
  // The ad handlers capture a bare this, so they must be detached before the object is gone.
  subscriptions_.clear();
  SingleInstance<AdManager>::Release(this);
}

// ---- set-up ----

void AdManager::InitializeInterstitialAds() {
  Log::Write("InitializeInterstitialAds");
  // The platform test comes first because the record is null elsewhere. An empty identifier leaves
  // before anything is subscribed or loaded, so no retry can ever start for it; on a platform
  // without ads the set-up goes on, but the load at its end only logs.
  if (MobilePlatform() && CurrentRecord()->interstitialAd.empty()) return;
  AdService::FullScreenEvents& events = AdService::Current().interstitial;
  subscriptions_.push_back(
      events.loaded.Subscribe([this](const std::string& id) { OnInterstitialLoadedEvent(id); }));
  subscriptions_.push_back(events.loadFailed.Subscribe(
      [this](const std::string& id, int code) { OnInterstitialFailedEvent(id, code); }));
  subscriptions_.push_back(events.displayFailed.Subscribe(
      [this](const std::string& id, int code) { InterstitialFailedToDisplayEvent(id, code); }));
  subscriptions_.push_back(
      events.hidden.Subscribe([this](const std::string& id) { OnInterstitialDismissedEvent(id); }));
  // Comes after the subscriptions: if this first load failed with no handler attached, nothing
  // would schedule another.
  LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
  Log::Write("InitializeRewardedAds");
  // Same rule as for the interstitial: an empty identifier on a phone means no handlers and no
  // first load.
  if (MobilePlatform() && CurrentRecord()->rewardedAd.empty()) return;
  AdService& service = AdService::Current();
  AdService::FullScreenEvents& events = service.rewarded;
  subscriptions_.push_back(
      events.loaded.Subscribe([this](const std::string& id) { OnRewardedAdLoadedEvent(id); }));
  subscriptions_.push_back(events.loadFailed.Subscribe(
      [this](const std::string& id, int code) { OnRewardedAdFailedEvent(id, code); }));
  subscriptions_.push_back(events.displayFailed.Subscribe(
      [this](const std::string& id, int code) { OnRewardedAdFailedToDisplayEvent(id, code); }));
  subscriptions_.push_back(
      events.displayed.Subscribe([this](const std::string& id) { OnRewardedAdDisplayedEvent(id); }));
  subscriptions_.push_back(
      events.clicked.Subscribe([this](const std::string& id) { OnRewardedAdClickedEvent(id); }));
  subscriptions_.push_back(
      events.hidden.Subscribe([this](const std::string& id) { OnRewardedAdDismissedEvent(id); }));
  // The reward comes from an event of the service itself, apart from the full-screen events above,
  // and carries an AdReward besides the identifier.
  subscriptions_.push_back(
      service.rewardReceived.Subscribe([this](const std::string& id, const AdReward& reward) {
        OnRewardedAdReceivedRewardEvent(id, reward);
      }));
  LoadRewardedAd();
}

void AdManager::InitializeBannerAds() {
  Log::Write("InitializeBannerAds");
  if (MobilePlatform() && CurrentRecord()->bannerAd.empty()) return;
  // The test above lets platforms without a record through, so this one keeps the null pointer
  // from being dereferenced below.
  if (!MobilePlatform()) return;
  const std::string& id = CurrentRecord()->bannerAd;
  AdService& service = AdService::Current();
  // Only creates the banner; putting it on the screen is left to ShowBanner, which addresses it by
  // the same identifier.
  service.CreateBanner(id, BannerPosition::BottomCenter);
  service.SetBannerBackgroundColor(id, Color(0, 0, 0, 1));
}

// ---- loads ----

void AdManager::LoadInterstitial() {
  Log::Write("LoadInterstitial");
  // Needs no test for an empty identifier: set-up returned before the first load and before
  // subscribing the handlers that lead back here.
  if (const IdClass* record = CurrentRecord()) AdService::Current().LoadInterstitial(record->interstitialAd);
}

void AdManager::LoadRewardedAd() {
  Log::Write("LoadRewardedAd");
  if (const IdClass* record = CurrentRecord()) AdService::Current().LoadRewarded(record->rewardedAd);
}

// Each failure schedules exactly one new load; they are neither cancelled nor merged.
Routine AdManager::LoadInterstitialLater() {
  // The routine is suspended here while the game runs on. If the new load fails too, its handler
  // starts a fresh routine, so the attempts continue without a limit for as long as loads fail.
  co_yield WaitForSeconds(kRetrySeconds);
  LoadInterstitial();
}

Routine AdManager::LoadRewardedAdLater() {
  co_yield WaitForSeconds(kRetrySeconds);
  LoadRewardedAd();
}

// ---- requests ----

void AdManager::ShowInterstitial() {
  Log::Write("ShowInterstitial");
  if (!MobilePlatform()) return;
  const std::string& id = CurrentRecord()->interstitialAd;
  AdService& service = AdService::Current();
  // A request that finds no ad ready is dropped, not queued: an ad that finishes loading later
  // waits for the next request. Showing does not load a successor either; that is left to the
  // hidden and display-failed handlers.
  if (!id.empty() && service.IsInterstitialReady(id)) service.ShowInterstitial(id);
}

void AdManager::ShowRewarded() {
  Log::Write("ShowRewarded");
  if (!MobilePlatform()) return;
  const std::string& id = CurrentRecord()->rewardedAd;
  AdService& service = AdService::Current();
  // The caller is not told whether an ad was shown, nor later whether a reward was earned.
  if (!id.empty() && service.IsRewardedReady(id)) service.ShowRewarded(id);
}

void AdManager::ShowBanner() {
  Log::Write("ShowBanner");
  if (!MobilePlatform()) return;
  const std::string& id = CurrentRecord()->bannerAd;
  // There is no readiness test as for the full-screen ads; the identifier is tested just as it was
  // when set-up created the banner.
  if (!id.empty()) AdService::Current().ShowBanner(id);
}

void AdManager::HideBanner() {
  Log::Write("HideBanner");
  if (!MobilePlatform()) return;
  const std::string& id = CurrentRecord()->bannerAd;
  if (!id.empty()) AdService::Current().HideBanner(id);
}

// ---- event handlers ----

void AdManager::OnInterstitialLoadedEvent(const std::string& adUnitId) {
  // No flag is kept here, since ShowInterstitial asks the service itself whether the ad is ready.
  Log::Call("OnInterstitialLoadedEvent", adUnitId);
}

void AdManager::OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode) {
  Log::Call("OnInterstitialFailedEvent", adUnitId, errorCode);
  // Waits before loading again: a load that fails at once, for example without a network, would
  // otherwise repeat in a tight loop.
  StartRoutine(LoadInterstitialLater());
}

void AdManager::InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode) {
  Log::Call("OnInterstitialFailedToDisplayEvent", adUnitId, errorCode);
  // Needs no pause against such a loop, because a display can fail only after a show request, and
  // loading never makes one.
  LoadInterstitial();
}

void AdManager::OnInterstitialDismissedEvent(const std::string& adUnitId) {
  Log::Call("OnInterstitialDismissedEvent", adUnitId);
  LoadInterstitial();
}

void AdManager::OnRewardedAdLoadedEvent(const std::string& adUnitId) {
  Log::Call("OnRewardedAdLoadedEvent", adUnitId);
}

void AdManager::OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode) {
  Log::Call("OnRewardedAdFailedEvent", adUnitId, errorCode);
  StartRoutine(LoadRewardedAdLater());
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode) {
  Log::Call("OnRewardedAdFailedToDisplayEvent", adUnitId, errorCode);
  LoadRewardedAd();
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string& adUnitId) {
  Log::Call("OnRewardedAdDisplayedEvent", adUnitId);
}

void AdManager::OnRewardedAdClickedEvent(const std::string& adUnitId) {
  Log::Call("OnRewardedAdClickedEvent", adUnitId);
}

void AdManager::OnRewardedAdDismissedEvent(const std::string& adUnitId) {
  Log::Call("OnRewardedAdDismissedEvent", adUnitId);
  // The next load hangs on the close and not on the reward, so it happens whether or not the
  // player earned one.
  LoadRewardedAd();
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward) {
  // Granting anything is not ours: the reward is only logged.
  Log::Call("OnRewardedAdReceivedRewardEvent", adUnitId, ToText(reward));
}

}  // namespace sp
