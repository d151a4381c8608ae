// The store address setting: the file's form, its errors, and the environment's override.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/StoreSettings.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {
namespace {

TEST(StoreSettingsTest, ReadsTheAddressAndRefusesAnythingElse) {
  struct Case {
    const char* label;
    const char* json;
    const char* url;    // when it reads
    const char* error;  // part of the error line otherwise
  };
  // 1e999 is beyond a double's range of about 1.8e308, so it must fail while the JSON is being
  // read, before the check that the value is a text.
  const Case cases[] = {
      {"the address", R"({"anotherGameUrl": "https://example.com/apps"})", "https://example.com/apps",
       nullptr},
      {"left out", "{}", "", nullptr},
      {"malformed", R"({"anotherGameUrl": )", nullptr, "Store.json: malformed JSON"},
      {"number out of range", R"({"anotherGameUrl": 1e999})", nullptr, "Store.json: malformed JSON"},
      {"not an object", R"(["https://example.com"])", nullptr, "must be a JSON object"},
      {"unknown key", R"({"url": "https://example.com"})", nullptr, "unknown key 'url'"},
      {"not a text", R"({"anotherGameUrl": 7})", nullptr, "must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A null url marks a row that must throw. The "left out" row has an empty string, which is not
    // null, so it goes through the reading branch and expects an empty address.
    if (c.url) {
      EXPECT_EQ(StoreSettings::Parse(c.json, "Store.json").anotherGameUrl, c.url);
      continue;
    }
    try {
      StoreSettings::Parse(c.json, "Store.json");
      // Reached only when Parse returns normally. It records the failure without ending the test,
      // so later rows still run.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(StoreSettingsTest, TheEnvironmentReplacesTheAddressWhenSet) {
  struct Case {
    const char* value;  // null: not set
    const char* url;
  };
  // Null and empty differ: an unset variable keeps the file's address, while one set to ""
  // replaces it with an empty one.
  for (const Case& c : {Case{nullptr, "https://file"}, Case{"https://env", "https://env"}, Case{"", ""}}) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    StoreSettings s{"https://file"};
    // The lookup is passed in as a function, so the test can supply each value without changing
    // the process's real environment.
    s.ApplyEnvironment([&](const char* name) -> const char* {
      EXPECT_STREQ(name, StoreSettings::kEnvironmentVariable);
      return c.value;
    });
    EXPECT_EQ(s.anotherGameUrl, c.url);
  }
}

TEST(StoreSettingsTest, TheBuiltInSettingIsAnAbsoluteHttpsAddress) {
  // With no directories to search, a Store.json lying on disk can't stand in for the built-in one.
  Resources::SetSearchPath({});
  StoreSettings::ResetCurrent();
  const std::string url =
      StoreSettings::Parse(Resources::ReadText(StoreSettings::kResource, ".json"), "Store.json")
          .anotherGameUrl;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

}  // namespace
}  // namespace sp
