#pragma once
// A text the page's scripts, and tests that drive the page, can ask the running game for:
// `Module.<name>()` returns what `answer` gives at that moment. In the browser the game has
// no files to leave behind at exit (a tab never exits), so this stands in for them. On the
// desktop: nothing.
#include <functional>
#include <string>

namespace cb {

class PageQuery {
 public:
  PageQuery(std::string name, std::function<std::string()> answer);
  ~PageQuery();
  PageQuery(const PageQuery&) = delete;
  PageQuery& operator=(const PageQuery&) = delete;

  // The answer, kept until the next call so the page can read it.
  const char* Answer() {
    last_ = answer_();
    return last_.c_str();
  }

 private:
  std::string name_;
  std::function<std::string()> answer_;
  std::string last_;
};

}  // namespace cb
