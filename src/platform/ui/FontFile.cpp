/*
 * Opens font files once per path and answers questions about the faces inside them. Open looks in
 * a weak cache, then maps the file or reads it into the heap, and accepts it only if stb_truetype
 * finds a face. The face queries work directly on those bytes, so data_ must outlive everything
 * that points into it; the destructor releases it the way mapped_ says.
 */
#include "platform/ui/FontFile.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace sp {

namespace {
// Files stay open while any face holds them; the cache only remembers them weakly.
std::map<std::string, std::weak_ptr<const FontFile>>& Cache() {
  static std::map<std::string, std::weak_ptr<const FontFile>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end())
    if (auto alive = it->second.lock()) return alive;

  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 12) {
    ::close(fd);
    return nullptr;
  }
  // The constructor is private, so make_shared could not call it. From here on the shared_ptr
  // frees the data on early returns.
  std::shared_ptr<FontFile> file(new FontFile());
  file->path_ = path;
  file->size_ = static_cast<size_t>(st.st_size);
  // Mapping lets a 20 MB collection cost only the pages its glyphs touch.
  void* p = ::mmap(nullptr, file->size_, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p != MAP_FAILED) {
    file->data_ = static_cast<const unsigned char*>(p);
    file->mapped_ = true;
  } else {
    auto* copy = new unsigned char[file->size_];
    size_t got = 0;
    // read may deliver less than was asked for, so it is repeated until the file is complete; zero
    // or an error ends the loop short.
    while (got < file->size_) {
      ssize_t n = ::read(fd, copy + got, file->size_ - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    file->data_ = copy;
    if (got != file->size_) {
      ::close(fd);
      return nullptr;  // the destructor frees the copy
    }
  }
  ::close(fd);
  // The count is not positive when the bytes are not a font format stb_truetype knows. Such a file
  // is not cached, so a later Open tries the path again.
  if (file->faceCount() <= 0) return nullptr;
  cache[path] = file;
  return file;
}

FontFile::~FontFile() {
  if (!data_) return;
  if (mapped_)
    ::munmap(const_cast<unsigned char*>(data_), size_);
  else
    delete[] data_;
}

int FontFile::faceCount() const { return stbtt_GetNumberOfFonts(data_); }

// A plain font has only index 0, at offset 0; in a collection the offset comes from its header.
int FontFile::FaceOffset(int index) const { return stbtt_GetFontOffsetForIndex(data_, index); }

std::string FontFile::FamilyName(int index) const {
  int offset = FaceOffset(index);
  if (offset < 0) return {};
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data_, offset)) return {};
  int length = 0;
  // Windows platform, Unicode BMP, US English, name 1 (the family): UTF-16 big-endian.
  const char* s = stbtt_GetFontNameString(&info, &length, 3, 1, 0x409, 1);
  std::string name;
  if (s) {
    // Two bytes make one unit: 00 4E is "N". The bound i + 1 < length ignores an odd last byte.
    for (int i = 0; i + 1 < length; i += 2) {
      unsigned unit = (static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]);
      name += unit < 0x80 ? static_cast<char>(unit) : '?';  // family names are ASCII in practice
    }
  } else if ((s = stbtt_GetFontNameString(&info, &length, 1, 0, 0, 1))) {  // Mac Roman
    name.assign(s, static_cast<size_t>(length));
  }
  return name;
}

// The match is exact, case included, and the first hit wins. Each step parses that face's name
// table again.
int FontFile::FindFace(std::string_view family) const {
  int n = faceCount();
  for (int i = 0; i < n; ++i)
    if (FamilyName(i) == family) return i;
  return -1;
}

}  // namespace sp
