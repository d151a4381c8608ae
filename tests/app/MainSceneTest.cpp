// The game's own content: the main scene holds everything the code looks up by name, the
// templates the play code instantiates have the shape it relies on, every effect dies on its
// own, and every fixed text has a row in the keyword table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/GameSetting.h"
#include "input_text/InputSetting.h"
#include "input_text/LocalizeSetting.h"
#include "input_text/TextConverter.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/content/TextAsset.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Culture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "play/PlayManager.h"
#include "screens/SceneKeeper.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "toolkit/UiIdle.h"

namespace sp {
namespace {

class GameContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetSearchPath({});  // the game's own assets only
    Content::ClearCache();
    Screen::SetSize(1080, 1920);
    Time::Reset();
  }
  void TearDown() override { Content::ClearCache(); }

  // The main scene built quietly (no callbacks run): what is authored, as authored.
  std::vector<SceneObject*> BuildMain() {
    return Content::BuildScene(Content::LoadTemplate("Scene/Main"), scene);
  }
  SceneObject* BuildQuiet(const std::string& path) {
    return Content::Build(Content::LoadTemplate(path), scene, nullptr);
  }

  Scene scene;
};

TEST_F(GameContentTest, EveryTemplateAndTheSceneValidate) { EXPECT_NO_THROW(Content::ValidateAll()); }

TEST_F(GameContentTest, MainSceneHoldsTheCameraLightAndSingletonsOnRootObjects) {
  std::vector<SceneObject*> roots = BuildMain();
  auto rootWith = [&](auto probe) {
    for (SceneObject* r : roots)
      if (probe(*r)) return r;
    return static_cast<SceneObject*>(nullptr);
  };
  SceneObject* camera = rootWith([](SceneObject& r) { return r.GetComponent<Camera>() != nullptr; });
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->tag(), "MainCamera");
  EXPECT_NE(rootWith([](SceneObject& r) { return r.GetComponent<Light>() != nullptr; }), nullptr);

  EXPECT_NE(rootWith([](SceneObject& r) { return r.GetComponent<InputSetting>() != nullptr; }), nullptr);
  EXPECT_NE(rootWith([](SceneObject& r) { return r.GetComponent<GameSetting>() != nullptr; }), nullptr);
  EXPECT_NE(rootWith([](SceneObject& r) { return r.GetComponent<AdManager>() != nullptr; }), nullptr);
  EXPECT_NE(rootWith([](SceneObject& r) { return r.GetComponent<AnalyticsManager>() != nullptr; }), nullptr);
  SceneObject* localize =
      rootWith([](SceneObject& r) { return r.GetComponent<LocalizeSetting>() != nullptr; });
  ASSERT_NE(localize, nullptr);
  EXPECT_EQ(localize->GetComponent<LocalizeSetting>()->keywordTextAssetPath, "Text/Keyword");
}

