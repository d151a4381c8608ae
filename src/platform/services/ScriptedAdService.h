#pragma once
// An ad service for tests: it records every request and does nothing on its own. The test
// drives it, raising loads, failures, displays, clicks, closes and rewards, which reach the
// subscribers at once (the test runs on the main thread).
//
//   auto* ads = new ScriptedAdService;  AdService::Install(std::unique_ptr<AdService>(ads));
//   ... ads->CompleteLoad(AdFormat::Interstitial, "inter-1"); ads->Count(AdCall::Show...) ...

#include <string>
#include <vector>

#include "platform/services/AdService.h"

namespace sp {

enum class AdCall {
  SetSdkKey,
  Initialize,
  LoadInterstitial,
  ShowInterstitial,
  LoadRewarded,
  ShowRewarded,
  CreateBanner,
  SetBannerBackgroundColor,
  ShowBanner,
  HideBanner
};

class ScriptedAdService final : public AdService {
 public:
  struct Request {
    AdCall call;
    std::string unitId;                                      // "" for SetSdkKey and Initialize
    BannerPosition position = BannerPosition::BottomCenter;  // CreateBanner
    Color color = Color::Clear();                            // SetBannerBackgroundColor
  };

  // ---- what was asked ----
  const std::vector<Request>& requests() const { return requests_; }
  int Count(AdCall call) const;
  int Count(AdCall call, const std::string& unitId) const;
  // The calls in order, without their arguments.
  std::vector<AdCall> Calls() const;
  void ClearRequests() { requests_.clear(); }
  // The last key given (kept for the test to compare; never written anywhere).
  const std::string& sdkKey() const { return sdkKey_; }

  // ---- driving ----
  // A finished load: the unit becomes ready and `loaded` is raised.
  void CompleteLoad(AdFormat format, const std::string& unitId);
  void FailLoad(AdFormat format, const std::string& unitId, int errorCode);
  void SetReady(AdFormat format, const std::string& unitId, bool ready);
  void Display(AdFormat format, const std::string& unitId);
  void FailDisplay(AdFormat format, const std::string& unitId, int errorCode);
  void Click(AdFormat format, const std::string& unitId);
  // The player closed the full-screen ad: `hidden` is raised.
  void Close(AdFormat format, const std::string& unitId);
  void GrantReward(const std::string& unitId, const AdReward& reward);
  void PayRevenue(AdFormat format, const std::string& unitId, const AdRevenue& revenue);
  void FinishInitialize(const AdServiceConfiguration& configuration = {});

  // ---- the service ----
  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  // Showing takes the ready ad (it is no longer ready); the test raises what follows.
  void ShowInterstitial(const std::string& unitId) override;
  void LoadRewarded(const std::string& unitId) override;
  bool IsRewardedReady(const std::string& unitId) const override;
  void ShowRewarded(const std::string& unitId) override;
  void CreateBanner(const std::string& unitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& unitId, Color color) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;

 private:
  bool Ready(AdFormat format, const std::string& unitId) const;
  std::vector<std::string>& ReadyList(AdFormat format);
  FullScreenEvents* Events(AdFormat format);

  std::vector<Request> requests_;
  std::vector<std::string> readyInterstitials_, readyRewarded_, readyBanners_;
  std::string sdkKey_;
};

}  // namespace sp

SP_ENUM_NAMES(sp::AdCall, "SetSdkKey", "Initialize", "LoadInterstitial", "ShowInterstitial", "LoadRewarded",
              "ShowRewarded", "CreateBanner", "SetBannerBackgroundColor", "ShowBanner", "HideBanner");
