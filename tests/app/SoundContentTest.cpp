// The game's own sounds: every sound the game code names is made from the recipes, every recipe
// is one the game plays, and each is quiet enough to sound beside the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/content/Resources.h"
#include "services/SoundPlayer.h"

namespace sp {
namespace {

// The names of SoundPlayer::Play("Name", ...) and PlayStep("Name", ...) in the game's sources.
std::set<std::string> NamesPlayedByTheGame() {
  std::set<std::string> names;
  const std::regex call(R"re(SoundPlayer::Play(?:Step)?\("([A-Za-z0-9]+)")re");
  for (const char* folder : {"play", "screens", "toolkit", "input_text", "data", "rig", "services"})
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(SP_SOURCE_DIR) + "/src/" + folder)) {
      if (e.path().extension() != ".cpp") continue;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    }
  return names;
}

TEST(GameSounds, EverySoundTheGameNamesIsMadeAndEveryRecipeIsPlayed) {
  Resources::SetSearchPath({});
  const SoundBank bank = SoundBank::Load();
  const std::set<std::string> played = NamesPlayedByTheGame();
  EXPECT_GE(played.size(), 12u) << "the game's events should each have their sound";
  // The start refuses recipes that lack one of the sounds the game declares: every one it plays.
  const std::set<std::string> declared(std::begin(SoundPlayer::kSounds), std::end(SoundPlayer::kSounds));
  EXPECT_EQ(played, declared) << "SoundPlayer::kSounds lists every sound the game plays, and no other";
  for (const std::string& name : played) EXPECT_GE(bank.Find("Audio/" + name), 0) << "no recipe for " << name;
  for (int i = 0; i < bank.size(); ++i) {
    const SoundBank::Sound& s = bank.at(i);
    EXPECT_TRUE(played.count(s.path.substr(6))) << s.path << " is made but never played";
    // Each leaves room for the others: a join, a coin and the match together stay near full scale.
    EXPECT_LT(s.peak, 0.9f) << s.path;
    EXPECT_GT(s.peak, 0.1f) << s.path << " is too quiet to hear";
  }
}

}  // namespace
}  // namespace sp
