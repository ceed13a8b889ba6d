#pragma once
// The message pump's own queues, emptied when the platform layer shuts down so nothing posted for one
// run reaches the next.

namespace plat {

void ClearMessageQueues();

}  // namespace plat
