#pragma once
// Puts the text of its key, in the chosen language, on the label of its own object. It acts
// once, before its first frame; a later change of language does not reach it. With no keyword
// table, or no row for its key, the label keeps its authored text.

#include <string>

#include "input_text/LocalizeSetting.h"
#include "platform/scene/Component.h"

namespace sp {

class TextConverter : public Component {
  SP_COMPONENT(TextConverter)
 public:
  std::string key;  // authored: the row key of the label, matched exactly
  // The language it used; overwritten before the first frame.
  LocalizeSetting::LanguageIndex languageIndex = LocalizeSetting::LanguageIndex::JP;

  void Start() override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
