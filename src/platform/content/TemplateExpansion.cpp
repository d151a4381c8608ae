/*
 * Works out how many objects a template would make by walking its parsed nodes, without building
 * anything. Measure and MeasureNode call each other: one sums the roots of a template, the other a
 * node, the template it includes and its children. Finished sizes are cached on the Template
 * itself, so a template shared by many files is walked once.
 */
#include "platform/content/TemplateExpansion.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/TemplateTree.h"
#include "platform/core/ContentError.h"

namespace sp::TemplateExpansion {

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& place, const std::string& what) {
  throw ContentError(where + ": " + (place.empty() ? "" : place + ": ") + what);
}

// What one instantiation makes: its objects (stopped just past the limit, so that no sum over a
// bomb can overflow) and how deep its templates nest.
struct Size {
  int64_t objects = 0;
  int nesting = 0;
  // Both addends are at most 100001, so the sum stays tiny before it is capped. A includes B
  // includes C gives nestings 2, 1 and 0.
  void Add(const Size& inner, int extraNesting) {
    objects = std::min(objects + inner.objects, kMaxObjects + 1);
    nesting = std::max(nesting, inner.nesting + extraNesting);
  }
  bool TooBig() const { return objects > kMaxObjects || nesting > kMaxNesting; }
};

class Counter {
 public:
  Size Measure(const Template& t) {
    if (t.objectCount >= 0) return {t.objectCount, t.nesting};
    // Meeting a template still being measured means a loop. With A, B, C open and B met again, the
    // text reads "B -> C -> B", while the error names A.
    if (auto it = std::find(chain_.begin(), chain_.end(), &t); it != chain_.end()) {
      std::string loop;
      for (; it != chain_.end(); ++it) loop += (*it)->where + " -> ";
      Fail(chain_.front()->where, "", "templates include each other in a loop: " + loop + t.where);
    }
    chain_.push_back(&t);
    Size size;
    for (const TemplateNode& root : t.roots)
      if (!size.TooBig()) size.Add(MeasureNode(root, t), 0);
    chain_.pop_back();
    // Deepest first: the file named is the first on the way up whose instantiation is too much.
    if (size.nesting > kMaxNesting)
      Fail(t.where, "", "templates nest too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
    if (size.objects > kMaxObjects)
      Fail(t.where, "",
           "one instantiation would make more than " + std::to_string(kMaxObjects) +
               " objects (templates that include others many times over?)");
    // Cached only after both limits pass, so a refused template is measured, and refused, again
    // next time.
    t.objectCount = size.objects;
    t.nesting = size.nesting;
    return size;
  }

 private:
  // An including node adds no object of its own, as the included root stands for it: a 3-object
  // template plus 2 plain children makes 5.
  Size MeasureNode(const TemplateNode& node, const Template& in) {
    Size size;
    if (node.templatePath.empty()) {
      size.objects = 1;
    } else {
      const Template* found = Content::FindTemplate(node.templatePath);
      if (!found) Fail(in.where, node.place, "missing template '" + node.templatePath + "'");
      const Template& inner = *found;
      if (inner.roots.size() != 1)
        Fail(in.where, node.place, "'" + node.templatePath + "' is a scene, not a template");
      size.Add(Measure(inner), 1);
    }
    for (const TemplateNode& child : node.children)
      if (!size.TooBig()) size.Add(MeasureNode(child, in), 0);
    return size;
  }

  // The templates being measured, outermost first.
  std::vector<const Template*> chain_;
};

}  // namespace

// A fresh Counter per call, so a chain left unfinished by an error is discarded with it.
int64_t CountObjects(const Template& t) { return Counter().Measure(t).objects; }

}  // namespace sp::TemplateExpansion
