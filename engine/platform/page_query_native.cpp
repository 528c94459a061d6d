/*
 * Desktop half of PageQuery: it stores the name and answer, registering nothing.
 */
#include "engine/platform/page_query.h"

namespace cb {

PageQuery::PageQuery(std::string name, std::function<std::string()> answer)
    : name_(std::move(name)), answer_(std::move(answer)) {}
PageQuery::~PageQuery() = default;

}  // namespace cb
