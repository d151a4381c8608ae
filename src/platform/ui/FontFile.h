#pragma once
// A font file (TTF, OTF or a TTC collection) mapped into memory, read-only. The faces of a
// collection share it, so each file is opened once per process and kept while a face uses it.

#include <memory>
#include <string>
#include <string_view>

namespace sp {

class FontFile {
 public:
  // The file at `path`, opened once and shared; null when it is missing or not a font.
  static std::shared_ptr<const FontFile> Open(const std::string& path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  const std::string& path() const { return path_; }
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

  // Faces in the file: 1 for a plain font, several for a collection.
  int faceCount() const;
  // The byte offset of face `index` inside the file; -1 when there is no such face.
  int FaceOffset(int index) const;
  // The family name of a face as its name table gives it in US English ("Noto Sans CJK JP");
  // empty when the face has none.
  std::string FamilyName(int index) const;
  // The index of the face whose family name is `family`; -1 when none is.
  int FindFace(std::string_view family) const;

 private:
  FontFile() = default;
  std::string path_;
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;  // mmap'ed (unmap on close) or read into a heap copy (delete[])
};

}  // namespace sp
