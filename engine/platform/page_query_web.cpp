/*
 * Publishes a query as a function on the page's Module object, which calls back into C++ through
 * an exported function with the query's address; the destructor removes the function again.
 */
#include <emscripten.h>

#include "engine/platform/page_query.h"

namespace cb {
namespace {

extern "C" EMSCRIPTEN_KEEPALIVE const char* cagebreak_page_query(PageQuery* query) { return query->Answer(); }

}  // namespace

PageQuery::PageQuery(std::string name, std::function<std::string()> answer)
    : name_(std::move(name)), answer_(std::move(answer)) {
  EM_ASM({ Module[UTF8ToString($0)] = function() { return UTF8ToString(Module._cagebreak_page_query($1)); }; },
         name_.c_str(), this);
}

PageQuery::~PageQuery() {
  EM_ASM({ delete Module[UTF8ToString($0)]; }, name_.c_str());
}

}  // namespace cb