TEST_F(GameContentTest, MainCanvasHasEveryScreenAndWidgetTheCodeLooksUp) {
  SceneObject* canvas = nullptr;
  for (SceneObject* r : BuildMain())
    if (r->CompareTag("GameController")) canvas = r;
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->GetComponent<Canvas>(), nullptr);
  EXPECT_NE(canvas->GetComponent<SceneKeeper>(), nullptr);
  EXPECT_NE(canvas->GetComponent<PlayManager>(), nullptr);
  const CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution, Vector2(1080, 1920));

  // Only the base layer shows at launch; the screen flow shows the others.
  struct Screen {
    const char* name;
    bool active;
  } screens[] = {{"Basis", true},  {"Start", false}, {"Play", false},
                 {"Clear", false}, {"Retry", false}, {"Miss", false}};
  for (const auto& s : screens) {
    SceneObject* o = canvas->Find(s.name);
    ASSERT_NE(o, nullptr) << s.name;
    EXPECT_EQ(o->parent(), canvas) << s.name;
    EXPECT_EQ(o->activeSelf(), s.active) << s.name;
  }

  enum class Kind { Label, FilledImage, Button, Object };
  struct Widget {
    const char* path;
    Kind kind;
  } widgets[] = {
      {"Basis/Process/CurrentLevel", Kind::Label},
      {"Basis/Process/NextLevel", Kind::Label},
      {"Basis/Process/Gage", Kind::FilledImage},
      {"Basis/Money", Kind::Label},
      {"Start/AnotherGame", Kind::Button},
      {"Start/Vibration", Kind::Button},
      {"Start/Vibration/On", Kind::Object},
      {"Start/Vibration/Off", Kind::Object},
      {"Start/Sound", Kind::Button},
      {"Start/Sound/On", Kind::Object},
      {"Start/Sound/Off", Kind::Object},
      {"Start/Music", Kind::Button},
      {"Start/Music/On", Kind::Object},
      {"Start/Music/Off", Kind::Object},
      {"Play/Information", Kind::Object},
      {"Retry/Submit", Kind::Button},
      {"Retry/Cancel", Kind::Button},
      {"Retry/Count/Num", Kind::Label},
      {"Retry/Count/Gage", Kind::FilledImage},
      {"Retry/Information/Percentage", Kind::Label},
  };
  for (const auto& w : widgets) {
    SceneObject* o = canvas->Find(w.path);
    ASSERT_NE(o, nullptr) << w.path;
    switch (w.kind) {
      case Kind::Label:
        EXPECT_NE(o->GetComponent<Text>(), nullptr) << w.path;
        break;
      case Kind::FilledImage: {
        const Image* image = o->GetComponent<Image>();
        ASSERT_NE(image, nullptr) << w.path;
        EXPECT_TRUE(image->filled) << w.path;
        break;
      }
      case Kind::Button: {
        EXPECT_NE(o->GetComponent<Selectable>(), nullptr) << w.path;
        const Image* face = o->GetComponent<Image>();  // what a press hits
        ASSERT_NE(face, nullptr) << w.path;
        EXPECT_TRUE(face->raycastTarget) << w.path;
        break;
      }
      case Kind::Object:
        break;
    }
  }
  // The banner waits for the won match to show it; the hint on the start screen moves by itself.
  EXPECT_FALSE(canvas->Child("Play/Information").activeSelf());
  EXPECT_NE(canvas->Child("Start").GetComponentInChildren<UiIdle>(true), nullptr);
  // The continue button shows that it plays an ad; the money has its coin.
  bool adIcon = false;
  for (const Image* i : canvas->Child("Retry/Submit").GetComponentsInChildren<Image>(true))
    adIcon |= i->sprite == "Ad";
  EXPECT_TRUE(adIcon);
  bool coin = false;
  for (const Image* i : canvas->Child("Basis/Money").GetComponentsInChildren<Image>(true))
    coin |= i->sprite == "Coin";
  EXPECT_TRUE(coin);
}

// The money counter, its gain pop-up and the level badges hold any number on one line inside
// their boxes, whatever the culture's grouping ("1,000,250", "998.500", "10,03,000").
TEST_F(GameContentTest, CountersAndBadgesFitTheirBoxesWhateverTheNumberAndCulture) {
  if (!FontLibrary::Instance().PrimaryFace(true)) GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
  SceneObject* canvas = nullptr;
  for (SceneObject* r : BuildMain())
    if (r->CompareTag("GameController")) canvas = r;
  ASSERT_NE(canvas, nullptr);
  SceneObject& basis = canvas->Child("Basis");
  SceneObject* popup = Content::Build(Content::LoadTemplate("Ui/Money"), scene, &basis);
  struct Label {
    const char* name;
    Text* text;
    bool money;  // grouped in the culture; the levels are plain digits
  } labels[] = {{"money counter", &basis.Child("Money").Require<Text>(), true},
                {"money pop-up", &popup->Require<Text>(), true},
                {"current level", &basis.Child("Process/CurrentLevel").Require<Text>(), false},
                {"next level", &basis.Child("Process/NextLevel").Require<Text>(), false}};
  const std::string saved = Culture::Name();
  for (const char* culture : {"en-US", "es-ES", "hi-IN"}) {
    ASSERT_TRUE(Culture::Set(culture));
    for (int value : {7, 1234, 99999, 100250, 998500, 1003000, 2147483647}) {
      for (const Label& l : labels) {
        const std::string shown = l.money ? Culture::FormatN0(value) : ToText(value);
        l.text->SetText(shown);
        l.text->mesh();
        const Rect box = l.text->meshRect();
        EXPECT_EQ(l.text->generator().lineCount(), 1) << l.name << " " << culture << " " << shown;
        for (const PlacedGlyph& g : l.text->generator().glyphs()) {
          EXPECT_GE(g.quad.x, box.x - 0.5f) << l.name << " " << culture << " " << shown;
          EXPECT_LE(g.quad.x + g.quad.width, box.x + box.width + 0.5f)
              << l.name << " " << culture << " " << shown;
          EXPECT_GE(g.quad.y, box.y - 0.5f) << l.name << " " << culture << " " << shown;
          EXPECT_LE(g.quad.y + g.quad.height, box.y + box.height + 0.5f)
              << l.name << " " << culture << " " << shown;
        }
      }
    }
  }
  Culture::Set(saved);
}

