/*
 * Runs the whole ad cycle on timers. A load request waits in pending_ until its latency has run
 * down, then a random draw either puts the unit on a ready list or reports a failure. Showing an
 * ad takes its unit off that list, builds the overlay and pauses play; after the countdown the
 * close button appears, and selecting it closes the ad. The waits and the countdown advance only
 * in Pump. The ad on screen is described by shown_, whose `open` flag outlasts the overlay's
 * objects, so that play is resumed even if they vanish with their scene.
 */
#include "platform/services/HouseAdService.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Scene.h"
#include "platform/services/HouseAdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISelection.h"

namespace sp {

namespace {

constexpr int kOverlaySortingOrder = 1000;  // above every canvas of the game
constexpr int kBannerSortingOrder = 900;

// A UI element under `parent`, laid out by anchors, pivot, size and anchored position (pixels).
RectTransform* Element(const char* name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 pivot, Vector2 size, Vector2 position) {
  SceneObject* o = CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return rt;
}

Text* Label(SceneObject* parent, const std::string& text, int fontSize, Color color) {
  RectTransform* rt = Element("Label", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  // A label takes no presses, so one on the X lands on the close button's image behind it.
  t->raycastTarget = false;
  return t;
}

// A root with a canvas of its own, kept across scene loads.
SceneObject* CanvasRoot(const char* name, int sortingOrder) {
  SceneObject* root = CreateObject(name);
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  DontDestroyOnLoad(root);
  return root;
}

}  // namespace

HouseAdService::HouseAdService() : HouseAdService(Options()) {}

HouseAdService::HouseAdService(Options options) : options_(std::move(options)), rng_(options_.seed) {
  hooks_.pause = [] {
    Time::SetTimeScale(0);
    Input::SetCaptured(true);
  };
  // The scale is read when the hook runs, not when it is made, so each ad gives back the value
  // that Show saved for it.
  hooks_.resume = [this] {
    Time::SetTimeScale(scaleBefore_);
    Input::SetCaptured(false);
  };
}

HouseAdService::~HouseAdService() {
  // Tests `open` and not the overlay, so play is also resumed when the objects are already gone.
  // No `hidden` is raised on this path.
  if (shown_.open && hooks_.resume) hooks_.resume();
  // Our objects must not outlive the hooks that point back here.
  if (Scene::HasCurrent()) {
    if (SceneObject* o = shown_.root.get()) Scene::Current().DestroyImmediate(o);
    if (SceneObject* o = banner_.root.get()) Scene::Current().DestroyImmediate(o);
  }
}

// Waiting loads keep the latency they were queued with, and an ad on screen keeps its countdown.
// The fill rate and the reward are read at the moment of use, so new values reach those too.
// Seeding again restarts the sequence of fill decisions.
void HouseAdService::SetOptions(const Options& options) {
  options_ = options;
  rng_.Seed(options_.seed);
}

// Either hook may be empty, as both are tested before they run. A pause hook swapped while an ad
// is up is used from the next frame on, because the overlay goes through HoldPlay and not through
// a copy.
void HouseAdService::SetPlayHooks(PlayHooks hooks) { hooks_ = std::move(hooks); }

bool HouseAdService::FullScreenUp() const { return static_cast<bool>(shown_.root); }

bool HouseAdService::BannerVisible() const {
  SceneObject* o = banner_.root.get();
  return o && o->activeSelf();
}

// ---- set-up ----

void HouseAdService::SetSdkKey(const std::string&) {
  // House ads need no account: the key is not kept.
}

// Only starts the wait: `initialized` comes from a later Pump, even with a latency of 0. A second
// call before then restarts the wait, and one event answers both.
void HouseAdService::Initialize() {
  initializing_ = true;
  initializeLeft_ = options_.latencySeconds;
}

// ---- loads ----

std::vector<std::string>& HouseAdService::ReadyList(AdFormat format) {
  return format == AdFormat::Rewarded ? readyRewarded_ : readyInterstitials_;
}

bool HouseAdService::IsReady(AdFormat format, const std::string& unitId) const {
  const auto& list = format == AdFormat::Rewarded ? readyRewarded_ : readyInterstitials_;
  return std::find(list.begin(), list.end(), unitId) != list.end();
}

AdService::FullScreenEvents& HouseAdService::Events(AdFormat format) {
  return format == AdFormat::Rewarded ? rewarded : interstitial;
}

// Both refusals are silent. A unit that is already waiting gets the single result of its first
// request, and a unit that is already ready raises no new `loaded`.
void HouseAdService::Load(AdFormat format, const std::string& unitId) {
  // One load per unit at a time, and none for a unit that already holds an ad.
  if (IsReady(format, unitId)) return;
  for (const PendingLoad& p : pending_)
    if (p.format == format && p.unitId == unitId) return;
  pending_.push_back({format, unitId, options_.latencySeconds});
}

void HouseAdService::LoadInterstitial(const std::string& unitId) { Load(AdFormat::Interstitial, unitId); }
void HouseAdService::LoadRewarded(const std::string& unitId) { Load(AdFormat::Rewarded, unitId); }
bool HouseAdService::IsInterstitialReady(const std::string& unitId) const {
  return IsReady(AdFormat::Interstitial, unitId);
}
bool HouseAdService::IsRewardedReady(const std::string& unitId) const {
  return IsReady(AdFormat::Rewarded, unitId);
}

// ---- full-screen ads ----

void HouseAdService::ShowInterstitial(const std::string& unitId) { Show(AdFormat::Interstitial, unitId); }
void HouseAdService::ShowRewarded(const std::string& unitId) { Show(AdFormat::Rewarded, unitId); }

void HouseAdService::Show(AdFormat format, const std::string& unitId) {
  FullScreenEvents& events = Events(format);
  if (!IsReady(format, unitId)) {
    events.displayFailed.Invoke(unitId, kNotReady);
    return;
  }
  // An ad refused here stays on its ready list and can be shown later, since it is taken off only
  // below.
  if (FullScreenUp() || !Scene::HasCurrent()) {
    events.displayFailed.Invoke(unitId, kNoScreen);
    return;
  }
  std::erase(ReadyList(format), unitId);
  shown_ = Shown{};
  shown_.format = format;
  shown_.unitId = unitId;
  shown_.left = format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  BuildOverlay();
  shown_.open = true;
  // Must be read before HoldPlay, whose default hook sets the scale to 0; read afterwards, closing
  // the ad would leave the game stopped. HoldPlay runs again every frame, so it cannot do the
  // saving itself.
  scaleBefore_ = Time::TimeScale();
  HoldPlay();
  events.displayed.Invoke(unitId);
  events.revenuePaid.Invoke(unitId, AdRevenue{0, "USD", "House"});
  // Without a countdown the close button, and the reward of a rewarded ad, come within this call,
  // but still after `displayed`.
  if (shown_.left <= 0) TickOverlay(0);
}

void HouseAdService::HoldPlay() {
  if (hooks_.pause) hooks_.pause();
}

void HouseAdService::BuildOverlay() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const bool rewardedAd = shown_.format == AdFormat::Rewarded;

