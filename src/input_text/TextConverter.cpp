/*
 * Looks up the label's key once in Start and writes the text to the Text on the same object; it
 * relies on LocalizeSetting::Awake having already set the language and the table.
 */
#include "input_text/TextConverter.h"

#include "platform/core/ContentError.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace sp {

SP_REGISTER_COMPONENT(TextConverter);

void TextConverter::Start() {
  LocalizeSetting* setting = LocalizeSetting::Instance();
  if (!setting)
    throw ContentError("TextConverter on '" + gameObject().name() + "': no LocalizeSetting in the scene");
  languageIndex = setting->languageIndex;
  const TextAsset* table = setting->keywordTextAsset ? &*setting->keywordTextAsset : nullptr;
  std::optional<std::vector<std::string>> texts = LocalizeSetting::GetKeyword(key, table);
  if (!texts) return;
  // GetKeyword pads rows to kLanguageCount, so at() finds a field for each listed language.
  gameObject().Require<Text>().SetText(texts->at(static_cast<size_t>(languageIndex)));
}

void TextConverter::AuthoredFields(Fields& f) {
  f.Field("key", key);
  f.Field("languageIndex", languageIndex);
}

}  // namespace sp
