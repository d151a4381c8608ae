#pragma once
// The ad service of platforms without ads (the desktop build): it takes every call, never has
// an ad ready and never raises an event.

#include "platform/services/AdService.h"

namespace sp {

class NullAdService final : public AdService {
 public:
  void SetSdkKey(const std::string&) override {}
  void Initialize() override {}
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void LoadRewarded(const std::string&) override {}
  bool IsRewardedReady(const std::string&) const override { return false; }
  void ShowRewarded(const std::string&) override {}
  void CreateBanner(const std::string&, BannerPosition) override {}
  void SetBannerBackgroundColor(const std::string&, Color) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
};

}  // namespace sp