  SceneObject* root = CanvasRoot("HouseAd", kOverlaySortingOrder);
  root->AddComponent<HouseAdOverlay>()->afterFrame = [this] { HoldPlay(); };

  // The shade covers the screen and catches every press, so nothing under it is selected.
  RectTransform* shade = Element("Shade", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  shade->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.9f));

  // On a 1080 x 1920 screen the card is 864 x 864 pixels. It takes no presses, which leaves them
  // to the shade.
  RectTransform* card =
      Element("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {w * 0.8f, h * 0.45f}, {0, 0});
  auto* cardImage = card->gameObject().AddComponent<Image>();
  cardImage->sprite = "RoundedRect";
  cardImage->SetColor(Color(0.18f, 0.52f, 0.96f, 1));
  cardImage->raycastTarget = false;
  RectTransform* title =
      Element("Title", &card->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(&title->gameObject(), "SLING PARTY", 96, Color::White());
  RectTransform* message =
      Element("Message", &card->gameObject(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(&message->gameObject(), rewardedAd ? "Watch to the end for your reward" : "More stages every week!",
        48, Color::White());

  // A width of 1080 gives round(118.8) = 119 pixels, set in by 59.5 from the top and right edges.
  // The countdown and the close button share this spot; TickOverlay hides the first when it shows
  // the second.
  const float button = std::round(w * 0.11f);
  RectTransform* countdown =
      Element("Countdown", root, {1, 1}, {1, 1}, {1, 1}, {button, button}, {-button * 0.5f, -button * 0.5f});
  shown_.countdown = Label(&countdown->gameObject(), "", 56, Color::White());

  RectTransform* close =
      Element("Close", root, {1, 1}, {1, 1}, {1, 1}, {button, button}, {-button * 0.5f, -button * 0.5f});
  auto* closeImage = close->gameObject().AddComponent<Image>();
  closeImage->sprite = "Circle";
  closeImage->SetColor(Color::White());
  close->gameObject().AddComponent<Selectable>();
  Label(&close->gameObject(), "X", 56, Color::Black());
  // The button's active state is the sign that the ad may be closed: TickOverlay and PressClose
  // both go by it.
  close->gameObject().SetActive(false);

  shown_.root = root;
  shown_.close = &close->gameObject();
  shown_.countdown->SetText(std::to_string(static_cast<int>(std::ceil(shown_.left))));
}

// Works in two stages, never both in one call: first the button appears and the reward is granted,
// then a later call looks at the selection. With 3 seconds and frames of 0.5, the sixth call shows
// the button and the seventh is the first that can close the ad.
void HouseAdService::TickOverlay(float unscaledSeconds) {
  SceneObject* close = shown_.close.get();
  if (!close) return;
  if (shown_.left > 0) {
    // Clamped so that a long frame ends at exactly 0. The text rounds up: 2.4 seconds left read as
    // 3, and 0 appears only when the time is out.
    shown_.left = std::max(0.0f, shown_.left - unscaledSeconds);
    if (Text* t = shown_.countdown.get())
      t->SetText(std::to_string(static_cast<int>(std::ceil(shown_.left))));
  }
  if (shown_.left > 0) return;
  if (!close->activeSelf()) {
    if (Text* t = shown_.countdown.get()) t->gameObject().SetActive(false);
    close->SetActive(true);
    if (shown_.format == AdFormat::Rewarded && !shown_.rewarded) {
      shown_.rewarded = true;
      rewardReceived.Invoke(shown_.unitId, options_.reward);
    }
    return;  // a press that came before the button was there does not close it
  }
  if (UISelection::current() == close) CloseOverlay();
}

// Does not wait for the next Pump: the overlay is gone and `hidden` has been raised when this
// returns.
void HouseAdService::PressClose() {
  SceneObject* close = shown_.close.get();
  if (close && close->activeSelf()) CloseOverlay();
}

void HouseAdService::CloseOverlay() {
  // The state is moved out and reset first, so that the `hidden` handlers find no ad up and can
  // show the next one.
  Shown closing = std::move(shown_);
  shown_ = Shown{};
  if (SceneObject* o = closing.root.get()) {
    // The selection must not keep pointing at a button that is about to be destroyed.
    if (UISelection::current() && UISelection::current() == closing.close.get()) UISelection::Clear();
    Scene::Current().DestroyImmediate(o);
  }
  // Comes before `hidden`: a handler that shows another ad then has Show save the restored scale
  // and not the paused one.
  if (hooks_.resume) hooks_.resume();
  Events(closing.format).hidden.Invoke(closing.unitId);
}

// ---- banner ----

void HouseAdService::CreateBanner(const std::string& unitId, BannerPosition position) {
  // There is one banner at a time, so a new one replaces the old whatever its unit. Nothing is
  // drawn until ShowBanner.
  if (SceneObject* o = banner_.root.get(); o && Scene::HasCurrent()) Scene::Current().DestroyImmediate(o);
  banner_ = Banner{};
  banner_.unitId = unitId;
  banner_.position = position;
  banner_.created = true;
}

void HouseAdService::SetBannerBackgroundColor(const std::string& unitId, Color color) {
  if (!banner_.created || unitId != banner_.unitId) return;
  // Kept even when there is no strip yet, because BuildBanner paints with it.
  banner_.background = color;
  if (SceneObject* strip = banner_.strip.get())
    if (auto* image = strip->GetComponent<Image>()) image->SetColor(color);
}

// At a width of 1080 the strip is round(168.75) = 169 pixels high and its text size is 67, cut
// down from 67.6.
void HouseAdService::BuildBanner() {
  const float w = static_cast<float>(Screen::width());
  // A standard 320 x 50 banner, stretched across the screen's width.
  const float height = std::round(w * 50.0f / 320.0f);
  const bool top = banner_.position == BannerPosition::TopCenter;
  SceneObject* root = CanvasRoot("HouseBanner", kBannerSortingOrder);
  RectTransform* strip = Element("Strip", root, {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f},
                                 {0.5f, top ? 1.0f : 0.0f}, {0, height}, {0, 0});
  strip->gameObject().AddComponent<Image>()->SetColor(banner_.background);
  // A press on the banner is a press on a button, not on the game.
  strip->gameObject().AddComponent<Selectable>();
  Label(&strip->gameObject(), "SLING PARTY  -  more games", static_cast<int>(height * 0.4f), Color::White());
  banner_.root = root;
  banner_.strip = &strip->gameObject();
  // `visible` records that this banner has been built once; HideBanner does not clear it. A strip
  // rebuilt after its objects were lost therefore raises no second `loaded`.
  bool firstBuild = !banner_.visible;
  banner_.visible = true;
  if (firstBuild) banner.loaded.Invoke(banner_.unitId);
}

void HouseAdService::ShowBanner(const std::string& unitId) {
  if (!banner_.created || unitId != banner_.unitId) return;
  if (!banner_.root) {
    // Without a scene the request is dropped, not remembered, so the caller has to show the banner
    // again.
    if (!Scene::HasCurrent()) return;
    BuildBanner();
  }
  banner_.root->SetActive(true);
}

void HouseAdService::HideBanner(const std::string& unitId) {
  if (!banner_.created || unitId != banner_.unitId) return;
  if (SceneObject* o = banner_.root.get()) o->SetActive(false);
}

// ---- the frame ----

void HouseAdService::Pump(float unscaledSeconds) {
  if (initializing_) {
    initializeLeft_ -= unscaledSeconds;
    if (initializeLeft_ <= 0) {
      initializing_ = false;
      initialized.Invoke(AdServiceConfiguration{true, ""});
    }
  }

  // Loads that are due; their events may ask for new loads, which wait for the next frame.
  std::vector<PendingLoad> due;
  for (PendingLoad& p : pending_) p.left -= unscaledSeconds;
  // Due loads are moved out before any event is raised, because a handler that calls Load grows
  // pending_ and would invalidate this iterator. With a latency of 0.5 and frames of 0.2, `left`
  // goes 0.3, 0.1, -0.1, and the load is due in the third call.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->left <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (PendingLoad& p : due) {
    // One draw for each due load, in the order of the requests, so the same seed and the same
    // requests give the same results.
    bool filled = rng_.Fraction() < options_.fillRate;
    if (filled) {
      // Listed before `loaded` is raised, so that a handler can show the ad at once. Its countdown
      // then already loses this frame's time below.
      ReadyList(p.format).push_back(p.unitId);
      Events(p.format).loaded.Invoke(p.unitId);
    } else {
      Events(p.format).loadFailed.Invoke(p.unitId, kNoFill);
    }
  }

  if (FullScreenUp())
    TickOverlay(unscaledSeconds);
  else if (shown_.open)
    CloseOverlay();  // its scene went away under it: play must not stay paused
}

}  // namespace sp
