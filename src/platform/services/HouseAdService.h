#pragma once
// The local ad service of the Android build (--platform android): it serves the maker's own
// "house" ads, so the whole ad cycle runs without a network.
//
// - A load ends after `latencySeconds` of unscaled time; it finds an ad with chance `fillRate`
//   and otherwise fails with kNoFill.
// - Showing a ready full-screen ad puts up an overlay above every other canvas: a shade that
//   catches every press, a card, a countdown and a close button that appears when the countdown
//   has run out. A rewarded ad grants its reward at that moment. While the overlay is up, play
//   is paused (the pause hook runs on opening and again after every frame's per-frame work,
//   because the game's settings write the time scale every frame) and the game's input is
//   captured; closing resumes play and raises `hidden`.
// - The banner is a strip across the bottom (or top) of the screen, built when first shown.
//
// All events are raised on the main thread, from Pump and from the service's own calls.
// Overlay and banner objects belong to the current scene; the service keeps weak references.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/RandomSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/Text.h"

namespace sp {

class HouseAdService final : public AdService {
 public:
  static constexpr int kNoFill = 204;    // a load found no ad
  static constexpr int kNotReady = -24;  // show asked for an ad that is not loaded
  static constexpr int kNoScreen = -25;  // show while another ad is up, or without a scene

  struct Options {
    float fillRate = 1;             // 0..1, the chance that a load finds an ad
    float latencySeconds = 0.5f;    // unscaled seconds from a load request to its result
    float interstitialSeconds = 3;  // countdown before an interstitial can be closed
    float rewardedSeconds = 5;      // countdown before the reward and the close button
    AdReward reward{"Reward", 1};   // what a rewarded ad grants
    uint32_t seed = 1;              // of the service's own random source (fill decisions)
  };
  // Run when a full-screen ad opens and after every frame's per-frame work while it is up
  // (pause), and once when it closes (resume). Defaults: time scale 0 and the input captured;
  // then the time scale from before the ad and the input released.
  struct PlayHooks {
    std::function<void()> pause;
    std::function<void()> resume;
  };

  HouseAdService();
  explicit HouseAdService(Options options);
  ~HouseAdService() override;

  void SetOptions(const Options& options);
  const Options& options() const { return options_; }
  void SetPlayHooks(PlayHooks hooks);

  // ---- what is on screen ----
  bool FullScreenUp() const;
  // The format of the ad that is up (meaningful while FullScreenUp).
  AdFormat fullScreenFormat() const { return shown_.format; }
  // Seconds left on the countdown (0 once the close button is there).
  float countdownLeft() const { return shown_.left; }
  SceneObject* overlay() const { return shown_.root.get(); }
  SceneObject* closeButton() const { return shown_.close.get(); }
  SceneObject* bannerObject() const { return banner_.root.get(); }
  bool BannerVisible() const;
  // Closes the full-screen ad as its close button does (ignored before the countdown ends).
  void PressClose();

  // ---- the service ----
  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  void ShowInterstitial(const std::string& unitId) override;
  void LoadRewarded(const std::string& unitId) override;
  bool IsRewardedReady(const std::string& unitId) const override;
  void ShowRewarded(const std::string& unitId) override;
  void CreateBanner(const std::string& unitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& unitId, Color color) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;
  void Pump(float unscaledSeconds) override;

 private:
  struct PendingLoad {
    AdFormat format;
    std::string unitId;
    float left;  // unscaled seconds
  };
  struct Shown {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    float left = 0;
    bool rewarded = false;  // the reward has been granted
    bool open = false;      // play is paused for it (its objects may have gone with their scene)
    Ref<SceneObject> root, close;
    Ref<Text> countdown;
  };
  struct Banner {
    std::string unitId;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::Black();
    bool created = false, visible = false;
    Ref<SceneObject> root, strip;
  };

  void Load(AdFormat format, const std::string& unitId);
  std::vector<std::string>& ReadyList(AdFormat format);
  bool IsReady(AdFormat format, const std::string& unitId) const;
  FullScreenEvents& Events(AdFormat format);
  void Show(AdFormat format, const std::string& unitId);
  void BuildOverlay();
  void BuildBanner();
  void TickOverlay(float unscaledSeconds);
  void CloseOverlay();
  void HoldPlay();

  Options options_;
  PlayHooks hooks_;
  RandomSource rng_;
  bool initializing_ = false;
  float initializeLeft_ = 0;
  std::vector<PendingLoad> pending_;
  std::vector<std::string> readyInterstitials_, readyRewarded_;
  Shown shown_;
  float scaleBefore_ = 1;
  Banner banner_;
};

}  // namespace sp
