#pragma once

namespace zelk::server {

// Hands memory the allocator keeps after freeing back to the system, once the current event
// has been handled. After a large upload the heap would otherwise stay at its peak.
void releaseFreeMemorySoon();

} // namespace zelk::server