TEST_F(GameContentTest, PlayTemplatesHaveTheShapeThePlayCodeReliesOn) {
  // The pop-ups write to the text on their root; the gauges to the first text below them; the
  // money pop-up puts its smoke by its first child.
  struct Case {
    const char* path;
    bool textOnRoot;
    bool needsChild;
  } cases[] = {{"Ui/HitPoint", true, false},
               {"Ui/Money", true, true},
               {"Ui/PlayerGage", false, false},
               {"Ui/BossGage", false, false}};
  for (const auto& c : cases) {
    SceneObject* o = BuildQuiet(c.path);
    if (c.textOnRoot) {
      EXPECT_NE(o->GetComponent<Text>(), nullptr) << c.path;
    }
    EXPECT_NE(o->GetComponentInChildren<Text>(true), nullptr) << c.path;
    if (c.needsChild) {
      EXPECT_GT(o->childCount(), 0u) << c.path;
    }
  }
  for (const char* marker : {"Object/Orbit", "Object/Arrow", "Object/BackOrbit"})
    EXPECT_NE(BuildQuiet(marker)->GetComponentInChildren<MeshFilter>(true), nullptr) << marker;

  // The arrow head points along the marker's forward, the way the flight line runs.
  SceneObject* arrow = BuildQuiet("Object/Arrow");
  const MeshFilter* head = arrow->GetComponentInChildren<MeshFilter>(true);
  ASSERT_EQ(head->shape, MeshShape::Cone);  // a cone's tip is its local up
  const Vector3 tip = head->transform().rotation() * Vector3(0, 1, 0);
  EXPECT_NEAR(tip.z, 1, 1e-4);
}

TEST_F(GameContentTest, EveryEffectPlaysOnceAndDiesOnItsOwn) {
  // ParticleDestroy removes an effect once no particle of it lives: a looping or endless effect
  // would stay for good. The UI effects live on the canvas, in pixels.
  struct Case {
    const char* path;
    bool ui;
  } cases[] = {{"Effect/Smoke", true},   {"Effect/Confetti", true}, {"Effect/Change", false},
               {"Effect/Hit", false},    {"Effect/Impulse", false}, {"Effect/Stun", false},
               {"Effect/Twincle", false}};
  for (const auto& c : cases) {
    SceneObject* effect = scene.Instantiate(c.path);
    std::vector<ParticleSystem*> systems = effect->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(systems.empty()) << c.path;
    ParticleSystem& top = *effect->GetComponentInChildren<ParticleSystem>(true);
    EXPECT_EQ(top.ui, c.ui) << c.path;
    EXPECT_TRUE(top.IsAlive()) << c.path << " should start on its own";
    float seconds = 0;
    while (top.IsAlive() && seconds < 10) {
      for (ParticleSystem* s : systems) s->Simulate(0.05f);
      seconds += 0.05f;
    }
    EXPECT_FALSE(top.IsAlive()) << c.path << " still alive after 10 s";
    for (ParticleSystem* s : systems) EXPECT_FALSE(s->loop) << c.path;
  }
}

TEST_F(GameContentTest, EveryTextConverterKeyHasATextInEveryLanguage) {
  const TextAsset table = TextAsset::Load("Text/Keyword");
  // Keys of every converter in the scene and the templates, inactive ones included.
  std::set<std::string> keys;
  namespace fs = std::filesystem;
  const fs::path root = Resources::BuiltinFolder();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string path = fs::relative(entry.path(), root).replace_extension("").generic_string();
    if (Resources::ReadText(path, ".json").find("\"object") == std::string::npos) continue;  // settings
    std::vector<SceneObject*> built;
    if (path.rfind("Scene/", 0) == 0)
      built = Content::BuildScene(Content::LoadTemplate(path), scene);
    else
      built.push_back(BuildQuiet(path));
    for (SceneObject* o : built)
      for (const TextConverter* c : o->GetComponentsInChildren<TextConverter>(true)) {
        EXPECT_NE(c->gameObject().GetComponent<Text>(), nullptr)
            << path << ": converter '" << c->key << "' on an object without a label";
        keys.insert(c->key);
      }
  }
  EXPECT_GE(keys.size(), 10u) << "the scene's labels should be keyed";
  for (const std::string& key : keys) {
    auto texts = LocalizeSetting::GetKeyword(key, &table);
    ASSERT_TRUE(texts.has_value()) << "no row for '" << key << "'";
    // Exactly one text per language: a comma inside a text would have split it.
    EXPECT_EQ(texts->size(), 3u) << key;
    for (const std::string& t : *texts) EXPECT_FALSE(t.empty()) << key;
  }
}

}  // namespace
}  // namespace sp
