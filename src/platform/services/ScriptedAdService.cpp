/*
 * Keeps the two directions of an ad service apart. Calls from the game are logged in requests_ and
 * raise no event; events come only from the driving methods, when the test calls them. The ready
 * lists join the two sides: a completed load adds a unit, showing it takes it away, and the
 * readiness queries read the result. No order is enforced, so a test can raise an event for a unit
 * that was never requested.
 */
#include "platform/services/ScriptedAdService.h"

#include <algorithm>

namespace sp {

// Counts over the log, so ClearRequests starts it again from 0.
int ScriptedAdService::Count(AdCall call) const {
  return static_cast<int>(
      std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.call == call; }));
}

int ScriptedAdService::Count(AdCall call, const std::string& unitId) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) {
    return r.call == call && r.unitId == unitId;
  }));
}

std::vector<AdCall> ScriptedAdService::Calls() const {
  std::vector<AdCall> out;
  out.reserve(requests_.size());
  for (const Request& r : requests_) out.push_back(r.call);
  return out;
}

std::vector<std::string>& ScriptedAdService::ReadyList(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return readyInterstitials_;
    case AdFormat::Rewarded:
      return readyRewarded_;
    // Leaves the switch for the return below it, so that every path yields a list.
    case AdFormat::Banner:
      break;
  }
  return readyBanners_;
}

bool ScriptedAdService::Ready(AdFormat format, const std::string& unitId) const {
  const auto& list = format == AdFormat::Interstitial ? readyInterstitials_
                     : format == AdFormat::Rewarded   ? readyRewarded_
                                                      : readyBanners_;
  return std::find(list.begin(), list.end(), unitId) != list.end();
}

// Null stands for the banner, whose events are in the separate `banner` member. Loads, clicks and
// revenue are sent there instead; displays, failed displays and closes raise nothing for a banner.
AdService::FullScreenEvents* ScriptedAdService::Events(AdFormat format) {
  if (format == AdFormat::Interstitial) return &interstitial;
  if (format == AdFormat::Rewarded) return &rewarded;
  return nullptr;
}

void ScriptedAdService::SetReady(AdFormat format, const std::string& unitId, bool ready) {
  auto& list = ReadyList(format);
  // Erasing first keeps at most one entry per unit: two completed loads of "a" leave a single "a",
  // and one show uses it up.
  std::erase(list, unitId);
  if (ready) list.push_back(unitId);
}

void ScriptedAdService::CompleteLoad(AdFormat format, const std::string& unitId) {
  // Comes before the event, so that a `loaded` handler can already show the ad. Done afterwards,
  // it would make the unit ready again behind that show.
  SetReady(format, unitId, true);
  if (auto* e = Events(format))
    e->loaded.Invoke(unitId);
  else
    banner.loaded.Invoke(unitId);
}

void ScriptedAdService::FailLoad(AdFormat format, const std::string& unitId, int errorCode) {
  // A failed load also withdraws an ad that was ready before, and does so before the handlers run.
  SetReady(format, unitId, false);
  if (auto* e = Events(format))
    e->loadFailed.Invoke(unitId, errorCode);
  else
    banner.loadFailed.Invoke(unitId, errorCode);
}

// Leaves the ready lists alone, since the show request has already taken the unit off.
void ScriptedAdService::Display(AdFormat format, const std::string& unitId) {
  if (auto* e = Events(format)) e->displayed.Invoke(unitId);
}

void ScriptedAdService::FailDisplay(AdFormat format, const std::string& unitId, int errorCode) {
  SetReady(format, unitId, false);
  if (auto* e = Events(format)) e->displayFailed.Invoke(unitId, errorCode);
}

void ScriptedAdService::Click(AdFormat format, const std::string& unitId) {
  if (auto* e = Events(format))
    e->clicked.Invoke(unitId);
  else
    banner.clicked.Invoke(unitId);
}

void ScriptedAdService::Close(AdFormat format, const std::string& unitId) {
  if (auto* e = Events(format)) e->hidden.Invoke(unitId);
}

// Does not ask whether an ad was shown or closed, so a test can put the reward before or after
// Close.
void ScriptedAdService::GrantReward(const std::string& unitId, const AdReward& reward) {
  rewardReceived.Invoke(unitId, reward);
}

void ScriptedAdService::PayRevenue(AdFormat format, const std::string& unitId, const AdRevenue& revenue) {
  if (auto* e = Events(format))
    e->revenuePaid.Invoke(unitId, revenue);
  else
    banner.revenuePaid.Invoke(unitId, revenue);
}

void ScriptedAdService::FinishInitialize(const AdServiceConfiguration& configuration) {
  initialized.Invoke(configuration);
}

void ScriptedAdService::SetSdkKey(const std::string& key) {
  sdkKey_ = key;
  // The log holds only the call; the key itself is found through sdkKey().
  requests_.push_back(Request{AdCall::SetSdkKey, {}});
}

void ScriptedAdService::Initialize() { requests_.push_back(Request{AdCall::Initialize, {}}); }

void ScriptedAdService::LoadInterstitial(const std::string& unitId) {
  requests_.push_back(Request{AdCall::LoadInterstitial, unitId});
}

bool ScriptedAdService::IsInterstitialReady(const std::string& unitId) const {
  return Ready(AdFormat::Interstitial, unitId);
}

// Logged even when the unit is not ready, and no failure follows by itself: the test chooses the
// outcome with Display or FailDisplay.
void ScriptedAdService::ShowInterstitial(const std::string& unitId) {
  requests_.push_back(Request{AdCall::ShowInterstitial, unitId});
  SetReady(AdFormat::Interstitial, unitId, false);
}

void ScriptedAdService::LoadRewarded(const std::string& unitId) {
  requests_.push_back(Request{AdCall::LoadRewarded, unitId});
}

bool ScriptedAdService::IsRewardedReady(const std::string& unitId) const {
  return Ready(AdFormat::Rewarded, unitId);
}

void ScriptedAdService::ShowRewarded(const std::string& unitId) {
  requests_.push_back(Request{AdCall::ShowRewarded, unitId});
  SetReady(AdFormat::Rewarded, unitId, false);
}

void ScriptedAdService::CreateBanner(const std::string& unitId, BannerPosition position) {
  requests_.push_back(Request{AdCall::CreateBanner, unitId, position});
}

void ScriptedAdService::SetBannerBackgroundColor(const std::string& unitId, Color color) {
  // The position is only the default, spelled out because `color` comes after it in Request.
  requests_.push_back(Request{AdCall::SetBannerBackgroundColor, unitId, BannerPosition::BottomCenter, color});
}

// As with the other banner calls, this is a log entry and nothing more: no ready list changes.
void ScriptedAdService::ShowBanner(const std::string& unitId) {
  requests_.push_back(Request{AdCall::ShowBanner, unitId});
}

void ScriptedAdService::HideBanner(const std::string& unitId) {
  requests_.push_back(Request{AdCall::HideBanner, unitId});
}

}  // namespace sp
