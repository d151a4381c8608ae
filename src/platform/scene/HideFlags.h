#pragma once
// Flags that keep an object out of the authoring views or out of saving; the text tools list
// only the objects that carry none of them.

namespace sp {

enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};

}  // namespace sp
